/*
 * Turns a layout document into stations on the board. ParseDocument resets the state of the last
 * read and then handles the elements in order; each station element is created, configured,
 * positioned and, if the active list admits it, registered by id and added to the board. Order in
 * the document matters: positions, fill times and links refer back to stations already read, and a
 * translation or active list affects only what follows it. Attributes come from the current
 * element, so they must be read before anything advances to its text, children or end.
 */
#include "game/board/layout/LayoutParser.h"

#include "game/board/Board.h"
#include "game/board/stations/BoilingPot.h"
#include "game/board/stations/ChefTron.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/ImageStation.h"
#include "game/board/stations/Oven.h"
#include "game/board/stations/SandwichStation.h"
#include "game/board/stations/StationPresets.h"
#include "game/board/stations/TrashCan.h"
#include "game/board/stations/TreatStation.h"
#include "game/board/stations/TipMeter.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/core/MachineKinds.h"
#include "game/levels/LevelParser.h"
#include "game/levels/SplinePath.h"
#include "game/levels/TextScanner.h"

#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/XMLElement.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Vorn {

namespace {

// Stands for a missing x or y attribute, so a written -1000 counts as missing too.
constexpr int32_t Absent = -1000;
// Far beyond the 800 x 600 board; keeps every sum of positions and offsets small.
constexpr int32_t MaxCoordinate = 10000;

// Both limits are themselves allowed. Every position and translation passes through here before it
// is used in a sum.
void CheckPosition(int32_t px, int32_t py)
{
    if (px < -MaxCoordinate || px > MaxCoordinate || py < -MaxCoordinate || py > MaxCoordinate)
        KelParser::Fail("Position out of range: %d, %d", px, py);
}

struct ElementName {
    const char* name;
    int32_t type;
};

// Names are compared exactly, including case. Elements that do not produce a plain station are
// handled by name in ParseDocument before this table is searched.
const ElementName StationElements[] = {
    { "WorkStation", LayoutElement::WorkStation },
    { "TrashCan", LayoutElement::TrashCan },
    { "IceCreamMachine", LayoutElement::IceCreamMachine },
    { "SodaMachine", LayoutElement::SodaMachine },
    { "SidesMachine", LayoutElement::SidesMachine },
    { "ToppingMachine", LayoutElement::ToppingMachine },
    { "MilkShakeMachine", LayoutElement::MilkShakeMachine },
    { "CondimentMachine", LayoutElement::CondimentMachine },
    { "TipMeter", LayoutElement::TipMeter },
    { "TreatTray", LayoutElement::TreatTray },
    { "FudgeBG", LayoutElement::FudgeBG },
    { "Toaster", LayoutElement::Toaster },
    { "Oven", LayoutElement::Oven },
    { "BoilingPot", LayoutElement::BoilingPot },
};

// The machine kind of the family whose name is the element's required "type" (a kind's name in
// the layout files is its first layout id); fails with the message otherwise.
MachineKind RequiredKind(const XMLElement& element, MachineFamily family, const char* message)
{
    const std::string name = element.GetStringRequired("type");
    for (int32_t type = MachineKindNumber(FirstMachineKind); type <= MachineKindNumber(LastMachineKind); ++type) {
        const MachineKindInfo& machine = GetMachineKindInfo(type);
        // The family is part of the match, so a valid kind name of another family is still an
        // error for this element.
        if (machine.family == family && SameNameNoCase(name, machine.layoutIds[0]))
            return machine.kind;
    }
    KelParser::FailText(DualString(std::string(message) + name));
}

// Ids separated by commas and blank space.
template <typename Fn>
void ForEachId(const std::string& list, Fn fn)
{
    TextScanner scanner;
    scanner.text = list.c_str();
    // The first empty token ends the list.
    for (std::string id = scanner.ReadToken(", \t\r\n", true); !id.empty(); id = scanner.ReadToken(", \t\r\n", true))
        fn(id);
}

// Stations with these ids supply the ice cream offset in ReadStation.
bool IsFlavourId(const std::string& id)
{
    return id == "vanilla" || id == "chocolate" || id == "strawberry";
}

} // namespace

LayoutParser::LayoutParser(Board& target) : board(target) {}

LayoutParser::~LayoutParser() = default;

// Drops the names added so far, so call it before AddActiveStation. ParseDocument leaves both the
// layout name and the set alone, so what is chosen here applies to the next read.
void LayoutParser::SetActiveLayout(const std::string& name)
{
    activeLayout = name;
    activeSet.clear();
}

bool LayoutParser::AddActiveStation(const std::string& name)
{
    // False when the name was already in the set.
    return activeSet.insert(name).second;
}

bool LayoutParser::Read(const std::string& path)
{
    return LoadFile(path, false);
}

Station* LayoutParser::FindStation(const std::string& id)
{
    // The table keeps the reference; the caller gets a plain pointer, null for an id not yet read
    // or not placed.
    const auto found = idTable.find(id);
    return found == idTable.end() ? nullptr : found->second.Get();
}

// The step from the previous station to one without a full position. A station following a soda
// machine at 300, 200 lands at 325, 207. Pairs without an entry of their own use 10, 10.
void LayoutParser::GetDefaultOffset(int32_t previousType, int32_t type, int32_t& dx, int32_t& dy)
{
    dx = 10;
    dy = 10;
    switch (previousType) {
    case LayoutElement::WorkStation:
        dx = -48;
        dy = 15;
        break;
    case LayoutElement::IceCreamMachine:
        dx = 31;
        dy = 9;
        break;
    case LayoutElement::SodaMachine:
        dx = 25;
        dy = 7;
        break;
    case LayoutElement::SidesMachine:
        dx = -30;
        dy = 9;
        break;
    case LayoutElement::ToppingMachine:
        dx = 28;
        // A shake machine after a topping machine takes the same step, 28, 9, as the two in the
        // opposite order.
        dy = type == LayoutElement::MilkShakeMachine ? 9 : 8;
        break;
    case LayoutElement::MilkShakeMachine:
        // Any other station after a shake machine keeps the step of 10, 10.
        if (type == LayoutElement::ToppingMachine) {
            dx = 28;
            dy = 9;
        }
        break;
    case LayoutElement::CondimentMachine:
        dx = -39;
        dy = 11;
        break;
    case LayoutElement::Oven:
        // An oven after an oven goes straight up by 95 pixels.
        if (type == LayoutElement::Oven) {
            dx = 0;
            dy = -95;
        } else if (type == LayoutElement::BoilingPot) {
            // The pot's anchor sits where the oven's top surface is.
            dx = BoilingPot::DrawOffsetX - Oven::DrawOffsetX + 18;
            dy = BoilingPot::DrawOffsetY - Oven::DrawOffsetY - 56;
        }
        break;
    case LayoutElement::BoilingPot:
        dx = 69;
        dy = 5;
        break;
    default:
        break;
    }
}

void LayoutParser::ParseDocument()
{
    // Nothing may carry over from an earlier read: a stale table entry would hand its times or
    // links to the new layout, and a stale belt would be taken for a second one.
    previousType = LayoutElement::None;
    previousX = previousY = 0;
    lastPlaced = nullptr;
    typeTable.clear();
    idTable.clear();
    belt = nullptr;
    robot = nullptr;
    tipMeter = nullptr;
    treatTray = nullptr;
    trashCan = nullptr;
    board.ClearStations();
    LayoutHasIceCream = false;
    LayoutIceCreamOffset = Point();
    transX = transY = 0;

    while (NextElement(true)) {
        if (element.type != XMLElement::TypeStart)
            FailText(DualString("Unexpected element: ") + element.value);
        const std::string name = element.value.ToNarrowString();
        if (name == "ConveyorBelt") {
            ReadConveyorBelt();
        } else if (name == "ActiveList") {
            ReadActiveList();
        } else if (name == "SmallScreen") {
            // Accepted as an empty element and otherwise without effect here.
            ExpectEnd(true);
        } else if (name == "Trans") {
            ReadTrans();
        } else if (name == "IncludeFile") {
            HandleInclude();
        } else if (name == "IfDef") {
            HandleIfDef();
        } else {
            int32_t type = LayoutElement::None;
            for (const ElementName& entry : StationElements) {
                if (name == entry.name)
                    type = entry.type;
            }
            if (type == LayoutElement::None)
                FailText(DualString("Unexpected element: ") + element.value);
            ReadStation(type);
        }
    }
    // Checked at the end because the belt may stand anywhere in the document.
    if (!belt)
        Fail("Need <ConveyorBelt>");
}

std::string LayoutParser::ReadElementText()
{
    // Moves on from the start element, whose attributes can no longer be read afterwards.
    ExpectElement(XMLElement::TypeText, true);
    return element.value.ToNarrowString();
}

void LayoutParser::ReadConveyorBelt()
{
    if (belt)
        Fail("Only one conveyor belt allowed");
    // All attributes are taken before ReadElementText replaces the current element.
    const int32_t beltX = element.GetIntRequired("x");
    const int32_t beltY = element.GetIntRequired("y");
    CheckPosition(beltX, beltY);
    const std::string image = element.GetString("image", "");
    const int32_t spacing = element.GetInt("spacing", 0);
    const std::string pathName = ReadElementText();
    // Both names are appended to folder paths below, so they are checked before a robot or belt is
    // created.
    if (!IsDataRelativeName(pathName))
        Fail("Path file outside the data folder: %s", pathName.c_str());
    if (!IsDataRelativeName(image))
        Fail("Image outside the data folder: %s", image.c_str());

    robot = RefPtr<ChefTron>(new ChefTron(&board));
    robot->MoveTo(static_cast<float>(beltX), static_cast<float>(beltY));
    belt = RefPtr<ConveyorBelt>(new ConveyorBelt());
    // The robot is added ahead of the belt, and the board keeps its stations in that order.
    board.AddStation(*robot);

    std::string error;
    if (!LoadBeltPath(board.GetHost().GetDataFolder() + "levels/" + pathName, belt->path, error, board.GetHost()))
        FailText(DualString(error));
    // The curve's first segment is the robot's arm; the belt starts after it.
    robot->AttachBelt(*belt);
    // Items ride the belt spacing apart; a shorter path has no room for the first two of them.
    // The spacing changes only with a path that holds it, so a refused layout leaves it as it was.
    const int64_t newSpacing = spacing > 0 ? spacing : GetBeltSpacing();
    // A spacing of 40 needs 80 points plus BeltPointsBeyondSpacing. A spacing of 0 or less in the
    // file is measured with the current one. The 64-bit sum keeps a huge spacing from overflowing.
    const int64_t needed = 2 * newSpacing + BeltPointsBeyondSpacing;
    if (belt->path.GetPointCount() < needed) {
        Fail("Belt path too short: %d points, need at least %lld", belt->path.GetPointCount(),
             static_cast<long long>(needed));
    }
    SetBeltSpacing(spacing);
    board.AddStation(*belt);
    board.SetBelt(belt.Get(), robot.Get());
    // Without an image attribute the robot's picture is left alone.
    if (!image.empty())
        robot->SetImage(board.GetHost().LoadImage("images/" + image));
    ExpectEnd(true);
}

void LayoutParser::ReadActiveList()
{
    const std::string id = element.GetStringRequired("id");
    // The text is read even for another layout's list, so that ExpectEnd finds the end element
    // next.
    const std::string text = ReadElementText();
    if (SameNameNoCase(id, activeLayout)) {
        TextScanner scanner;
        scanner.text = text.c_str();
        // Names from several lists for the same layout add up, and repeated names collapse in the
        // set.
        for (std::string name = scanner.ReadToken(" \t\n", true); !name.empty(); name = scanner.ReadToken(" \t\n", true))
            activeSet.insert(name);
    }
    ExpectEnd(true);
}

void LayoutParser::ReadTrans()
{
    // Replaces the earlier translation rather than adding to it. ReadStation adds it to each
    // station that follows.
    transX = element.GetIntRequired("x");
    transY = element.GetIntRequired("y");
    CheckPosition(transX, transY);
    ExpectEnd(true);
}

// An unplaced station is still created and checked, and still counts as the previous one for
// positions and fill times. Leaving one out of the active list therefore does not shift those
// after it.
void LayoutParser::ReadStation(int32_t type)
{
    int32_t posX = element.GetInt("x", Absent);
    int32_t posY = element.GetInt("y", Absent);
    const bool alwaysDraw = element.GetBool("alwaysdraw", false);
    const std::string id = element.GetString("id", "");
    const int32_t dropPriority = element.GetInt("DropPri", 0);

    // With an empty active set everything is placed. Otherwise a station without an id, or with
    // one starting with an underscore, is placed regardless, and others need their id in the set.
    // The empty test has to come before id[0].
    const bool placed = activeSet.empty() || id.empty() || id[0] == '_' || activeSet.count(id) != 0;
    bool relative = false;
    // One missing coordinate discards the other: x given without y leaves both to the default
    // step.
    if (posX == Absent || posY == Absent) {
        int32_t dx = 0;
        int32_t dy = 0;
        GetDefaultOffset(previousType, type, dx, dy);
        posX = previousX + dx;
        posY = previousY + dy;
        // An oven placed by the default step does not count as relative, so ConfigureMachine will
        // not link it to its predecessor.
        relative = type != LayoutElement::Oven;
    }
    // Also covers positions built from a default step, so a long chain of them cannot drift out of
    // range.
    CheckPosition(posX, posY);
    previousType = type;
    // Kept without the translation. With a translation of 5, -3 a station at 100, 200 stands at
    // 105, 197, yet the next default step starts from 100, 200; otherwise the translation would be
    // added twice.
    previousX = posX;
    previousY = posY;

    RefPtr<Station> station = CreateStation(type, placed);
    // Without the attribute the station keeps the id it was constructed with.
    if (!id.empty())
        station->id = id;
    station->dropPriority = dropPriority;
    station->alwaysDraw = alwaysDraw;
    // Exactly one place consumes the end element: ConfigureMachine for filling machines,
    // ReadFudgeBackground for the fudge picture, and ExpectEnd here for the rest.
    if (auto* machine = dynamic_cast<FillingStation*>(station.Get()))
        ConfigureMachine(*machine, type, placed, relative);
    else if (type != LayoutElement::FudgeBG)
        ExpectEnd(true);
    // Entered only after configuration, so that ConfigureMachine finds the preceding station of
    // this type and not the machine itself.
    typeTable[type] = station;

    // The home offset used just below comes from UpdateMoveDeltas, which needs the final position.
    station->SetPosition(posX + transX, posY + transY);
    station->UpdateMoveDeltas();
    // Taken from unplaced stations too; the last flavour read decides.
    if (IsFlavourId(id))
        LayoutIceCreamOffset = Point(station->homeOffsetX, station->homeOffsetY);

    if (!placed) {
        // Breaks the chain, so the next machine is not linked across the gap to an earlier one.
        lastPlaced = nullptr;
        return;
    }
    lastPlaced = station;
    // Keyed by the station's own id: a trash can without an id attribute is found as "trash", the
    // name it answers to everywhere else, rather than under the empty key every such station shares.
    idTable[station->id] = station;
    board.AddStation(*station);
    if (type == LayoutElement::IceCreamMachine)
        LayoutHasIceCream = true;
}

// Reads further attributes such as the type, so it must run while the station's start element is
// still current.
RefPtr<Station> LayoutParser::CreateStation(int32_t type, bool placed)
{
    switch (type) {
    case LayoutElement::WorkStation:
        return RefPtr<Station>(new SandwichStation());
    case LayoutElement::TrashCan:
        trashCan = RefPtr<Station>(new TrashCan());
        return trashCan;
    case LayoutElement::IceCreamMachine:
        return CreateIceCreamMachine(RequiredKind(element, MachineFamily::IceCream, "Invalid ice cream type: "));
    case LayoutElement::SodaMachine:
        return CreateSodaMachine(RequiredKind(element, MachineFamily::Drink, "Invalid soda type: "));
    case LayoutElement::SidesMachine:
        return CreateSidesMachine(RequiredKind(element, MachineFamily::Sides, "Invalid sides type: "));
    case LayoutElement::ToppingMachine: {
        const std::string name = element.GetStringRequired("type");
        if (!SameNameNoCase(name, "hotfudge"))
            Fail("Invalid topping type: %s", name.c_str());
        return CreateToppingMachine();
    }
    case LayoutElement::MilkShakeMachine:
        return CreateShakeMachinePreset();
    case LayoutElement::CondimentMachine:
        return CreateCondimentMachine(RequiredKind(element, MachineFamily::Condiment, "Invalid condiment type: "));
    case LayoutElement::TipMeter: {
        if (tipMeter)
            Fail("Only one tip meter allowed.");
        RefPtr<TipMeter> meter(new TipMeter(&board));
        // Only a placed meter is remembered, so one left out by the active list does not block a
        // later one.
        tipMeter = placed ? meter : RefPtr<TipMeter>();
        if (placed)
            board.SetTipMeter(meter.Get());
        // The count belongs to the station, so a RefPtr made from the plain pointer shares
        // ownership with the others.
        return RefPtr<Station>(meter.Get());
    }
    case LayoutElement::TreatTray: {
        RefPtr<TreatStation> tray(new TreatStation());
        tray->SetSinglePickup(board.GetLevelDef().sampleTraySinglePickup);
        // The tray is connected only if the belt element came before it in the document.
        if (belt)
            tray->SetBelt(belt.Get(), placed);
        treatTray = placed ? RefPtr<Station>(tray.Get()) : RefPtr<Station>();
        return RefPtr<Station>(tray.Get());
    }
    case LayoutElement::FudgeBG:
        return ReadFudgeBackground(placed);
    case LayoutElement::Toaster:
        return CreateToasterPreset();
    case LayoutElement::Oven:
        return CreateOven(element.GetBool("bottom", false));
    // Only the boiling pot is left: ParseDocument passes no type from outside the element table.
    default:
        return CreateBoilingPot();
    }
}

RefPtr<Station> LayoutParser::ReadFudgeBackground(bool placed)
{
    RefPtr<ImageStation> picture(new ImageStation());
    picture->base = RefPtr<ImageInfo>(new ImageInfo(IMAGE_TOPPINGSTATION_SHADOW, 624, 343, 1, -1, -1, false));
    picture->overlay = RefPtr<ImageInfo>(new ImageInfo(IMAGE_SHAKEANDHOTFUDGEBASE, 626, 208, 1, -1, -1, false));
    // The last position starts at the home, so the first delta is the true shift. If ReadStation
    // then places the picture at 630, 210, both the move and the home offset become 4, 2.
    picture->homeX = picture->lastX = 626;
    picture->homeY = picture->lastY = 208;
    picture->SetPosition(626, 208);
    if (placed) {
        const std::string dirty = element.GetString("dirty", "");
        TextScanner scanner;
        scanner.text = dirty.c_str();
        for (std::string id = scanner.ReadToken(", \t", true); !id.empty(); id = scanner.ReadToken(", \t", true)) {
            // Only placed stations read earlier can be linked; other ids are skipped without an
            // error.
            if (Station* station = FindStation(id))
                station->linkedPicture = picture.Get();
        }
        const std::string rect = element.GetString("dirtyrect", "");
        if (!rect.empty()) {
            TextScanner values;
            values.text = rect.c_str();
            // The order is left, right, top, bottom, and the commas between the values are
            // optional.
            int32_t edges[4] = {};
            for (int32_t& edge : edges) {
                values.SkipWhitespace();
                edge = values.ReadInt(0);
                values.SkipWhitespace();
                if (values.text[values.position] == ',')
                    ++values.position;
            }
            // Without the image both sizes are 0, every edge clamps to 0, and no part is set.
            const int32_t width = IMAGE_SHAKEANDHOTFUDGEBASE != nullptr ? IMAGE_SHAKEANDHOTFUDGEBASE->GetWidth() : 0;
            const int32_t height = IMAGE_SHAKEANDHOTFUDGEBASE != nullptr ? IMAGE_SHAKEANDHOTFUDGEBASE->GetHeight() : 0;
            // Each edge counts from its own side of the picture, a negative one from the other
            // side, as the right and bottom edges do; the part never reaches outside the picture.
            const int64_t left = std::clamp<int64_t>(edges[0] >= 0 ? edges[0] : int64_t { width } + edges[0], 0, width);
            // In a picture 200 wide, edges of 10 and 20 give 10 to 180, a part 170 wide. A right
            // edge of -50 gives 50, counted from the left side. The 64-bit form lets even the
            // smallest int32_t be negated.
            const int64_t right = std::clamp<int64_t>(edges[1] >= 0 ? int64_t { width } - edges[1] : -int64_t { edges[1] }, 0, width);
            const int64_t top = std::clamp<int64_t>(edges[2] >= 0 ? edges[2] : int64_t { height } + edges[2], 0, height);
            const int64_t bottom = std::clamp<int64_t>(edges[3] >= 0 ? int64_t { height } - edges[3] : -int64_t { edges[3] }, 0, height);
            // An empty or reversed part leaves overlayRect unchanged.
            if (left < right && top < bottom) {
                picture->overlayRect = Rect(static_cast<int32_t>(left), static_cast<int32_t>(top),
                                            static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top));
            }
        }
    }
    ExpectEnd(true);
    return picture;
}

void LayoutParser::ConfigureMachine(FillingStation& machine, int32_t type, bool placed, bool relative)
{
    // Links are made only for placed machines, so nothing on the board refers to a station that is
    // not there.
    if (placed) {
        LinkDrawBackground(machine, element.GetString("drawbackground", ""));
        LinkDrawForeground(machine, element.GetString("drawforeground", ""));
    }
    // Read here with the other attributes because ReadTimeElements moves past the start element. A
    // value of 0 or less counts as not given.
    const int32_t time = element.GetInt("time", -1);
    const std::string input = element.GetString("in", "");
    const std::string addOn = element.GetString("add", "");
    // Takes effect only when both names are given and known; otherwise the machine keeps the
    // recipes it was created with.
    if (!input.empty() && !addOn.empty()) {
        const int32_t inputType = GetItemTypeByName(input);
        const int32_t addOnType = GetItemTypeByName(addOn);
        if (inputType != ItemTypeNone && addOnType != ItemTypeNone) {
            machine.ClearRecipes();
            machine.SetAddOnFor(inputType, addOnType);
        }
    }
    // Runs even when a time attribute is given, since it also consumes the machine's end element.
    const bool hadTimes = ReadTimeElements(machine);
    if (time > 0) {
        machine.SetFillTime(time);
    } else if (!hadTimes) {
        // With neither an attribute nor Time elements, the machine copies from the last one of its
        // type, placed or not. Times set on the first of three soda machines thus reach the third
        // through the second.
        const auto previous = typeTable.find(type);
        if (previous != typeTable.end()) {
            if (auto* other = dynamic_cast<FillingStation*>(previous->second.Get()))
                machine.CopyTimesFrom(*other);
        }
    }
    // A machine positioned by the default step is linked to its predecessor if that was placed and
    // is a filling machine too. An explicit position makes no such link.
    if (relative && placed) {
        if (auto* previous = dynamic_cast<FillingStation*>(lastPlaced.Get()))
            machine.AddLinkedStation(*previous);
    }
}

// Returns whether at least one Time element was read. Reading none is no error.
bool LayoutParser::ReadTimeElements(FillingStation& machine)
{
    bool any = false;
    while (NextElement(true)) {
        // Each Time element's own end is consumed at the bottom of the loop, so an end seen here
        // closes the machine.
        if (element.type == XMLElement::TypeEnd)
            return any;
        if (element.type != XMLElement::TypeStart)
            Fail("Expecting end element");
        if (!(element.value == "Time"))
            FailText(DualString("Unexpected element: ") + element.value);
        const std::string typeName = element.GetStringRequired("type");
        const int32_t ticks = element.GetIntRequired("val");
        const int32_t itemType = GetItemTypeByName(typeName);
        if (itemType == ItemTypeNone)
            Fail("Unknown type: %s", typeName.c_str());
        // 0 leaves the machine's default time; a fill cannot last less.
        if (ticks < 0)
            Fail("Negative time for %s: %d", typeName.c_str(), ticks);
        // The machine itself decides whether it handles the item; a refusal fails the layout.
        if (!machine.SetTimeFor(ticks, itemType))
            Fail("Innapropriate type for this machine: %s", typeName.c_str());
        ExpectEnd(true);
        any = true;
    }
    // Reached when the document ends before the machine's end element.
    Fail("Expecting end element");
}

void LayoutParser::LinkDrawBackground(FillingStation& machine, const std::string& ids)
{
    // The link runs from the named machine to this one. Ids that are unknown or not filling
    // machines are ignored, and a later machine naming the same id replaces the partner.
    ForEachId(ids, [this, &machine](const std::string& id) {
        if (auto* other = dynamic_cast<FillingStation*>(FindStation(id)))
            other->highlightPartner = &machine;
    });
}

void LayoutParser::LinkDrawForeground(FillingStation& machine, const std::string& ids)
{
    // Here this machine holds the link to each named machine, the reverse of LinkDrawBackground. A
    // named picture instead gets this machine as its partner, and other ids are ignored.
    ForEachId(ids, [this, &machine](const std::string& id) {
        Station* station = FindStation(id);
        if (auto* other = dynamic_cast<FillingStation*>(station))
            machine.AddLinkedStation(*other);
        else if (auto* picture = dynamic_cast<ImageStation*>(station))
            picture->partner = &machine;
    });
}

} // namespace Vorn
