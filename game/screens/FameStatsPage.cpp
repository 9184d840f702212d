/*
 * Turns a player's served and customer counts into the rows of a scrolling list, then paints those
 * rows. BuildLines gathers the rows in order: the served groups found by walking the string table,
 * then a mood block for each customer kind and one for all kinds together. MakeList stores that
 * result in lines and hands the list box the labels alone, so row n of the box and lines[n] must
 * stay the same row. ListDrawLine depends on that index to find the value and layout, and on the
 * box pointer that MakeList sets and Clear drops.
 */
#include "game/screens/FameStatsPage.h"

#include "game/app/QuorvaneProfile.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace Vorn {

namespace {

// The order of the customer blocks.
constexpr const char* CustomerBlockOrder[] = {
    "Standard", "BizChick", "OldChap", "Mimic", "DogBag", "Skater", "Cowboy",
    "Cowgirl", "BizDude", "Punk", "Clown", "SchoolGirls", "MomAndKid", "SportsFan",
    "SoftballPlayer", "Annoying", "Hippy", "Surfer", "Sumo", "Ninja", "Alien",
};

// The statistics strings: headings and their entries, from Stat1 on; the strings after them up
// to the customers' block are not read.
constexpr int32_t StatStringCount = 166;

// Both ends belong to the range, so a single type is written with first equal to last, as Salad is
// below. The ranges follow the numeric order of ItemType: a type inserted between two ends joins
// the sum.
struct TypeRange {
    int32_t first;
    int32_t last;
};

// The containers the game counts together: every cup of soda and milkshake, every pack of fries
// or rings, every bowl of cereal, soup or salad.
constexpr TypeRange CupTypes[] = {
    { ItemType::SmallCola, ItemType::LargeVanillaColaFloat },
    { ItemType::SmallVanillaShake, ItemType::LargeStrawberryShake },
};
constexpr TypeRange FryPackTypes[] = {
    { ItemType::SmallFries, ItemType::LargeCurlyFries },
    { ItemType::SmallSideCont, ItemType::LargeSideCont },
};
constexpr TypeRange BowlTypes[] = {
    { ItemType::FlakesMilkBowl, ItemType::OatmealMilkBowl },
    { ItemType::ChickenSoup, ItemType::TomatoSoup },
    { ItemType::Salad, ItemType::Salad },
};

const Color OddLineColour(0xDDDDDD);
const Color EvenLineColour(0xFFFFFF);
const Color LabelColour(0xA00000);
const Color ValueColour(0x454442);
const Color PlainColour(0x000000);

// Sums are made in 64 bits and held to the 32-bit limits here instead of wrapping: 3,000,000,000
// becomes 2,147,483,647.
int32_t ClampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// N is taken from the table itself, so tables of different lengths need no count. A type covered
// by two ranges of one table would be added twice.
template <size_t N>
int64_t SumRanges(const QuorvaneProfile& profile, const TypeRange (&ranges)[N])
{
    int64_t sum = 0;
    for (const TypeRange& range : ranges) {
        for (int32_t type = range.first; type <= range.last; ++type)
            sum += profile.GetServedCount(type);
    }
    return sum;
}

// An unknown name gives 0, so a string table entry naming a type the game lacks adds nothing to
// its sum.
int64_t ServedCountOfName(const QuorvaneProfile& profile, const std::string& name)
{
    const int32_t type = GetItemTypeByName(name);
    return type == ItemTypeNone ? 0 : profile.GetServedCount(type);
}

bool EqualNoCase(const std::string& a, const char* b)
{
    return StrEqualNoCase(a.c_str(), b);
}

void AddLine(std::vector<StatsLine>& lines, const DualString& label, const DualString& value, int32_t kind)
{
    lines.push_back(StatsLine { label, value, kind });
}

// ListDrawLine paints only the background stripe for such a row, which makes it a gap between
// blocks.
void AddEmptyLine(std::vector<StatsLine>& lines)
{
    AddLine(lines, DualString(), DualString(), StatsLine::Plain);
}

// The statistics entries (up to the customers' block) under their headings, headings in title order, entries from most
// to least; a heading without entries is left out.
void AddServedGroups(std::vector<StatsLine>& lines, const QuorvaneProfile& profile)
{
    std::vector<RefPtr<StatsGroup>> groups;
    for (int32_t id = StringId::Stat1; id < StringId::Stat1 + StatStringCount; ++id) {
        const int32_t value = FameStatsPage::GetStatValue(profile, id);
        // The value -1 opens a new group, and the entries that follow belong to it until the next
        // heading. String table order therefore decides membership, and the sorting has to wait
        // until the walk is done.
        if (value == -1) {
            RefPtr<StatsGroup> group(new StatsGroup());
            group->title = GetLocString(id);
            groups.push_back(group);
            continue;
        }
        // An entry before the first heading belongs nowhere.
        if (groups.empty())
            continue;
        // A count of 10 with 5 under "plus" and 3 under "minus" gives 12. The sum is widened first
        // so that it can't overflow before it is clamped.
        const int64_t total = static_cast<int64_t>(value) + FameStatsPage::GetItemSetSum(profile, "plus", id) -
                              FameStatsPage::GetItemSetSum(profile, "minus", id);
        groups.back()->entries.emplace_back(GetLocString(id), ClampToInt(total));
    }
    // The stable sort keeps groups with equal titles in string table order. Only the pointers
    // move, not the entries.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const RefPtr<StatsGroup>& a, const RefPtr<StatsGroup>& b) { return a->title < b->title; });
    for (const RefPtr<StatsGroup>& group : groups) {
        if (group->entries.empty())
            continue;
        // Entries with equal counts keep their string table order, so the list looks the same each
        // time it is built from the same counts.
        std::stable_sort(group->entries.begin(), group->entries.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        AddLine(lines, group->title, DualString(), StatsLine::Group);
        for (const auto& [text, value] : group->entries)
            AddLine(lines, text, FormatThousands(value), StatsLine::Group);
        AddEmptyLine(lines);
    }
}

// How the customers of one kind (or of every kind) left: best mood first, each with its share.
void AddMoodBlock(std::vector<StatsLine>& lines, const QuorvaneProfile& profile, int32_t kind, const DualString& name)
{
    // The shares are worked out from these unclamped counts; clamping happens only when a number
    // is turned into text.
    int64_t counts[QuorvaneProfile::MoodRowCount] = {};
    int64_t total = 0;
    for (int32_t row = 0; row < QuorvaneProfile::MoodRowCount; ++row) {
        counts[row] = profile.SumCustomerMoodCounts(kind, row, true, false);
        total += counts[row];
    }
    AddLine(lines, name, DualString(), StatsLine::Plain);
    // The label's id is StatsMood0 plus the row, so the mood strings must stand one after another
    // in row order.
    for (int32_t row = QuorvaneProfile::MoodRowCount - 1; row >= 0; --row) {
        // Rounded half up: c × 100 / total + 0.5, in whole numbers.
        const int64_t percent = total > 0 ? (counts[row] * 200 + total) / (2 * total) : 0;
        // Each share is rounded on its own, so a block need not add up to 100: three rows of 1 out
        // of 3 give (200 + 3) / 6 = 33 each, 99 together. A kind with no customers shows 0 in each
        // row, which also avoids a division by zero.
        const DualString value = FormatLocString(StringId::StatsMoodValue, FormatThousands(ClampToInt(counts[row])),
                                                 DualString(std::to_string(percent)));
        AddLine(lines, GetLocString(StringId::StatsMood0 + row), value, StatsLine::Plain);
    }
    AddLine(lines, GetLocString(StringId::StatsTotal), FormatThousands(ClampToInt(total)), StatsLine::Plain);
    AddEmptyLine(lines);
}

} // namespace

// The empty check must come before the first character is read. A leading '@' selects one of the
// container sums; other text is looked up as an item type name.
int32_t FameStatsPage::GetStatValue(const QuorvaneProfile& profile, int32_t stringId)
{
    const std::string type = GetLocStringAttr(stringId, "type");
    if (type.empty())
        return -1;
    if (type[0] != '@')
        return ClampToInt(ServedCountOfName(profile, type));
    const std::string sum = type.substr(1);
    if (EqualNoCase(sum, "cups"))
        return ClampToInt(SumRanges(profile, CupTypes));
    if (EqualNoCase(sum, "frypacks"))
        return ClampToInt(SumRanges(profile, FryPackTypes));
    if (EqualNoCase(sum, "bowls"))
        return ClampToInt(SumRanges(profile, BowlTypes));
    // An unknown sum name gives 0 and not -1, so its string remains an entry instead of starting a
    // group.
    return 0;
}

// Commas, blanks and tabs each end a name, and the empty piece between two of them is skipped: "A,
// B" yields "A", nothing, then "B". A name can't contain a blank, and one listed twice counts
// twice.
int32_t FameStatsPage::GetItemSetSum(const QuorvaneProfile& profile, const std::string& attribute, int32_t stringId)
{
    const std::string names = GetLocStringAttr(stringId, attribute);
    int64_t sum = 0;
    size_t start = 0;
    while (start < names.size()) {
        const size_t end = names.find_first_of(", \t", start);
        const size_t stop = end == std::string::npos ? names.size() : end;
        if (stop > start)
            sum += ServedCountOfName(profile, names.substr(start, stop - start));
        start = stop + 1;
    }
    return ClampToInt(sum);
}

std::vector<StatsLine> FameStatsPage::BuildLines(const QuorvaneProfile& profile)
{
    std::vector<StatsLine> built;
    AddLine(built, GetLocString(StringId::StatsTitle), DualString(), StatsLine::Plain);
    AddEmptyLine(built);
    AddServedGroups(built, profile);
    AddEmptyLine(built);
    AddLine(built, GetLocString(StringId::StatsCustomers), DualString(), StatsLine::Plain);
    AddLine(built, GetLocString(StringId::StatsCustomersNote), DualString(), StatsLine::Plain);
    AddEmptyLine(built);
    for (const char* name : CustomerBlockOrder) {
        // Customer names stand three string ids apart, so kind 2 is found at Customer0Name + 6.
        // The block order comes from the name list, not from the kind numbers.
        const int32_t kind = GetCustomerTypeByName(name);
        AddMoodBlock(built, profile, kind, GetLocString(StringId::Customer0Name + 3 * kind));
    }
    AddMoodBlock(built, profile, QuorvaneProfile::AllKinds, GetLocString(StringId::StatsAllCustomers));
    return built;
}

std::unique_ptr<Listbox> FameStatsPage::MakeList(const QuorvaneProfile& profile, double scrollPosition)
{
    lines = BuildLines(profile);
    std::unique_ptr<Listbox> made(RequireCurrentDialogSkin("the statistics list").MakeListbox(ListId, this));
    ListWidget& list = *made->list;
    list.font = FONT_SMALL;
    if (list.font != nullptr)
        list.lineHeight = list.font->GetHeight();
    list.ownerDraw = true;
    for (const StatsLine& line : lines)
        list.AddLine(line.label, false);
    made->Resize(ListX, ListY, ListWidth, ListHeight);
    list.ScrollToLine(static_cast<float>(scrollPosition), false);
    // The caller owns the box and this pointer only lets ListDrawLine reach its width and font, so
    // Clear must be called when the list goes away.
    box = made.get();
    return made;
}

void FameStatsPage::Clear()
{
    lines.clear();
    box = nullptr;
}

void FameStatsPage::ListDrawLine(Graphics& g, int /*id*/, int line, int y, const DualString& text, int /*x*/,
                                 int baseline)
{
    if (box == nullptr || line < 0 || static_cast<size_t>(line) >= lines.size())
        return;
    const ListWidget& list = *box->list;
    const int32_t lineWidth = list.width;
    // Without a set line height the font's height serves, and without a font the stripe has no
    // height.
    const int32_t lineHeight = list.lineHeight > 0 ? list.lineHeight : (list.font != nullptr ? list.font->GetHeight() : 0);
    g.SetColor(line % 2 != 0 ? OddLineColour : EvenLineColour);
    g.FillRect(0, y, lineWidth, lineHeight);
    // This test follows the fill so that empty rows still get their stripe.
    if (text.Empty())
        return;
    const StatsLine& record = lines[static_cast<size_t>(line)];
    // In a list 700 pixels wide the split is at 350 for a plain line and 380 for a group line.
    const int32_t split = lineWidth / 2 + (record.kind == StatsLine::Group ? 30 : 0);
    const int32_t labelWidth = g.StringWidth(text);
    if (!record.value.Empty()) {
        // A label too long for the left half starts at the edge and pushes the value along.
        const bool tooWide = labelWidth > split - 4;
        // With the split at 350, a label 100 wide runs from 246 to 346 and its value starts at
        // 354. A label 400 wide runs from 4 to 404 and its value starts at 412, so the gap is 8
        // pixels either way.
        g.SetColor(LabelColour);
        g.DrawString(text, tooWide ? 4 : split - 4 - labelWidth, baseline);
        g.SetColor(ValueColour);
        g.DrawString(record.value, tooWide ? labelWidth + 12 : split + 4, baseline);
        return;
    }
    // A lone group label ends where the labels of its entries end, 4 pixels left of the split.
    g.SetColor(PlainColour);
    if (record.kind == StatsLine::Plain)
        g.DrawString(text, split - labelWidth / 2, baseline);
    else if (record.kind == StatsLine::Group)
        g.DrawString(text, split - 4 - labelWidth, baseline);
}

} // namespace Vorn
