/*
 * Opens either an XML text or its binary cache, then hands out elements from whichever one was
 * opened. A non-null binaryReader is the switch: while it is set, NextElement reads cache records,
 * otherwise it runs the text tokenizer. Failures end up in Fail, so a caller loops on NextElement
 * until it returns false and then asks HasFailed whether that was the end or an error. For text,
 * start tags lengthen openPath and CloseEndElement checks and shortens it.
 */
#include "VornAppFramework/resources/XMLParser.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/XMLBinaryCache.h"

#include <memory>
#include <new>
#include <string>

namespace Vorn {

namespace {

DualString UnitsToDualString(const std::u16string& units)
{
    DualString text;
    for (char16_t unit : units)
        text.AppendChar(unit);
    return text;
}

// Takes the whole of an open file into a reading serialiser; an owned memory block is handed
// over without a copy.
bool ReadOpenFileToDataSync(PFILE& file, DataSync& sync)
{
    MemFile* memFile = file.AsMemFile();
    if (memFile != nullptr && memFile->OwnsData()) {
        const int32_t size = memFile->GetSize();
        std::unique_ptr<uint8_t[]> block = memFile->TakeOwnedData();
        sync.InitReadBytes(block.release(), size, true);
        return true;
    }
    // The size is measured by seeking to the end, so the position the file arrives with does not
    // matter.
    if (file.Seek(0, 2) != 0)
        return false;
    const int32_t size = file.Tell();
    if (size < 0 || file.Seek(0, 0) != 0)
        return false;
    const auto byteCount = static_cast<size_t>(size);
    // The nothrow form turns a failed allocation into a false return. An empty file still gets a
    // non-null block of length zero and skips the read below.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[byteCount]);
    if (block == nullptr)
        return false;
    if (size > 0 && file.Read(block.get(), 1, size) != size)
        return false;
    sync.InitReadBytes(block.release(), size, true);
    return true;
}

}  // namespace

XMLParser::XMLParser() = default;

XMLParser::~XMLParser()
{
    XMLParser::Close();
}

void XMLParser::Reset()
{
    // The keepBlankRuns setting and the binary reader are left as they are; only Close drops the
    // reader.
    FileReader::Reset();
    errorText.Clear();
    failed = false;
    openPath.clear();
}

void XMLParser::Close()
{
    FileReader::Close();
    binaryReader.reset();
    binaryState = XMLBinaryReadState();
}

void XMLParser::Fail(const DualString& text)
{
    // A later failure replaces the earlier message: bad encoding in the middle of an element ends
    // up reported as the unexpected end of the file.
    failed = true;
    errorText = text;
}

DualString XMLParser::GetOpenPath() const
{
    return UnitsToDualString(openPath);
}

bool XMLParser::OpenFile(const std::string& path, bool preferBinary)
{
    const std::string cachePath = path + ".bin";
    if (preferBinary) {
        // Inside any installed pak the cache wins and the text is not looked at: an archive is
        // packed in one go, so its cache and its text come from the same build, whichever
        // kind of archive it is; only loose files may have a text newer than its cache.
        if (PakInterface* pak = GetPakInterface()) {
            std::unique_ptr<PFILE> cache = pak->FOpen(cachePath, "rb", true);
            if (cache != nullptr) {
                // This route bypasses FileReader::OpenFile, so the previous input, error and open
                // path are cleared here before the cache is read.
                Close();
                SetFileName(cachePath);
                Reset();
                // A cache found in the pak but rejected makes the whole open fail; the text is not
                // tried afterwards.
                return OpenBinaryCache(cachePath, cache.get());
            }
        }
    }
    if (FileReader::OpenFile(path))
        return true;
    if (preferBinary && FileExists(cachePath))
        return OpenBinaryCache(cachePath, nullptr);
    Fail(DualString("Unable to open file ") + DualString(path));
    return false;
}

bool XMLParser::OpenBinaryCache(const std::string& cachePath, PFILE* openCache)
{
    binaryState = XMLBinaryReadState();
    binaryReader = std::make_unique<DataSync>();
    const bool read = openCache != nullptr ? ReadOpenFileToDataSync(*openCache, *binaryReader)
                                           : ReadFileToDataSync(cachePath, *binaryReader);
    if (!read) {
        // Dropping the reader on each failure keeps IsReadingBinary false, so NextElement cannot
        // go on with a cache that was not accepted.
        binaryReader.reset();
        Fail(DualString("Unable to open file ") + DualString(cachePath));
        return false;
    }
    bool valid = false;
    try {
        valid = binaryReader->SyncVersion(XMLBinaryCacheVersion, XMLBinaryCacheVersion, XMLBinaryCacheVersion);
    } catch (const KelException&) {
        valid = false;
    }
    if (!valid) {
        binaryReader.reset();
        Fail(DualString("Invalid bin xml file ") + DualString(cachePath));
        return false;
    }
    SetFileName(cachePath);
    return true;
}

bool XMLParser::NextElement(XMLElement& element)
{
    if (binaryReader != nullptr)
        return NextBinaryElement(element);
    return NextTextElement(element);
}

bool XMLParser::NextBinaryElement(XMLElement& element)
{
    // Records bypass openPath, so the name check in CloseEndElement applies to text input only.
    try {
        return ReadXMLBinaryRecord(*binaryReader, element, binaryState);
    } catch (const KelException& error) {
        Fail(DualString("BinXML error: ") + error.message);
        return false;
    }
}

// Both names are compared before entity decoding, because the tokenizer stores and passes them
// raw. With openPath "a/b", the end name "b" matches from index 2 and leaves "a"; a further "a"
// leaves it empty. On a mismatch the path stays unchanged.
bool XMLParser::CloseEndElement(const std::string& nameBytes, bool nameWide)
{
    if (openPath.empty()) {
        Fail("Unexpected End");
        return false;
    }
    const size_t slash = openPath.rfind(u'/');
    const size_t componentStart = slash == std::u16string::npos ? 0 : slash + 1;
    const size_t componentLength = openPath.size() - componentStart;
    const size_t nameLength = nameWide ? nameBytes.size() / 2 : nameBytes.size();
    bool same = componentLength == nameLength;
    for (size_t i = 0; i < nameLength && same; ++i) {
        // Wide names hold the low byte first, so bytes 0x42 0x01 give 0x142. The unsigned casts
        // keep bytes of 0x80 and above from turning negative and failing the comparison.
        const int ch = nameWide ? (static_cast<unsigned char>(nameBytes[2 * i]) | (static_cast<unsigned char>(nameBytes[2 * i + 1]) << 8))
                                : static_cast<unsigned char>(nameBytes[i]);
        same = openPath[componentStart + i] == ch;
    }
    if (!same) {
        DualString message("End '");
        message.Append(DualString(nameBytes.data(), static_cast<int>(nameBytes.size()), nameWide));
        message.Append("' Doesn't Match Start '");
        message.Append(UnitsToDualString(openPath.substr(componentStart)));
        message.Append("'");
        Fail(message);
        return false;
    }
    // Cuts at the slash itself, so the separator goes along with the name.
    openPath.resize(slash == std::u16string::npos ? 0 : slash);
    return true;
}

}  // namespace Vorn
