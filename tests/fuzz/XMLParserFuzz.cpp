// Hostile text for the XML reader. The same bytes are read three ways, which must agree: as a
// file through the file layer (block reads, the fast paths over plain runs and the shortcut for
// the end of a self-closing tag), one character at a time from a string source with no shortcut,
// and, when the text parses, from the binary cache written from it.
// A false result with an error text is the expected failure; a crash, a sanitizer report or two
// ways disagreeing is a bug.

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/XMLBinaryCache.h"
#include "VornAppFramework/resources/XMLElement.h"
#include "VornAppFramework/resources/XMLParser.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vorn;
using namespace Vorn::fuzz;

bool startNameHoldsSlash = false;

// The element as type, value (as stored, with its width) and attributes.
std::string Line(const XMLElement& element)
{
    std::string line = std::to_string(element.type) + ":" + (element.value.IsWide() ? "w" : "n") + element.value.Bytes();
    for (const auto& [name, value] : element.attributes)
        line += "\x01" + name + "\x02" + value;
    if (element.type == XMLElement::TypeStart && element.value.FindChar('/') >= 0)
        startNameHoldsSlash = true;
    return line;
}

// Each element, then the error text if reading failed. oneCharacterAtATime pushes nothing back
// after each element, which still tells the parser that its input was touched, so that it takes
// no shortcut: the reference reading.
std::vector<std::string> Stream(XMLParser& parser, bool oneCharacterAtATime = false)
{
    std::vector<std::string> out;
    XMLElement element;
    while (parser.NextElement(element)) {
        out.push_back(Line(element));
        if (oneCharacterAtATime)
            parser.PutBackString("");
    }
    if (parser.HasFailed())
        out.push_back("!" + parser.GetErrorText().ToNarrowString());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const bool keepBlankRuns = size % 2 == 1;
    startNameHoldsSlash = false;
    InstalledPak().files["fuzz.xml"].assign(reinterpret_cast<const char*>(data), size);

    XMLParser fromFile;
    fromFile.SetKeepBlankRuns(keepBlankRuns);
    Check(fromFile.OpenFile("fuzz.xml", false));
    const std::vector<std::string> fileStream = Stream(fromFile);

    // A file without a byte-order mark is read byte by byte in text mode, which drops carriage
    // returns (also while the mark is looked for): the string source given the same characters
    // must read the same.
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != '\r')
            text.push_back(static_cast<char>(data[i]));
    }
    const auto at = [&text](size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0; };
    const bool hasMark = (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) || (at(0) == 0xFF && at(1) == 0xFE) ||
                         (at(0) == 0xFE && at(1) == 0xFF);
    if (hasMark)
        return 0;
    XMLParser fromString;
    fromString.SetKeepBlankRuns(keepBlankRuns);
    fromString.SetStringSource(DualString(text));
    Check(Stream(fromString, true) == fileStream);
    if (fromString.HasFailed())
        return 0;

    XMLParser forCache;
    forCache.SetKeepBlankRuns(keepBlankRuns);
    forCache.SetStringSource(DualString(text));
    std::vector<uint8_t> cache;
    std::string error;
    if (!WriteXMLBinaryCache(forCache, cache, error))
        return 0;
    DataSync reader;
    reader.InitReadVector(cache);
    Check(reader.SyncVersion(XMLBinaryCacheVersion, XMLBinaryCacheVersion, XMLBinaryCacheVersion));
    XMLBinaryReadState state;
    std::vector<std::string> cacheStream;
    XMLElement element;
    while (ReadXMLBinaryRecord(reader, element, state))
        cacheStream.push_back(Line(element));
    // The cache stores no end names; the reader names an end after the start it closes, while the
    // text's nesting check compares the end with the part of the open path after its last "/".
    // The two agree unless a start name holds a "/".
    std::vector<std::string> textStream = fileStream;
    if (startNameHoldsSlash) {
        for (std::vector<std::string>* stream : {&textStream, &cacheStream}) {
            for (std::string& line : *stream) {
                if (line.compare(0, 2, "2:") == 0)
                    line = "2:";
            }
        }
    }
    Check(cacheStream == textStream);
    return 0;
}
