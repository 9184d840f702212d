// Hostile bytes as the binary cache of an XML file, served from the pak so that the reader takes
// the cache. Refusing the file or failing a record with an error text is the expected failure; a
// crash or a sanitizer report is a bug. The same bytes then go through the record reader the
// parser uses and through the plain one, which must agree element for element and on the error.

#include "VornAppFramework/base/KelException.h"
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

std::string Describe(const XMLElement& element)
{
    std::string out = std::to_string(element.type) + (element.value.IsWide() ? "w:" : ":") + element.value.Bytes();
    for (const auto& [name, value] : element.attributes)
        out += '\0' + name + '=' + value;
    return out;
}

// The records after the version, each described, then "!" and the error of a failed one.
template <typename ReadFn>
std::vector<std::string> Records(const std::vector<uint8_t>& bytes, ReadFn read)
{
    DataSync sync;
    sync.InitReadVector(bytes);
    std::vector<std::string> records;
    try {
        if (!sync.SyncVersion(1, 1, 1))
            return records;
        XMLElement element;
        while (read(sync, element))
            records.push_back(Describe(element));
    } catch (const KelException& error) {
        records.push_back("!" + error.message.ToNarrowString());
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    InstalledPak().files["fuzz.xml.bin"].assign(reinterpret_cast<const char*>(data), size);

    XMLParser parser;
    if (!parser.OpenFile("fuzz.xml", true)) {
        Check(parser.HasFailed() && !parser.GetErrorText().Empty());
        return 0;
    }
    Check(parser.IsReadingBinary());
    XMLElement element(true);
    size_t records = 0;
    while (parser.NextElement(element)) {
        // Every record takes at least its header byte.
        Check(++records <= size);
        Check(element.type >= 0 && element.type <= 7);
        (void)element.HasNonBlankText();
    }
    if (parser.HasFailed())
        Check(parser.GetErrorText().Find("BinXML error: ") == 0);

    const std::vector<uint8_t> bytes(data, data + size);
    XMLBinaryReadState state;
    const std::vector<std::string> fast =
        Records(bytes, [&state](DataSync& sync, XMLElement& into) { return ReadXMLBinaryRecord(sync, into, state); });
    std::vector<DualString> openNames;
    const std::vector<std::string> plain = Records(bytes, [&openNames](DataSync& sync, XMLElement& into) {
        XMLElement fresh;
        const bool read = ReadXMLBinaryRecordPlain(sync, fresh, openNames);
        into = fresh;
        return read;
    });
    Check(fast == plain);
    return 0;
}
