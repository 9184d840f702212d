#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The mouse cursor: cursors made from monochrome AND/XOR masks, the standard arrow, showing and
// hiding, capture and the cursor's position. Main thread only.
namespace Vorn::host {

class Window;

// What one pixel of a mask cursor shows.
enum class CursorPixel {
    Transparent, // AND 1, XOR 0
    Black,       // AND 0, XOR 0
    White,       // AND 0, XOR 1
    Invert,      // AND 1, XOR 1: inverts the screen where the system can, else black
};

// The masks' size: 32 x 32 pixels, one bit a pixel, rows of 4 bytes, the most significant bit
// leftmost.
constexpr int32_t CursorMaskSide = 32;
constexpr size_t CursorMaskBytes = 128;
using CursorMask = std::array<uint8_t, CursorMaskBytes>;

struct CursorState;

class Cursor {
public:
    // A 32 x 32 cursor from its AND and XOR planes with the hot spot (0..31 each). Null, with the
    // reason in error, for a hot spot outside the cursor. The cursor exists even where the video
    // driver draws no cursors (the headless ones): selecting it then leaves the system's cursor
    // alone; IsShownBySystem tells.
    static std::unique_ptr<Cursor> FromMasks(const CursorMask& andMask, const CursorMask& xorMask, int32_t hotX,
                                             int32_t hotY, std::string* error = nullptr);
    // The system's standard arrow.
    static std::unique_ptr<Cursor> StandardArrow();
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Pixels of a mask cursor (Transparent outside 0..31 and for the standard arrow).
    CursorPixel Pixel(int32_t x, int32_t y) const;
    int32_t HotX() const;
    int32_t HotY() const;
    bool IsStandardArrow() const;
    // The video driver made a system cursor of it (false under the headless drivers).
    bool IsShownBySystem() const;

private:
    Cursor();
    friend void SetCursor(const Cursor* cursor);

    std::unique_ptr<CursorState> state;
};

// Selects the cursor drawn over the program's windows, at once. Null hides the cursor (as on
// Windows, where the null cursor is none). The cursor must stay alive while selected: destroying
// the selected cursor selects null.
void SetCursor(const Cursor* cursor);
// The selected cursor; null when none is.
const Cursor* GetSelectedCursor();

// Shows or hides the cursor independently of the selection: it is drawn while shown and a cursor
// is selected. Not counted: one show undoes any number of hides.
void ShowCursor(bool show);
bool IsCursorShown();
// Shown and a cursor selected.
bool IsCursorVisible();

// Keeps mouse events coming to the program's window while a button is held outside it. False
// when the video driver cannot capture (the headless ones); the capture is then only remembered.
bool CaptureMouse();
void ReleaseMouse();
bool IsMouseCaptured();

// The cursor's position in client coordinates of window (may lie outside the client area).
void GetCursorClientPos(const Window& window, int32_t& x, int32_t& y);
// The cursor's position on the screen.
void GetCursorScreenPos(int32_t& x, int32_t& y);
// Moves the cursor to a client position of window.
void SetCursorClientPos(const Window& window, int32_t x, int32_t y);
// The cursor is over window and no other window of this program lies over it (the system tells
// no more than that of other programs' windows).
bool IsCursorOverWindow(const Window& window);

} // namespace Vorn::host
