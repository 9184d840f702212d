#include "tools/datagen/StringTable.h"

#include "tools/datagen/LevelSet.h"

#include <cstddef>
#include <string>

namespace Vorn::datagen {

namespace {

std::string Escape(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Element text as the game's reader keeps it: that reader drops the white space at either end of
// an element's text, so a space the text starts or ends with (one sentence appended to another)
// goes as the dialect's "&sp;".
std::string EscapeText(const std::string& text)
{
    std::string out = Escape(text);
    if (!out.empty() && out.front() == ' ')
        out.replace(0, 1, "&sp;");
    if (out.size() > 1 && out.back() == ' ')
        out.replace(out.size() - 1, 1, "&sp;");
    return out;
}

} // namespace

void SetStringEntry(std::vector<StringEntry>& entries, int32_t id, std::string key, std::string text,
                    StringAttributes attributes)
{
    StringEntry& entry = entries[static_cast<size_t>(id)];
    entry.key = std::move(key);
    entry.text = std::move(text);
    entry.attributes = std::move(attributes);
}

std::vector<StringEntry> GameStringEntries()
{
    // Ids that nothing reads still need an entry so that every later id keeps its position; they
    // say plainly that they are spare.
    std::vector<StringEntry> entries(static_cast<size_t>(StringEntryCount));
    for (int32_t id = 0; id < StringEntryCount; ++id)
        SetStringEntry(entries, id, "SPARE_" + std::to_string(id), "(spare)");
    AddInterfaceTexts(entries);
    AddMenuTexts(entries);
    AddTrophyTexts(entries);
    AddCreditsTexts(entries);
    AddLevelNames(entries);
    AddStatisticsTexts(entries);
    AddTutorialTexts(entries);
    AddHelpTexts(entries);
    return entries;
}

std::string StringTableText()
{
    std::string xml = "<!-- The game's texts, by position: the n-th String is string id n. -->\n";
    for (const StringEntry& entry : GameStringEntries()) {
        xml += "<String id=\"" + Escape(entry.key) + "\"";
        for (const auto& [name, value] : entry.attributes)
            xml += " " + name + "=\"" + Escape(value) + "\"";
        xml += ">" + EscapeText(entry.text) + "</String>\n";
    }
    return xml;
}

std::vector<std::string> CampaignLevelIds(bool expert)
{
    std::vector<std::string> ids;
    for (int32_t restaurant = 1; restaurant <= RestaurantCount; ++restaurant) {
        for (int32_t level = 1; level <= LevelsPerRestaurant; ++level)
            ids.push_back(StoryLevelId(restaurant, level, expert));
    }
    return ids;
}

} // namespace Vorn::datagen
