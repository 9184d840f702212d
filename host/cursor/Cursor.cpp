/*
 * Keeps the program's cursor choice in one static selection and makes SDL's cursor follow it.
 * SetCursor and ShowCursor both end in ApplySelection, which draws a cursor only while one is
 * selected and shown. Cursor objects own their SDL cursor and a hold on video, and their
 * destructor deselects them first. The position functions translate between screen and client
 * coordinates, choosing the source by what the video driver can tell.
 */
#include "host/cursor/Cursor.h"

#include "host/window/Window.h"

#include <SDL.h>

#include <cstring>

namespace Vorn::host {

// The masks stay zero for the standard arrow. A null sdlCursor is normal: video was not running at
// creation, or the driver made none.
struct CursorState {
    CursorMask andMask {};
    CursorMask xorMask {};
    int32_t hotX = 0;
    int32_t hotY = 0;
    bool arrow = false;
    SDL_Cursor* sdlCursor = nullptr;
    // The SDL cursor dies with video, so a cursor made while video runs keeps it running.
    bool holdsVideo = false;
};

namespace {

// What the program asked for; SDL's cursor follows it wherever the driver draws cursors.
struct CursorSelection {
    // Not owned; the destructor of Cursor clears it when the selected cursor goes away.
    const Cursor* selected = nullptr;
    bool shown = true;
    bool captured = false;
};

CursorSelection selection;

// Needs x and y in 0..31, which Pixel checks. For x 10, y 3 the byte is 3 * 4 + 1 = 13 and the
// shift 7 - 2 = 5.
bool MaskBit(const CursorMask& mask, int32_t x, int32_t y)
{
    const auto at = static_cast<size_t>(y * (CursorMaskSide / 8) + x / 8);
    return ((mask[at] >> (7 - x % 8)) & 1) != 0;
}

// Without video the choice is just remembered and takes effect at the next SetCursor or ShowCursor
// call. A selected cursor without an SDL cursor leaves the current shape in place.
void ApplySelection(SDL_Cursor* sdlCursor)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    const bool visible = selection.shown && selection.selected != nullptr;
    if (visible && sdlCursor != nullptr)
        SDL_SetCursor(sdlCursor);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace

Cursor::Cursor()
    : state(std::make_unique<CursorState>())
{
}

// Deselecting comes first so that selection does not keep a dangling pointer. The SDL cursor is
// freed before StopVideo, since it cannot outlive video.
Cursor::~Cursor()
{
    if (selection.selected == this)
        SetCursor(nullptr);
    if (state->sdlCursor != nullptr)
        SDL_FreeCursor(state->sdlCursor);
    if (state->holdsVideo)
        StopVideo();
}

std::unique_ptr<Cursor> Cursor::FromMasks(const CursorMask& andMask, const CursorMask& xorMask, int32_t hotX,
                                          int32_t hotY, std::string* error)
{
    if (hotX < 0 || hotY < 0 || hotX >= CursorMaskSide || hotY >= CursorMaskSide) {
        if (error != nullptr)
            *error = "cursor hot spot (" + std::to_string(hotX) + ", " + std::to_string(hotY) +
                     ") lies outside the 32 x 32 cursor";
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<Cursor> cursor(new Cursor());
    CursorState& s = *cursor->state;
    s.andMask = andMask;
    s.xorMask = xorMask;
    s.hotX = hotX;
    s.hotY = hotY;
    // Takes a hold only if video already runs, so making a cursor does not start video by itself.
    // The destructor gives the hold back.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && StartVideo()) {
        s.holdsVideo = true;
        // SDL's planes: mask 1 where the cursor is opaque, data 1 for black (or inverted where the
        // mask is 0). From the AND/XOR pair: opaque where AND is 0; black where AND equals XOR.
        CursorMask data {};
        CursorMask mask {};
        for (size_t at = 0; at < CursorMaskBytes; ++at) {
            // AND 0xF0 with XOR 0xCC gives mask 0x0F and data 0xC3: from the left, two pixels each
            // of inverted, transparent, white and black.
            mask[at] = static_cast<uint8_t>(~andMask[at]);
            data[at] = static_cast<uint8_t>(~(andMask[at] ^ xorMask[at]));
        }
        // Null where the driver draws no cursors; the cursor is still selectable.
        s.sdlCursor = SDL_CreateCursor(data.data(), mask.data(), CursorMaskSide, CursorMaskSide, hotX, hotY);
    }
    return cursor;
}

std::unique_ptr<Cursor> Cursor::StandardArrow()
{
    std::unique_ptr<Cursor> cursor(new Cursor());
    cursor->state->arrow = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && StartVideo()) {
        cursor->state->holdsVideo = true;
        cursor->state->sdlCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    return cursor;
}

// The arrow's shape belongs to the system and its masks are empty, so it must be caught before the
// bits are read: AND 0 with XOR 0 would come out as black.
CursorPixel Cursor::Pixel(int32_t x, int32_t y) const
{
    if (state->arrow || x < 0 || y < 0 || x >= CursorMaskSide || y >= CursorMaskSide)
        return CursorPixel::Transparent;
    const bool andBit = MaskBit(state->andMask, x, y);
    const bool xorBit = MaskBit(state->xorMask, x, y);
    if (andBit)
        return xorBit ? CursorPixel::Invert : CursorPixel::Transparent;
    return xorBit ? CursorPixel::White : CursorPixel::Black;
}

int32_t Cursor::HotX() const
{
    return state->hotX;
}

int32_t Cursor::HotY() const
{
    return state->hotY;
}

bool Cursor::IsStandardArrow() const
{
    return state->arrow;
}

bool Cursor::IsShownBySystem() const
{
    return state->sdlCursor != nullptr;
}

void SetCursor(const Cursor* cursor)
{
    selection.selected = cursor;
    ApplySelection(cursor != nullptr ? cursor->state->sdlCursor : nullptr);
}

const Cursor* GetSelectedCursor()
{
    return selection.selected;
}

// Selects the same cursor again, because that call applies the new shown flag to SDL.
void ShowCursor(bool show)
{
    selection.shown = show;
    SetCursor(selection.selected);
}

bool IsCursorShown()
{
    return selection.shown;
}

bool IsCursorVisible()
{
    return selection.shown && selection.selected != nullptr;
}

// The request is recorded before SDL is asked, so IsMouseCaptured may be true although this
// returned false.
bool CaptureMouse()
{
    selection.captured = true;
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_CaptureMouse(SDL_TRUE) == 0;
}

void ReleaseMouse()
{
    selection.captured = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_CaptureMouse(SDL_FALSE);
}

bool IsMouseCaptured()
{
    return selection.captured;
}

void GetCursorScreenPos(int32_t& x, int32_t& y)
{
    int screenX = 0;
    int screenY = 0;
    SDL_GetGlobalMouseState(&screenX, &screenY);
    x = screenX;
    y = screenY;
}

namespace {

// A null driver name means that video is not running.
bool DriverHasNoGlobalPosition()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

} // namespace

// A pointer at screen (500, 300) over a client area starting at (420, 260) gives (80, 40); left of
// or above that origin the result is negative.
void GetCursorClientPos(const Window& window, int32_t& x, int32_t& y)
{
    auto* sdlWindow = static_cast<SDL_Window*>(window.GetSdlWindow());
    int clientX = 0;
    int clientY = 0;
    if (SDL_GetMouseFocus() == sdlWindow && DriverHasNoGlobalPosition()) {
        // SDL's own record is exact where the driver has no global position (the headless ones).
        // Elsewhere it lags a warp until the server's motion event is pumped, so the server is asked.
        SDL_GetMouseState(&clientX, &clientY);
    } else {
        SDL_GetGlobalMouseState(&clientX, &clientY);
        const WindowPoint origin = window.GetClientOrigin();
        clientX -= origin.x;
        clientY -= origin.y;
    }
    x = clientX;
    y = clientY;
}

void SetCursorClientPos(const Window& window, int32_t x, int32_t y)
{
    SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window.GetSdlWindow()), x, y);
}

// SDL gives mouse focus to one window at a time, so comparing it also rules out another window of
// this program lying on top.
bool IsCursorOverWindow(const Window& window)
{
    return SDL_GetMouseFocus() == static_cast<SDL_Window*>(window.GetSdlWindow());
}

} // namespace Vorn::host
