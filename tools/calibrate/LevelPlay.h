#pragma once

#include "game/board/player/ScriptedPlayer.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn {
class Board;
struct LevelDef;
}

namespace Vorn::calibrate {

// The players the level set is measured with, in the level table's column order.
enum class Skill : int32_t { Perfect, Practised, New, Learner };
constexpr int32_t SkillCount = 4;

// Perfect: no delay, never wrong; practised: 0.6 s to react, 95 % of the moves right; new: 1.2 s
// and 85 %; learner: a person in their first hour, see GetPlayerSkill.
PlayerSkill GetPlayerSkill(Skill skill);
const char* SkillName(Skill skill);

enum class LevelKind : int32_t { Story, Expert, Challenge, Relax };

// A level of the generated set: a story or expert level by index (0..119), a Challenge or Relax
// level by restaurant (1..8).
struct LevelRef {
    LevelKind kind = LevelKind::Story;
    int32_t number = 0;
};

// The level table's key of the level ("S001", "X120", "C1", "R8").
std::string LevelKey(const LevelRef& level);
// Every level the table holds, in its order: story, expert, Challenge, Relax.
std::vector<LevelRef> AllLevels();
// The first and last level of every restaurant in both campaigns, and the Challenge and Relax
// levels of the first, the fourth and the last restaurant.
std::vector<LevelRef> SampleLevels();

// The levels the learner plays: the story levels, where it is to win a share of its plays (half in
// the first two restaurants, a quarter after). It plays them with this many seeds at least, so
// that a share a few plays from its bound shows as such; elsewhere no rule asks for it.
bool IsLearnerLevel(const LevelRef& level);
constexpr int32_t LearnerSeeds = 16;

// Challenge runs end after this many rounds when no customer was lost: twice the rounds the
// levels' balance settings step through, enough for the gold medal.
constexpr int32_t MaxChallengeRounds = 12;

struct PlayResult {
    bool started = false;
    // The level would not load or the play did not finish; what went wrong.
    std::string error;
    // Story and expert: the earning goal reached; Challenge: the run ended with no customer lost
    // (by the round limit); Relax: the round finished within five minutes.
    bool won = false;
    // Story and expert: the level's money; Challenge: the run's over all its rounds; Relax: one round's.
    int32_t money = 0;
    // Story and expert: the price of every order queued, what the goals are percentages of.
    int32_t orderTotal = 0;
    // The goals as the game reckons them: story and expert levels the earning and expert goal in
    // money, Challenge and Relax levels the bronze and gold medals.
    int32_t goal = 0;
    int32_t expertGoal = 0;
    int32_t served = 0;
    int32_t expected = 0;
    int32_t lost = 0;
    int32_t rounds = 0;
    // The ordered dish kinds (an order entry's item type, a dish's class) that nobody was served.
    std::vector<int32_t> unmadeKinds;
    // The customers' tips, in money.
    int32_t tips = 0;
    // How often the tip meter filled and its robot woke, the player sending it off at once (the
    // meter then empties, as it does when the robot has flown); -1 on a level without a tip meter.
    // The scripted players serve by hand, so what the robot would bring is not in the money.
    int32_t meterFills = -1;
};

// The generated level set, written into a temp folder and read as the game reads it, played
// through the real kitchens by the scripted player using only the pointer. It sets the item
// globals (coordinates, dishes, catalogue, food pictures) for its lifetime: one per process.
class LevelPlayground {
public:
    LevelPlayground();
    ~LevelPlayground();
    LevelPlayground(const LevelPlayground&) = delete;
    LevelPlayground& operator=(const LevelPlayground&) = delete;

    // Empty when the data set was written and read; else what failed.
    const std::string& GetError() const;
    std::string GetLevelName(const LevelRef& level);
    // The level's record as its level file gives it; null when the set has no such level.
    const LevelDef* FindLevelDef(const LevelRef& level);
    // The dish kinds (an order entry's item type: a dish's class, or the item) that a player who
    // reaches the level has been ordered before: on a story level those of the story levels
    // before it; on another level those of the story up to the end of its restaurant (the modes
    // and the expert campaign open after it).
    std::set<int32_t> KindsOrderedBefore(const LevelRef& level);

    // Lessons run as for a player who has finished those of the seen bits; off (the levels play
    // as they stand) until asked for.
    void SetLessons(bool on, int32_t seenBits);
    // The bits of the lessons seen, those the boards finished included.
    int32_t GetSeenLessons() const;
    // The new player's menu choices, drawn again with the seed as the game draws them (the
    // playground starts with seed 1).
    void ChooseMenus(uint32_t seed);
    // The catalogue index the new player chose for the story level; -1 for none.
    int32_t GetMenuChoice(int32_t index) const;

    // The level started on a new board, as the newest level of a player who has just reached it;
    // null with the reason when it does not start. The board lives no longer than the playground.
    std::unique_ptr<Board> Start(const LevelRef& level, std::string& error);

    // One play of the level at the skill. The seed chooses the player's misses and the game's own
    // chances after the start; the customers are the level's own.
    PlayResult Play(const LevelRef& level, Skill skill, uint32_t seed);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace Vorn::calibrate
