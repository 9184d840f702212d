// Hostile bytes as the binary cache of an XML file, served from the pak so that the reader takes
// the cache. Refusing the file or failing a record with an error text is the expected failure; a
// crash or a sanitizer report is a bug.

#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PFILE.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/XMLElement.h"
#include "VornAppFramework/resources/XMLParser.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace Vorn;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Serves the current input as "fuzz.xml.bin" and nothing else.
class InputPak : public PakInterface {
public:
    std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool) override
    {
        if (fileName != "fuzz.xml.bin")
            return nullptr;
        return MemFile::Create(input, static_cast<int32_t>(inputSize), mode, false);
    }
    int64_t GetFileTimeUnix(const std::string& fileName) override { return fileName == "fuzz.xml.bin" ? 1 : 0; }
    uint64_t GetFileTime(const std::string& fileName) override { return fileName == "fuzz.xml.bin" ? 1 : 0; }
    bool LocatePiece(const std::string&, std::string&, int32_t&, int32_t&) override { return false; }

    const uint8_t* input = nullptr;
    size_t inputSize = 0;
};

InputPak* InstalledPak()
{
    static InputPak* pak = [] {
        auto owned = std::make_unique<InputPak>();
        InputPak* view = owned.get();
        SetPakInterface(std::move(owned));
        return view;
    }();
    return pak;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    InputPak* pak = InstalledPak();
    pak->input = data;
    pak->inputSize = size;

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
