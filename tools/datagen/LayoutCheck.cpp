/*
 * Checks the restaurants' layout files twice over: as text, and as the pictures the board draws
 * from them. CheckLayoutFiles reads each file with LayoutScanner, a parser that only records what
 * it finds, compares the result with the game's own reader and then tests belt, positions, ids and
 * station lists. CheckKitchenPictures loads each distinct kitchen onto a board, records which
 * owner drew which pixel and hands that record to the Find functions, which look for overlaps,
 * misplaced shadows, hidden wall pieces and items that stand or ride badly. Findings are gathered
 * as lines of text, so an empty list means nothing was found. The picture checks share one
 * PixelLayer and change global drawing state for a while (the shadow switch and colour, the item
 * coordinates table), which they put back; the item checks need that table set before they run.
 */
#include "tools/datagen/LayoutCheck.h"

#include "tools/datagen/Catalog.h"
#include "tools/datagen/KitchenLoad.h"
#include "tools/datagen/LayoutFiles.h"
#include "tools/datagen/LevelSet.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/board/Station.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/board/stations/TipMeter.h"
#include "game/board/stations/TreatStation.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemPlacement.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/SplinePath.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "KelLib/KelParser.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/resources/XMLElement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorn::datagen {

namespace {

// The box around what one owner drew in the kitchen; right < left and bottom < top when it drew
// nothing.
struct DrawnBox {
    // The bounds are inclusive and start inside out, so the first pixel sets all four: one pixel
    // at (5, 7) turns 800, -1, 600, -1 into 5, 5, 7, 7. FindStrayShadows unpacks the fields by
    // position, so their order here matters.
    int32_t left = KitchenWidth;
    int32_t right = -1;
    int32_t top = KitchenHeight;
    int32_t bottom = -1;
};

// Goes by DrewAt, not OwnerAt, so pixels that a later owner covered still count towards the box.
DrawnBox BoxDrawnBy(const DrawnKitchen& kitchen, int32_t owner)
{
    DrawnBox box;
    for (int32_t y = 0; y < KitchenHeight; ++y) {
        for (int32_t x = 0; x < KitchenWidth; ++x) {
            if (!kitchen.DrewAt(owner, x, y))
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// The kitchen's floor ends at the serving counter's front edge.
constexpr int32_t KitchenBottom = 470;
// Two stations nearer than this stand on one spot.
constexpr int32_t SpotDistance = 40;
// What a player sees of a shadow: where it adds at least an eighth of opacity.
constexpr uint32_t ShadowAlpha = 32;

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Splits at blanks, commas, tabs and line ends. Separators in a row give no empty words, so "a, b"
// is two words and a blank text is none.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // The added space closes the last word, which would otherwise be lost when the text ends
    // without a separator.
    for (const char c : text + " ") {
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

struct TypeName {
    // Has to be lower case: the lookup in ReadStation lowers only the text from the file.
    const char* name;
    int32_t kind;
};

// The machine type names of the typed elements and the machine each builds.
const TypeName SodaTypes[] = { { "cola", 7 }, { "orange", 8 }, { "lemonlime", 9 }, { "coffee", 10 }, { "oj", 11 }, { "milk", 12 } };
const TypeName SidesTypes[] = { { "fries", 13 },      { "onionrings", 14 },  { "curlyfries", 15 },
                                { "flakes", 16 },     { "fruityos", 17 },    { "oatmeal", 18 },
                                { "chickensoup", 19 }, { "potatosoup", 20 }, { "tomatosoup", 21 } };
const TypeName IceCreamTypes[] = { { "vanilla", 22 }, { "chocolate", 23 }, { "strawberry", 24 } };
const TypeName CondimentTypes[] = { { "ketchup", 25 }, { "mustard", 26 }, { "ranch", 27 },
                                    { "syrup", 28 },   { "whipcream", 29 }, { "gravy", 30 } };
const TypeName ToppingTypes[] = { { "hotfudge", 3 } };

struct ElementKind {
    // Compared exactly as written, unlike the type names and ids, where case does not count.
    const char* element;
    // The typed machines' names; null for the elements without a type.
    const TypeName* types;
    // The length of types, which a bare pointer does not carry; 0 goes with a null pointer.
    size_t typeCount;
    // The machine an untyped element builds; 0 for none.
    int32_t kind;
    // Whether the element may hold Time children. This is apart from kind: a Toaster has kind 4
    // and counts among the placed kinds, yet a Time child in it fails the read.
    bool machine;
};

// Typed elements carry kind 0 here because ReadStation takes the kind from the matching TypeName
// row instead: a SodaMachine of type "milk" becomes kind 12.
const ElementKind Elements[] = {
    { "WorkStation", nullptr, 0, 0, false },
    { "TrashCan", nullptr, 0, 0, false },
    { "IceCreamMachine", IceCreamTypes, std::size(IceCreamTypes), 0, true },
    { "SodaMachine", SodaTypes, std::size(SodaTypes), 0, true },
    { "SidesMachine", SidesTypes, std::size(SidesTypes), 0, true },
    { "ToppingMachine", ToppingTypes, std::size(ToppingTypes), 0, true },
    { "MilkShakeMachine", nullptr, 0, 2, true },
    { "CondimentMachine", CondimentTypes, std::size(CondimentTypes), 0, true },
    { "TipMeter", nullptr, 0, 0, false },
    { "TreatTray", nullptr, 0, 0, false },
    { "FudgeBG", nullptr, 0, 0, false },
    { "Toaster", nullptr, 0, 4, false },
    { "Oven", nullptr, 0, 5, true },
    { "BoilingPot", nullptr, 0, 6, true },
};

// Reads a layout into a LayoutScan without building any station. The result is held by reference
// and filled as the elements come, so it has to outlive the scanner, and after a failed read it
// holds only what came before the failure.
class LayoutScanner : public KelParser {
public:
    LayoutScanner(LayoutScan& result, const std::string& layout, const std::vector<std::string>& names)
        : scan(result)
        , activeLayout(Lower(layout))
    {
        // Names given here and names from the matching ActiveList end up in the same set. While
        // that set is empty, every station counts as placed.
        for (const std::string& name : names)
            active.insert(Lower(name));
    }

    // Works strictly in file order, and the order carries meaning: a Trans moves only the stations
    // after it, and an ActiveList decides only about the stations after it, since each station is
    // judged against the set as it stands when it is read.
    void ParseDocument() override
    {
        while (NextElement(true)) {
            if (element.type != XMLElement::TypeStart)
                FailText(DualString("Unexpected element: ") + element.value);
            const std::string name = element.value.ToNarrowString();
            if (name == "IfDef") {
                HandleIfDef();
            } else if (name == "IncludeFile") {
                HandleInclude();
            } else if (name == "ConveyorBelt") {
                ReadBelt();
            } else if (name == "ActiveList") {
                ReadActiveList();
            } else if (name == "SmallScreen") {
                // Accepted so that the file reads, but it leaves no trace in the scan.
                ExpectEnd(true);
            } else if (name == "Trans") {
                // Replaces the offset before it and does not add to it: x 20 followed by x 10
                // moves later stations by 10, not 30.
                translateX = element.GetIntRequired("x");
                translateY = element.GetIntRequired("y");
                ExpectEnd(true);
            } else {
                ReadStation(name);
            }
        }
        // Copied at the end, when all lists are read. The names come out in lower case, sorted and
        // each once.
        scan.activeSet.assign(active.begin(), active.end());
    }

private:
    // A second belt overwrites the file and spacing of the first, but the count goes up, and
    // FileCheck::Belt turns down any count other than one before it looks at the other two.
    void ReadBelt()
    {
        // Both values are dropped; the calls are there for the demand that the attributes exist.
        element.GetIntRequired("x");
        element.GetIntRequired("y");
        // A missing spacing becomes 0, which FileCheck::Belt reports.
        scan.beltSpacing = element.GetInt("spacing", 0);
        ExpectElement(XMLElement::TypeText, true);
        scan.beltFile = element.value.ToNarrowString();
        ++scan.beltCount;
        ExpectEnd(true);
    }

    void ReadActiveList()
    {
        const std::string id = element.GetStringRequired("id");
        ExpectElement(XMLElement::TypeText, true);
        // The id is noted whether or not the list is the one asked for. ExpertLists needs this to
        // tell a list that is absent from one that was read.
        scan.activeListIds.push_back(id);
        // With no layout asked for, activeLayout is empty and a list with a proper id never
        // matches, so its names stay out and everything is placed.
        if (Lower(id) == activeLayout) {
            for (const std::string& word : Words(element.value.ToNarrowString()))
                active.insert(Lower(word));
        }
        ExpectEnd(true);
    }

    // Appends one LayoutStation for each element, including those the active list leaves out.
    // These carry placed = false, and the later checks filter on it.
    void ReadStation(const std::string& name)
    {
        const ElementKind* kind = nullptr;
        for (const ElementKind& candidate : Elements) {
            if (name == candidate.element)
                kind = &candidate;
        }
        // The code below uses kind without another test, so it depends on Fail not returning.
        if (kind == nullptr)
            Fail("Unexpected element: %s", name.c_str());
        LayoutStation station;
        station.element = name;
        station.kind = kind->kind;
        if (kind->types != nullptr) {
            station.type = element.GetStringRequired("type");
            // The search gives the end of the table when no name fits, which is the case the test
            // below turns into a failure.
            const TypeName* found = std::find_if(kind->types, kind->types + kind->typeCount, [&station](const TypeName& t) {
                return Lower(station.type) == t.name;
            });
            if (found == kind->types + kind->typeCount)
                Fail("Invalid %s type: %s", name.c_str(), station.type.c_str());
            station.kind = found->kind;
        }
        station.id = element.GetString("id", "");
        // True only when both attributes are there. Without an x the y is not read at all, because
        // the second call is skipped.
        station.hasPosition = element.TryGetInt("x", station.x) && element.TryGetInt("y", station.y);
        // The offset of the latest Trans is added even to a station without a position: x 100
        // under a Trans of 10 is recorded as 110.
        station.x += translateX;
        station.y += translateY;
        // A station stands when no list is in force, when it has no id to be listed by, when its
        // id starts with an underscore, or when it is listed. With only "grill" active, "Grill"
        // and "_sink" are placed and "oven" is not.
        station.placed = active.empty() || station.id.empty() || station.id[0] == '_' || active.count(Lower(station.id)) != 0;
        if (station.placed) {
            // A link must name a station placed earlier in the file. A station's own id is added
            // only after this loop, so a link to itself counts as unknown too. Links of stations
            // that are left out are not looked at.
            for (const char* link : { "dirty", "drawforeground", "drawbackground" }) {
                for (const std::string& id : Words(element.GetString(link, ""))) {
                    if (placedIds.count(Lower(id)) == 0)
                        station.unknownLinks.push_back(id);
                }
            }
            placedIds.insert(Lower(station.id));
        }
        // A machine may hold Time children; every other station ends at once.
        for (;;) {
            // Running out of elements here means the station was never closed, so it is a failure
            // and not the normal end of the file.
            if (!NextElement(true))
                FailText("Expecting end element");
            if (element.type == XMLElement::TypeEnd)
                break;
            if (!kind->machine || element.type != XMLElement::TypeStart || !(element.value == "Time"))
                FailText(DualString("Unexpected element: ") + element.value);
            element.GetStringRequired("type");
            element.GetIntRequired("val");
            ExpectEnd(true);
        }
        scan.stations.push_back(std::move(station));
    }

    LayoutScan& scan;
    // In lower case, like the ids it is compared with; empty when no list is asked for.
    std::string activeLayout;
    std::set<std::string> active;
    // The ids placed so far, in lower case; it grows station by station, which is what makes the
    // link test depend on order.
    std::set<std::string> placedIds;
    // The offset of the latest Trans, zero until the first one.
    int32_t translateX = 0;
    int32_t translateY = 0;
};

// One step on one machine: kind turns in into out. Rows with the same out are alternatives: 98
// comes from machine 7 given 106 or from machine 22 given 92.
struct Recipe {
    int32_t kind;
    int32_t in;
    int32_t out;
};

// What each machine makes from what; an input of ItemTypeNone marks an add-on the machine puts on
// whatever it is given.
const Recipe Recipes[] = {
    { 2, 106, 112 }, { 2, 107, 113 }, { 2, 108, 114 }, { 2, 109, 115 }, { 2, 110, 116 }, { 2, 111, 117 },
    { 3, ItemTypeNone, 31 }, { 3, 37, 134 }, { 3, 133, 132 },
    { 4, 38, 137 }, { 4, 39, 40 }, { 4, 41, 138 }, { 4, 55, 139 },
    { 5, 69, 145 }, { 5, 70, 146 }, { 5, 71, 147 }, { 5, 72, 148 }, { 5, 73, 149 }, { 5, 67, 142 },
    { 6, 65, 140 }, { 6, 66, 141 }, { 6, 67, 143 }, { 6, 68, 144 },
    { 7, 19, 92 }, { 7, 20, 93 }, { 7, 106, 98 }, { 7, 107, 99 },
    { 8, 19, 94 }, { 8, 20, 95 },
    { 9, 19, 96 }, { 9, 20, 97 },
    { 10, 37, 131 },
    { 11, 36, 136 },
    { 12, 36, 135 }, { 12, 57, 124 }, { 12, 125, 128 }, { 12, 126, 129 }, { 12, 127, 130 }, { 12, 37, 133 }, { 12, 134, 132 },
    { 13, 21, 100 }, { 13, 22, 101 }, { 14, 21, 102 }, { 14, 22, 103 }, { 15, 21, 104 }, { 15, 22, 105 },
    { 16, 57, 125 }, { 16, 124, 128 }, { 17, 57, 126 }, { 17, 124, 129 }, { 18, 57, 127 }, { 18, 124, 130 },
    { 19, 57, 150 }, { 20, 57, 151 }, { 21, 57, 152 },
    { 22, 19, 106 }, { 22, 20, 107 }, { 22, 23, 118 }, { 22, 24, 119 }, { 22, 92, 98 }, { 22, 93, 99 },
    { 23, 19, 108 }, { 23, 20, 109 }, { 23, 23, 120 }, { 23, 24, 121 },
    { 24, 19, 110 }, { 24, 20, 111 }, { 24, 23, 122 }, { 24, 24, 123 },
    { 25, ItemTypeNone, 32 }, { 26, ItemTypeNone, 33 }, { 27, ItemTypeNone, 34 },
    { 28, ItemTypeNone, 48 }, { 29, ItemTypeNone, 49 }, { 30, ItemTypeNone, 35 },
};

// Works backwards from the wanted type: some recipe must have its machine in the kitchen and an
// input that can itself be had. With machines 12 and 16, type 128 is made by 12 from 125, and 125
// by 16 from 57; no recipe makes 57, so its conveyor flag in the coordinates table decides.
bool CanMakeType(int32_t type, const std::set<int32_t>& kinds, const ItemCoordsTable& coords, int32_t depth)
{
    bool addOn = false;
    for (const Recipe& recipe : Recipes) {
        if (recipe.out != type)
            continue;
        // Noted before the machine is looked for, so that an add-on whose machine is missing is
        // still known as one and cannot pass by its conveyor flag below.
        addOn = addOn || recipe.in == ItemTypeNone;
        // The limit bounds the recursion should the table ever hold a loop. Calls at depths 0 to 4
        // may use a recipe, so a chain has at most five machine steps; deeper down only the
        // conveyor flag counts.
        if (kinds.count(recipe.kind) == 0 || depth > 4)
            continue;
        if (recipe.in == ItemTypeNone || CanMakeType(recipe.in, kinds, coords, depth + 1))
            return true;
    }
    // An add-on comes only out of its machine; anything else the robot may put on the belt.
    return !addOn && coords.Get(type).conveyor;
}

// A complex item is judged by its parts alone, at any depth of nesting, and the first part that
// cannot be had is returned. ItemTypeNone means all parts can be had, which also holds for a
// complex item with no parts.
int32_t FirstUnmakeable(Item& item, const std::set<int32_t>& kinds, const ItemCoordsTable& coords)
{
    if (!item.IsComplex())
        return CanMakeType(item.type, kinds, coords, 0) ? ItemTypeNone : item.type;
    for (const RefPtr<Item>& child : static_cast<ComplexItem&>(item).children) {
        const int32_t type = FirstUnmakeable(*child, kinds, coords);
        if (type != ItemTypeNone)
            return type;
    }
    return ItemTypeNone;
}

bool Inside(int32_t x, int32_t y)
{
    // The right and bottom limits are outside: (799, 469) is in, while x 800 or y 470 is not. The
    // lower limit is the floor's end, not the picture's height.
    return x >= 0 && x < KitchenWidth && y >= 0 && y < KitchenBottom;
}

// The checks on one layout file. Scan comes first, and the others take the scan it filled; each
// adds to the caller's fault list and goes on where it can, so one run reports as much as
// possible.
class FileCheck {
public:
    FileCheck(const std::string& folder, std::vector<std::string>& faultList)
        : data(folder)
        , faults(faultList)
    {
    }

    // The file under one define with everything active; false when it does not read.
    bool Scan(const std::string& file, const std::string& define, const std::string& activeLayout, LayoutScan& scan)
    {
        std::string error;
        // No single names are passed, so activeLayout alone narrows what is placed; when it is
        // empty everything is active.
        if (ScanLayout(data + "levels/" + file, { define }, activeLayout, {}, scan, error))
            return true;
        faults.push_back(file + " under " + define + ": " + error);
        return false;
    }

    // The game's own reader places the same stations as the scan.
    void Agrees(const std::string& file, const std::string& define, const std::string& activeLayout, const LayoutScan& scan)
    {
        // Guards the other checks: they work on the scan, so they mean something only while the
        // scan and the game's reader agree on the stations and machines.
        LoadedKitchen kitchen;
        std::string error;
        if (!LoadKitchen(data, file, define, activeLayout, {}, kitchen, error)) {
            faults.push_back(error);
            return;
        }
        std::set<std::string> loaded(kitchen.ids.begin(), kitchen.ids.end());
        // The loaded board lists these under ids of its own. The scan keeps the belt apart from
        // the stations and has a trash can without an id under the empty id, so both sides drop
        // them before they are compared.
        for (const char* builtIn : { "cheftron", "belt", "trash" })
            loaded.erase(builtIn);
        std::set<std::string> scanned = scan.PlacedIds();
        scanned.erase("");
        // The kinds are compared as well because equal ids do not prove equal machines: the same
        // id could be a cola machine (7) on one side and a milk machine (12) on the other.
        if (loaded != scanned || kitchen.kinds != scan.PlacedKinds())
            faults.push_back(file + " under " + define + (activeLayout.empty() ? "" : " with " + activeLayout) +
                             ": the game's layout reader places other stations than the check reads");
    }

    void Belt(const std::string& where, const LayoutScan& scan)
    {
        // Comes first, since spacing and file hold only the last belt read and mean nothing for
        // none or several.
        if (scan.beltCount != 1) {
            faults.push_back(where + ": " + std::to_string(scan.beltCount) + " conveyor belts");
            return;
        }
        if (scan.beltSpacing <= 0)
            faults.push_back(where + ": the belt keeps the spacing of the level before");
        // Tested before the name is joined to the folder and opened.
        if (!IsDataRelativeName(scan.beltFile)) {
            faults.push_back(where + ": the belt path " + scan.beltFile + " lies outside the data folder");
            return;
        }
        SplinePath path;
        std::string error;
        if (!LoadBeltPath(data + "levels/" + scan.beltFile, path, error)) {
            faults.push_back(where + ": " + error);
            return;
        }
        // The first stretch is the robot's arm; the belt keeps the rest.
        const int32_t beltPoints = path.GetPointCount() - path.GetSegmentStart(1);
        // A missing spacing has been reported above; taking it as 1 lets the length check go on
        // with its smallest demand of 33 points.
        const int32_t spacing = std::max(scan.beltSpacing, 1);
        // A spacing of 40 asks for at least 2 * 40 + 31 = 111 points.
        if (beltPoints < 2 * spacing + 31)
            faults.push_back(where + ": a belt of " + std::to_string(beltPoints) + " points for a spacing of " +
                             std::to_string(spacing));
        // All points are looked at, the robot's arm included, and the first one outside ends the
        // search, so a belt gets one message at most. The casts cut towards zero, so -0.5 still
        // counts as 0.
        for (const SplinePath::Point& point : path.points) {
            if (!Inside(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y))) {
                faults.push_back(where + ": the belt leaves the kitchen");
                break;
            }
        }
    }

    void Stations(const std::string& where, const LayoutScan& scan)
    {
        std::vector<const LayoutStation*> placed;
        for (const LayoutStation& station : scan.stations) {
            if (!station.placed)
                continue;
            const std::string what = where + ": " + station.element + " \"" + station.id + "\"";
            // The trash can keeps the id its constructor gives it.
            if (station.id.empty() && station.element != "TrashCan")
                faults.push_back(what + " has no id");
            // A station without a position is reported for that alone; its coordinates hold little
            // more than the Trans offset, so testing them against the kitchen would add a
            // misleading second message.
            if (!station.hasPosition)
                faults.push_back(what + " has no position of its own");
            else if (!Inside(station.x, station.y))
                faults.push_back(what + " stands outside the kitchen");
            for (const std::string& link : station.unknownLinks)
                faults.push_back(what + " links " + link + ", which is not placed before it");
            // Compares only with the placed stations before this one, so each pair is tested once.
            for (const LayoutStation* other : placed) {
                // Case is ignored because the active lists and the links find stations that way,
                // so ids that differ only in case could not be told apart.
                if (Lower(other->id) == Lower(station.id))
                    faults.push_back(what + " has the id of another station");
                const int32_t dx = other->x - station.x;
                const int32_t dy = other->y - station.y;
                // Squares on both sides spare the root. Offsets of 30 and 26 give 1576, below
                // 1600, and are reported; 24 and 32 give exactly 1600 and pass.
                if (dx * dx + dy * dy < SpotDistance * SpotDistance)
                    faults.push_back(what + " stands on the spot of \"" + other->id + "\"");
            }
            placed.push_back(&station);
        }
    }

    void Holds(const std::string& where, const std::set<std::string>& ids, const std::vector<std::string>& wanted)
    {
        for (const std::string& id : wanted) {
            if (ids.count(id) == 0)
                faults.push_back(where + " lacks the station \"" + id + "\"");
        }
    }

    // Scans the file once for each of the four bands, with that band's list in force, and asks
    // that every band keeps the stations of the one before. whole is the scan with everything
    // active and tells what the file can place at all.
    void ExpertLists(const std::string& file, int32_t restaurant, int32_t meal, const LayoutScan& whole)
    {
        const std::set<std::string> all = whole.PlacedIds();
        std::set<std::string> before;
        for (int32_t band = 0; band < 4; ++band) {
            const std::string id = ExpertListId(restaurant, band);
            const std::string where = file + " list " + id;
            // Has to be tested before the scan: an absent list would leave the active set empty,
            // and an empty set places everything, so the band would seem complete.
            if (std::find(whole.activeListIds.begin(), whole.activeListIds.end(), id) == whole.activeListIds.end()) {
                faults.push_back(file + " lacks the station list " + id);
                continue;
            }
            LayoutScan scan;
            if (!Scan(file, MealDefine(meal), id, scan))
                continue;
            Agrees(file, MealDefine(meal), id, scan);
            const std::set<std::string> ids = scan.PlacedIds();
            // Looks for names in the list that match no station of the file; the scan skips such
            // names without failing.
            for (const std::string& name : scan.activeSet) {
                if (all.count(name) == 0)
                    faults.push_back(where + " names \"" + name + "\", which the file does not place");
            }
            // std::includes needs both ranges sorted, which std::set gives. For the first band
            // read, before is empty and the test passes.
            if (!std::includes(ids.begin(), ids.end(), before.begin(), before.end()))
                faults.push_back(where + " drops stations of the band before");
            Holds(where, ids, { "workstation", "tipmeter", "samples" });
            // A band that was missing or did not read leaves this as it was: without band 1, band
            // 2 is compared with band 0.
            before = ids;
        }
    }

    // Needs its own separator at the end, since "levels/" is appended directly.
    std::string data;
    // The caller's list, held by reference; it has to outlive the check.
    std::vector<std::string>& faults;
};

// A baked word's fill: Cream #FFF4DC inside an Ink #2B2522 outline. At the edges of its strokes,
// and all through the strokes of a word set small, the fill blends with the outline: a pixel on
// the way from Ink to Cream, at least WordFillShare of the way, counts. Other colours (a vanilla
// plate, white, steel) leave that way.
constexpr float WordFillShare = 0.7f;
// How far the three channels' shares may lie apart, and also how far a channel may go beyond
// Cream.
constexpr float WordFillSpread = 0.025f;

// Gives each channel its place on the way from Ink (0) to Cream (1) and asks that the three agree.
// At four fifths of the way, (213, 203, 183) gives about 0.80 three times and counts. White gives
// 1.00, 1.05 and 1.19, so it goes past Cream and spreads too far.
bool IsWordFill(uint32_t argb)
{
    // A pixel less than half opaque is not fill, whatever its colour.
    if ((argb >> 24) < 0x80)
        return false;
    const auto share = [argb](int shift, float ink, float cream) {
        return (static_cast<float>((argb >> shift) & 0xFF) - ink) / (cream - ink);
    };
    const float red = share(16, 0x2B, 0xFF);
    const float green = share(8, 0x25, 0xF4);
    const float blue = share(0, 0x22, 0xDC);
    const float least = std::min({ red, green, blue });
    const float most = std::max({ red, green, blue });
    return least >= WordFillShare && most <= 1.0f + WordFillSpread && most - least <= WordFillSpread;
}

// The art design's least cap height of a baked word; a letter's fill may end a pixel short of it.
constexpr int32_t WordCapHeight = 18;
// Makes 17 the least height FindSmallWords lets pass.
constexpr int32_t WordFillSlack = 1;
// Fewer touching pixels than this are a fleck, not a letter.
constexpr size_t LetterPixels = 3;
// A letter's outline: darker than this in every channel, where it does not blend into the fill.
constexpr uint32_t OutlineBrightness = 150;

// What the machines before the wall may hide of one of its pieces together: a nick at its edge,
// not the piece.
constexpr float MostHiddenShare = 0.1f;

// What a player puts into the machines and the robot brings on the belt: every container and the
// raw foods of the oven, the toaster and the grill, and the parts of a burger.
const int32_t ClickedTypes[] = {
    ItemType::SmallDrinkCont, ItemType::LargeDrinkCont,  ItemType::SmallSideCont, ItemType::LargeSideCont,
    ItemType::SmallSundaeCont, ItemType::LargeSundaeCont, ItemType::Glass,         ItemType::CoffeeMug,
    ItemType::Bowl,            ItemType::MilkBowl,        ItemType::PlateEntreeSmall, ItemType::Bread,
    ItemType::WaffleRaw,       ItemType::EnglishMuffinRaw, ItemType::ChickenRaw,  ItemType::SteakRaw,
    ItemType::SalmonRaw,       ItemType::BottomBun,       ItemType::BeefPatty,     ItemType::TopBun,
};

// A machine is done with what it was given within WorkTicks.
constexpr int32_t WorkTicks = 480;
// How far an item draws past its rectangle at most: its steam, a soda's fizz.
constexpr int32_t ItemReach = 16;

// A belt item rides at most this many ticks from the robot's hand to where it queues.
constexpr int32_t BeltRideTicks = 2000;

// Puts the item at the belt's start and calls atPlace() at every place it takes on its way to
// where it queues, then takes it off again.
template <class AtPlace>
void RideAlongTheBelt(ConveyorBelt& belt, Item& item, const AtPlace& atPlace)
{
    // The ride ends once a move leaves the item in its slot, which is where it queues; the tick
    // limit ends it if that never happens. Each place is visited before the move, so the start is
    // seen and the queueing place is not seen twice.
    belt.AddItemAtStart(item);
    int32_t last = -1;
    for (int32_t tick = 0; tick < BeltRideTicks && item.slotIndex != last; ++tick) {
        last = item.slotIndex;
        atPlace();
        belt.MoveItems();
    }
    // Empties the whole belt, not just this item, so the belt should carry nothing else that is
    // still needed.
    belt.ClearItems();
}

// A wall piece grown by the clearance an item keeps from it, cut to the kitchen.
struct PieceBox {
    // Right and bottom are exclusive here, unlike in DrawnBox, and the loops over a box run with a
    // plain less-than.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Rounds outwards before the clearance is added, so a partly covered pixel belongs to the piece: x
// 10.4 with width 20.2 spans 10 to 31. The cut to the kitchen keeps later pixel indices inside the
// captured picture, and a piece wholly outside leaves a box without pixels.
PieceBox Grown(const WallPiece& piece)
{
    PieceBox box;
    box.left = std::max(static_cast<int32_t>(std::floor(piece.x)) - PieceClearance, 0);
    box.top = std::max(static_cast<int32_t>(std::floor(piece.y)) - PieceClearance, 0);
    box.right = std::min(static_cast<int32_t>(std::ceil(piece.x + piece.w)) + PieceClearance, KitchenWidth);
    box.bottom = std::min(static_cast<int32_t>(std::ceil(piece.y + piece.h)) + PieceClearance, KitchenHeight);
    return box;
}

// What the robot brings on the belt, as the coordinates table in force places it.
std::vector<BeltRider> BeltRiders()
{
    std::vector<BeltRider> riders;
    for (const int32_t type : ClickedTypes) {
        // The flag comes from the table in force, so SetItemCoordsTable has to come before this
        // call; CheckKitchenPictures keeps that order.
        if (GetItemCoords(type).conveyor)
            riders.push_back({ ItemTypeText(type), RefPtr<Item>(CreateItem(type)) });
    }
    return riders;
}

// Every item with a food picture of its own that may ride the belt: what the robot brings, and
// what a player or the tip meter's robot puts on it, the filled drinks and sides among them.
std::vector<BeltRider> CarriedItems()
{
    const std::string food = "IMAGE_FOOD_";
    std::vector<BeltRider> riders;
    for (int32_t type = 0; type < ItemTypeCount; ++type) {
        // Not every number below ItemTypeCount is an item, so this is asked before the number is
        // used to look anything up.
        if (!IsItemType(type) || !GetItemCoords(type).conveyor)
            continue;
        // Compares only the first letters of the picture's resource name with the prefix; 0 means
        // they are equal.
        if (std::string(ResourceNames[GetItemTypeImageId(type)]).compare(0, food.size(), food) != 0)
            continue;
        if (RefPtr<Item> item(CreateItem(type)); item && !item->IsComplex())
            riders.push_back({ ItemTypeText(type), item });
    }
    return riders;
}

} // namespace

// Collects, for every pixel, each pair among the owners that drew it: owners 2, 5 and 7 give (2,
// 5), (2, 7) and (5, 7). A pair is reported once, however large the overlap.
std::vector<std::string> FindPictureOverlaps(const std::string& where, const DrawnKitchen& kitchen)
{
    // The dessert stand's canopy is drawn over the top of the fudge tap and under the shake
    // mixer that hang from it.
    static const std::set<std::pair<std::string, std::string>> meant = {
        { "\"fudgebg\"", "\"hotfudge\"" },
        { "\"fudgebg\"", "\"milkshake\"" },
    };
    std::map<std::pair<int32_t, int32_t>, Point> first;
    for (int32_t y = 0; y < KitchenHeight; ++y) {
        for (int32_t x = 0; x < KitchenWidth; ++x) {
            const std::vector<int32_t> owners = kitchen.OwnersAt(x, y);
            for (size_t i = 0; i < owners.size(); ++i) {
                // emplace leaves an existing entry alone, so a pair keeps its first pixel in row
                // order, the leftmost one in its topmost row. Owners come in the order of their
                // places, so a pair always has the same key.
                for (size_t j = i + 1; j < owners.size(); ++j)
                    first.emplace(std::make_pair(owners[i], owners[j]), Point(x, y));
            }
        }
    }
    std::vector<std::string> faults;
    for (const auto& [pair, at] : first) {
        const std::string a = kitchen.Name(pair.first);
        const std::string b = kitchen.Name(pair.second);
        // Which of the two stands first depends on their places in the board's list, so both
        // orders are tried.
        if (meant.count({ a, b }) != 0 || meant.count({ b, a }) != 0)
            continue;
        faults.push_back(where + ": the pictures of " + b + " and " + a + " meet at (" + std::to_string(at.x) + ", " +
                         std::to_string(at.y) + ")");
    }
    return faults;
}

// Calls visit with the index of each pixel of the w x h picture that touches (x, y), itself
// included.
template <typename Visit>
void ForEachNeighbour(int32_t x, int32_t y, int32_t w, int32_t h, Visit visit)
{
    // The limits are cut at the picture's edge: a pixel well inside has nine visits, a corner
    // pixel of a larger picture only four.
    for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny) {
        for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx)
            visit(static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx));
    }
}

// Whether most pixels right around a letter's pixels (those not part of the picture's word
// fill) are dark: the Ink outline every baked letter has.
bool Outlined(const PictureColours& picture, const std::vector<bool>& fill, const std::vector<size_t>& letter)
{
    const int32_t w = picture.width;
    const int32_t h = picture.height;
    // A set, because a ring pixel usually touches several pixels of the letter and must count
    // once.
    std::set<size_t> ring;
    for (const size_t at : letter) {
        const auto x = static_cast<int32_t>(at % static_cast<size_t>(w));
        const auto y = static_cast<int32_t>(at / static_cast<size_t>(w));
        ForEachNeighbour(x, y, w, h, [&](size_t next) {
            if (!fill[next] && !IsWordFill(picture.argb[next]))
                ring.insert(next);
        });
    }
    size_t dark = 0;
    for (const size_t at : ring) {
        const uint32_t argb = picture.argb[at];
        const uint32_t brightest = std::max({ (argb >> 16) & 0xFFu, (argb >> 8) & 0xFFu, argb & 0xFFu });
        // The outline must be at least half opaque as well as dark; otherwise clear pixels stored
        // as black would pass for Ink.
        dark += (argb >> 24) >= 0x80 && brightest < OutlineBrightness ? 1 : 0;
    }
    // Half is enough: 20 dark pixels in a ring of 40 pass. An empty ring, from fill that covers
    // the whole picture, passes as well.
    return 2 * dark >= ring.size();
}

// Groups touching fill pixels into letters and measures the tallest, since a word's smaller
// letters and marks are naturally lower. One message at most comes back for a picture.
std::vector<std::string> FindSmallWords(const std::string& name, const PictureColours& picture)
{
    const int32_t w = picture.width;
    const int32_t h = picture.height;
    // Without this match of size and pixel count the indices below could run past the buffer; such
    // a picture is passed over without a message.
    if (w <= 0 || h <= 0 || picture.argb.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return {};
    std::vector<bool> seen(picture.argb.size(), false);
    int32_t tallest = 0;
    bool letters = false;
    std::vector<size_t> stack;
    std::vector<size_t> letter;
    for (size_t start = 0; start < picture.argb.size(); ++start) {
        if (seen[start] || !IsWordFill(picture.argb[start]))
            continue;
        // One letter: every Cream pixel that touches it, corners included.
        size_t count = 0;
        int32_t top = h;
        int32_t bottom = -1;
        int32_t left = w;
        int32_t right = -1;
        stack.assign(1, start);
        // Marked when it goes on the stack, not when it comes off, so that no pixel is put there
        // twice by different neighbours. The marks last for the whole picture, so later starts
        // skip finished letters.
        seen[start] = true;
        letter.clear();
        while (!stack.empty()) {
            const size_t at = stack.back();
            stack.pop_back();
            letter.push_back(at);
            ++count;
            const auto x = static_cast<int32_t>(at % static_cast<size_t>(w));
            const auto y = static_cast<int32_t>(at / static_cast<size_t>(w));
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
            ForEachNeighbour(x, y, w, h, [&](size_t next) {
                if (!seen[next] && IsWordFill(picture.argb[next])) {
                    seen[next] = true;
                    stack.push_back(next);
                }
            });
        }
        // A run much wider than tall is a Cream shape, not a letter, and so is a light patch that
        // no Ink outline rings (a highlight on a vanilla-coloured part).
        if (count < LetterPixels || right - left + 1 > 2 * (bottom - top + 1) || !Outlined(picture, seen, letter))
            continue;
        // Only runs that passed the tests above get here. For the width, a run 30 wide and 14 high
        // is dropped (30 is more than 28), while one 28 wide stays.
        letters = true;
        tallest = std::max(tallest, bottom - top + 1);
    }
    // A picture without letters has nothing to report. Among those with letters, a tallest of 17
    // passes and 16 is reported.
    if (!letters || tallest >= WordCapHeight - WordFillSlack)
        return {};
    return { name + ": a baked word " + std::to_string(tallest) + " pixels high, below the " +
             std::to_string(WordCapHeight) + " of the art design" };
}

// Handles one kitchen at a time: the checks of the empty kitchen come first, then those that put
// items into its stations and onto its belt. A kitchen that does not load gives its error and the
// rest go on.
std::vector<std::string> CheckKitchenPictures(const std::string& dataFolder)
{
    std::vector<std::string> faults;
    PixelLayer layer;
    // The items stand by the folder's anchors; without them (the click check reports the file) the
    // items are not looked at.
    CoordParser coords;
    const bool coordsRead = coords.LoadFile(dataFolder + "levels/Coords.xml", false);
    for (const KitchenFile& file : DistinctKitchens(dataFolder)) {
        KitchenBoard kitchen(dataFolder, file.file, file.define);
        if (!kitchen.loaded) {
            faults.push_back(kitchen.error);
            continue;
        }
        // Taken before any item is placed, so the later checks compare against the bare stations.
        const DrawnKitchen drawn(kitchen.board, layer);
        for (std::string& fault : FindPictureOverlaps(file.file + " under " + file.define, drawn))
            faults.push_back(std::move(fault));
        for (std::string& fault : FindStrayShadows(file.file + " under " + file.define, kitchen.board, drawn, layer))
            faults.push_back(std::move(fault));
        // One kitchen can serve several restaurants whose walls differ, so the wall check runs
        // once for each of them on the same drawing.
        for (const int32_t restaurant : file.restaurants) {
            const std::string where = "restaurant " + std::to_string(restaurant) + "'s room under " + file.define;
            for (std::string& fault : FindCoveredWallPieces(where, drawn, RoomWallPieces(restaurant), BackWallStationIds()))
                faults.push_back(std::move(fault));
        }
        if (!coordsRead)
            continue;
        // Every restaurant's pieces at once: the items are placed and drawn once for the kitchen.
        std::vector<std::string> names;
        std::vector<WallPiece> pieces;
        // The names are all built before the first pointer into them is taken in the next loop,
        // because a growing vector moves its strings and would leave the pointers dangling. Both
        // loops go through the pieces in the same order, so names[pieces.size()] is the one that
        // belongs to the next piece.
        for (const int32_t restaurant : file.restaurants) {
            for (const WallPiece& piece : RoomWallPieces(restaurant))
                names.push_back(std::string(piece.name) + " of restaurant " + std::to_string(restaurant));
        }
        for (const int32_t restaurant : file.restaurants) {
            for (WallPiece piece : RoomWallPieces(restaurant)) {
                piece.name = names[pieces.size()].c_str();
                pieces.push_back(piece);
            }
        }
        // The previous table is kept so it can be put back. BeltRiders and CarriedItems below read
        // the table in force, so the switch has to come before them.
        const ItemCoordsTable* previous = GetItemCoordsTable();
        SetItemCoordsTable(&coords.GetTable());
        for (std::string& fault : FindWallPiecesUnderItems(file.file + " under " + file.define, kitchen.board, pieces, layer))
            faults.push_back(std::move(fault));
        for (std::string& fault : FindMachinesInBeltBand(file.file + " under " + file.define, kitchen.board, drawn,
                                                         BeltRiders(), layer))
            faults.push_back(std::move(fault));
        for (std::string& fault : FindItemsBelowTheBelt(file.file + " under " + file.define, kitchen.board, drawn,
                                                        CarriedItems(), layer))
            faults.push_back(std::move(fault));
        // The global pointer leads into coords, a local of this function, so it must not stay in
        // place after the return.
        SetItemCoordsTable(previous);
    }
    return faults;
}

// Finds each owner's shadow as the difference between two captures, then asks that the mean of its
// pixels lies at the owner's foot.
std::vector<std::string> FindStrayShadows(const std::string& where, Board& board, const DrawnKitchen& kitchen,
                                          PixelLayer& layer)
{
    // The shadows alone: each owner's back layer drawn with its shadows and without them, the
    // shadows through an opaque white, so that any level's colour shows the same pixels.
    const bool shadows = HighlightEnabled;
    const Color tint = HighlightColor;
    HighlightColor = Color(255, 255, 255, 255);
    std::vector<uint32_t> with;
    std::vector<uint32_t> without;
    std::vector<std::string> faults;
    // The early returns inside leave only this lambda, so the switch and colour are still restored
    // at the end of the function.
    const auto measure = [&](int32_t owner, const std::function<void(Graphics&)>& draw) {
        HighlightEnabled = true;
        layer.Capture(draw, with);
        HighlightEnabled = false;
        layer.Capture(draw, without);
        int64_t count = 0;
        int64_t sumX = 0;
        int64_t sumY = 0;
        for (int32_t y = 0; y < KitchenHeight; ++y) {
            for (int32_t x = 0; x < KitchenWidth; ++x) {
                const size_t at = static_cast<size_t>(y * KitchenWidth + x);
                // Keeps only pixels where the shadow adds enough opacity: 40 against 0 counts, 20
                // against 0 does not. Where the owner's own back layer is already opaque, both are
                // 255 and the shadow under it is left out.
                if ((with[at] >> 24) < (without[at] >> 24) + ShadowAlpha)
                    continue;
                ++count;
                sumX += x;
                sumY += y;
            }
        }
        // An owner without a visible shadow has nothing to misplace; this also keeps the means
        // below from dividing by zero.
        if (count == 0)
            return;
        const auto [left, right, top, bottom] = BoxDrawnBy(kitchen, owner);
        const auto middleX = static_cast<int32_t>(sumX / count);
        const auto middleY = static_cast<int32_t>(sumY / count);
        // The mean must lie within the owner's columns and between its middle height and
        // ShadowReach below it. For an owner at rows 200 to 299 that is row 249 to row 299 +
        // ShadowReach. An owner that drew nothing fails at the first test.
        if (right >= left && middleX >= left && middleX <= right && middleY >= (top + bottom) / 2 &&
            middleY <= bottom + ShadowReach)
            return;
        const std::string stands = right < left ? "nothing of it shows"
                                                : "it stands at (" + std::to_string(left) + "-" + std::to_string(right) +
                                                      ", " + std::to_string(top) + "-" + std::to_string(bottom) + ")";
        faults.push_back(where + ": the shadow of " + kitchen.Name(owner) + " lies around (" + std::to_string(middleX) +
                         ", " + std::to_string(middleY) + "), not at its foot: " + stands);
    };
    const std::vector<RefPtr<Station>>& stations = board.GetStations();
    // The index doubles as the owner number, since DrawnKitchen counts the stations by their place
    // in this same list.
    for (size_t s = 0; s < stations.size(); ++s) {
        Station* station = stations[s].Get();
        measure(static_cast<int32_t>(s), [station](Graphics& g) { station->DrawBackground(g); });
    }
    if (LayoutHasIceCream) {
        measure(kitchen.Tank(), [](Graphics& g) {
            // Where the board draws the tank's shadow, beside the tank at (674, 0).
            DrawHighlight(g, IMAGE_ICECREAM_TANK_SHADOW, 758 + LayoutIceCreamOffset.x, 52 + LayoutIceCreamOffset.y, 0);
        });
    }
    HighlightEnabled = shadows;
    HighlightColor = tint;
    return faults;
}

// Holds two rules: owners named in beforeWall may together hide up to a tenth of a piece, while
// any other owner is reported at the first pixel it covers.
std::vector<std::string> FindCoveredWallPieces(const std::string& where, const DrawnKitchen& kitchen,
                                               const std::vector<WallPiece>& pieces,
                                               const std::set<std::string>& beforeWall)
{
    // One flag per owner, so that the pixel loop needs no name compares. Name gives a station's id
    // in quotes, hence the quotes in the compare; an id this kitchen lacks marks nothing.
    std::vector<bool> meant(static_cast<size_t>(kitchen.OwnerCount()), false);
    for (const std::string& id : beforeWall) {
        for (int32_t owner = 0; owner < kitchen.OwnerCount(); ++owner)
            meant[static_cast<size_t>(owner)] = meant[static_cast<size_t>(owner)] || kitchen.Name(owner) == "\"" + id + "\"";
    }
    std::vector<std::string> faults;
    for (const WallPiece& piece : pieces) {
        const int32_t left = std::max(static_cast<int32_t>(std::floor(piece.x)), 0);
        const int32_t top = std::max(static_cast<int32_t>(std::floor(piece.y)), 0);
        const int32_t right = std::min(static_cast<int32_t>(std::ceil(piece.x + piece.w)), KitchenWidth);
        const int32_t bottom = std::min(static_cast<int32_t>(std::ceil(piece.y + piece.h)), KitchenHeight);
        // What the machines before the wall hide of the piece together, and which of them do.
        int64_t hidden = 0;
        std::string hiders;
        // Serves both rules: for machines before the wall it collects who goes into the message,
        // for the others it stops a second message. It starts afresh for each piece.
        std::vector<bool> hides(static_cast<size_t>(kitchen.OwnerCount()), false);
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                bool behindMachine = false;
                for (const int32_t owner : kitchen.OwnersAt(x, y)) {
                    if (meant[static_cast<size_t>(owner)]) {
                        behindMachine = true;
                        hides[static_cast<size_t>(owner)] = true;
                        continue;
                    }
                    if (hides[static_cast<size_t>(owner)])
                        continue;
                    // Anything else on the wall is a fault wherever it stands: one message, at
                    // its first pixel.
                    hides[static_cast<size_t>(owner)] = true;
                    faults.push_back(where + ": the picture of " + kitchen.Name(owner) + " covers " + piece.name + " at (" +
                                     std::to_string(x) + ", " + std::to_string(y) + ")");
                }
                // Adds one per pixel however many machines overlap there, so the share cannot pass
                // the whole piece.
                hidden += behindMachine ? 1 : 0;
            }
        }
        // The area after the cut to the kitchen; a piece wholly outside has 0 and is skipped,
        // which also keeps the percentage below from dividing by zero.
        const int64_t area = static_cast<int64_t>(std::max(right - left, 0)) * std::max(bottom - top, 0);
        if (area == 0 || static_cast<float>(hidden) <= MostHiddenShare * static_cast<float>(area))
            continue;
        for (int32_t owner = 0; owner < kitchen.OwnerCount(); ++owner) {
            if (meant[static_cast<size_t>(owner)] && hides[static_cast<size_t>(owner)])
                hiders += (hiders.empty() ? "" : ", ") + kitchen.Name(owner);
        }
        // The percentage is rounded up so that the message never contradicts itself: 201 of 2000
        // pixels is 10.05%, shown as 11% and not as 10%.
        faults.push_back(where + ": the machines before the wall (" + hiders + ") hide " +
                         std::to_string((hidden * 100 + area - 1) / area) + "% of " + piece.name + ", more than " +
                         std::to_string(static_cast<int32_t>(std::lround(MostHiddenShare * 100))) + "%");
    }
    return faults;
}

std::set<int32_t> LayoutScan::PlacedKinds() const
{
    std::set<int32_t> kinds;
    for (const LayoutStation& station : stations) {
        // Kind 0 stands for elements that build no machine, such as a WorkStation.
        if (station.placed && station.kind != 0)
            kinds.insert(station.kind);
    }
    return kinds;
}

// Ids keep the case they have in the file. Stations without an id all fall together in one empty
// entry, which callers have to expect.
std::set<std::string> LayoutScan::PlacedIds() const
{
    std::set<std::string> ids;
    for (const LayoutStation& station : stations) {
        if (station.placed)
            ids.insert(station.id);
    }
    return ids;
}

bool ScanLayout(const std::string& path, const std::vector<std::string>& defines, const std::string& activeLayout,
                const std::vector<std::string>& activeNames, LayoutScan& scan, std::string& error)
{
    // Clears what the caller's scan held, so the same object can be used again without mixing two
    // files.
    scan = LayoutScan();
    LayoutScanner scanner(scan, activeLayout, activeNames);
    // The defines have to be known before the file is loaded, because the IfDef parts are decided
    // while it is read.
    for (const std::string& define : defines)
        scanner.AddDefine(define);
    if (scanner.LoadFile(path, false))
        return true;
    error = scanner.GetErrorText().ToNarrowString();
    return false;
}

// Goes through every restaurant and meal, reading each file under its own meal and under "All". A
// missing or unreadable file is reported and skipped, so the remaining files are still checked.
std::vector<std::string> CheckLayoutFiles(const std::string& dataFolder)
{
    std::vector<std::string> faults;
    FileCheck check(dataFolder, faults);
    for (int32_t r = 1; r <= RestaurantCount; ++r) {
        std::set<std::string> restaurantIds;
        for (int32_t meal = 0; meal < MealCount; ++meal) {
            const std::string file = LayoutFileName(r, meal);
            if (!std::filesystem::is_regular_file(dataFolder + "levels/" + file)) {
                faults.push_back("there is no " + file);
                continue;
            }
            for (const std::string& define : { std::string(MealDefine(meal)), std::string("All") }) {
                LayoutScan scan;
                if (!check.Scan(file, define, "", scan))
                    continue;
                const std::string where = file + " under " + define;
                check.Agrees(file, define, "", scan);
                check.Belt(where, scan);
                check.Stations(where, scan);
                const std::set<std::string> ids = scan.PlacedIds();
                check.Holds(where, ids, MealStationIds(meal));
                // The station lists are checked under the meal's own define only, and only those
                // ids go into the restaurant's set.
                if (define != "All") {
                    restaurantIds.insert(ids.begin(), ids.end());
                    check.ExpertLists(file, r, meal, scan);
                }
            }
        }
        // Asked after all meals are read, because the lessons' stations may be spread over the
        // first restaurant's kitchens and need not all stand in one.
        if (r == 1)
            check.Holds("the first restaurant's kitchens", restaurantIds, LessonStationIds());
    }
    return faults;
}

// Gives the catalog indices of the active choices that belong to the meal but need a machine not
// among kinds. Indices the catalog does not know are passed over.
std::vector<int32_t> ChoicesWithoutStations(const ItemCatalog& catalog, const MenuChoices& choices, int32_t meal,
                                            const std::set<int32_t>& kinds)
{
    std::vector<int32_t> lacking;
    for (const uint8_t index : choices.Active()) {
        const MenuItemInfo* entry = catalog.GetItemInfo(index);
        // Categories 0 and 1 are the upgrades and power-ups.
        if (entry == nullptr || entry->category < 2 || !ItemCatalog::CategoryInMealPeriod(entry->category, meal))
            continue;
        if (!entry->HasRequiredStations(kinds))
            lacking.push_back(index);
    }
    return lacking;
}

// Makes the local FirstUnmakeable available to callers elsewhere.
int32_t FirstUnmakeableType(Item& item, const std::set<int32_t>& kinds, const ItemCoordsTable& coords)
{
    return FirstUnmakeable(item, kinds, coords);
}

// Uses the board for real: each station is given each clicked type in turn and updated, and the
// items it then holds are compared with the wall pieces; the belt is ridden last. The item
// coordinates table must be in force beforehand.
std::vector<std::string> FindWallPiecesUnderItems(const std::string& where, Board& board,
                                                  const std::vector<WallPiece>& pieces, PixelLayer& layer)
{
    std::vector<std::string> faults;
    std::vector<PieceBox> boxes;
    for (const WallPiece& piece : pieces)
        boxes.push_back(Grown(piece));
    // Each piece is named once per item and place.
    std::set<std::string> named;
    std::vector<uint32_t> drawn;
    // Drawing is slow and most places are far from every piece: the items are drawn only where
    // their rectangles, grown by what they draw past them (steam, fizz), come near one.
    const auto near = [&boxes](const std::vector<RefPtr<Item>>& items) {
        for (const RefPtr<Item>& item : items) {
            Rect rect;
            item->GetRect(rect);
            if (rect.width <= 0 || rect.height <= 0)
                continue;
            for (const PieceBox& box : boxes) {
                // An overlap test of the two boxes with the reach added on all sides: an item
                // ending at x 100 reaches to 116 and so comes near a box that starts at 110.
                if (rect.x - ItemReach < box.right && rect.x + rect.width + ItemReach > box.left &&
                    rect.y - ItemReach < box.bottom && rect.y + rect.height + ItemReach > box.top)
                    return true;
            }
        }
        return false;
    };
    const auto look = [&](const std::vector<RefPtr<Item>>& items, const std::string& what) {
        if (!near(items))
            return;
        // Captured once for all pieces; the loop below only reads the picture.
        layer.Capture([&items](Graphics& g) {
            for (const RefPtr<Item>& item : items)
                item->Draw(g);
        }, drawn);
        for (size_t p = 0; p < pieces.size(); ++p) {
            const PieceBox& box = boxes[p];
            bool found = false;
            for (int32_t y = box.top; y < box.bottom && !found; ++y) {
                for (int32_t x = box.left; x < box.right && !found; ++x) {
                    if ((drawn[static_cast<size_t>(y * KitchenWidth + x)] >> 24) < SeenAlpha)
                        continue;
                    found = true;
                    // The insert succeeds only the first time a key comes up. found is set either
                    // way, so the search of this box ends at its first covered pixel.
                    if (named.insert(what + "\n" + pieces[p].name).second)
                        faults.push_back(where + ": " + what + " covers " + pieces[p].name + " or stands within " +
                                         std::to_string(PieceClearance) + " pixels of it, at (" + std::to_string(x) + ", " +
                                         std::to_string(y) + ")");
                }
            }
        }
    };
    ConveyorBelt* belt = nullptr;
    std::vector<RefPtr<Item>> holding;
    for (const RefPtr<Station>& owner : board.GetStations()) {
        Station& station = *owner;
        if (auto* found = dynamic_cast<ConveyorBelt*>(&station)) {
            belt = found;
            continue;
        }
        // The robot's meter and the treat tray hold their own items; the robot at the belt and
        // the customers take nothing.
        if (station.typeId == Customer::TypeId || station.id == "cheftron" || dynamic_cast<TipMeter*>(&station) != nullptr ||
            dynamic_cast<TreatStation*>(&station) != nullptr)
            continue;
        for (const int32_t type : ClickedTypes) {
            const RefPtr<Item> item(CreateItem(type));
            item->SetPosition(static_cast<float>(station.x), static_cast<float>(station.y));
            RefPtr<Item> hand;
            // Both calls must accept the item; a station that refuses either is passed over for
            // this type.
            if (!station.AcceptDrop(*item, true, &hand) || !station.AcceptDrop(*item, false, &hand))
                continue;
            // What the station holds as the item is given, and once the machine is done with it.
            const std::string what = ItemTypeText(type) + " in \"" + station.id + "\"";
            // Runs through tick 480 itself, so the second look comes after exactly 480 updates.
            for (int32_t tick = 0; tick <= WorkTicks; ++tick) {
                if (tick == 0 || tick == WorkTicks) {
                    holding.clear();
                    station.CollectItems(holding);
                    look(holding, what);
                }
                station.Update();
            }
            // Takes the item off the board and empties the station, so the next type meets the
            // station without leftovers.
            board.RemoveItemEverywhere(*item, true);
            station.Clear();
        }
    }
    // Without a belt there is nothing to ride, but what the stations gave is still returned.
    if (belt == nullptr)
        return faults;
    for (const int32_t type : ClickedTypes) {
        if (!GetItemCoords(type).conveyor)
            continue;
        const RefPtr<Item> item(CreateItem(type));
        const std::vector<RefPtr<Item>> riding = { item };
        RideAlongTheBelt(*belt, *item, [&] { look(riding, ItemTypeText(type) + " riding the belt"); });
    }
    return faults;
}

// First marks every pixel that some rider covers on its way along the belt, then looks for owners
// that drew on a marked pixel. The tank and the HUD are tested like the stations, and each owner
// is reported once.
std::vector<std::string> FindMachinesInBeltBand(const std::string& where, Board& board, const DrawnKitchen& kitchen,
                                                const std::vector<BeltRider>& riders, PixelLayer& layer)
{
    ConveyorBelt* belt = nullptr;
    // One entry for every owner; those of the tank and the HUD stay false because the loop below
    // reaches only the stations.
    std::vector<bool> exempt(static_cast<size_t>(kitchen.OwnerCount()), false);
    const std::vector<RefPtr<Station>>& stations = board.GetStations();
    for (size_t s = 0; s < stations.size(); ++s) {
        if (auto* found = dynamic_cast<ConveyorBelt*>(stations[s].Get()))
            belt = found;
        // The belt draws its items and its lip in the band; the robot's arm hands them over there.
        exempt[s] = stations[s].Get() == belt || stations[s]->id == "cheftron";
    }
    if (belt == nullptr)
        return {};
    // Per pixel, the first rider drawn there; -1 outside the band.
    std::vector<int32_t> band(static_cast<size_t>(KitchenWidth * KitchenHeight), -1);
    for (size_t r = 0; r < riders.size(); ++r) {
        Item& item = *riders[r].item;
        RideAlongTheBelt(*belt, item, [&] {
            Rect rect;
            item.GetRect(rect);
            // Grown on all sides because steam and fizz go past the item's rectangle, and Paint
            // reports nothing outside the area it is given.
            const Rect area(rect.x - ItemReach, rect.y - ItemReach, rect.width + 2 * ItemReach, rect.height + 2 * ItemReach);
            layer.Paint(area, [&item](Graphics& g) { item.Draw(g); }, [&](int32_t x, int32_t y, uint32_t) {
                int32_t& first = band[static_cast<size_t>(y * KitchenWidth + x)];
                // The first rider stays, so the message names one that really passes there.
                if (first < 0)
                    first = static_cast<int32_t>(r);
            });
        });
    }
    std::vector<std::string> faults;
    for (int32_t owner = 0; owner < kitchen.OwnerCount(); ++owner) {
        if (owner < static_cast<int32_t>(exempt.size()) && exempt[static_cast<size_t>(owner)])
            continue;
        bool found = false;
        for (int32_t y = 0; y < KitchenHeight && !found; ++y) {
            for (int32_t x = 0; x < KitchenWidth && !found; ++x) {
                const int32_t rider = band[static_cast<size_t>(y * KitchenWidth + x)];
                if (rider < 0 || !kitchen.DrewAt(owner, x, y))
                    continue;
                found = true;
                faults.push_back(where + ": the picture of " + kitchen.Name(owner) +
                                 " reaches into the band the belt's items ride in, at (" + std::to_string(x) + ", " +
                                 std::to_string(y) + "), where " + riders[static_cast<size_t>(rider)].name + " passes");
            }
        }
    }
    return faults;
}

// Compares the lowest visible pixel of each rider with the lowest row the belt itself draws. Each
// rider is drawn once, at the lowest place of its ride, instead of at every place.
std::vector<std::string> FindItemsBelowTheBelt(const std::string& where, Board& board, const DrawnKitchen& kitchen,
                                               const std::vector<BeltRider>& riders, PixelLayer& layer)
{
    ConveyorBelt* belt = nullptr;
    int32_t beltOwner = -1;
    const std::vector<RefPtr<Station>>& stations = board.GetStations();
    // The loop stops as soon as a belt is found, so beltOwner is left at the belt's own index.
    for (size_t s = 0; s < stations.size() && belt == nullptr; ++s) {
        belt = dynamic_cast<ConveyorBelt*>(stations[s].Get());
        beltOwner = static_cast<int32_t>(s);
    }
    if (belt == nullptr)
        return {};
    // The belt's front edge and the columns it spans.
    const DrawnBox beltBox = BoxDrawnBy(kitchen, beltOwner);
    const int32_t edge = beltBox.bottom;
    const int32_t left = beltBox.left;
    const int32_t right = beltBox.right;
    if (edge < 0)
        return { where + ": the belt draws nothing" };
    std::vector<std::string> faults;
    for (const BeltRider& rider : riders) {
        Item& item = *rider.item;
        // A picture rides rigidly, so it reaches lowest where the belt's line does.
        float lowestX = 0.0f;
        float lowestY = -1.0f;
        // Only notes the position; the strict compare keeps the first of several equally low
        // places.
        RideAlongTheBelt(*belt, item, [&] {
            if (item.y > lowestY) {
                lowestX = item.x;
                lowestY = item.y;
            }
        });
        // The ride has moved the item on to its queueing place, so it is set back to the lowest
        // place before it is drawn.
        item.SetPosition(lowestX, lowestY);
        Rect rect;
        item.GetRect(rect);
        const Rect area(rect.x - ItemReach, rect.y - ItemReach, rect.width + 2 * ItemReach, rect.height + 2 * ItemReach);
        // The y of -1 stands for nothing seen, and as it is never below the edge, such a rider
        // gives no message.
        Point lowest(0, -1);
        layer.Paint(area, [&item](Graphics& g) { item.Draw(g); }, [&](int32_t x, int32_t y, uint32_t) {
            // Pixels left or right of the belt's own columns are ignored, since there is no front
            // edge under them to hang below.
            if (x >= left && x <= right && y > lowest.y)
                lowest = Point(x, y);
        });
        // The edge row itself still belongs to the belt: with the edge at 430, a lowest pixel at
        // 430 passes and one at 431 is reported.
        if (lowest.y > edge)
            faults.push_back(where + ": " + rider.name + " hangs below the belt's front edge (y " + std::to_string(edge) +
                             ") to (" + std::to_string(lowest.x) + ", " + std::to_string(lowest.y) + ")");
    }
    return faults;
}

} // namespace Vorn::datagen
