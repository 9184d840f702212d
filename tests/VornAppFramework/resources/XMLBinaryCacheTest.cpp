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

#include <gtest/gtest.h>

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

std::string Bytes(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// version 1, little-endian
const std::string Version1("\x01\x00\x00\x00", 4);

// Serves chosen files from memory, falls back to the disk unless asked for the pak only, and can
// claim files that it then fails to open.
class MemoryPak : public PakInterface {
public:
    std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool pakOnly) override
    {
        auto found = files.find(fileName);
        if (found != files.end()) {
            auto* block = new uint8_t[found->second.size() + 1];
            std::memcpy(block, found->second.data(), found->second.size());
            return MemFile::Create(block, static_cast<int32_t>(found->second.size()), mode, true);
        }
        if (pakOnly || unopenable.count(fileName) != 0)
            return nullptr;
        return StdioFile::Open(fileName, mode);
    }
    int64_t GetFileTimeUnix(const std::string& fileName) override
    {
        if (files.count(fileName) != 0 || unopenable.count(fileName) != 0)
            return 1;
        return test::ReadFile(fileName).empty() ? 0 : 1;
    }
    uint64_t GetFileTime(const std::string& fileName) override { return static_cast<uint64_t>(GetFileTimeUnix(fileName)); }
    bool LocatePiece(const std::string&, std::string&, int32_t&, int32_t&) override { return false; }

    std::map<std::string, std::string> files;
    std::set<std::string> unopenable;
};

class InstalledPak {
public:
    InstalledPak()
    {
        auto owned = std::make_unique<MemoryPak>();
        pak = owned.get();
        SetPakInterface(std::move(owned));
    }
    ~InstalledPak() { SetPakInterface(nullptr); }
    InstalledPak(const InstalledPak&) = delete;
    InstalledPak& operator=(const InstalledPak&) = delete;

    MemoryPak* pak = nullptr;
};

TEST(XMLBinaryCache, WriterLaysRecordsOutByteForByte)
{
    XMLParser parser;
    parser.SetStringSource("<a b=\"c\">hi<!-- dropped --><?p?></a>");
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(WriteXMLBinaryCache(parser, out, error)) << error;
    const std::string expected = Version1 +
                                 // start, value and attributes: "a", 1 pair "b"="c"
                                 std::string("\x19\x01\x00" "a" "\x01\x00\x00\x00" "\x01\x00" "b" "\x01\x00" "c", 14) +
                                 // text "hi"
                                 std::string("\x0B\x02\x00" "hi", 5) +
                                 // instruction "p"
                                 std::string("\x0C\x01\x00" "p", 4) +
                                 // end: the header byte alone
                                 "\x02";
    EXPECT_EQ(Bytes(out), expected);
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
        ASSERT_EQ(expected.size(), 13u);

        text.SetStringSource(document);
        std::vector<uint8_t> cache;
        std::string error;
        ASSERT_TRUE(WriteXMLBinaryCache(text, cache, error)) << error;

        // The text file is missing, so its cache is read.
        test::TempFolder folder;
        folder.Write("level.xml.bin", Bytes(cache));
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
    EXPECT_NE(Bytes(collapsed).find(std::string("\x03\x00" "a b", 5)), std::string::npos);
    EXPECT_NE(Bytes(kept).find(std::string("\x05\x00" "a   b", 7)), std::string::npos);
}

TEST(XMLBinaryCache, WriterReportsBadTextWithFileAndLine)
{
    test::TempFolder folder;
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
    installed.pak->unopenable.insert("gone.xml.bin");
    EXPECT_FALSE(parser.OpenFile("gone.xml", true));
    EXPECT_EQ(parser.GetErrorText(), "Unable to open file gone.xml.bin");
}

TEST(XMLBinaryCache, OutsideThePakTheTextWins)
{
    test::TempFolder folder;
    folder.Write("doc.xml", "<fromText/>");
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

TEST(XMLBinaryCache, WriterRefusesValuesTheFormatCannotHold)
{
    DataSync sync;
    sync.InitWrite(16);
    XMLElement element;
    element.type = XMLElement::TypeText;
    element.value = std::string(0xFFFF, 'x');
    EXPECT_THROW(WriteXMLBinaryRecord(sync, element), KelException);
    element.value = "ok";
    element.attributes["long"] = std::string(0xFFFF, 'y');
    EXPECT_THROW(WriteXMLBinaryRecord(sync, element), KelException);
    EXPECT_EQ(sync.GetDataLen(), 0);
}

}  // namespace
}  // namespace Vorn
