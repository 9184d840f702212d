#pragma once

#include "game/board/Board.h"
#include "game/board/layout/QuietBoardHost.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Vorn {
class Graphics;
class Item;
} // namespace Vorn

namespace Vorn::datagen {

// What the game's layout reader placed on a board of its own.
struct LoadedKitchen {
    // The placed stations' ids in the board's order, the robot ("cheftron") and the belt included.
    std::vector<std::string> ids;
    // The placed machines' type ids (2 to 30).
    std::set<int32_t> kinds;
};

// Reads layoutFile (relative to dataFolder + "levels/") with the game's layout reader under the
// define, the station list activeLayout and, when that is empty, the active names. False with the
// reader's message when the file does not load.
bool LoadKitchen(const std::string& dataFolder, const std::string& layoutFile, const std::string& define,
                 const std::string& activeLayout, const std::vector<std::string>& activeNames, LoadedKitchen& kitchen,
                 std::string& error);

// A layout file (relative to "levels/") and the define it is read under.
struct KitchenFile {
    std::string file;
    std::string define;
    // The restaurants (1 to the restaurant count) whose files read as this kitchen.
    std::vector<int32_t> restaurants;
};

// The kitchens of a generated data folder, every restaurant's meal layouts under their meal and
// "All", each once: files that differ only in the expert campaign's station lists and in the name
// of a belt path of the same points are the same kitchen, named by its first restaurant's file.
std::vector<KitchenFile> DistinctKitchens(const std::string& dataFolder);

constexpr int32_t KitchenWidth = 800;
constexpr int32_t KitchenHeight = 600;
// What a player sees of a picture: its soft edges and the shadows (at most half opaque) are not.
constexpr uint32_t SeenAlpha = 128;
// Where an item answers a click: alpha above 32.
constexpr uint32_t HitAlpha = 33;

// A kitchen read by the game's layout reader onto a running board of its own, with everything
// placed (no station list): the pictures and item placement in force are the program's.
class KitchenBoard {
public:
    KitchenBoard(const std::string& dataFolder, const std::string& layoutFile, const std::string& define);
    KitchenBoard(const KitchenBoard&) = delete;
    KitchenBoard& operator=(const KitchenBoard&) = delete;

    QuietBoardHost host;
    Board board;
    bool loaded = false;
    std::string error;
};

// The pixels a drawing leaves on a clear board-sized picture, one drawing at a time. The checks
// draw thousands of times under the sanitizer's allocator, where a fresh picture-sized buffer
// costs a page fault per 4 KB: the layer keeps its picture, and a capture fills the caller's
// buffer.
class PixelLayer {
public:
    PixelLayer();

    // Draws, reports every pixel inside the area left at least `least` opaque with its alpha,
    // then clears the picture.
    void Paint(const Rect& area, const std::function<void(Graphics&)>& draw,
               const std::function<void(int32_t x, int32_t y, uint32_t alpha)>& seen, uint32_t least = SeenAlpha);
    // Draws and puts every pixel as drawn in pixels (ARGB, row by row, 0 where the drawing left
    // nothing opaque at all), then clears the picture. Pixels keeps its buffer from one call to
    // the next.
    void Capture(const std::function<void(Graphics&)>& draw, std::vector<uint32_t>& pixels);

private:
    void Draw(const std::function<void(Graphics&)>& draw);
    // Zeroes the rows the drawing left something in, wherever it reached.
    void Clear();

    MemoryImage image;
};

// The kitchen's pictures in the order the board draws them, each with its owner: the ice-cream
// tank, every station's back layer, every station's body (the belt's items and lip as the belt's,
// even where the treat tray draws them for it), and the HUD's plates over it all. Owners are the
// stations' places in the board's list, then the tank (the station count) and the HUD (one more).
using LayerVisit = std::function<void(int32_t owner, const std::function<void(Graphics&)>& draw)>;
void ForEachKitchenLayer(Board& board, const LayerVisit& visit);

// The whole kitchen on one picture, as the board draws it.
void DrawKitchen(Board& board, MemoryImage& picture);

// The empty kitchen drawn picture by picture, without the shadows and the fizz: who shows at each pixel (the
// last owner to draw it at least SeenAlpha opaque) and where each owner drew so.
class DrawnKitchen {
public:
    DrawnKitchen(Board& board, PixelLayer& layer);

    int32_t OwnerCount() const { return static_cast<int32_t>(names.size()); }
    int32_t Tank() const { return OwnerCount() - 2; }
    int32_t Hud() const { return OwnerCount() - 1; }
    // -1 where nothing shows.
    int32_t OwnerAt(int32_t x, int32_t y) const;
    bool DrewAt(int32_t owner, int32_t x, int32_t y) const;
    // Every owner that drew the pixel, in the order of their places.
    std::vector<int32_t> OwnersAt(int32_t x, int32_t y) const;
    // "\"id\"" for a station, "the ice-cream tank", "the HUD", "nothing" for -1.
    std::string Name(int32_t owner) const;
    // The mean of the pixels where the owner shows; false when nothing of it shows.
    bool Middle(int32_t owner, Point& middle) const;

private:
    std::vector<std::string> names;
    std::vector<int32_t> owner;
    std::vector<std::vector<bool>> seen;
};

} // namespace Vorn::datagen
