// Writes the header of the game's string ids from the generator's string table, so that the game
// names a text by its table entry instead of keeping its number: one constant per entry the table
// fills, named after the entry's key ("BUTTON_OK" as ButtonOk, "Diner Lunch 1" as DinerLunch1).
// Spare entries get none. The header is left alone when it already holds the text, so that a
// changed text does not build the game again.
//
// Usage: datagen_string_ids <header>

#include "tools/datagen/StringTable.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using Vorn::datagen::StringEntry;

// Each run of letters and digits of the key starts with a capital and goes on in small letters
// where the key wrote it in capitals; two runs of digits keep their separator.
std::string ConstantName(const std::string& key)
{
    std::string name;
    std::string part;
    auto flush = [&name, &part] {
        if (part.empty())
            return;
        if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())) &&
            std::isdigit(static_cast<unsigned char>(part.front())))
            name += '_';
        bool capitals = true;
        for (const char ch : part)
            capitals = capitals && !std::islower(static_cast<unsigned char>(ch));
        for (size_t i = 0; i < part.size(); ++i) {
            const auto ch = static_cast<unsigned char>(part[i]);
            name += static_cast<char>(i == 0 ? std::toupper(ch) : capitals ? std::tolower(ch) : ch);
        }
        part.clear();
    };
    for (const char ch : key) {
        if (std::isalnum(static_cast<unsigned char>(ch)))
            part += ch;
        else
            flush();
    }
    flush();
    return name;
}

bool IsSpare(const StringEntry& entry)
{
    return entry.key.rfind("SPARE_", 0) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen_string_ids <header>\n");
        return 2;
    }
    const std::string path = argv[1];

    std::string text = "// Written by the build from the data generator's string table (tools/datagen/StringTable*.cpp);\n"
                       "// not to be edited. A text's id is its position in \"properties/strings.xml\".\n"
                       "#pragma once\n\n#include <cstdint>\n\nnamespace Vorn::StringId {\n\n";
    std::map<std::string, std::string> keyOfName;
    const std::vector<StringEntry> entries = Vorn::datagen::GameStringEntries();
    for (size_t id = 0; id < entries.size(); ++id) {
        const StringEntry& entry = entries[id];
        if (IsSpare(entry))
            continue;
        const std::string name = ConstantName(entry.key);
        if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) {
            std::fprintf(stderr, "datagen_string_ids: string %zu: the key \"%s\" makes no constant name\n", id,
                         entry.key.c_str());
            return 1;
        }
        const auto [taken, added] = keyOfName.emplace(name, entry.key);
        if (!added) {
            std::fprintf(stderr, "datagen_string_ids: string %zu: the keys \"%s\" and \"%s\" both make %s\n", id,
                         taken->second.c_str(), entry.key.c_str(), name.c_str());
            return 1;
        }
        text += "constexpr int32_t " + name + " = " + std::to_string(id) + ";\n";
    }
    text += "\n} // namespace Vorn::StringId\n";

    std::ifstream in(path, std::ios::binary);
    std::ostringstream old;
    old << in.rdbuf();
    if (in && old.str() == text)
        return 0;
    in.close();
    const std::string part = path + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out || std::rename(part.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "datagen_string_ids: cannot write %s\n", path.c_str());
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
