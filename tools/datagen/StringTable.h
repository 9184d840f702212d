#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::datagen {

using StringAttributes = std::vector<std::pair<std::string, std::string>>;

// One entry of the game's string table: its key, its English text and its extra attributes.
struct StringEntry {
    std::string key;
    std::string text;
    StringAttributes attributes;
};

// The number of entries the game reads by position (ids 0 to StringEntryCount - 1).
constexpr int32_t StringEntryCount = 1849;

// Every entry in id order.
std::vector<StringEntry> GameStringEntries();
// "properties/strings.xml": the entries (the game's, GameStringEntries, by default) as the string
// table reader expects them.
std::string StringTableText();
std::string StringTableText(const std::vector<StringEntry>& entries);
// The entries the game would read otherwise than the generator means them (a byte beyond ASCII,
// which the game reads in its 8-bit code page, or a control character other than a line break),
// one message each naming the id; empty when every key, text and attribute reads back as written.
std::vector<std::string> MisreadStringTexts(const std::vector<StringEntry>& entries);
// Writes the entries' table to path; refuses, writing nothing, with the faults in error when
// MisreadStringTexts finds any.
bool WriteStringTable(const std::string& path, const std::vector<StringEntry>& entries, std::string& error);

// The string ids of the menu catalogue's titles (each description is the next id); their keys
// must be unique.
const std::vector<int32_t>& CatalogTitleIds();

// The level ids of the two campaigns in order (8 restaurants x 15 levels each); the level-name
// entries carry them as keys so that a name can be found from its level.
std::vector<std::string> CampaignLevelIds(bool expert);

// The table is written in parts, one file each; every part fills its own ids. Texts are
// templates: "%s1" to "%s4" are filled in, "%%" is a percent sign.
void SetStringEntry(std::vector<StringEntry>& entries, int32_t id, std::string key, std::string text,
                    StringAttributes attributes = {});

// An entry with a fixed id, key and text and no attributes.
struct FixedString {
    int32_t id;
    const char* key;
    const char* text;
};

template <size_t N>
void SetFixedStrings(std::vector<StringEntry>& entries, const FixedString (&strings)[N])
{
    for (const FixedString& fixed : strings)
        SetStringEntry(entries, fixed.id, fixed.key, fixed.text);
}

void AddInterfaceTexts(std::vector<StringEntry>& entries);  // buttons, screens, dialogs, titles
void AddMenuTexts(std::vector<StringEntry>& entries);       // catalogue and recipe pages
void AddTrophyTexts(std::vector<StringEntry>& entries);     // trophies and their subjects
void AddCreditsTexts(std::vector<StringEntry>& entries);    // the credits roll
void AddLevelNames(std::vector<StringEntry>& entries);      // level names of both campaigns
void AddStatisticsTexts(std::vector<StringEntry>& entries); // the fame screen's statistics
void AddTutorialTexts(std::vector<StringEntry>& entries);   // story buttons, hints, lessons
void AddHelpTexts(std::vector<StringEntry>& entries);       // help pages and the last texts

} // namespace Vorn::datagen
