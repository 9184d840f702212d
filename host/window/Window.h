#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The program's window on SDL2 video, and what the display needs to know of the desktop.
// Windows are made, shown, moved and presented to on the main thread.
namespace Vorn::host {

// Pixel layouts of the desktop, of display surfaces and of presented frames. Words are stored
// little-endian; the masks are those of PixelLayoutMasks.
enum class PixelLayout {
    X8R8G8B8, // 32 bits, red 0xFF0000, green 0xFF00, blue 0xFF; the top byte is unused
    R5G6B5,   // 16 bits, 0xF800, 0x07E0, 0x001F
    X1R5G5B5, // 16 bits, 0x7C00, 0x03E0, 0x001F; the top bit is unused
    B5G6R5,   // 16 bits, red 0x001F, green 0x07E0, blue 0xF800 (blue in the high bits)
    R8G8B8,   // 24 bits, 0xFF0000, 0xFF00, 0xFF, three bytes a pixel
    Palette8, // 8-bit palette indices, no masks
};

struct PixelLayoutMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};

int32_t BitsPerPixel(PixelLayout layout);
int32_t BytesPerPixel(PixelLayout layout);
PixelLayoutMasks LayoutMasks(PixelLayout layout);

// The desktop of the primary screen: what the system reports as screen size, depth and refresh.
struct DesktopMode {
    int32_t width = 0;
    int32_t height = 0;
    PixelLayout layout = PixelLayout::X8R8G8B8;
    int32_t refreshRate = 0; // Hz; 0 when unknown
};

// The desktop mode now: the test override when one is installed, else SDL's desktop mode of the
// first screen (starting video for the question when it is not running). Size 0 x 0 when no
// screen can be asked. Any depth other than those of PixelLayout reads as X8R8G8B8.
DesktopMode GetDesktopMode();

class DesktopModeOverrideScope;

// Test double: GetDesktopMode answers mode until the returned scope ends, so display tests can
// pretend a 1680 x 1050 desktop or a 16-bit or 24-bit one without a screen of that kind.
[[nodiscard]] DesktopModeOverrideScope OverrideDesktopMode(const DesktopMode& mode);

class DesktopModeOverrideScope {
public:
    ~DesktopModeOverrideScope();
    DesktopModeOverrideScope(const DesktopModeOverrideScope&) = delete;
    DesktopModeOverrideScope& operator=(const DesktopModeOverrideScope&) = delete;

private:
    friend DesktopModeOverrideScope OverrideDesktopMode(const DesktopMode& mode);
    explicit DesktopModeOverrideScope(const DesktopMode& mode);

    bool hadPrevious = false;
    DesktopMode previous;
};

// SDL video for the process, counted: every successful StartVideo is matched by one StopVideo,
// and video stops with the last. driver is an SDL video driver name ("x11", "offscreen") or empty
// for SDL's choice (SDL_VIDEODRIVER). Fails, with the reason in error, when the driver cannot
// start or video already runs on another driver. Windows hold one reference each.
[[nodiscard]] bool StartVideo(const std::string& driver = std::string(), std::string* error = nullptr);
void StopVideo();
// The running video driver's name; empty when video is not running.
std::string VideoDriverName();

// Whether a GL_RENDERER string names one of Mesa's software rasterisers (llvmpipe, softpipe,
// swrast), which draw on the processor.
bool IsSoftwareGlRenderer(const std::string& renderer);
// Whether OpenGL on the running video driver can only draw on the processor, told without loading
// a GL driver: Mesa is told to draw in software, the machine has no GPU device, or the X server
// offers no direct rendering (Xvfb). False when a GPU may draw; only a context's renderer then
// tells. Asked once per video driver and process.
bool GlIsSoftwareOnly();
// A software OpenGL is no 3D card, and the hardware 3D path refuses it; set to 1, this variable
// lets the path run on one anyway (the tests run the 3D path on Mesa's llvmpipe so).
constexpr const char* AllowSoftwareGlVariable = "VORN_ALLOW_SOFTWARE_GL";
bool SoftwareGlAllowed();

// Runs when the connection to the X display is lost (the server ended or dropped us), on the
// thread whose X call found it; the process then ends with code 1, as nothing can be shown any
// more. The program's last chance to write its settings and saves: the handler must not touch
// windows or video. A window that another client destroys while the connection lives is no
// such loss: it arrives as a close request (WM_CLOSE) for that window.
void SetDisplayLostHandler(std::function<void()> handler);

// Holds video on one driver for a scope: `VideoScope video("x11"); if (!video.Started()) ...`.
class VideoScope {
public:
    explicit VideoScope(const std::string& driver = std::string());
    ~VideoScope();
    VideoScope(const VideoScope&) = delete;
    VideoScope& operator=(const VideoScope&) = delete;

    bool Started() const { return started; }
    const std::string& Error() const { return error; }

private:
    bool started = false;
    std::string error;
};

// Screen coordinates and sizes in pixels. right and bottom are exclusive.
struct WindowPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct WindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

// Show commands (Window::ShowCommand) and the show states a window's placement reports
// (Window::GetShowState).
constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_SHOWMINIMIZED = 2;
constexpr int32_t SW_SHOWMAXIMIZED = 3;
constexpr int32_t SW_SHOWNOACTIVATE = 4;
constexpr int32_t SW_SHOW = 5;
constexpr int32_t SW_MINIMIZE = 6;
constexpr int32_t SW_SHOWMINNOACTIVE = 7;
constexpr int32_t SW_SHOWNA = 8;
constexpr int32_t SW_RESTORE = 9;
constexpr int32_t SW_SHOWDEFAULT = 10;

struct WindowSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The work area (the screen less panels and docks) of the display that holds the point; the first
// display's when none does. The test override when one is installed. Starts video for the question
// when it is not running; 0 x 0 at (0, 0) when no display can be asked.
WindowRect GetWorkAreaAt(const WindowPoint& point);
// The largest width and the largest height (each on its own) among the first display's modes;
// 0 x 0 when none can be read.
WindowSize GetLargestDisplayModeSize();

class WorkAreaOverrideScope;

// Test double: GetWorkAreaAt (and Window::GetWorkArea) answer workArea for every point until the
// returned scope ends.
[[nodiscard]] WorkAreaOverrideScope OverrideWorkArea(const WindowRect& workArea);

class WorkAreaOverrideScope {
public:
    ~WorkAreaOverrideScope();
    WorkAreaOverrideScope(const WorkAreaOverrideScope&) = delete;
    WorkAreaOverrideScope& operator=(const WorkAreaOverrideScope&) = delete;

private:
    friend WorkAreaOverrideScope OverrideWorkArea(const WindowRect& workArea);
    explicit WorkAreaOverrideScope(const WindowRect& workArea);

    bool hadPrevious = false;
    WindowRect previous;
};

// A frame handed to Window::Present: width x height pixels of layout, rows pitchBytes apart,
// starting at pixels. The memory need only live for the call.
struct PresentImage {
    const void* pixels = nullptr;
    int32_t pitchBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    PixelLayout layout = PixelLayout::X8R8G8B8;
};

struct WindowState;

// One top-level window. Created hidden; its client area is what the display presents into.
class Window {
public:
    // A hidden window with a client area of the given size (each at least 1). Null when video
    // cannot start or the window cannot be made; the reason then goes to error.
    static std::unique_ptr<Window> Create(const std::string& title, int32_t clientWidth,
                                          int32_t clientHeight, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Show();
    void Hide();
    bool IsShown() const;
    void SetTitle(const std::string& title);

    // The client area's size and the screen position of its top-left pixel.
    WindowRect GetClientRect() const;
    WindowPoint GetClientOrigin() const;
    void SetClientSize(int32_t width, int32_t height);
    // Places the client area's top-left pixel at the screen position.
    void MoveClientTo(int32_t x, int32_t y);
    // The outer rectangle (client plus the frame's borders) that a client rectangle would need.
    WindowRect FrameRectForClient(const WindowRect& client) const;
    WindowRect GetFrameRect() const;
    // Moves and sizes the window so that its outer rectangle is frame.
    void SetFrameRect(const WindowRect& frame);

    // Full screen on the desktop's own mode (the video mode never changes); false when SDL
    // refuses. Without a window manager to do it, the window is put over the screen itself.
    // Leaving restores the window's earlier size and place.
    bool SetFullScreenDesktop(bool fullScreen);
    bool IsFullScreenDesktop() const;

    // Shows image in the client area through a streaming texture of its layout (Palette8 is
    // refused). Unscaled, the image's top-left pixel is the client's and what lies outside it is
    // black; scaled, it is stretched to fill the client area as far as its aspect allows, with
    // black bars. False (with the reason in LastPresentError) when the renderer, the texture or
    // the upload fails.
    bool Present(const PresentImage& image, bool scaled);
    const std::string& LastPresentError() const;
    // The SDL renderer that presents ("opengl" where a GPU draws, "software" without one or on the
    // headless drivers); empty before the first Present.
    std::string PresenterName() const;

    // What the last Present put into the client area, read back from the renderer as
    // 0xFFRRGGBB words, width x height of the renderer's output. False before any Present or when
    // the renderer cannot read.
    bool ReadPresentedPixels(std::vector<uint32_t>& argb, int32_t& width, int32_t& height);

    // Show commands SW_HIDE .. SW_SHOWDEFAULT: hide, show, minimise, maximise or restore. A
    // command outside them shows the window.
    void ShowCommand(int32_t showCommand);
    // SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or SW_SHOWNORMAL (hidden windows included).
    int32_t GetShowState() const;
    bool IsMinimized() const;
    bool IsMaximized() const;
    void Minimize();
    void Maximize();
    // Back from minimised or maximised to the normal size and place.
    void Restore();
    // Puts the window above the others and asks for the input focus.
    void Raise();
    // The window has the keyboard focus (is the active window).
    bool HasInputFocus() const;

    // Frame and behaviour. A borderless window has no caption or frame (the full-screen popup).
    void SetBordered(bool bordered);
    void SetResizable(bool resizable);
    void SetAlwaysOnTop(bool onTop);
    // Limits of the client size while the player resizes; 0 x 0 for no maximum.
    void SetMinClientSize(int32_t width, int32_t height);
    void SetMaxClientSize(int32_t width, int32_t height);
    // Whether files dropped on the window arrive as WM_DROPFILES (off by default; drops on other
    // windows are discarded).
    void SetAcceptFiles(bool accept);
    bool AcceptsFiles() const;
    // The work area of the display that holds the window's centre.
    WindowRect GetWorkArea() const;

    // SDL's id of the window, by which events name it.
    uint32_t GetId() const;
    // The SDL_Window behind this window, for the host layer's own .cpp files only.
    void* GetSdlWindow() const;

private:
    Window();

    std::unique_ptr<WindowState> state;
};

} // namespace Vorn::host
