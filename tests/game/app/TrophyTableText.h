#pragma once

// A string table in which every trophy is well formed, for the trophy tests and the fuzz target
// (no test framework here).
#include <cstdint>
#include <map>
#include <string>

namespace Vorn::test {

constexpr int32_t TrophyTableEnd = 1066;

// Entry "s<id>" with the attributes (written as they stand) and the text.
inline std::string StringEntry(int32_t id, const std::string& attributes, const std::string& text)
{
    return "<String id=\"s" + std::to_string(id) + "\"" + (attributes.empty() ? "" : " " + attributes) + ">" + text +
           "</String>\n";
}

// Titles "T<id>", descriptions "D<id>"; the customer groups' titles name the Standard customers
// and the items groups' titles the Coffee; the status texts show their markers plainly. The given
// entries (full "<String>" lines) replace those of their ids.
inline std::string TrophyTableText(const std::map<int32_t, std::string>& special = {})
{
    static const std::map<int32_t, std::string> texts = {
        { 6, "$%s1" },
        { 7, "-$%s1" },
        { 465, "Waiting" },
        { 604, "Badge" },
        { 610, "none" },
        { 611, "Bronze" },
        { 612, "Silver" },
        { 613, "Gold" },
        { 616, "best %s1" },
        { 617, "relax %s1" },
        { 721, "below %s1" },
        { 722, "levels %s1" },
        { 723, "type %s1 %s2" },
        { 724, "(type %s1)" },
        { 725, "items %s1 %s2" },
        { 726, "(items %s1)" },
        { 727, "perfect %s1 %s2" },
        { 728, "served %s1 %s2" },
        { 729, "(served %s1)" },
        { 730, "story %s1" },
        { 731, "expert %s1" },
        { 732, "customer" },
        { 733, "customers" },
        { 734, "level" },
        { 735, "levels" },
        { 736, "regular" },
        { 737, "regulars" },
    };
    std::string xml;
    for (int32_t id = 0; id < TrophyTableEnd; ++id) {
        if (const auto found = special.find(id); found != special.end()) {
            xml += found->second;
            continue;
        }
        std::string attributes;
        std::string text = (id % 2 == 0 ? "T" : "D") + std::to_string(id);
        if (const auto found = texts.find(id); found != texts.end())
            text = found->second;
        else if (id >= 810 && id < 858 && id % 2 == 0)
            attributes = "type=\"Standard\"";
        else if (id >= 858 && id < 954 && (id - 858) % 4 == 0)
            attributes = "first=\"Coffee\"";
        else if (id >= 858 && id < 954 && (id - 858) % 4 >= 2)
            text = ((id - 858) % 4 == 2 ? "one" : "many") + std::to_string(id);
        xml += StringEntry(id, attributes, text);
    }
    return xml;
}

} // namespace Vorn::test
