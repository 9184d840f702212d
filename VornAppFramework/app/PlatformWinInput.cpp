#include "VornAppFramework/app/PlatformWin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DDInterface.h"
#include "host/clipboard/Clipboard.h"
#include "host/cursor/Cursor.h"
#include "host/time/Time.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace Vorn {

namespace {

constexpr int32_t CursorSide = 32;

// A cursor being drawn: one character per pixel, ' ' transparent, 'B' black, 'W' white, 'I'
// inverting.
using CursorGrid = std::array<std::array<char, CursorSide>, CursorSide>;

void PaintRows(CursorGrid& grid, int32_t left, int32_t top, std::initializer_list<const char*> rows, char colour)
{
    int32_t y = top;
    for (const char* row : rows) {
        for (int32_t x = 0; row[x] != '\0'; ++x) {
            if (row[x] == 'X')
                grid[static_cast<size_t>(y)][static_cast<size_t>(left + x)] = colour;
        }
        ++y;
    }
}

// Paints body(x, y) over a width x height box at (left, top).
template <typename Body>
void PaintShape(CursorGrid& grid, int32_t left, int32_t top, int32_t width, int32_t height, char colour, Body body)
{
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (body(x, y))
                grid[static_cast<size_t>(top + y)][static_cast<size_t>(left + x)] = colour;
        }
    }
}

// Every transparent pixel next to the body (the eight neighbours) takes the outline colour, so
// the shape reads on any background.
void Outline(CursorGrid& grid, char colour)
{
    const CursorGrid body = grid;
    for (int32_t y = 0; y < CursorSide; ++y) {
        for (int32_t x = 0; x < CursorSide; ++x) {
            if (body[static_cast<size_t>(y)][static_cast<size_t>(x)] != ' ')
                continue;
            bool touches = false;
            for (int32_t dy = -1; dy <= 1 && !touches; ++dy) {
                for (int32_t dx = -1; dx <= 1 && !touches; ++dx) {
                    const int32_t nx = x + dx;
                    const int32_t ny = y + dy;
                    touches = nx >= 0 && ny >= 0 && nx < CursorSide && ny < CursorSide
                        && body[static_cast<size_t>(ny)][static_cast<size_t>(nx)] != ' ';
                }
            }
            if (touches)
                grid[static_cast<size_t>(y)][static_cast<size_t>(x)] = colour;
        }
    }
}

// A double arrow along one axis: a one-pixel stem on the centre line with arrowheads of the given
// depth at both ends. along and across are the body's coordinates in the arrow's direction.
bool DoubleArrow(int32_t along, int32_t across, int32_t length, int32_t centre, int32_t headDepth)
{
    const int32_t offset = std::abs(across - centre);
    if (offset == 0)
        return true;
    const int32_t fromEnd = std::min(along, length - 1 - along);
    return fromEnd < headDepth && offset <= fromEnd;
}

// The shapes, each drawn so that its outlined bounding box and hotspot are those of its kind.
CursorGrid DrawCursor(int32_t kind)
{
    CursorGrid grid;
    for (auto& row : grid)
        row.fill(' ');
    switch (kind) {
    case 0: // arrow, tip at the hotspot (10, 10); 12 x 21
        PaintRows(grid, 11, 11,
                  { "X", "XX", "XXX", "XXXX", "XXXXX", "XXXXXX", "XXXXXXX", "XXXXXXXX", "XXXXXXXXX", "XXXXXXXXXX",
                    "XXXXX", "XX.XXX", "X...XXX", "....XXX", ".....XXX", ".....XXX", "......XXX", "......XX",
                    ".......X" },
                  'W');
        Outline(grid, 'B');
        break;
    case 1: // hand with the index finger up, its tip just above the hotspot; 17 x 22
        PaintRows(grid, 7, 10,
                  { "...XX", "...XX", "...XX", "...XX", "...XX", "...XX.XX.XX", "...XX.XX.XX.XX", "...XXXXXXXXXXX",
                    "XX.XXXXXXXXXXXX", "XXXXXXXXXXXXXXX", ".XXXXXXXXXXXXXX", ".XXXXXXXXXXXXXX", ".XXXXXXXXXXXXXX",
                    "..XXXXXXXXXXXXX", "..XXXXXXXXXXXXX", "..XXXXXXXXXXXX", "...XXXXXXXXXXX", "...XXXXXXXXXXX",
                    "...XXXXXXXXXX", "...XXXXXXXXXX" },
                  'W');
        Outline(grid, 'B');
        break;
    case 2: // open hand, fingers up; 18 x 22, hotspot (15, 10)
        PaintRows(grid, 8, 6,
                  { "....XX.XX", "....XX.XX.XX", "....XX.XX.XX.XX", "....XX.XX.XX.XX", "....XX.XX.XX.XX",
                    "....XX.XX.XX.XX", "....XX.XX.XX.XX", "XX..XXXXXXXXXXX", "XXX.XXXXXXXXXXX", ".XXXXXXXXXXXXXXX",
                    "..XXXXXXXXXXXXXX", "...XXXXXXXXXXXXX", "...XXXXXXXXXXXXX", "...XXXXXXXXXXXXX",
                    "...XXXXXXXXXXXXX", "...XXXXXXXXXXXXX", "....XXXXXXXXXXX", "....XXXXXXXXXXX",
                    "....XXXXXXXXXXX", "....XXXXXXXXXXX" },
                  'W');
        Outline(grid, 'B');
        break;
    case 3: // I-beam, stem through the hotspot; 7 x 16, inverting
        PaintShape(grid, 7, 3, 7, 16, 'I', [](int32_t x, int32_t y) {
            return x == 3 ? (y != 0 && y != 15) : (y == 0 || y == 15);
        });
        break;
    case 4: // circle with a diagonal bar around the hotspot; 20 x 20
        PaintShape(grid, 1, 1, 18, 18, 'B', [](int32_t x, int32_t y) {
            const double dx = x - 8.5;
            const double dy = y - 8.5;
            const double radius = std::sqrt(dx * dx + dy * dy);
            return (radius >= 6.5 && radius <= 9.0) || (std::abs(x - y) <= 1 && radius <= 8.0);
        });
        Outline(grid, 'W');
        break;
    case 5: // four arrows out of the hotspot; 21 x 21
        PaintShape(grid, 1, 1, 19, 19, 'B', [](int32_t x, int32_t y) {
            return DoubleArrow(y, x, 19, 9, 4) || DoubleArrow(x, y, 19, 9, 4);
        });
        Outline(grid, 'W');
        break;
    case 6: // lower left to upper right; 15 x 15
    case 8: // upper left to lower right; 15 x 15
        PaintShape(grid, 4, 4, 13, 13, 'B', [kind](int32_t x, int32_t y) {
            const int32_t column = kind == 6 ? 12 - x : x;
            if (column == y)
                return true;
            return (column + y <= 4) || (column + y >= 20);
        });
        Outline(grid, 'W');
        break;
    case 7: // vertical double arrow; 9 x 21
        PaintShape(grid, 7, 1, 7, 19, 'B', [](int32_t x, int32_t y) { return DoubleArrow(y, x, 19, 3, 4); });
        Outline(grid, 'W');
        break;
    case 9: // horizontal double arrow; 21 x 9
        PaintShape(grid, 1, 7, 19, 7, 'B', [](int32_t x, int32_t y) { return DoubleArrow(x, y, 19, 3, 4); });
        Outline(grid, 'W');
        break;
    case 10: // hourglass with sand; 13 x 22
        PaintShape(grid, 5, 1, 11, 20, 'W', [](int32_t x, int32_t y) {
            if (y < 2 || y > 17)
                return true;
            return std::abs(x - 5) <= 1 + std::abs(2 * y - 19) / 4;
        });
        PaintShape(grid, 5, 1, 11, 20, 'B', [](int32_t x, int32_t y) {
            const bool topSand = y >= 4 && y <= 6;
            const bool bottomSand = y >= 13 && y <= 16;
            return (topSand || bottomSand) && std::abs(x - 5) < std::abs(2 * y - 19) / 4;
        });
        Outline(grid, 'B');
        break;
    default:
        break;
    }
    return grid;
}

} // namespace

bool GetCursorBitmap(int32_t kind, CursorBitmap& bitmap)
{
    if (kind < 0 || kind > 10)
        return false;
    const CursorGrid grid = DrawCursor(kind);
    bitmap = CursorBitmap();
    bitmap.hotX = kind == 2 ? 15 : 10;
    bitmap.hotY = 10;
    for (size_t y = 0; y < CursorSide; ++y) {
        for (size_t x = 0; x < CursorSide; ++x) {
            const char pixel = grid[y][x];
            const size_t byte = y * 4 + x / 8;
            const auto bit = static_cast<uint8_t>(0x80u >> (x % 8));
            if (pixel == ' ' || pixel == 'I')
                bitmap.andMask[byte] |= bit;
            if (pixel == 'W' || pixel == 'I')
                bitmap.xorMask[byte] |= bit;
        }
    }
    return true;
}

} // namespace Vorn

namespace Vorn {

void PlatformWin::BuildCursors()
{
    for (int32_t kind = 0; kind < static_cast<int32_t>(ownedCursors.size()); ++kind) {
        CursorBitmap bitmap;
        if (!GetCursorBitmap(kind, bitmap))
            continue;
        const auto index = static_cast<size_t>(kind);
        ownedCursors[index] = host::Cursor::FromMasks(bitmap.andMask, bitmap.xorMask, bitmap.hotX, bitmap.hotY);
        cursors[index] = ownedCursors[index].get();
    }
    // The real mouse over a playing demo shows that it has no say.
    if (app->playingDemo)
        cursors[CursorKind::Hidden] = cursors[CursorKind::NotAllowed];
    arrowCursor = host::Cursor::StandardArrow();
}

void PlatformWin::SetSystemCursor(int32_t cursorKind)
{
    if (cursorKind < 0 || cursorKind >= CursorKind::Count)
        host::SetCursor(arrowCursor.get());
    else
        host::SetCursor(cursors[static_cast<size_t>(cursorKind)]);
}

void PlatformWin::ShowCursor(bool show)
{
    if (show == cursorShown)
        return;
    host::ShowCursor(show);
    cursorShown = show;
}

void PlatformWin::SetCursorPos(int32_t x, int32_t y)
{
    if (mainWindow != nullptr)
        host::SetCursorClientPos(*mainWindow, x, y);
}

void PlatformWin::GetCursorPos(int32_t& x, int32_t& y)
{
    x = 0;
    y = 0;
    if (mainWindow != nullptr)
        host::GetCursorClientPos(*mainWindow, x, y);
}

void PlatformWin::CaptureMouse()
{
    if (mainWindow != nullptr)
        static_cast<void>(host::CaptureMouse());
}

void PlatformWin::ReleaseMouse()
{
    host::ReleaseMouse();
}

bool PlatformWin::IsMouseInWindow(bool strict)
{
    if (mainWindow == nullptr)
        return false;
    int32_t right = 0;
    int32_t bottom = 0;
    if (display != nullptr) {
        right = display->displayWidth;
        bottom = display->displayHeight;
    } else {
        const host::WindowRect client = mainWindow->GetClientRect();
        right = client.Width();
        bottom = client.Height();
    }
    int32_t x = 0;
    int32_t y = 0;
    host::GetCursorClientPos(*mainWindow, x, y);
    if (x < 0 || y < 0 || x >= right || y >= bottom)
        return false;
    if (!strict)
        return true;
    if (host::IsCursorOverWindow(*mainWindow)) {
        coveredSince = 0;
        return true;
    }
    // Another window lies over the point. The desktop does not tell how large another program's
    // window is, so no covering window can be small enough to tolerate.
    if (coveredSince == 0)
        coveredSince = std::max<uint32_t>(host::TickCountMs(), 1);
    return false;
}

void PlatformWin::SetClipboard(const DualString& text)
{
    DualString wide = text;
    const uint16_t* units = wide.WideCStr();
    std::u16string copy;
    for (int i = 0; i < wide.Length(); ++i)
        copy += static_cast<char16_t>(units[i]);
    static_cast<void>(host::SetClipboardText(copy));
}

DualString PlatformWin::GetClipboard()
{
    const std::u16string text = host::GetClipboardText();
    std::vector<uint16_t> units(text.begin(), text.end());
    units.push_back(0);
    DualString result;
    result.AssignWide(units.data());
    return result;
}

} // namespace Vorn
