#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::datagen {

// One entry of the game's string table: its key, its English text and its extra attributes.
struct StringEntry {
    std::string key;
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// The number of entries the game reads by position (ids 0 to StringEntryCount - 1).
constexpr int32_t StringEntryCount = 1826;

// Every entry in id order.
std::vector<StringEntry> GameStringEntries();
// "properties/strings.xml": the entries as the string table reader expects them.
std::string StringTableText();

// The string ids of the menu catalogue's titles (each description is the next id); their keys
// must be unique.
const std::vector<int32_t>& CatalogTitleIds();

} // namespace Vorn::datagen
