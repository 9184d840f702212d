// Hostile bytes as the binary cache of an XML file, served from the pak so that the reader takes
// the cache. Refusing the file or failing a record with an error text is the expected failure; a
// crash or a sanitizer report is a bug.

#include "VornAppFramework/resources/XMLElement.h"
#include "VornAppFramework/resources/XMLParser.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace Vorn;
using namespace Vorn::fuzz;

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
    return 0;
}
