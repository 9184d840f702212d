#include "tools/datagen/StringTable.h"

#include "tools/datagen/LevelSet.h"
#include "tools/datagen/Output.h"

#include <cstddef>
#include <cstdio>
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
// goes as the dialect's "&sp;"; it turns a run of white space with a line break into one space,
// so a line break goes as "&cr;". Entities are decoded after the white space is handled.
std::string EscapeText(const std::string& text)
{
    std::string out;
    for (const char ch : Escape(text))
        out += ch == '\n' ? std::string("&cr;") : std::string(1, ch);
    if (!out.empty() && out.front() == ' ')
        out.replace(0, 1, "&sp;");
    if (out.size() > 1 && out.back() == ' ')
        out.replace(out.size() - 1, 1, "&sp;");
    return out;
}

// Why the game would read a text of the table otherwise than the generator means it, or "" when
// it reads it as written. The generator's texts are UTF-8; the game reads a text file without a
// byte-order mark in its 8-bit code page, one byte a letter, so only ASCII reads back the same
// (an "e" with an accent, two bytes in UTF-8, would show as two other letters). Of the control
// characters only the line break has a spelling the reader turns back into itself.
std::string MisreadReason(const std::string& text)
{
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", byte);
        if (byte >= 0x80)
            return std::string("byte ") + code + " is not ASCII, and the game reads the file in its 8-bit code page";
        if ((byte < 0x20 && ch != '\n') || byte == 0x7F)
            return std::string("the control character ") + code + " cannot be written so that the game reads it back";
    }
    return "";
}

} // namespace

std::vector<std::string> MisreadStringTexts(const std::vector<StringEntry>& entries)
{
    std::vector<std::string> faults;
    for (size_t id = 0; id < entries.size(); ++id) {
        const StringEntry& entry = entries[id];
        std::string reason = MisreadReason(entry.key);
        const char* where = "its key";
        if (reason.empty()) {
            reason = MisreadReason(entry.text);
            where = "its text";
        }
        for (const auto& [name, value] : entry.attributes) {
            if (!reason.empty())
                break;
            reason = MisreadReason(name + value);
            where = "an attribute";
        }
        if (!reason.empty())
            faults.push_back("string " + std::to_string(id) + " (" + entry.key + "), " + where + ": " + reason);
    }
    return faults;
}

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
    return StringTableText(GameStringEntries());
}

std::string StringTableText(const std::vector<StringEntry>& entries)
{
    std::string xml = "<!-- The game's texts, by position: the n-th String is string id n. -->\n";
    for (const StringEntry& entry : entries) {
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
