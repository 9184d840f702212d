/*
 * Builds the list of trophies and relax badges, decides after play which trophies are newly
 * earned, and orders them for display. Init turns the definition table into TrophyInfo objects,
 * with texts, counts, item ranges and decorations taken from the string table's attributes, so it
 * has to run before the other calls find anything. CheckAwards then tests the trophies that fit
 * the mode, records the results in the profile by trophy index and leaves the new ones in
 * newTrophies. Pictures are made on first request. A bad definition throws inside the parsing
 * methods and is caught in Init, which keeps the message.
 */
#include "game/app/TrophyMgr.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelParser.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <vector>

namespace Vorn {

namespace {

// Stage numbers handed to the level parser to find where the challenge and relax levels begin.
constexpr int32_t ChallengeStage = 12;
constexpr int32_t RelaxStage = 13;
// Positions in the trophy list, so a change to the order of the table changes which trophies these
// are.
constexpr int32_t SampleTrophies[] = { 42, 43, 44, 45 };
constexpr size_t StableSortLimit = 32;

// Must stay in ascending order, as both badge lookups stop at the first threshold that fits. The
// leading 0 gives every score from 0 up a badge.
constexpr int32_t RelaxThresholds[TrophyMgr::BadgeCount] = {
    0,      500,    1000,   2500,   5000,   7500,   10000,  15000,  30000,   50000,
    75000,  100000, 150000, 200000, 275000, 375000, 500000, 750000, 1000000, 10000000,
};

// The condition kinds the definition table uses.
namespace Kind {
// These numbers are the case labels of CheckCondition, so one cannot change without the other.
constexpr int32_t ChallengeMedal = 1;
constexpr int32_t ExpertStage = 3;
constexpr int32_t PerfectStage = 4;
constexpr int32_t CustomerType = 8;
constexpr int32_t ItemsServed = 9;
constexpr int32_t PerfectLevels = 18;
constexpr int32_t CustomersServed = 19;
constexpr int32_t CampaignTotal = 20;
constexpr int32_t CampaignComplete = 21;
} // namespace Kind

// Singular and plural name strings and colour of each customer type's trophies, by type.
struct CustomerTypeLook {
    int32_t singular;
    int32_t plural;
    int32_t colour;
};

// Indexed by the number GetCustomerTypeByName returns, so the order of the rows matters; moving
// one would give its names and colour to another type.
constexpr CustomerTypeLook CustomerTypeLooks[CustomerKindCount] = {
    { StringId::CustomerName20, StringId::CustomerNames20, 0 },
    { StringId::CustomerName1, StringId::CustomerNames1, 1 },
    { StringId::CustomerName8, StringId::CustomerNames8, 0 },
    { StringId::CustomerName10, StringId::CustomerNames10, 1 },
    { StringId::CustomerName6, StringId::CustomerNames6, 1 },
    { StringId::CustomerName7, StringId::CustomerNames7, 1 },
    { StringId::CustomerName16, StringId::CustomerNames16, 1 },
    { StringId::CustomerName12, StringId::CustomerNames12, 1 },
    { StringId::CustomerName9, StringId::CustomerNames9, 0 },
    { StringId::CustomerName0, StringId::CustomerNames0, 2 },
    { StringId::CustomerName11, StringId::CustomerNames11, 1 },
    { StringId::CustomerName14, StringId::CustomerNames14, 1 },
    { StringId::CustomerName13, StringId::CustomerNames13, 1 },
    { StringId::CustomerName18, StringId::CustomerNames18, 0 },
    { StringId::CustomerName17, StringId::CustomerNames17, 1 },
    { StringId::CustomerName2, StringId::CustomerNames2, 2 },
    { StringId::CustomerName3, StringId::CustomerNames3, 1 },
    { StringId::CustomerName4, StringId::CustomerNames4, 1 },
    { StringId::CustomerName15, StringId::CustomerNames15, 1 },
    { StringId::CustomerName19, StringId::CustomerNames19, 0 },
    { StringId::CustomerName5, StringId::CustomerNames5, 1 },
};

struct Look {
    int32_t shape;
    int32_t colour;
    // A set of Flair bits; 0 means no decoration.
    int32_t decorations;
};

// A run of trophies sharing one definition state. firstTitleId 0 continues the string ids of the
// run before (a change of kind inside a group of eight restarts the subject counter).
struct TrophyRun {
    // Example: the PerfectLevels trophy at Trophy794 takes two ids, so the CampaignTotal run after
    // it begins 2 further on, and the CampaignComplete run after those six trophies begins 14
    // further on.
    int32_t firstTitleId;
    int32_t kind;
    int32_t mode;
    int32_t campaign;
    // Used for a trophy whose title string has no "count" attribute. For the ChallengeMedal runs
    // it is the medal to reach.
    int32_t defaultCount;
    int32_t priority;
    std::vector<Look> looks;
};

// A trophy's place in this table becomes its index, and the profile keeps its trophy flags by that
// index. A trophy inserted in the middle would shift the flags of those behind it. The place
// within a run matters too, since it becomes the subject, such as the stage or restaurant. The
// table is built once, on the first call.
const std::vector<TrophyRun>& TrophyTable()
{
    constexpr int32_t L = TrophyMgr::FlairLaurel;
    constexpr int32_t BW = TrophyMgr::FlairBirdWings;
    constexpr int32_t BR = TrophyMgr::FlairBigRibbon;
    constexpr int32_t R = TrophyMgr::FlairRibbon;
    constexpr int32_t BS = TrophyMgr::FlairBigStar;
    static const std::vector<TrophyRun> table = {
        { StringId::Trophy778, Kind::CustomersServed, -1, 0, 0, 0,
          { { 3, 2, 0 }, { 3, 2, L }, { 3, 2, BW }, { 3, 1, L }, { 3, 1, L | R }, { 3, 1, L | BS },
            { 3, 0, L | R | BS }, { 3, 0, L | BW | R | BS } } },
        { StringId::Trophy794, Kind::PerfectLevels, 0, 0, 0, 0, { { 5, 2, 0 } } },
        { 0, Kind::CampaignTotal, 0, 0, 0, 0,
          { { 2, 2, 0 }, { 4, 1, 0 }, { 3, 1, L }, { 2, 0, L | BS }, { 3, 0, L | BS }, { 1, 0, L | BW | BS } } },
        { 0, Kind::CampaignComplete, 0, 0, 0, 100, { { 1, 0, L | BS } } },
        { StringId::Trophy810, Kind::CustomerType, -1, 0, 0, 0,
          { { 4, 1, BS }, { 1, 0, BS }, { 5, 1, BS }, { 2, 0, BS }, { 3, 0, BS }, { 3, 1, BS }, { 4, 0, BS },
            { 2, 1, BS } } },
        { StringId::Trophy826, Kind::CustomerType, -1, 0, 0, 0,
          { { 1, 2, BS }, { 2, 1, BS }, { 3, 1, BS }, { 4, 0, BS }, { 5, 0, BS }, { 4, 1, BS }, { 3, 1, BS },
            { 2, 0, BS } } },
        { StringId::Trophy842, Kind::CustomerType, -1, 0, 0, 0,
          { { 1, 1, BS }, { 3, 1, BS }, { 2, 0, BS }, { 5, 0, BS }, { 4, 0, BS }, { 1, 0, BS }, { 2, 0, BS },
            { 3, 0, BS } } },
        { StringId::Trophy858, Kind::ItemsServed, -1, 0, 0, 0,
          { { 2, 2, L }, { 3, 2, L }, { 4, 2, L }, { 5, 1, L }, { 4, 1, BW }, { 1, 1, BW }, { 2, 0, BW },
            { 3, 0, BW } } },
        { StringId::Trophy890, Kind::ItemsServed, -1, 0, 0, 0,
          { { 5, 2, BS }, { 4, 2, BS }, { 3, 2, BS }, { 2, 1, BS }, { 3, 1, BR }, { 2, 1, BR }, { 1, 0, BR },
            { 4, 0, BR } } },
        { StringId::Trophy922, Kind::ItemsServed, -1, 0, 0, 0,
          { { 1, 2, L }, { 2, 2, L }, { 3, 2, L }, { 4, 1, L }, { 2, 1, BW }, { 3, 1, BW }, { 4, 0, BW },
            { 5, 0, BW } } },
        { StringId::Trophy954, Kind::ExpertStage, 0, 0, 0, 10,
          { { 5, 2, L | BS }, { 4, 2, L | BS }, { 1, 2, L | BS }, { 5, 1, L | BS }, { 4, 1, L | BS },
            { 1, 1, L | BS }, { 4, 0, L | BS }, { 1, 0, L | BS } } },
        { StringId::Trophy970, Kind::PerfectStage, 0, 0, 0, 20,
          { { 3, 2, BW | BS }, { 4, 2, BW | R | BS }, { 3, 1, BW | BS }, { 4, 1, BW | R }, { 4, 1, BW | R | BS },
            { 4, 0, BW | R }, { 3, 0, BW | R | BS }, { 4, 0, BW | R | BS } } },
        { StringId::Trophy986, Kind::ChallengeMedal, 1, 0, 1, 30,
          { { 3, 1, L }, { 5, 1, L }, { 3, 1, L | BS }, { 5, 1, L | BS }, { 3, 1, R | BS }, { 5, 1, R | BS },
            { 3, 1, L | R | BS }, { 5, 1, L | R | BS } } },
        { StringId::Trophy1002, Kind::ChallengeMedal, 1, 0, 2, 30,
          { { 3, 0, L }, { 5, 0, L }, { 3, 0, L | BS }, { 5, 0, L | BS }, { 3, 0, R | BS }, { 5, 0, R | BS },
            { 3, 0, L | R | BS }, { 5, 0, L | R | BS } } },
        { StringId::Trophy1018, Kind::PerfectLevels, 0, 1, 0, 0, { { 5, 0, 0 } } },
        { 0, Kind::CampaignTotal, 0, 1, 0, 0,
          { { 2, 0, 0 }, { 4, 0, 0 }, { 3, 0, L }, { 2, 0, L | BS }, { 3, 0, L | BS }, { 1, 0, L | BW | R | BS } } },
        { 0, Kind::CampaignComplete, 0, 1, 0, 100, { { 1, 0, L | BS } } },
        { StringId::Trophy1034, Kind::ExpertStage, 0, 1, 0, 10,
          { { 5, 1, L | BS }, { 4, 1, L | BS }, { 1, 1, L | BS }, { 5, 1, L | BS }, { 4, 0, L | BS },
            { 1, 0, L | BS }, { 4, 0, L | BS }, { 1, 0, L | BS } } },
        { StringId::Trophy1050, Kind::PerfectStage, 0, 1, 0, 20,
          { { 3, 0, BW | BS }, { 4, 0, BW | R | BS }, { 3, 0, BW | BS }, { 4, 0, BW | R }, { 4, 0, BW | R | BS },
            { 4, 0, BW | R }, { 3, 0, BW | R | BS }, { 4, 0, BW | R | BS } } },
    };
    return table;
}

// The string with its "%s" filled with the count: with the thousands separator unless the
// string's "comma" attribute is 0. The text is a template, never a printf format.
DualString FormatTrophyText(int32_t id, int32_t count)
{
    // The attribute is read from the id being formatted, so a title and its description can differ
    // in this.
    const DualString number = GetLocStringAttrIntC(id, "comma", 1) == 0 ? DualString(std::to_string(count))
                                                                         : FormatThousands(count);
    return FormatLocString(id, number);
}

bool HoldsToken(const DualString& text)
{
    return text.ToNarrowString().find("%s") != std::string::npos;
}

} // namespace

TrophyInfo::TrophyInfo() = default;

TrophyInfo::~TrophyInfo() = default;

// Both pointers are borrowed: the level parser and the resource manager have to outlive this
// object.
TrophyMgr::TrophyMgr(MyApp& app)
    : levelParser(&app.GetLevelParser())
    , resourceManager(app.resourceManager.get())
{
}

TrophyMgr::TrophyMgr(LevelParser& levels, ResourceManager* resources)
    : levelParser(&levels)
    , resourceManager(resources)
{
}

TrophyMgr::~TrophyMgr()
{
    ReleaseBadgeImages();
}

// Can be called again, as it discards the earlier lists first. The badges are built ahead of the
// trophies and so exist even when a trophy definition fails. After a failure the result is false,
// errorText says why, and the trophies defined before the faulty one remain in the list.
bool TrophyMgr::Init()
{
    BuildRelaxBadges();
    errorText = DualString();
    trophies.clear();
    newTrophies.clear();
    // Points into the list that was just cleared, so it must not keep its old value.
    lastAdded = nullptr;
    ResetPlaceholder();
    try {
        DefineTrophies();
    } catch (const KelException& error) {
        errorText = DualString(error.what());
        return false;
    }
    return true;
}

void TrophyMgr::DefineTrophies()
{
    for (const TrophyRun& run : TrophyTable()) {
        // SetGroup leaves nextStringId alone, which lets a run with a firstTitleId of 0 carry on
        // with the ids of the run before.
        SetGroup(run.kind, run.defaultCount, run.priority, run.mode, run.campaign);
        if (run.firstTitleId != 0)
            state.nextStringId = run.firstTitleId;
        for (const Look& look : run.looks)
            AddTrophy(look.shape, look.colour, look.decorations);
    }
}

void TrophyMgr::SetGroup(int32_t kind, int32_t defaultCount, int32_t priority, int32_t mode, int32_t campaign)
{
    state.kind = kind;
    state.defaultCount = defaultCount;
    // Restarting at 0 makes the first trophy of a run stand for stage or restaurant 0, the next
    // for 1 and so on.
    state.subjectCounter = 0;
    state.priority = priority;
    state.mode = mode;
    state.campaign = campaign;
}

// Builds one trophy from the group's state, the arguments and the attributes of its title string,
// where the attributes win. It uses up one subject and two string ids, or four for an item trophy,
// so trophies have to be added in the order of the string table.
TrophyInfo* TrophyMgr::AddTrophy(int32_t shape, int32_t colour, int32_t decorations, int32_t kind)
{
    RefPtr<TrophyInfo> trophy(new TrophyInfo());
    const int32_t id = state.nextStringId;
    state.nextStringId += 2;
    trophy->index = static_cast<int32_t>(trophies.size());
    trophy->shareNumber = trophy->index;
    trophy->titleStringId = id;
    trophy->shape = shape;
    trophy->kind = kind == 0 ? state.kind : kind;
    trophy->subject = state.subjectCounter++;
    trophy->count = GetLocStringAttrIntC(id, "count", state.defaultCount);
    trophy->mode = state.mode;
    trophy->priority = state.priority;
    trophy->campaign = std::clamp(state.campaign, 0, 1);

    trophy->title = GetLocString(id);
    trophy->description = GetLocString(id + 1);
    // One token in either text is enough to format both. Texts without a token are kept just as
    // they are.
    if (HoldsToken(trophy->title) || HoldsToken(trophy->description)) {
        trophy->title = FormatTrophyText(id, trophy->count);
        trophy->description = FormatTrophyText(id + 1, trophy->count);
    }

    // Has to come before the colour is settled below, because a customer type brings its own
    // colour.
    if (trophy->kind == Kind::CustomerType)
        ParseCustomerType(*trophy);
    else if (trophy->kind == Kind::ItemsServed)
        ParseItemRange(*trophy);

    // The colour is chosen in this order: the "color" attribute, the customer type's colour, then
    // the table's. The attribute counts from 1, so 2 is stored as 1; a value outside 1 to 3 is
    // ignored.
    const int32_t colourAttr = GetLocStringAttrIntC(id, "color", 0);
    if (colourAttr >= 1 && colourAttr <= 3)
        trophy->colour = colourAttr - 1;
    const int32_t shapeAttr = GetLocStringAttrIntC(id, "trophy", 0);
    if (shapeAttr >= 1 && shapeAttr <= 7)
        trophy->shape = shapeAttr;
    // The table's decorations stand unless the data names its own.
    trophy->decorations = decorations;
    // Named decorations replace the table's set and are not added to it.
    const std::string flair = GetLocStringAttrCopy(id, "flair");
    if (!flair.empty())
        ParseFlair(*trophy, flair);
    if (trophy->colour == TrophyInfo::UnsetColour)
        trophy->colour = colour;

    // Added last, so a definition that throws above never enters the list.
    trophies.push_back(trophy);
    lastAdded = trophy.Get();
    return lastAdded;
}

// Always throws. The callers depend on that, as they go on to use the value just found to be bad.
void TrophyMgr::Fail(const TrophyInfo& trophy, const std::string& message) const
{
    throw KelException("TrophyMgr: " + GetLocStringName(trophy.titleStringId) + " - " + message);
}

// Replaces the running subject with the customer the string's "type" attribute names, and sets the
// names for the status text. "All" in any case selects every kind and leaves the colour to the
// attribute or the table.
void TrophyMgr::ParseCustomerType(TrophyInfo& trophy)
{
    const std::string type = GetLocStringAttrCopy(trophy.titleStringId, "type");
    if (type.empty())
        Fail(trophy, "Missing Type");
    if (StrEqualNoCase(type.c_str(), "All")) {
        trophy.subject = QuorvaneProfile::AllKinds;
        trophy.singularName = GetLocString(StringId::CustomerSingular);
        trophy.pluralName = GetLocString(StringId::CustomerPlural);
        return;
    }
    const int32_t kind = GetCustomerTypeByName(type);
    // Checked before the number is used as an index into CustomerTypeLooks.
    if (kind < 0 || kind >= CustomerKindCount)
        Fail(trophy, "Invalid Customer Type");
    const CustomerTypeLook& look = CustomerTypeLooks[kind];
    // Stored as a picture number because CheckCustomerType asks the profile with one; KindIndex
    // takes the same offset off again.
    trophy.subject = kind + QuorvaneProfile::FirstCustomerPicture;
    trophy.singularName = GetLocString(look.singular);
    trophy.pluralName = GetLocString(look.plural);
    trophy.colour = look.colour;
}

// Only "first" is required. Without "last" the trophy counts that single type, and without
// "first2" the second range adds nothing, as SumServedRange treats them.
void TrophyMgr::ParseItemRange(TrophyInfo& trophy)
{
    trophy.firstType = GetItemTypeAttr(trophy, "first");
    if (trophy.firstType == TrophyInfo::NoItemType)
        Fail(trophy, "Missing first type");
    trophy.lastType = GetItemTypeAttr(trophy, "last");
    trophy.firstType2 = GetItemTypeAttr(trophy, "first2");
    trophy.lastType2 = GetItemTypeAttr(trophy, "last2");
    // The singular and plural item names follow the description.
    state.nextStringId += 2;
}

// Tells a missing attribute from a wrong one: a missing one gives NoItemType, while a name that
// matches no item type is an error and is not taken for an absent attribute.
int32_t TrophyMgr::GetItemTypeAttr(const TrophyInfo& trophy, const char* name)
{
    const std::string text = GetLocStringAttrCopy(trophy.titleStringId, name);
    if (text.empty())
        return TrophyInfo::NoItemType;
    const int32_t type = GetItemTypeByName(text);
    if (type == TrophyInfo::NoItemType)
        Fail(trophy, "Invalid Type: " + text);
    return type;
}

// Collects the bits of the names between commas. "Laurel,,Crown" skips the empty part and gives 1
// | 512 = 513. A text of commas alone gives 0 and so removes the table's decorations.
void TrophyMgr::ParseFlair(TrophyInfo& trophy, const std::string& text)
{
    // Only commas separate: a blank next to a name stays part of its token and names nothing.
    int32_t bits = 0;
    size_t position = 0;
    for (;;) {
        while (position < text.size() && text[position] == ',')
            ++position;
        // Equals position only at the end of the text, since leading commas were skipped; that is
        // what ends the loop.
        const size_t end = std::min(text.find(',', position), text.size());
        if (end == position)
            break;
        const std::string token = text.substr(position, end - position);
        const int32_t bit = GetFlairBit(token);
        if (bit == 0)
            Fail(trophy, "Unknown flair: " + token);
        bits |= bit;
        position = end;
    }
    trophy.decorations = bits;
}

// A name's place in the list is its bit number, so the order has to agree with the Flair constants
// used by the definition table. 0 means that the name is unknown.
int32_t GetFlairBit(const std::string& name)
{
    static constexpr const char* Names[TrophyMgr::FlairCount] = {
        "Laurel",    "ButterflyWings", "Ring",   "Horseshoe", "BirdWings",  "BirdWingsWide",
        "BigRibbon", "Ribbon",         "BigStar", "Crown",    "ThreeStars",
    };
    for (int32_t i = 0; i < TrophyMgr::FlairCount; ++i) {
        if (StrEqualNoCase(name.c_str(), Names[i]))
            return 1 << i;
    }
    return 0;
}

// Brings the earned flags and the profile's pending flags up to date. With a modeFilter of -1
// every trophy is tested but none is queued as new, so a profile can be refreshed without
// announcing anything. A null profile leaves the earlier queue in place.
void TrophyMgr::CheckAwards(QuorvaneProfile* profile, int32_t modeFilter)
{
    if (profile == nullptr)
        return;
    newTrophies.clear();
    RefreshModeLevels();
    const int32_t campaign = profile->campaignIndex;
    for (const RefPtr<TrophyInfo>& entry : trophies) {
        TrophyInfo& trophy = *entry;
        // Trophies of mode -1 are tested in any mode. For mode 0 the campaign has to match as
        // well: with filter 0 and campaign 1, a mode 0 trophy of campaign 0 is passed over and
        // keeps its flags.
        const bool checked = modeFilter == -1 || trophy.mode == -1 ||
                             (trophy.mode == modeFilter && (modeFilter != 0 || campaign == trophy.campaign));
        if (!checked)
            continue;
        // The conditions ask the profile about its current campaign, so it is switched to the
        // trophy's for the test. The player's own choice is put back after the loop.
        profile->campaignIndex = trophy.campaign;
        trophy.earned = profile->IsTrophyPending(trophy.index);
        if (CheckCondition(trophy, *profile)) {
            trophy.earned = true;
            // SetTrophyPending has to stand first in the test: it records the trophy even when the
            // filter is -1 and nothing is queued.
            if (profile->SetTrophyPending(trophy.index) && modeFilter != -1)
                newTrophies.push_back(entry);
        } else if (trophy.earned) {
            // A trophy can be lost again, for example when the story's progress was restarted.
            // Clearing the pending flag lets it count as new the next time it is earned.
            trophy.earned = false;
            profile->ClearTrophyPending(trophy.index);
        }
    }
    profile->campaignIndex = campaign;
    SortNewTrophies();
}

// Looked up afresh for each check, since the first levels depend on the level file loaded at that
// time.
void TrophyMgr::RefreshModeLevels()
{
    challengeFirstLevel = levelParser->GetStageFirstLevel(ChallengeStage);
    relaxFirstLevel = levelParser->GetStageFirstLevel(RelaxStage);
}

void TrophyMgr::SortNewTrophies()
{
    // Higher priorities come first.
    const auto higher = [](const RefPtr<TrophyInfo>& a, const RefPtr<TrophyInfo>& b) {
        return a->priority > b->priority;
    };
    // A short queue keeps the definition order among equal priorities; a long one need not.
    if (newTrophies.size() <= StableSortLimit)
        std::stable_sort(newTrophies.begin(), newTrophies.end(), higher);
    else
        std::sort(newTrophies.begin(), newTrophies.end(), higher);

    // An expert stage never pushes a perfect stage out of the first places, and of the
    // all-medals kinds only the first of each goes ahead.
    std::vector<RefPtr<TrophyInfo>> forward;
    // Example: priorities 100, 20 (perfect stage), 10 (expert stage) and 0 come out as 100, 20, 0,
    // 10, because the expert stage follows a perfect one and goes to the end. Without a perfect
    // stage ahead of it, it keeps its place.
    std::vector<RefPtr<TrophyInfo>> heldBack;
    bool perfectStagePassed = false;
    std::array<bool, 3> medalKindPassed {};
    for (const RefPtr<TrophyInfo>& trophy : newTrophies) {
        bool hold = false;
        if (trophy->kind == Kind::ExpertStage) {
            hold = perfectStagePassed;
        } else if (trophy->kind >= 5 && trophy->kind <= 7) {
            // Kinds 5 to 7 use the slots 0 to 2, so one trophy of each kind can go ahead.
            bool& passed = medalKindPassed[static_cast<size_t>(trophy->kind - 5)];
            hold = passed;
            passed = true;
        } else if (trophy->kind == Kind::PerfectStage) {
            perfectStagePassed = true;
        }
        (hold ? heldBack : forward).push_back(trophy);
    }
    forward.insert(forward.end(), heldBack.begin(), heldBack.end());
    newTrophies = std::move(forward);
}

void TrophyMgr::QueueSampleTrophies()
{
    newTrophies.clear();
    for (int32_t index : SampleTrophies) {
        // Leaves out positions the list does not reach, as after an Init that failed early.
        if (index < static_cast<int32_t>(trophies.size())) {
            newTrophies.push_back(trophies[static_cast<size_t>(index)]);
            SortNewTrophies();
        }
    }
}

// Gives null for an index outside the list. The pointer is borrowed from the list, so the next
// Init can end its life. Asking without the picture avoids the work of composing one.
TrophyInfo* TrophyMgr::GetTrophy(int32_t index, bool composePicture)
{
    if (index < 0 || index >= static_cast<int32_t>(trophies.size()))
        return nullptr;
    TrophyInfo* trophy = trophies[static_cast<size_t>(index)].Get();
    if (composePicture)
        EnsurePicture(*trophy);
    return trophy;
}

void TrophyMgr::EnsurePicture(TrophyInfo& trophy)
{
    if (trophy.picture == nullptr)
        ComposePicture(trophy);
}

int32_t TrophyMgr::GetPageCount() const
{
    // Rounds up and gives at least one page: an empty list and exactly one full page both give 1,
    // and a single trophy more gives 2.
    return std::max(static_cast<int32_t>(trophies.size()) - 1, 0) / TrophiesPerPage + 1;
}

int32_t TrophyMgr::CountEarned() const
{
    // Counts the flags as the last CheckAwards left them; nothing is tested again here.
    return static_cast<int32_t>(
        std::count_if(trophies.begin(), trophies.end(), [](const RefPtr<TrophyInfo>& t) { return t->earned; }));
}

bool TrophyMgr::AllTrophiesEarned() const
{
    // An empty list also gives true.
    return std::all_of(trophies.begin(), trophies.end(), [](const RefPtr<TrophyInfo>& t) { return t->earned; });
}

void TrophyMgr::BuildRelaxBadges()
{
    relaxBadges.clear();
    for (int32_t i = 0; i < BadgeCount; ++i) {
        RefPtr<RelaxBadgeInfo> badge(new RelaxBadgeInfo());
        badge->threshold = RelaxThresholds[i];
        // The ends have no neighbour and store 0 instead. The badge for 500 gets 0 before it and
        // 1000 after it; the last badge has 0 after it.
        badge->previousThreshold = i > 0 ? RelaxThresholds[i - 1] : 0;
        badge->nextThreshold = i + 1 < BadgeCount ? RelaxThresholds[i + 1] : 0;
        relaxBadges.push_back(badge);
    }
}

RelaxBadgeInfo* TrophyMgr::GetRelaxBadge(int32_t score)
{
    // Goes from the highest threshold down, so the first match is the best badge reached: a score
    // of 1200 passes over 2500 and stops at 1000. A negative score matches none and gives null, as
    // does a badge whose picture could not be made.
    for (size_t i = relaxBadges.size(); i-- > 0;) {
        RelaxBadgeInfo& badge = *relaxBadges[i];
        if (badge.threshold <= score) {
            EnsureBadgePicture(badge, static_cast<int32_t>(i));
            return badge.picture != nullptr ? &badge : nullptr;
        }
    }
    return nullptr;
}

int32_t TrophyMgr::GetRelaxBadgeBounds(int32_t score, int32_t* lower) const
{
    const auto count = static_cast<int32_t>(relaxBadges.size());
    int32_t i = 0;
    while (i < count && relaxBadges[static_cast<size_t>(i)]->threshold <= score)
        ++i;
    if (lower != nullptr)
        *lower = i > 1 ? relaxBadges[static_cast<size_t>(i - 2)]->threshold : 0;
    // The first threshold above the score, which is the next goal: 2500 for a score of 1200. A
    // score that has reached the last threshold gets 0, meaning that nothing is left to reach.
    return i < count ? relaxBadges[static_cast<size_t>(i)]->threshold : 0;
}

} // namespace Vorn
