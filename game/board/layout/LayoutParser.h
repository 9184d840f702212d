#pragma once

#include "game/board/BoardHost.h"
#include "game/board/Station.h"

#include "game/levels/OrderNodes.h"

#include "KelLib/KelParser.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace Vorn {

class Board;
class FillingStation;
class ChefTron;
class ConveyorBelt;
class TipMeter;

// The station elements of a layout file; the numbers key the default offsets.
namespace LayoutElement {
constexpr int32_t None = 0;
constexpr int32_t WorkStation = 1;
constexpr int32_t TrashCan = 2;
constexpr int32_t IceCreamMachine = 3;
constexpr int32_t SodaMachine = 4;
constexpr int32_t SidesMachine = 5;
constexpr int32_t ToppingMachine = 6;
constexpr int32_t MilkShakeMachine = 7;
constexpr int32_t CondimentMachine = 8;
constexpr int32_t TipMeter = 9;
constexpr int32_t TreatTray = 10;
constexpr int32_t FudgeBG = 11;
constexpr int32_t Toaster = 12;
constexpr int32_t Oven = 13;
constexpr int32_t BoilingPot = 14;
} // namespace LayoutElement

// Reads one restaurant layout file for a board: creates every station it names through the station
// classes and presets, places it, configures it and appends the placed ones to the board's station
// list in file order. Stations with an id outside the active set are built but not placed. One
// reader serves one level load; a read always starts by emptying the board's stations, so a second
// read replaces the first.
//
// File names inside a layout (the belt's path, the robot's picture) must stay inside the data
// folder. The belt's path must have at least three control points and, resampled, at least
// 2 x belt spacing + 31 points past the robot's arm (the curve's first segment), so that the
// belt's items have room on it.
class LayoutParser : public KelParser, public LayoutReader {
public:
    // A belt path needs 2 x spacing plus this many resampled points.
    static constexpr int32_t BeltPointsBeyondSpacing = 31;

    explicit LayoutParser(Board& target);
    ~LayoutParser() override;

    // LayoutReader.
    void SetActiveLayout(const std::string& name) override;
    bool AddActiveStation(const std::string& name) override;
    void AddDefine(const std::string& name) override { KelParser::AddDefine(name); }
    // path is the whole path of the layout file.
    bool Read(const std::string& path) override;
    DualString ErrorText() const override { return GetErrorText(); }
    Station* FindStation(const std::string& id) override;

    void ParseDocument() override;

    // (dx, dy) from the previous station element's position to a station element without one.
    static void GetDefaultOffset(int32_t previousType, int32_t type, int32_t& dx, int32_t& dy);

    // What the last read built outside the station list's order: null when absent.
    ConveyorBelt* GetBelt() const { return belt.Get(); }
    ChefTron* GetRobot() const { return robot.Get(); }
    TipMeter* GetTipMeter() const { return tipMeter.Get(); }
    Station* GetTreatTray() const { return treatTray.Get(); }
    Station* GetTrashCan() const { return trashCan.Get(); }

private:
    void ReadConveyorBelt();
    void ReadActiveList();
    void ReadTrans();
    void ReadStation(int32_t type);
    RefPtr<Station> CreateStation(int32_t type, bool placed);
    RefPtr<Station> ReadFudgeBackground(bool placed);
    void ConfigureMachine(FillingStation& machine, int32_t type, bool placed, bool relative);
    // Reads the Time children up to the machine's end element; true when there was one.
    bool ReadTimeElements(FillingStation& machine);
    void LinkDrawBackground(FillingStation& machine, const std::string& ids);
    void LinkDrawForeground(FillingStation& machine, const std::string& ids);
    // The element's text, then its end.
    std::string ReadElementText();

    Board& board;
    std::string activeLayout;
    std::set<std::string, NoCaseLess> activeSet;
    RefPtr<Station> lastPlaced;
    std::map<int32_t, RefPtr<Station>> typeTable;
    int32_t previousType = LayoutElement::None;
    int32_t previousX = 0;
    int32_t previousY = 0;
    std::map<std::string, RefPtr<Station>, NoCaseLess> idTable;
    int32_t transX = 0;
    int32_t transY = 0;
    // The board's own references to these come with their stations; the reader keeps them.
    RefPtr<ConveyorBelt> belt;
    RefPtr<ChefTron> robot;
    RefPtr<TipMeter> tipMeter;
    RefPtr<Station> treatTray;
    RefPtr<Station> trashCan;
};

} // namespace Vorn
