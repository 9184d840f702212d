// Hostile documents for the section parser: includes, "IfDef" chains, "DefSub"/"DoSub", the
// typed getters, and the string table on the same bytes. A failed parse with a message is the
// expected failure; a crash, a hang or a sanitizer report is a bug.
//
// Input: up to four files separated by the line "--": "main.xml" (the document), "a.xml",
// "sub/b.xml" and "c.xml.bin" (a binary cache whose text is missing). They are served from memory
// by an installed pak; every other path fails to open.

#include "KelLib/KelParser.h"
#include "KelLib/Localizer.h"
#include "VornAppFramework/base/KelException.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

using Vorn::KelParser;
using Vorn::fuzz::InstalledPak;
using Vorn::fuzz::MemoryPak;
using Vorn::XMLElement;

// Walks every element, following includes and "IfDef" chains and reading every attribute through
// the typed getters of a strict element.
class Walker : public KelParser {
public:
    void ParseDocument() override
    {
        while (NextElement(true)) {
            if (element.type != XMLElement::TypeStart)
                continue;
            if (element.value == "IfDef") {
                HandleIfDef();
            } else if (element.value == "Include" || element.value == "IncludeFile") {
                HandleInclude();
            } else if (element.value == "Skip") {
                SkipSection();
            } else if (element.value == "Again") {
                PutBack();
                static_cast<void>(NextElement(false));
            } else if (element.value == "Expect") {
                static_cast<void>(ExpectOptional(XMLElement::TypeText));
            } else {
                for (const auto& attribute : element.attributes) {
                    const std::string& name = attribute.first;
                    int number = 0;
                    float real = 0;
                    bool flag = false;
                    static_cast<void>(element.TryGetInt(name, number));
                    static_cast<void>(element.TryGetFloat(name, real));
                    static_cast<void>(element.TryGetBool(name, flag));
                }
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const names[] = { "main.xml", "a.xml", "sub/b.xml", "c.xml.bin" };
    MemoryPak& pak = InstalledPak();
    pak.files.clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (const char* name : names) {
        const size_t separator = input.find("\n--\n", start);
        pak.files[name] = input.substr(start, separator == std::string::npos ? std::string::npos : separator - start);
        if (separator == std::string::npos)
            break;
        start = separator + 4;
    }

    Walker walker;
    walker.AddDefine("A");
    walker.AddDefine("B");
    // Twice, so that a reused parser starts clean.
    for (int pass = 0; pass < 2; ++pass) {
        if (!walker.Parse("main.xml") && walker.GetErrorText().Empty())
            __builtin_trap();
    }

    Vorn::Localizer table;
    table.AddDefine("A");
    if (!table.LoadFile("main.xml", false) && table.GetErrorText().Empty())
        __builtin_trap();
    Vorn::DualString formatted;
    for (int index = -1; index < 4; ++index) {
        table.Format(formatted, index, "x", "y", "z", "w");
        static_cast<void>(table.GetExtraInt(index, "n", 0));
    }
    return 0;
}
