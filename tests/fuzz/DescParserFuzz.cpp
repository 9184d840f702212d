// Hostile descriptor files: the command splitter, the tokeniser, defines and every conversion of
// an argument. A false result (with or without a message) is the expected failure; a crash, a
// hang or a sanitizer report is a bug.
//
// Input: the bytes of a descriptor file, served from memory by an installed pak, and also given
// to ProcessCommand as one narrow command text. "Define name value" stores a define; a command
// named "Fail" fails.

#include "VornAppFramework/resources/DescParser.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vorn::DataElement;
using Vorn::DualString;
using Vorn::ListDataElement;
using Vorn::fuzz::InstalledPak;

class Exerciser : public Vorn::DescParser {
public:
    bool HandleCommand(ListDataElement& command) override
    {
        std::string word;
        static_cast<void>(DataToString(*command.elements[0], word));
        if (word == "Define" && command.elements.size() >= 3) {
            // Dereferenced where it can be, so that defines built from defines are tried too.
            ListDataElement value;
            if (DataToList(*command.elements[2], value))
                SetDefine(ElementToText(*command.elements[1]), value.Duplicate());
            else
                SetDefine(ElementToText(*command.elements[1]), command.elements[2]->Duplicate());
        }
        for (size_t i = 1; i < command.elements.size(); ++i) {
            const DataElement& argument = *command.elements[i];
            const DualString text = ElementToText(argument);
            static_cast<void>(Unquote(text));
            static_cast<void>(IsNumberStart(text));
            DualString single;
            static_cast<void>(DataToDualString(argument, single));
            ListDataElement list;
            static_cast<void>(DataToList(argument, list));
            std::vector<DualString> strings;
            static_cast<void>(DataToStringVector(argument, strings));
            std::vector<int> ints;
            static_cast<void>(DataToIntVector(argument, ints));
            std::vector<double> doubles;
            static_cast<void>(DataToDoubleVector(argument, doubles));
        }
        return word != "Fail";
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string& bytes = InstalledPak().files["font.txt"];
    bytes.assign(reinterpret_cast<const char*>(data), size);

    Exerciser file;
    static_cast<void>(file.LoadDescriptor("font.txt"));
    if (file.GetCommandLine() != 0 || !file.GetCommandText().Empty())
        __builtin_trap();

    Exerciser command;
    static_cast<void>(command.ProcessCommand(DualString(bytes)));
    return 0;
}
