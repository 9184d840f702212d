#include "tools/calibrate/LevelPlay.h"

#include "tools/datagen/FoodPictures.h"
#include "tools/datagen/LevelSet.h"
#include "tools/datagen/LevelTable.h"
#include "tools/datagen/StringTable.h"

#include "game/board/Board.h"
#include "game/board/BoardProfile.h"
#include "game/board/Customer.h"
#include "game/board/KitchenRobots.h"
#include "game/board/layout/QuietBoardHost.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"

#include "VornAppFramework/base/TwisterRandom.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace Vorn::calibrate {

namespace {

constexpr int32_t StoryLevels = datagen::RestaurantCount * datagen::LevelsPerRestaurant;
// A level that has not ended after this many ticks (over half an hour of play) is stuck.
constexpr int32_t MaxTicks = 200000;
// Relax customers never leave: a round of a player who cannot make what they want never ends. It
// counts as not finished after this many ticks (five minutes).
constexpr int32_t MaxRelaxTicks = 30000;
// The first campaign's mode levels follow its story levels: eight Challenge, then eight Relax.
constexpr int32_t ChallengeStage = 12;
constexpr int32_t RelaxStage = 13;

// A new player's progress that remembers what was served, and runs the lessons when asked to.
class PlayProfile : public QuietBoardProfile {
public:
    void AddServedItem(Item& item) override { servedKinds.insert(item.type); }
    bool AreLessonsOff() const override { return !lessons; }
    bool HasTutorialBits(int32_t bits) const override { return (tutorialBits & bits) == bits; }
    void SetTutorialBits(int32_t bits) override { tutorialBits |= bits; }

    std::set<int32_t> servedKinds;
    bool lessons = false;
    int32_t tutorialBits = 0;
};

// A new folder under the system's temp folder; empty when none could be made.
std::string MakeTempFolder()
{
    std::random_device entropy;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder = base / ("vorn-calibrate-" + std::to_string(entropy()));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error))
            return folder.string() + "/";
    }
    return {};
}

} // namespace

PlayerSkill GetPlayerSkill(Skill skill)
{
    switch (skill) {
    case Skill::Practised:
        return PlayerSkill { 60, 0.95f, false };
    case Skill::New:
        return PlayerSkill { 120, 0.85f, false };
    case Skill::Learner:
        // A person in the first hour of the game: two seconds for a move (finding the item among
        // those passing on the belt, pointing at it, finding where it goes), as many slips as the
        // new player, and while a kind of dish is new (its first three) three seconds more before
        // each move towards one, to read the bubble and look for the next part.
        return PlayerSkill { 200, 0.85f, false, 300, 3 };
    case Skill::Perfect:
        break;
    }
    return PlayerSkill { 0, 1.0f, false };
}

const char* SkillName(Skill skill)
{
    static const char* const names[SkillCount] = { "perfect", "practised", "new", "learner" };
    return names[static_cast<int32_t>(skill)];
}

std::string LevelKey(const LevelRef& level)
{
    switch (level.kind) {
    case LevelKind::Story:
    case LevelKind::Expert:
        return datagen::CampaignLevelKey(level.number, level.kind == LevelKind::Expert);
    case LevelKind::Challenge:
    case LevelKind::Relax:
        break;
    }
    return datagen::ModeLevelKey(level.number, level.kind == LevelKind::Relax);
}

std::vector<LevelRef> AllLevels()
{
    std::vector<LevelRef> levels;
    for (const LevelKind kind : { LevelKind::Story, LevelKind::Expert }) {
        for (int32_t index = 0; index < StoryLevels; ++index)
            levels.push_back({ kind, index });
    }
    for (const LevelKind kind : { LevelKind::Challenge, LevelKind::Relax }) {
        for (int32_t restaurant = 1; restaurant <= datagen::RestaurantCount; ++restaurant)
            levels.push_back({ kind, restaurant });
    }
    return levels;
}

bool IsLearnerLevel(const LevelRef& level)
{
    return level.kind == LevelKind::Story;
}

std::vector<LevelRef> SampleLevels()
{
    std::vector<LevelRef> levels;
    for (const LevelRef& level : AllLevels()) {
        const int32_t inRestaurant = level.number % datagen::LevelsPerRestaurant;
        const bool campaign = level.kind == LevelKind::Story || level.kind == LevelKind::Expert;
        const bool sampled = campaign ? inRestaurant == 0 || inRestaurant == datagen::LevelsPerRestaurant - 1
                                      : level.number == 1 || level.number == 4 || level.number == datagen::RestaurantCount;
        if (sampled)
            levels.push_back(level);
    }
    return levels;
}

struct LevelPlayground::State {
    std::string folder;
    std::string error;
    CoordParser coords;
    LevelParser definitions;
    // The story and Challenge/Relax levels (Game.xml), and the expert campaign (GameExp.xml).
    QuietBoardHost story;
    QuietBoardHost expert;
    PlayProfile profile;
    std::unique_ptr<datagen::FoodPictures> pictures;

    bool Load()
    {
        folder = MakeTempFolder();
        if (folder.empty()) {
            error = "cannot make a temp folder";
            return false;
        }
        if (!datagen::WriteLevelSet(folder, error))
            return false;
        std::filesystem::create_directories(folder + "properties");
        std::ofstream(folder + "properties/strings.xml") << datagen::StringTableText();
        GetItemCombiner().Init();
        // The catalogue's entry names, which the mode lists use, come from the strings.
        if (!ReadLocStrings(folder + "properties/strings.xml") || !coords.LoadFile(folder + "levels/Coords.xml", false)) {
            error = "cannot read the strings or the item coordinates";
            return false;
        }
        SetItemCoordsTable(&coords.GetTable());
        if (!ReadComplexItemDefinitions(definitions, folder + "levels/ComplexItems.xml")) {
            error = "cannot read the dishes: " + definitions.GetErrorText().ToNarrowString();
            return false;
        }
        BuildItemCatalog(&definitions);
        for (QuietBoardHost* host : { &story, &expert }) {
            host->dataFolder = folder;
            host->profile = &profile;
            host->parser.SetMenu(&GetItemCatalog());
            const std::string file = folder + (host == &story ? "levels/Game.xml" : "levels/GameExp.xml");
            if (!host->parser.LoadGameFile(file)) {
                error = "cannot read " + file + ": " + host->parser.GetErrorText().ToNarrowString();
                return false;
            }
        }
        // A new player's menu choices, made with a fixed seed.
        SRand(1);
        GetItemCatalog().AssignLevelItems(profile.choices, StoryLevels - 1);
        pictures = std::make_unique<datagen::FoodPictures>();
        return true;
    }

    QuietBoardHost& HostOf(const LevelRef& level) { return level.kind == LevelKind::Expert ? expert : story; }

    // The dish kinds each story level orders, by index; filled as asked for.
    std::vector<std::set<int32_t>> storyKinds;
    std::vector<bool> storyKindsKnown;

    // The level's index in its level file.
    int32_t IndexOf(const LevelRef& level)
    {
        switch (level.kind) {
        case LevelKind::Story:
        case LevelKind::Expert:
            return level.number;
        case LevelKind::Challenge:
            return story.parser.GetStageFirstLevel(ChallengeStage) + level.number - 1;
        case LevelKind::Relax:
            break;
        }
        return story.parser.GetStageFirstLevel(RelaxStage) + level.number - 1;
    }
};

LevelPlayground::LevelPlayground() : state(std::make_unique<State>())
{
    if (!state->Load() && state->error.empty())
        state->error = "the level set did not load";
}

LevelPlayground::~LevelPlayground()
{
    state->pictures.reset();
    SetItemCoordsTable(nullptr);
    FreeItemGlobals();
    PruneLevel = -1;
    if (!state->folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(state->folder, ignored);
    }
}

const std::string& LevelPlayground::GetError() const
{
    return state->error;
}

std::string LevelPlayground::GetLevelName(const LevelRef& level)
{
    const LevelDef* record = FindLevelDef(level);
    return record != nullptr ? record->name : LevelKey(level);
}

const LevelDef* LevelPlayground::FindLevelDef(const LevelRef& level)
{
    return state->HostOf(level).parser.GetLevelDef(state->IndexOf(level));
}

void LevelPlayground::SetLessons(bool on, int32_t seenBits)
{
    state->profile.lessons = on;
    state->profile.tutorialBits = seenBits;
}

int32_t LevelPlayground::GetSeenLessons() const
{
    return state->profile.tutorialBits;
}

void LevelPlayground::ChooseMenus(uint32_t seed)
{
    // A level started replays the saved choices on the scratch list and leaves it active: the new
    // choices go to the saved list, which every later start replays.
    MenuChoices& choices = state->profile.choices;
    choices.useScratch = false;
    choices.saved.clear();
    SRand(seed);
    GetItemCatalog().AssignLevelItems(choices, StoryLevels - 1);
    state->storyKinds.clear();
    state->storyKindsKnown.clear();
}

int32_t LevelPlayground::GetMenuChoice(int32_t index) const
{
    return state->profile.GetLevelItemChoice(index);
}

std::set<int32_t> LevelPlayground::KindsOrderedBefore(const LevelRef& level)
{
    const int32_t restaurantEnd = (level.kind == LevelKind::Story || level.kind == LevelKind::Expert)
                                      ? (level.number / datagen::LevelsPerRestaurant + 1) * datagen::LevelsPerRestaurant
                                      : level.number * datagen::LevelsPerRestaurant;
    const int32_t end = level.kind == LevelKind::Story ? level.number : level.kind == LevelKind::Expert ? StoryLevels : restaurantEnd;
    state->storyKinds.resize(StoryLevels);
    state->storyKindsKnown.resize(StoryLevels, false);
    std::set<int32_t> kinds;
    for (int32_t index = 0; index < std::min(end, StoryLevels); ++index) {
        if (!state->storyKindsKnown[static_cast<size_t>(index)]) {
            std::string error;
            if (const std::unique_ptr<Board> board = Start({ LevelKind::Story, index }, error)) {
                for (const RefPtr<Customer>& customer : board->GetQueue()) {
                    for (const std::vector<OrderEntry>* order : { &customer->firstOrder, &customer->secondOrder }) {
                        for (const OrderEntry& entry : *order)
                            state->storyKinds[static_cast<size_t>(index)].insert(entry.item->type);
                    }
                }
            }
            state->storyKindsKnown[static_cast<size_t>(index)] = true;
        }
        kinds.insert(state->storyKinds[static_cast<size_t>(index)].begin(), state->storyKinds[static_cast<size_t>(index)].end());
    }
    return kinds;
}

std::unique_ptr<Board> LevelPlayground::Start(const LevelRef& level, std::string& error)
{
    QuietBoardHost& host = state->HostOf(level);
    PlayProfile& profile = state->profile;
    const int32_t index = state->IndexOf(level);
    if (host.parser.GetLevelDef(index) == nullptr) {
        error = LevelKey(level) + " is not in the level set";
        return nullptr;
    }
    profile.campaign = level.kind == LevelKind::Expert ? 1 : 0;
    // Played as the newest level of a player who has just reached it.
    profile.nextLevel = level.kind == LevelKind::Story ? index : StoryLevels;
    profile.currentLevel = index;
    profile.run = BoardRunRecord();
    profile.servedKinds.clear();
    host.loadError.clear();
    SRand(static_cast<uint32_t>(1000 + index));
    auto board = std::make_unique<Board>(host);
    if (!board->StartLevel()) {
        error = "does not start: " + host.loadError;
        return nullptr;
    }
    return board;
}

PlayResult LevelPlayground::Play(const LevelRef& level, Skill skill, uint32_t seed)
{
    PlayResult result;
    // The learner has learned what it was ordered before it came to the level.
    const std::set<int32_t> known = skill == Skill::Learner ? KindsOrderedBefore(level) : std::set<int32_t>();
    const std::unique_ptr<Board> started = Start(level, result.error);
    if (started == nullptr)
        return result;
    result.started = true;
    Board& board = *started;
    const PlayProfile& profile = state->profile;
    const int32_t index = state->IndexOf(level);
    const bool campaign = level.kind == LevelKind::Story || level.kind == LevelKind::Expert;
    result.goal = campaign ? board.earningGoal : board.GetLevelDef().medalBronze;
    result.expertGoal = campaign ? board.expertGoal : board.GetLevelDef().medalGold;
    std::set<int32_t> ordered;
    for (const RefPtr<Customer>& customer : board.GetQueue()) {
        result.orderTotal += customer->OrderPrice();
        for (const std::vector<OrderEntry>* order : { &customer->firstOrder, &customer->secondOrder }) {
            for (const OrderEntry& entry : *order)
                ordered.insert(entry.item->type);
        }
    }
    // The game's own chances (the robot's picks, the power-ups) differ from seed to seed.
    SRand(seed * 7919u + static_cast<uint32_t>(index));
    auto player = std::make_unique<ScriptedPlayer>(board, GetPlayerSkill(skill), seed, PlayerHands::ThroughStations);
    player->KnowKinds(known);
    const bool challenge = level.kind == LevelKind::Challenge;
    const int32_t maxTicks = level.kind == LevelKind::Relax ? MaxRelaxTicks : MaxTicks;
    for (int32_t tick = 0; tick < maxTicks; ++tick) {
        if (!board.running) {
            ++result.rounds;
            if (!challenge || !board.won || result.rounds >= MaxChallengeRounds)
                break;
            board.ContinueAfterLevel(true);
            player = std::make_unique<ScriptedPlayer>(board, GetPlayerSkill(skill), seed + static_cast<uint32_t>(result.rounds),
                                                      PlayerHands::ThroughStations);
            player->KnowKinds(known);
        }
        player->Act();
        board.Tick();
        if (TipMeterControl* meter = board.GetTipMeter()) {
            result.meterFills = std::max(result.meterFills, 0);
            if (meter->IsRobotReady()) {
                ++result.meterFills;
                meter->EmptyMeter();
            }
        }
    }
    if (board.running && level.kind != LevelKind::Relax) {
        result.error = "still running after " + std::to_string(MaxTicks) + " ticks";
        return result;
    }
    result.won = !board.running && board.won;
    result.money = level.kind == LevelKind::Relax ? board.roundMoney : board.money;
    result.tips = board.tipMoney;
    result.served = board.served;
    result.expected = board.expected;
    result.lost = board.lost;
    for (const int32_t kind : ordered) {
        if (profile.servedKinds.count(kind) == 0)
            result.unmadeKinds.push_back(kind);
    }
    return result;
}

} // namespace Vorn::calibrate
