#pragma once

#include <cstdint>

namespace Vorn {

// The bits of the player's profile that remember a finished lesson or a tip once shown. Saved
// with the profile, so a bit keeps its value.
namespace LessonBit {
constexpr int32_t Basics = 0x1;
// The drink or fryer lesson, with the burger after it.
constexpr int32_t Machine = 0x2;
constexpr int32_t TipMeter = 0x40;
constexpr int32_t Samples = 0x80;
constexpr int32_t ReadyMade = 0x100;
constexpr int32_t Grill = 0x200;
constexpr int32_t Toaster = 0x400;
constexpr int32_t TipMeterUpgrade = 0x800;
// The item chooser's tip about recipe pages has been shown.
constexpr int32_t RecipeTip = 0x1000;
// A Challenge level has been lost; a Relax level has been played.
constexpr int32_t ChallengeLost = 0x2000;
constexpr int32_t RelaxPlayed = 0x4000;
// A machine no lesson teaches has been introduced by a note where it first stood in a kitchen.
constexpr int32_t FryerNote = 0x8000;
constexpr int32_t SoupNote = 0x10000;
constexpr int32_t JuiceNote = 0x20000;
// The first power-up badge on a belt item, and the first machine with a speed bolt, have been explained.
constexpr int32_t PowerupNote = 0x40000;
constexpr int32_t BoltNote = 0x80000;
} // namespace LessonBit

// The steps of the lessons, in the order each lesson runs them; a step that completes goes on to
// the next number unless the lesson says otherwise. The numbers are what the test scripts wait
// for, so a step keeps its number.
namespace LessonStep {
constexpr int32_t None = 0;
// A step chosen before the level runs waits here for the board's first tick.
constexpr int32_t WaitingForLevel = 1;

constexpr int32_t BasicsTakePlate = 2;
constexpr int32_t BasicsAddEgg = 3;
constexpr int32_t BasicsAddTheRest = 4;
constexpr int32_t BasicsServe = 5;
constexpr int32_t BasicsServed = 6;
constexpr int32_t BasicsTakeReadyOrder = 7;
constexpr int32_t BasicsRightClickServe = 8;
constexpr int32_t BasicsTakeEggPlate = 9;
constexpr int32_t BasicsOntoWorkStation = 10;
constexpr int32_t BasicsOffWorkStation = 11;
constexpr int32_t BasicsBackOnBelt = 12;
constexpr int32_t BasicsOffBelt = 13;
constexpr int32_t BasicsTrash = 14;
constexpr int32_t BasicsDone = 15;

// The drink lesson: a soda machine, or the fryer where the kitchen has no cola.
constexpr int32_t MachineStart = 16;
constexpr int32_t MachineTakeContainer = 17;
constexpr int32_t MachineFill = 18;
constexpr int32_t MachineServe = 19;
constexpr int32_t MachineFillAnother = 20;
constexpr int32_t MachineTakeLastContainer = 21;
constexpr int32_t MachineFillLast = 22;
constexpr int32_t MachineRightClickServe = 23;
constexpr int32_t MachineTakeNext = 24;
constexpr int32_t MachinePutBack = 25;
constexpr int32_t MachineServeFromMachine = 26;
constexpr int32_t MachineDone = 27;

constexpr int32_t GrillStart = 28;
constexpr int32_t GrillTakeRaw = 29;
constexpr int32_t GrillIntoOven = 30;
constexpr int32_t GrillTakeCooked = 31;
constexpr int32_t GrillOntoPlate = 32;
constexpr int32_t GrillServe = 33;
constexpr int32_t GrillRightClickIntoOven = 34;
constexpr int32_t GrillTakeCookedAhead = 35;
constexpr int32_t GrillTrash = 36;
constexpr int32_t GrillDone = 37;

constexpr int32_t ToasterStart = 38;
constexpr int32_t ToasterTakeRaw = 39;
constexpr int32_t ToasterPutIn = 40;
constexpr int32_t ToasterServe = 41;
constexpr int32_t ToasterTakeRawForTwo = 42;
constexpr int32_t ToasterTakeSecondRaw = 43;
constexpr int32_t ToasterPutInBoth = 44;
constexpr int32_t ToasterTakeTwoMore = 45;
constexpr int32_t ToasterTakeOut = 46;
constexpr int32_t ToasterPlateAndServe = 47;
constexpr int32_t ToasterServeNext = 48;
constexpr int32_t ToasterRightClickIn = 49;
constexpr int32_t ToasterServeLast = 50;
constexpr int32_t ToasterDone = 51;

constexpr int32_t ReadyMadeStart = 52;
constexpr int32_t ReadyMadeTake = 53;
constexpr int32_t ReadyMadeRightClickServe = 54;
constexpr int32_t ReadyMadeServeTwo = 55;
constexpr int32_t ReadyMadeDone = 56;

constexpr int32_t TipMeterStart = 57;
constexpr int32_t TipMeterOrders = 58;
constexpr int32_t TipMeterTakeRobot = 59;
constexpr int32_t TipMeterDropRobot = 60;
constexpr int32_t TipMeterDone = 61;

constexpr int32_t UpgradeStart = 62;
constexpr int32_t UpgradeOrders = 63;
constexpr int32_t UpgradeClickMeter = 64;
// The robot serves the three customers one item each.
constexpr int32_t UpgradeRobotServesFirst = 65;
constexpr int32_t UpgradeRobotServesSecond = 66;
constexpr int32_t UpgradeRobotServesThird = 67;
constexpr int32_t UpgradeFinishFirst = 68;
constexpr int32_t UpgradeFinishSecond = 69;
constexpr int32_t UpgradeFinishThird = 70;
constexpr int32_t UpgradeDone = 71;

constexpr int32_t SamplesStart = 72;
constexpr int32_t SamplesTakeTray = 73;
constexpr int32_t SamplesGiveTreat = 74;
constexpr int32_t SamplesPutTrayBack = 75;
constexpr int32_t SamplesGiveAnother = 76;
constexpr int32_t SamplesRightClickTrayBack = 77;
constexpr int32_t SamplesServe = 78;
constexpr int32_t SamplesDone = 79;
constexpr int32_t SamplesRefill = 80;

// A hint the robot flies across the board.
constexpr int32_t HintStart = 81;
constexpr int32_t HintFlyBy = 82;

// Finishes the lesson.
constexpr int32_t Finish = 83;

// The drink lesson goes on with a burger, put together on the work station.
constexpr int32_t BurgerTakeBottomBun = 84;
constexpr int32_t BurgerOntoWorkStation = 85;
constexpr int32_t BurgerAddPatty = 86;
constexpr int32_t BurgerAddTopBun = 87;
constexpr int32_t BurgerServe = 88;

// A note on a new machine that no lesson teaches: its dialog, once the machine has blinked in.
constexpr int32_t MachineNoteStart = 89;
constexpr int32_t MachineNote = 90;
} // namespace LessonStep

} // namespace Vorn
