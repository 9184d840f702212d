#include "tools/datagen/StringCheck.h"

#include "tools/datagen/StringTable.h"

#include "game/items/GameStrings.h"

#include <cstdint>
#include <set>

namespace Vorn::datagen {

namespace {

std::string Id(int32_t id)
{
    return "string " + std::to_string(id);
}

bool HasAttribute(int32_t id, const char* name)
{
    return !GetLocStringAttrCopy(id, name).empty();
}

// A score table from base: every entry up to the first without "score" has a strictly higher
// score than the one before, and there are at least two titles.
void CheckScoreTable(int32_t base, std::vector<std::string>& faults)
{
    if (!HasAttribute(base, "score")) {
        faults.push_back(Id(base) + ": the score table does not start with a \"score\" attribute");
        return;
    }
    int32_t id = base;
    while (HasAttribute(id + 1, "score")) {
        if (GetLocStringAttrIntC(id + 1, "score", 0) <= GetLocStringAttrIntC(id, "score", 0))
            faults.push_back(Id(id + 1) + ": score titles must rise strictly");
        if (GetLocString(id + 1).Empty())
            faults.push_back(Id(id + 1) + ": a score title without text");
        ++id;
    }
    if (id == base)
        faults.push_back(Id(base) + ": the score table has a single title");
    if (GetLocStringName(id + 1).empty())
        faults.push_back(Id(id + 1) + ": the score table has no terminating entry");
}

} // namespace

std::vector<std::string> CheckStringTable(const std::string& path)
{
    std::vector<std::string> faults;
    if (!ReadLocStrings(path)) {
        faults.push_back(path + " does not load: " + LocStrings.GetErrorText().ToNarrowString());
        return faults;
    }
    std::set<std::string> keys;
    for (int32_t id = 0; id < StringEntryCount; ++id) {
        const std::string key = GetLocStringName(id);
        if (key.empty())
            faults.push_back(Id(id) + ": missing");
        else if (!keys.insert(key).second)
            faults.push_back(Id(id) + ": the key " + key + " is used twice");
    }
    for (const int32_t id : {6, 7}) {
        if (GetLocString(id).Find("%s1") < 0)
            faults.push_back(Id(id) + ": a money format needs its \"%s1\" marker");
    }
    if (GetLocString(10).Length() != 1)
        faults.push_back(Id(10) + ": the thousands separator must be one character");
    for (const auto& [id, name] : {std::pair<int32_t, const char*> {26, "challengedx"}, {26, "relaxdx"}, {27, "rx"}}) {
        if (!HasAttribute(id, name))
            faults.push_back(Id(id) + ": needs the attribute " + name);
    }
    CheckScoreTable(StringId::FirstScoreTitle, faults);
    CheckScoreTable(StringId::FirstExpertScoreTitle, faults);
    for (int32_t i = 0; i < StringId::RestaurantCount; ++i) {
        if (GetRestaurantName(i).Empty())
            faults.push_back(Id(StringId::FirstRestaurant + i) + ": a restaurant without a name");
    }
    for (int32_t medal = 0; medal < 3; ++medal) {
        if (GetMedalName(medal).Empty())
            faults.push_back(Id(StringId::FirstMedal + medal) + ": a medal without a name");
    }
    for (const int32_t id : CatalogTitleIds()) {
        if (GetLocString(id).Empty() || GetLocString(id + 1).Empty())
            faults.push_back(Id(id) + ": a menu entry needs a title and a description");
    }
    if (HasAttribute(1456, "type"))
        faults.push_back(Id(1456) + ": the statistics must open with a group title");
    if (GetLocStringName(1769).compare(0, 4, "Page") != 0)
        faults.push_back(Id(1769) + ": the help text must open with a \"Page\" entry");
    return faults;
}

} // namespace Vorn::datagen
