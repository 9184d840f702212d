/*
 * Checks that XML kept as binary records reads back like the text it came from. Documents are
 * parsed from text, written as a version number and a run of records, and read again through
 * XMLParser and through two record readers, with each element flattened to a string for
 * comparison. Other tests feed hand-made records, damaged ones included, and settle whether the
 * parser opens the text or its .bin cache. Reading uses a parser's source up, so the text is set
 * again before its cache is written.
 */
#include "VornAppFramework/resources/XMLBinaryCache.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/StdioFile.h"
#include "VornAppFramework/resources/XMLElement.h"
#include "VornAppFramework/resources/XMLParser.h"
#include "tests/support/TestFolders.h"
#include "tools/datagen/DataSet.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/StringTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Type, value as its stored bytes with the wide flag, and attributes: enough to tell any two
// element streams apart.
std::string Describe(const XMLElement& element)
{
    std::string out = std::to_string(element.type) + (element.value.IsWide() ? "w:" : ":") + element.value.Bytes();
    for (const auto& [name, value] : element.attributes)
        out += " " + name + "=" + value;
    return out;
}

// Reads the parser to its end, after which its source must be set again. A failure adds one last
// entry starting with '!', so a stream that broke off differs from one that ended.
std::vector<std::string> Stream(XMLParser& parser)
{
    std::vector<std::string> elements;
    XMLElement element;
    while (parser.NextElement(element))
        elements.push_back(Describe(element));
    if (parser.HasFailed())
        elements.push_back("!" + parser.GetErrorText().ToNarrowString());
    return elements;
}

std::string StringOf(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// version 1, little-endian
const std::string Version1("\x01\x00\x00\x00", 4);

// Serves chosen files from memory, falls back to the disk unless asked for the pak only, and can
// claim files that it then fails to open.
class MemoryOrDiskPak : public PakInterface {
public:
    std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool pakOnly) override
    {
        auto found = files.find(fileName);
        if (found != files.end()) {
            auto* block = new uint8_t[found->second.size() + 1];
            std::memcpy(block, found->second.data(), found->second.size());
            return MemFile::Create(block, static_cast<int32_t>(found->second.size()), mode, true);
        }
        // Names in unopenable get a time from the queries below but fail here, which imitates a
        // file that is listed yet cannot be opened.
        if (pakOnly || unopenable.count(fileName) != 0)
            return nullptr;
        return StdioFile::Open(fileName, mode);
    }
    int64_t GetFileTimeUnix(const std::string& fileName) override
    {
        if (files.count(fileName) != 0 || unopenable.count(fileName) != 0)
            return 1;
        // The time is no more than a flag: 1 for present, 0 for missing. A disk file with no bytes
        // counts as missing, since it is judged by its contents.
        return test::ReadFile(fileName).empty() ? 0 : 1;
    }
    uint64_t GetFileTime(const std::string& fileName) override { return static_cast<uint64_t>(GetFileTimeUnix(fileName)); }
    bool LocatePiece(const std::string&, std::string&, int32_t&, int32_t&) override { return false; }

    std::map<std::string, std::string> files;
    std::set<std::string> unopenable;
};

// Puts a MemoryOrDiskPak in place as the global pak for the life of this object. The global
// interface owns it; the member is a plain pointer for filling in files and must not be used once
// another pak is installed. Copying is ruled out because a copy's destructor would clear the
// interface under the original.
class InstalledPak {
public:
    InstalledPak()
    {
        auto owned = std::make_unique<MemoryOrDiskPak>();
        pak = owned.get();
        SetPakInterface(std::move(owned));
    }
    ~InstalledPak() { SetPakInterface(nullptr); }
    InstalledPak(const InstalledPak&) = delete;
    InstalledPak& operator=(const InstalledPak&) = delete;

    MemoryOrDiskPak* pak = nullptr;
};

TEST(XMLBinaryCache, WriterLaysRecordsOutByteForByte)
{
    XMLParser parser;
    parser.SetStringSource("<a b=\"c\">hi<!-- dropped --><?p?></a>");
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(WriteXMLBinaryCache(parser, out, error)) << error;
    // A header byte holds the type in its low three bits, 0x08 for a value and 0x10 for
    // attributes: 0x19 is a start with both, 0x0B a text with a value. String lengths take two
    // bytes and the pair count four, low byte first. The comment leaves no record. The literals
    // are split before a, b and c because those letters would be read as part of the hex escape,
    // and lengths are given because of the zero bytes.
    const std::string expected = Version1 +
                                 // start, value and attributes: "a", 1 pair "b"="c"
                                 std::string("\x19\x01\x00" "a" "\x01\x00\x00\x00" "\x01\x00" "b" "\x01\x00" "c", 14) +
                                 // text "hi"
                                 std::string("\x0B\x02\x00" "hi", 5) +
                                 // instruction "p"
                                 std::string("\x0C\x01\x00" "p", 4) +
                                 // end: the header byte alone
                                 "\x02";
    EXPECT_EQ(StringOf(out), expected);
}

TEST(XMLBinaryCache, CacheGivesTheSameStreamAsItsText)
{
    DualString document("<?xml version=\"1.0\"?>\n<Level name=\"One &amp; Two\" w=800>\n"
                        "  <Station id=1 x=\"10\" y=20/>\n  <!-- a comment -->\n"
                        "  <Text>  Serve   the\n customers &lt;fast&gt;  </Text>\n  <Empty></Empty>\n<Wide>");
    document.AppendChar(0x2013);
    document.Append("</Wide></Level>");

    for (bool keepBlankRuns : {false, true}) {
        SCOPED_TRACE(keepBlankRuns ? "keeping blank runs" : "collapsing blank runs");
        XMLParser text;
        text.SetKeepBlankRuns(keepBlankRuns);
        text.SetStringSource(document);
        const std::vector<std::string> expected = Stream(text);
        // One instruction, then two elements for Level, two for Station, three for Text, two for
        // Empty and three for Wide. The comment and the blanks between elements give nothing,
        // whichever blank rule is set.
        ASSERT_EQ(expected.size(), 13u);

        text.SetStringSource(document);
        std::vector<uint8_t> cache;
        std::string error;
        ASSERT_TRUE(WriteXMLBinaryCache(text, cache, error)) << error;

        // The text file is missing, so its cache is read.
        test::TempFolder folder;
        folder.Write("level.xml.bin", StringOf(cache));
        XMLParser binary;
        ASSERT_TRUE(binary.OpenFile(folder.path + "level.xml", true));
        EXPECT_TRUE(binary.IsReadingBinary());
        EXPECT_EQ(binary.GetFileName(), folder.path + "level.xml.bin");
        EXPECT_EQ(Stream(binary), expected);
    }
}

TEST(XMLBinaryCache, WriterReadsTheFileWithTheCallersBlankRule)
{
    test::TempFolder folder;
    const std::string path = folder.Write("strings.xml", "<s>a   b</s>");
    std::vector<uint8_t> collapsed;
    std::vector<uint8_t> kept;
    std::string error;
    ASSERT_TRUE(WriteXMLBinaryCache(path, collapsed, error));
    ASSERT_TRUE(WriteXMLBinaryCache(path, kept, error, true));
    // The two length bytes are part of the search, so 3 shows that the run became one blank and 5
    // that it was kept.
    EXPECT_NE(StringOf(collapsed).find(std::string("\x03\x00" "a b", 5)), std::string::npos);
    EXPECT_NE(StringOf(kept).find(std::string("\x05\x00" "a   b", 7)), std::string::npos);
}

TEST(XMLBinaryCache, WriterReportsBadTextWithFileAndLine)
{
    test::TempFolder folder;
    // The 7 is a marker: a failed write must leave the caller's buffer as it was. The reported
    // line is 2 because the wrong end tag stands after the line break.
    std::vector<uint8_t> out{7};
    std::string error;
    EXPECT_FALSE(WriteXMLBinaryCache(folder.Write("bad.xml", "<a>\n</b>"), out, error));
    EXPECT_EQ(error, "End 'b' Doesn't Match Start 'a' (" + folder.path + "bad.xml:2)");
    EXPECT_EQ(out, std::vector<uint8_t>{7});
    EXPECT_FALSE(WriteXMLBinaryCache(folder.path + "none.xml", out, error));
    EXPECT_EQ(error, "Unable to open file " + folder.path + "none.xml");
}

struct RecordRow {
    const char* name;
    std::string records;  // after the version
    std::vector<std::string> expected;
};

TEST(XMLBinaryCache, ReaderDeliversRecordsAsStored)
{
    // 0x1A is an end with both flags set, yet the next byte, 0x0B, already starts a text record,
    // so an end's flags are ignored. A length of 0xFFFF marks a wide value, followed by its count
    // of two-byte units: 13 20 is U+2013. An end record holds no name, so it is named after the
    // innermost open start, and with nothing open the name is empty. A count of 0x7FFFFFFF fails
    // at the end of the data, while 0x80000000 is negative and means no pairs.
    const RecordRow rows[] = {
        {"only the version: an empty document", "", {}},
        {"end element with flags set is one byte", std::string("\x1A\x0B\x01\x00x", 5), {"2:", "3:x"}},
        {"wide value of zero units", std::string("\x0B\xFF\xFF\x00\x00", 5), {"3w:"}},
        {"wide value", std::string("\x0B\xFF\xFF\x01\x00\x13\x20", 7), {"3w:\x13\x20"}},
        {"repeated attribute keeps the last value",
         std::string("\x11\x02\x00\x00\x00\x01\x00k\x01\x00" "1\x01\x00k\x01\x00" "2", 17), {"1: k=2"}},
        {"padding bits are ignored", std::string("\xE1\x02", 2), {"1:", "2:"}},
        {"an end takes the name of the start it closes",
         std::string("\x09\x01\x00" "a\x09\x01\x00" "b\x02\x02\x02", 11), {"1:a", "1:b", "2:b", "2:a", "2:"}},
        {"comments and instructions are delivered", std::string("\x0D\x01\x00" "c\x0C\x01\x00i", 8), {"5:c", "4:i"}},
        {"entities and blanks are not touched", std::string("\x0B\x09\x00" "&lt; a  b", 12), {"3:&lt; a  b"}},
        {"truncated value", std::string("\x0B\x05\x00" "ab", 5), {"!BinXML error: DataReader: attempt to read past end."}},
        {"hostile attribute count", std::string("\x11\xFF\xFF\xFF\x7F", 5),
         {"!BinXML error: DataReader: attempt to read past end."}},
        {"negative attribute count", std::string("\x11\x00\x00\x00\x80", 5), {"1:"}},
    };
    test::TempFolder folder;
    for (const RecordRow& row : rows) {
        SCOPED_TRACE(row.name);
        folder.Write("doc.xml.bin", Version1 + row.records);
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(folder.path + "doc.xml", true));
        EXPECT_EQ(Stream(parser), row.expected);
    }
}

TEST(XMLBinaryCache, OpenFailures)
{
    test::TempFolder folder;
    XMLParser parser;

    EXPECT_FALSE(parser.OpenFile(folder.path + "none.xml", true));
    EXPECT_EQ(parser.GetErrorText(), DualString("Unable to open file " + folder.path + "none.xml"));

    // A wrong version, a version cut after two bytes and an empty file all count as invalid, and
    // the message names the .bin file because that is the one found.
    for (const std::string& bad : {std::string("\x02\x00\x00\x00", 4), std::string("\x01\x00", 2), std::string()}) {
        folder.Write("v.xml.bin", bad);
        EXPECT_FALSE(parser.OpenFile(folder.path + "v.xml", true));
        EXPECT_EQ(parser.GetErrorText(), DualString("Invalid bin xml file " + folder.path + "v.xml.bin"));
        EXPECT_FALSE(parser.IsReadingBinary());
    }

    // Without prefer binary a cache is never read.
    folder.Write("only.xml.bin", Version1);
    EXPECT_FALSE(parser.OpenFile(folder.path + "only.xml", false));
    EXPECT_EQ(parser.GetErrorText(), DualString("Unable to open file " + folder.path + "only.xml"));

    // Listed by the file layer but unreadable.
    InstalledPak installed;
    // The pak gives this name a time but no contents, so the parser settles on the cache and then
    // reports the cache's name.
    installed.pak->unopenable.insert("gone.xml.bin");
    EXPECT_FALSE(parser.OpenFile("gone.xml", true));
    EXPECT_EQ(parser.GetErrorText(), "Unable to open file gone.xml.bin");
}

TEST(XMLBinaryCache, OutsideThePakTheTextWins)
{
    test::TempFolder folder;
    folder.Write("doc.xml", "<fromText/>");
    // This record has no matching end, so the cache would give a single element where the text
    // gives a start and an end. The names also tell which source was read.
    folder.Write("doc.xml.bin", Version1 + std::string("\x09\x09\x00" "fromCache", 12));
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(folder.path + "doc.xml", true));
    EXPECT_FALSE(parser.IsReadingBinary());
    EXPECT_EQ(Stream(parser), (std::vector<std::string>{"1:fromText", "2:fromText"}));
}

TEST(XMLBinaryCache, InsideThePakTheCacheWins)
{
    test::TempFolder folder;
    folder.Write("doc.xml", "<fromDisk/>");
    InstalledPak installed;
    // Both forms are in the pak, and the cache is taken although the text is there too. An element
    // left open at the end of a cache is no error.
    installed.pak->files["data/doc.xml"] = "<fromPakText/>";
    installed.pak->files["data/doc.xml.bin"] = Version1 + std::string("\x09\x09\x00" "fromCache", 12);

    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile("data/doc.xml", true));
    EXPECT_TRUE(parser.IsReadingBinary());
    EXPECT_EQ(parser.GetFileName(), "data/doc.xml.bin");
    EXPECT_EQ(Stream(parser), (std::vector<std::string>{"1:fromCache"}));

    // A cache on the disk beside a pak does not count as inside it.
    folder.Write("loose.xml", "<fromText/>");
    folder.Write("loose.xml.bin", Version1 + std::string("\x09\x09\x00" "fromCache", 12));
    ASSERT_TRUE(parser.OpenFile(folder.path + "loose.xml", true));
    EXPECT_FALSE(parser.IsReadingBinary());

    // Asked for the text, the pak's text is read.
    ASSERT_TRUE(parser.OpenFile("data/doc.xml", false));
    EXPECT_EQ(Stream(parser), (std::vector<std::string>{"1:fromPakText", "2:fromPakText"}));
}

// A cache's records after its version, each read by read(sync) into an element and described,
// then "!" and the error of a failed record.
template <typename ReadFn>
std::vector<std::string> StreamRecords(const std::string& cache, ReadFn read)
{
    const std::vector<uint8_t> bytes(cache.begin(), cache.end());
    DataSync sync;
    sync.InitReadVector(bytes);
    std::vector<std::string> elements;
    if (!sync.SyncVersion(1, 1, 1))
        return {"!version"};
    // A null pointer from read is a clean end. An exception keeps the elements read so far, so
    // both readers can also be compared up to the point of failure.
    try {
        while (const XMLElement* element = read(sync))
            elements.push_back(Describe(*element));
    } catch (const KelException& error) {
        elements.push_back("!" + error.message.ToNarrowString());
    }
    return elements;
}

// The record reader the parser uses, into one element reused record after record.
std::vector<std::string> StreamFast(const std::string& cache)
{
    // One state serves the whole stream, since an end record gets its name from a start read
    // earlier. Reusing the element makes leftovers, such as an attribute of the record before,
    // show up as a difference from StreamPlain.
    XMLBinaryReadState state;
    XMLElement element(true);
    return StreamRecords(cache, [&](DataSync& sync) { return ReadXMLBinaryRecord(sync, element, state) ? &element : nullptr; });
}

// The plain record reader, into a fresh element each time.
std::vector<std::string> StreamPlain(const std::string& cache)
{
    std::vector<DualString> openNames;
    XMLElement element;
    return StreamRecords(cache, [&](DataSync& sync) {
        // A new element per record cannot carry anything over, which makes this the yardstick for
        // StreamFast. openNames has to outlive the single call, because end records are named from
        // it.
        element = XMLElement(true);
        return ReadXMLBinaryRecordPlain(sync, element, openNames) ? &element : nullptr;
    });
}

struct DocumentRow {
    std::string name;
    DualString text;
    bool keepBlankRuns = false;
};

// Attribute values whose lengths step up and down across the record's sizes (0, 1 to 3, 4 to 7,
// 8 to 16, longer), under names of changing lengths, so that each string of a reused element is
// shortened, lengthened a little, lengthened a lot and kept.
DualString LengthSteps()
{
    static const size_t Lengths[] = {0, 1, 3, 2, 4, 7, 5, 8, 16, 9, 17, 15, 300, 1, 40, 0, 12};
    std::string text = "<Steps>";
    std::string previousName = "n";
    for (size_t i = 0; i < sizeof Lengths / sizeof Lengths[0]; ++i) {
        const size_t length = Lengths[i];
        // The letter changes with each round, so the name differs from the one before and the two
        // attributes stay distinct. Round 8 has length 16: the name is iii (1 + 16 % 7 = 3), the
        // value starts at digit 8, and the second attribute, hh, holds its first 8 characters.
        const std::string name(1 + length % 7, static_cast<char>('a' + i));
        std::string value;
        for (size_t k = 0; k < length; ++k)
            value.push_back(static_cast<char>('0' + (k + i) % 10));
        text += "<" + name + " " + name + "=\"" + value + "\" " + previousName + "=\"" + value.substr(0, length / 2) + "\">" +
                value + "</" + name + ">";
        previousName = name;
    }
    text += "</Steps>";
    return DualString(text);
}

DualString WideDocument()
{
    // Gives 11 records, a number the truncation test relies on: two for Menu and three for each of
    // its three children. U+00E9 fits in a byte and U+0100 does not, so the middle element has a
    // name that must be wide.
    DualString text("<Menu title=\"Diner\"><Item>");
    text.AppendChar(0x2013);
    text.Append(" dash</Item><");
    text.AppendChar(0x00E9);
    text.AppendChar(0x0100);
    text.Append(" a=\"1\">x</");
    text.AppendChar(0x00E9);
    text.AppendChar(0x0100);
    text.Append("><Item>plain</Item></Menu>");
    return text;
}

std::vector<DocumentRow> Documents()
{
    std::vector<DocumentRow> rows = {
        {"attributes out of order, repeated, unquoted and bare",
         DualString("<Station type=toaster x=\"10\" b y=20 x=\"11\" slots=\"3\"/><a z=1 y=2 x=3 w=4 v=5></a>")},
        {"entities, blank runs and instructions",
         DualString("<?xml version=\"1.0\"?><Hint>  Serve &amp; smile,\n  quickly &lt;now&gt;  </Hint><!-- gone --><?pi x?>"),
         false},
        {"blank runs kept", DualString("<s id=\"1\">a   b \t c    d</s>"), true},
        {"nested elements of one name", DualString("<a><a><a x=\"1\"/></a><b/></a>")},
        {"values stepping in length", LengthSteps()},
        {"wide text and names", WideDocument()},
        {"no elements", DualString("")},
    };
    // The game's own data files, as the data generator writes them.
    test::TempFolder folder;
    std::string error;
    if (!datagen::WriteLevelSet(folder.path, error))
        ADD_FAILURE() << error;
    rows.push_back({"resources.xml", DualString(datagen::ManifestText())});
    rows.push_back({"strings.xml", DualString(datagen::StringTableText()), true});
    std::vector<std::string> levelFiles = {"Game.xml", "GameExp.xml", "ComplexItems.xml", "Coords.xml"};
    for (int32_t r = 1; r <= datagen::RestaurantCount; ++r)
        levelFiles.push_back("customers/r" + std::to_string(r) + ".xml");
    for (const std::string& name : levelFiles) {
        const std::string text = test::ReadFile(folder.path + "levels/" + name);
        // An empty text would pass as a document without elements, so a file that was not written
        // is reported here.
        if (text.empty())
            ADD_FAILURE() << "the generator wrote no " << name;
        rows.push_back({name, DualString(text)});
    }
    return rows;
}

// The text is the reference: its cache, read through the parser and by both record readers,
// gives the same elements, names, texts and attributes.
TEST(XMLBinaryCache, CacheOfEveryDocumentReadsLikeItsText)
{
    test::TempFolder folder;
    for (const DocumentRow& row : Documents()) {
        SCOPED_TRACE(row.name);
        XMLParser text;
        text.SetKeepBlankRuns(row.keepBlankRuns);
        text.SetStringSource(row.text);
        const std::vector<std::string> expected = Stream(text);
        ASSERT_FALSE(text.HasFailed()) << expected.back();

        text.SetStringSource(row.text);
        std::vector<uint8_t> cache;
        std::string error;
        ASSERT_TRUE(WriteXMLBinaryCache(text, cache, error)) << error;

        folder.Write("doc.xml.bin", StringOf(cache));
        XMLParser binary;
        ASSERT_TRUE(binary.OpenFile(folder.path + "doc.xml", true));
        ASSERT_TRUE(binary.IsReadingBinary());
        EXPECT_EQ(Stream(binary), expected);
        EXPECT_EQ(StreamFast(StringOf(cache)), expected);
        EXPECT_EQ(StreamPlain(StringOf(cache)), expected);
    }
}

// Cut anywhere, a cache gives the same elements up to the cut from both readers and then the
// same error, or a clean end where the cut falls between records.
TEST(XMLBinaryCache, EveryTruncationFailsLikeThePlainReader)
{
    XMLParser text;
    text.SetStringSource(WideDocument());
    std::vector<uint8_t> cache;
    std::string error;
    ASSERT_TRUE(WriteXMLBinaryCache(text, cache, error)) << error;
    const std::string whole = StringOf(cache);
    const std::string pastEnd = "!DataReader: attempt to read past end.";
    size_t cleanEnds = 0;
    for (size_t size = 4; size <= whole.size(); ++size) {
        SCOPED_TRACE(size);
        const std::vector<std::string> fast = StreamFast(whole.substr(0, size));
        EXPECT_EQ(fast, StreamPlain(whole.substr(0, size)));
        // A cut inside a record ends in the read error. The emptiness test comes first because the
        // cut right after the version gives no elements, and back() needs one.
        if (!fast.empty() && fast.back() == pastEnd)
            continue;
        ++cleanEnds;
        for (const std::string& element : fast)
            EXPECT_NE(element.substr(0, 1), "!");
    }
    // One clean end after the version and after each of the 11 records.
    EXPECT_EQ(cleanEnds, 12u);
}

// Hostile records: both readers agree on each, and a failed record leaves the reader before it
// and the element cleared, so that nothing of it is half read.
TEST(XMLBinaryCache, FailedRecordLeavesReaderAndElementClean)
{
    // The first row announces two pairs and stops in the second, after its name. The wide row
    // announces three units, six bytes, and has three. The count row has three of its four bytes.
    const std::string rows[] = {
        std::string("\x19\x01\x00" "a\x02\x00\x00\x00\x01\x00k\x01\x00v\x01\x00k", 17),  // second pair cut
        std::string("\x0B\xFF\xFF\x03\x00\x41\x00\x42", 8),                               // wide value cut
        std::string("\x11\x00\x00\x00", 4),                                               // count cut
        std::string("\x19", 1),                                                           // length missing
    };
    for (const std::string& record : rows) {
        SCOPED_TRACE(testing::PrintToString(record));
        // A good record goes first, so that a rewind to its end differs from one to the start, and
        // the reused element holds text that has to be cleared.
        const std::string cache = Version1 + std::string("\x0B\x02\x00" "ok", 5) + record;
        EXPECT_EQ(StreamFast(cache), StreamPlain(cache));

        const std::vector<uint8_t> bytes(cache.begin(), cache.end());
        DataSync sync;
        sync.InitReadVector(bytes);
        ASSERT_TRUE(sync.SyncVersion(1, 1, 1));
        XMLBinaryReadState state;
        XMLElement element;
        ASSERT_TRUE(ReadXMLBinaryRecord(sync, element, state));
        // Taken between the two records: after the exception the reader must be back here, at the
        // failed record's header byte, whatever it had already consumed.
        const int before = sync.GetReader()->GetPosition();
        EXPECT_THROW(ReadXMLBinaryRecord(sync, element, state), KelException);
        EXPECT_EQ(sync.GetReader()->GetPosition(), before);
        EXPECT_EQ(element.type, XMLElement::TypeNone);
        EXPECT_TRUE(element.value.Empty());
        EXPECT_TRUE(element.attributes.empty());
    }
}

TEST(XMLBinaryCache, WriterRefusesValuesTheFormatCannotHold)
{
    DataSync sync;
    sync.InitWrite(16);
    XMLElement element;
    element.type = XMLElement::TypeText;
    // 0xFFFF in the length field marks a wide value, so a narrow string of 65,535 bytes could not
    // be told apart and is refused.
    element.value = std::string(0xFFFF, 'x');
    EXPECT_THROW(WriteXMLBinaryRecord(sync, element), KelException);
    element.value = "ok";
    element.attributes["long"] = std::string(0xFFFF, 'y');
    EXPECT_THROW(WriteXMLBinaryRecord(sync, element), KelException);
    // Nothing was written, not even the header and value that come before the attributes in a
    // record.
    EXPECT_EQ(sync.GetDataLen(), 0);
}

}  // namespace
}  // namespace Vorn
