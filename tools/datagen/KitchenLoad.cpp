/*
 * Reads layout files onto real boards and works out what a kitchen holds and what shows of it. One
 * half loads layouts: the loader keeps just station ids and type numbers, the distinct list merges
 * kitchens whose text matches, and the kitchen board stays alive for play. The other half walks
 * the board's drawing one layer at a time, from the back to the front. Each layer goes alone
 * through a scratch image, so its pixels can be told apart, and the results say who drew and who
 * is on top at a point. Layer numbers tie the halves of that work together: station index first,
 * then the tank, then the HUD.
 */
#include "tools/datagen/KitchenLoad.h"

#include "tools/datagen/LayoutFiles.h"
#include "tools/datagen/LevelSet.h"

#include "game/board/Customer.h"
#include "game/board/Station.h"
#include "game/board/layout/LayoutParser.h"
#include "game/board/stations/ConveyorBelt.h"
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/TreatStation.h"
#include "game/items/drawing/BubbleSystem.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Graphics.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace Vorn::datagen {

// The result is emptied first, so a failed read leaves it empty and fills error; a successful read
// leaves error as it was. The board lives just for this call, and what outlasts it is copied into
// kitchen.
bool LoadKitchen(const std::string& dataFolder, const std::string& layoutFile, const std::string& define,
                 const std::string& activeLayout, const std::vector<std::string>& activeNames, LoadedKitchen& kitchen,
                 std::string& error)
{
    kitchen = LoadedKitchen();
    QuietBoardHost host;
    host.dataFolder = dataFolder;
    Board board(host);
    LayoutParser reader(board);
    reader.AddDefine(define);
    reader.SetActiveLayout(activeLayout);
    // The station names count only when no active layout is given; otherwise activeNames is
    // ignored.
    if (activeLayout.empty()) {
        for (const std::string& name : activeNames)
            reader.AddActiveStation(name);
    }
    if (!reader.Read(dataFolder + "levels/" + layoutFile)) {
        error = layoutFile + " under " + define + ": " + reader.ErrorText().ToNarrowString();
        return false;
    }
    for (const RefPtr<Station>& station : board.GetStations()) {
        kitchen.ids.push_back(station->id);
        // A station with a type number outside 2 to 30 is still listed by its id but adds no kind.
        if (station->typeId >= 2 && station->typeId <= 30)
            kitchen.kinds.insert(station->typeId);
    }
    return true;
}

namespace {

// A file that can't be opened gives empty text, the same as an empty file. Binary mode keeps line
// ends as they are, so files that differ only there read as different.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What decides a kitchen: its file without the expert campaign's station lists, the belt's path
// named by its points.
std::string KitchenKey(const std::string& dataFolder, const std::string& layoutFile)
{
    std::istringstream lines(FileText(dataFolder + "levels/" + layoutFile));
    std::string key;
    for (std::string line; std::getline(lines, line);) {
        // Matches only at the very start of a line; an indented tag stays in the key.
        if (line.rfind("<ActiveList", 0) == 0)
            continue;
        const size_t open = line.find('>');
        const size_t close = line.find("</ConveyorBelt>");
        // The text between the tags is a file name under levels/, and the file's content takes its
        // place. A line <ConveyorBelt>a.txt</ConveyorBelt> becomes <ConveyorBelt> followed by what
        // a.txt holds, so two layouts naming different files with equal content get equal keys.
        if (line.rfind("<ConveyorBelt", 0) == 0 && open != std::string::npos && close != std::string::npos)
            line = line.substr(0, open + 1) + FileText(dataFolder + "levels/" + line.substr(open + 1, close - open - 1));
        key += line + "\n";
    }
    return key;
}

} // namespace

// Kitchens come out in the order they are first met, each under the file name met first. If
// restaurants 1 and 2 have the same text for a meal, there is one entry with restaurants 1, 2. A
// restaurant whose meals share one text is entered more than once under "All".
std::vector<KitchenFile> DistinctKitchens(const std::string& dataFolder)
{
    std::vector<KitchenFile> kitchens;
    std::map<std::pair<std::string, std::string>, size_t> seen;
    for (int32_t r = 1; r <= RestaurantCount; ++r) {
        for (int32_t meal = 0; meal < MealCount; ++meal) {
            const std::string file = LayoutFileName(r, meal);
            const std::string key = KitchenKey(dataFolder, file);
            for (const std::string& define : { std::string(MealDefine(meal)), std::string("All") }) {
                // The stored value is the index the new entry is about to get, so the size has to
                // be taken before the push_back. For a known key emplace changes nothing and
                // returns the older index.
                const auto [at, added] = seen.emplace(std::make_pair(key, define), kitchens.size());
                if (added)
                    kitchens.push_back({ file, define, {} });
                kitchens[at->second].restaurants.push_back(r);
            }
        }
    }
    return kitchens;
}

// A failed read doesn't throw: loaded turns false and error says why. The board is set running
// either way, so look at loaded before playing on it.
KitchenBoard::KitchenBoard(const std::string& dataFolder, const std::string& layoutFile, const std::string& define)
    : board(host)
{
    host.dataFolder = dataFolder;
    LayoutParser reader(board);
    reader.AddDefine(define);
    loaded = reader.Read(dataFolder + "levels/" + layoutFile);
    if (!loaded)
        error = layoutFile + " under " + define + ": " + reader.ErrorText().ToNarrowString();
    board.running = true;
}

PixelLayer::PixelLayer()
{
    image.Create(KitchenWidth, KitchenHeight);
}

// Draws over whatever the image holds. Paint and Capture each clear afterwards, which is what
// gives the next drawing an empty layer.
void PixelLayer::Draw(const std::function<void(Graphics&)>& draw)
{
    Graphics g(&image);
    draw(g);
}

// A drawing may reach past the area it is read in: every row is looked at, and only the rows it
// left something in are written.
void PixelLayer::Clear()
{
    uint32_t* bits = image.GetBits();
    const auto stride = static_cast<size_t>(image.GetBitsWidth());
    for (int32_t y = 0; y < KitchenHeight; ++y) {
        uint32_t* row = bits + static_cast<size_t>(y) * stride;
        // The OR of a row is zero only when every pixel in it is zero, so an untouched row costs a
        // read and no write.
        uint32_t any = 0;
        for (int32_t x = 0; x < KitchenWidth; ++x)
            any |= row[x];
        if (any != 0)
            std::fill(row, row + KitchenWidth, 0u);
    }
    image.BitsChanged();
}

// Calls seen, row by row, for the pixels in area whose alpha is at least least; a least of 0
// reports undrawn pixels too. The area is cut to the kitchen: x -5 with width 20 gives columns 0
// to 14. Since seen runs before the layer is cleared, it must not draw into this same layer.
void PixelLayer::Paint(const Rect& area, const std::function<void(Graphics&)>& draw,
                       const std::function<void(int32_t, int32_t, uint32_t)>& seen, uint32_t least)
{
    Draw(draw);
    const uint32_t* bits = image.GetBits();
    const auto stride = static_cast<size_t>(image.GetBitsWidth());
    const int32_t left = std::max(area.x, 0);
    const int32_t top = std::max(area.y, 0);
    const int32_t right = std::min(area.x + area.width, KitchenWidth);
    const int32_t bottom = std::min(area.y + area.height, KitchenHeight);
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            const uint32_t alpha = bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x)] >> 24;
            if (alpha >= least)
                seen(x, y, alpha);
        }
    }
    Clear();
}

// Every element of pixels is overwritten, so one vector can serve many captures. Pixels with zero
// alpha are stored as 0, so colour left under full transparency can't make two captures differ.
void PixelLayer::Capture(const std::function<void(Graphics&)>& draw, std::vector<uint32_t>& pixels)
{
    Draw(draw);
    pixels.resize(static_cast<size_t>(KitchenWidth * KitchenHeight));
    const uint32_t* bits = image.GetBits();
    const auto stride = static_cast<size_t>(image.GetBitsWidth());
    for (int32_t y = 0; y < KitchenHeight; ++y) {
        const uint32_t* row = bits + static_cast<size_t>(y) * stride;
        uint32_t* to = pixels.data() + static_cast<size_t>(y * KitchenWidth);
        for (int32_t x = 0; x < KitchenWidth; ++x)
            to[x] = (row[x] >> 24) != 0 ? row[x] : 0u;
    }
    Clear();
}

// Hands out the layers from back to front without drawing them; visit decides when and where each
// is drawn. With 12 stations the numbers are 0 to 11 for the stations, 12 for the tank and 13 for
// the HUD. A station comes up more than once, as its background and its own drawing are separate
// layers, so visitors must add up by number.
void ForEachKitchenLayer(Board& board, const LayerVisit& visit)
{
    const std::vector<RefPtr<Station>>& stations = board.GetStations();
    const auto tank = static_cast<int32_t>(stations.size());
    if (LayoutHasIceCream) {
        visit(tank, [](Graphics& g) {
            if (IMAGE_ICECREAM_TANK != nullptr)
                g.DrawImage(IMAGE_ICECREAM_TANK, 674 + LayoutIceCreamOffset.x, LayoutIceCreamOffset.y);
        });
    }
    for (size_t s = 0; s < stations.size(); ++s) {
        Station* station = stations[s].Get();
        visit(static_cast<int32_t>(s), [station](Graphics& g) { station->DrawBackground(g); });
    }
    for (size_t s = 0; s < stations.size(); ++s) {
        Station* station = stations[s].Get();
        // Ends the whole loop: the first customer and every station after it get no layer here
        // beyond their background.
        if (station->typeId == Customer::TypeId)
            break;
        auto* tray = dynamic_cast<TreatStation*>(station);
        if (tray == nullptr || !tray->belt || tray->belt->drawsItems) {
            visit(static_cast<int32_t>(s), [station](Graphics& g) { station->Draw(g); });
            continue;
        }
        // The tray draws the belt's items and lip in the belt's stead: they are the belt's.
        visit(static_cast<int32_t>(s), [tray](Graphics& g) {
            // This reference keeps the belt alive while the tray's own is null, and the tray gets
            // it back as soon as it is drawn.
            const RefPtr<ConveyorBelt> belt = tray->belt;
            tray->belt = nullptr;
            tray->Draw(g);
            tray->belt = belt;
        });
        // The belt's items come right after their tray, under the belt's number, so they lie over
        // the tray and under the stations that follow.
        ConveyorBelt* belt = tray->belt.Get();
        const auto at = std::find_if(stations.begin(), stations.end(),
                                     [belt](const RefPtr<Station>& other) { return other.Get() == belt; });
        visit(static_cast<int32_t>(at - stations.begin()), [belt](Graphics& g) { belt->DrawItems(g); });
    }
    visit(tank + 1, [](Graphics& g) {
        if (IMAGE_INTERFACE_NORMAL_LEFT != nullptr)
            g.DrawImage(IMAGE_INTERFACE_NORMAL_LEFT, 0, 0);
        if (IMAGE_INTERFACE_NORMAL_RIGHT != nullptr)
            g.DrawImage(IMAGE_INTERFACE_NORMAL_RIGHT, KitchenWidth - IMAGE_INTERFACE_NORMAL_RIGHT->GetWidth(), 0);
    });
}

// Blends all layers into one picture, so who drew what is lost. The picture must hold at least
// KitchenWidth * KitchenHeight pixels, as that many are cleared in one run from its start.
void DrawKitchen(Board& board, MemoryImage& picture)
{
    std::fill(picture.GetBits(), picture.GetBits() + static_cast<size_t>(KitchenWidth * KitchenHeight), 0u);
    picture.BitsChanged();
    Graphics g(&picture);
    ForEachKitchenLayer(board, [&g](int32_t, const std::function<void(Graphics&)>& draw) { draw(g); });
}

// The names are added in the order of the layer numbers: stations, tank, HUD. A change to the
// numbering in ForEachKitchenLayer has to be made here as well.
DrawnKitchen::DrawnKitchen(Board& board, PixelLayer& layer)
{
    for (const RefPtr<Station>& station : board.GetStations())
        names.push_back("\"" + station->id + "\"");
    names.emplace_back("the ice-cream tank");
    names.emplace_back("the HUD");
    owner.assign(static_cast<size_t>(KitchenWidth * KitchenHeight), -1);
    seen.assign(names.size(), std::vector<bool>(owner.size(), false));
    // Shadows are drawn through the level's shadow colour: a player sees the floor through them.
    // The soda machines' fizz is light added over the machine: it hides nothing.
    const bool shadows = HighlightEnabled;
    HighlightEnabled = false;
    std::vector<std::pair<FillingStation*, RefPtr<BubbleSystem>>> fizz;
    for (const RefPtr<Station>& station : board.GetStations()) {
        if (auto* machine = dynamic_cast<FillingStation*>(station.Get()); machine != nullptr && machine->effect) {
            fizz.emplace_back(machine, machine->effect);
            machine->effect = nullptr;
        }
    }
    // Layers arrive from back to front, so each overwrites owner and the front one remains, while
    // seen keeps a mark for every layer that touched the pixel.
    ForEachKitchenLayer(board, [&](int32_t who, const std::function<void(Graphics&)>& draw) {
        layer.Paint(Rect(0, 0, KitchenWidth, KitchenHeight), draw, [&](int32_t x, int32_t y, uint32_t) {
            const size_t at = static_cast<size_t>(y * KitchenWidth + x);
            seen[static_cast<size_t>(who)][at] = true;
            owner[at] = who;
        });
    });
    // The board is shared with the caller, so the shadow switch and the machines' effects go back
    // to what they were once all layers are painted.
    HighlightEnabled = shadows;
    for (auto& [machine, effect] : fizz)
        machine->effect = effect;
}

// Gives -1 both outside the kitchen and where no layer drew.
int32_t DrawnKitchen::OwnerAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= KitchenWidth || y >= KitchenHeight)
        return -1;
    return owner[static_cast<size_t>(y * KitchenWidth + x)];
}

// Stays true where a later layer covers the pixel; OwnerAt tells who is in front.
bool DrawnKitchen::DrewAt(int32_t who, int32_t x, int32_t y) const
{
    if (who < 0 || who >= OwnerCount() || x < 0 || y < 0 || x >= KitchenWidth || y >= KitchenHeight)
        return false;
    return seen[static_cast<size_t>(who)][static_cast<size_t>(y * KitchenWidth + x)];
}

// Sorted by number, not by depth: the tank is drawn first yet listed after the stations, so the
// last entry need not be the front one.
std::vector<int32_t> DrawnKitchen::OwnersAt(int32_t x, int32_t y) const
{
    std::vector<int32_t> owners;
    for (int32_t who = 0; who < OwnerCount(); ++who) {
        if (DrewAt(who, x, y))
            owners.push_back(who);
    }
    return owners;
}

std::string DrawnKitchen::Name(int32_t who) const
{
    return who >= 0 && who < OwnerCount() ? names[static_cast<size_t>(who)] : "nothing";
}

// Averages the pixels where who is in front, so covered parts don't pull on it. Columns 10, 11 and
// 13 give 34 / 3 = 11, rounded down. For a ring or a split shape the point can fall on a pixel of
// another owner. When nothing shows, it returns false and leaves middle alone.
bool DrawnKitchen::Middle(int32_t who, Point& middle) const
{
    int64_t sumX = 0;
    int64_t sumY = 0;
    int64_t count = 0;
    for (int32_t y = 0; y < KitchenHeight; ++y) {
        for (int32_t x = 0; x < KitchenWidth; ++x) {
            if (owner[static_cast<size_t>(y * KitchenWidth + x)] == who) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    if (count == 0)
        return false;
    middle = Point(static_cast<int32_t>(sumX / count), static_cast<int32_t>(sumY / count));
    return true;
}

} // namespace Vorn::datagen
