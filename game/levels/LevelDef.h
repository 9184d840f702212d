#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Vorn {

enum class LevelMode : int32_t { Adventure = 0, Challenge = 1, Relax = 2, Test = 3 };

// Power-up kinds, one order everywhere: the level's rows, the board's arrays, the belt's offers.
constexpr int32_t PowerupKindCount = 6;
extern const char* const PowerupKindNames[PowerupKindCount];

// Everything one level needs, as a plain value: copying copies every field (the computed ones
// too) and shares nothing. The defaults are those of a fresh record.
struct LevelDef {
    // 2, 1 or 0 for the first of the gold, silver and bronze thresholds (in that order) that the
    // score reaches; -1 for none. The thresholds need not ascend.
    int32_t GetMedal(int32_t score) const;
    // Room picture, clouds, shadow colour and drawing variant go to target; nothing else.
    void CopyRoomLooks(LevelDef& target) const;
    LevelDef& Assign(const LevelDef& source);

    std::string activeLayout;
    std::string cloudImage1;
    std::string cloudImage2;
    // Relative to "levels/".
    std::string customerFile;
    std::string customerId;
    int32_t customerIntro = -1;
    std::string description;
    // A negative goal is a percentage of the queued orders' prices, a positive one money.
    int32_t earningGoal = 100;
    int32_t expertGoal = 100;
    std::string name;
    int32_t initCustomerDelay = 100;
    std::string layoutFile;
    std::string layoutFileBreakfast;
    std::string layoutFileDinner;
    std::string layoutFileLunch;
    std::string levelBalance;
    // 0-based position in the file.
    int32_t levelIndex = 0;
    uint32_t maxLookAhead = 3;
    int32_t medalBronze = 200;
    int32_t medalSilver = 500;
    int32_t medalGold = 800;
    uint32_t minPatience = 300;
    LevelMode mode = LevelMode::Adventure;
    std::string modeItems;
    uint32_t customerSlots = 3;
    float patienceMult = 1.0f;
    // Indexed by power-up kind; durations in seconds.
    std::array<int32_t, PowerupKindCount> powerupDurations { 30, 30, 30, 30, 30, 30 };
    std::array<int32_t, PowerupKindCount> powerupFreqs {};
    std::array<int32_t, PowerupKindCount> powerupLevels {};
    bool pruneByLayout = false;
    // 0 or less: a fresh random seed at each draw.
    int32_t seed = 0;
    std::string roomImage;
    int32_t sampleTrayLevel = 100;
    bool sampleTraySinglePickup = false;
    uint32_t shadowColor = 0x80000000u;
    bool slideCustomersRight = false;
    int32_t slotWaitMin = 300;
    int32_t specialDraw = 0;
    // 1-based position within its stage.
    int32_t numberInStage = 0;
    int32_t stage = 0;
    int32_t testLevelNum = 0;
    int32_t tipMeterDec = 5;
    int32_t tipMeterFull = 1000;
    // "PerfectBonus": the money in hundreds a level finished with every customer at five hearts
    // adds; half of it for an expert finish.
    int32_t perfectBonus = 1;
};

} // namespace Vorn
