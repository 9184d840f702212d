#include "host/window/Window.h"

#include <SDL.h>

#include "host/sdl/ForeignAllocation.h"
#include "host/window/X11Connection.h"

#include <glob.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Vorn::host {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    PixelLayout textureLayout = PixelLayout::X8R8G8B8;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    // The last Present, so that ReadPresentedPixels can draw it again.
    bool presented = false;
    bool lastScaled = false;
    std::string lastPresentError;
    // Where the client area was before full screen.
    WindowPoint windowedOrigin;
    WindowRect windowedClient;
    // The headless drivers keep no show state: minimising is recorded here instead.
    bool headlessMinimised = false;
};

namespace {

struct VideoState {
    std::mutex mutex;
    int32_t references = 0;
    // Video was running when our first reference was taken (someone called SDL_VideoInit): we
    // neither start nor stop it then.
    bool borrowed = false;
    bool hintSet = false;
};

VideoState& Video()
{
    static VideoState state;
    return state;
}

std::mutex desktopOverrideMutex;
bool hasDesktopOverride = false;
DesktopMode desktopOverride;
bool hasWorkAreaOverride = false;
WindowRect workAreaOverride;

// The window's SDL data key that marks a window accepting dropped files (read by the pump).
constexpr const char* AcceptFilesKey = "vorn.acceptFiles";

PixelLayout LayoutOfSdlFormat(uint32_t format)
{
    switch (format) {
    case SDL_PIXELFORMAT_RGB565:
        return PixelLayout::R5G6B5;
    case SDL_PIXELFORMAT_RGB555:
    case SDL_PIXELFORMAT_ARGB1555:
        return PixelLayout::X1R5G5B5;
    case SDL_PIXELFORMAT_BGR565:
        return PixelLayout::B5G6R5;
    case SDL_PIXELFORMAT_RGB24:
    case SDL_PIXELFORMAT_BGR24:
        return PixelLayout::R8G8B8;
    case SDL_PIXELFORMAT_INDEX8:
        return PixelLayout::Palette8;
    default:
        return PixelLayout::X8R8G8B8;
    }
}

uint32_t SdlFormatOfLayout(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::X8R8G8B8:
        return SDL_PIXELFORMAT_RGB888;
    case PixelLayout::R5G6B5:
        return SDL_PIXELFORMAT_RGB565;
    case PixelLayout::X1R5G5B5:
        return SDL_PIXELFORMAT_RGB555;
    case PixelLayout::B5G6R5:
        return SDL_PIXELFORMAT_BGR565;
    case PixelLayout::R8G8B8:
        // Little-endian 0xRRGGBB words lie in memory as blue, green, red.
        return SDL_PIXELFORMAT_BGR24;
    case PixelLayout::Palette8:
        break;
    }
    return SDL_PIXELFORMAT_UNKNOWN;
}

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

bool IsHeadlessDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Whether the accelerated renderer draws without a GPU: SDL fell back to software, or its GL is
// one of Mesa's software rasterisers. Those spend several times the processor time of SDL's own
// software renderer, which copies the frame straight into the window's shared-memory image.
bool RendersInSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return true;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0)
        return true;
    if (std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The renderer's GL context is current right after its creation.
    using GetStringFunction = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(GlRenderer) : nullptr;
    return name != nullptr && IsSoftwareGlRenderer(reinterpret_cast<const char*>(name));
}

bool VariableSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

// Mesa's hardware drivers draw through a DRM device, NVIDIA's own driver through its device files.
bool HasGpuDevice()
{
    for (const char* pattern : { "/dev/dri/renderD*", "/dev/dri/card*", "/dev/nvidia[0-9]*" }) {
        glob_t found {};
        const bool any = glob(pattern, 0, nullptr, &found) == 0 && found.gl_pathc > 0;
        globfree(&found);
        if (any)
            return true;
    }
    return false;
}

// Asked once per process: the answer is the machine's, and the probe costs a GL context.
enum class GpuState { Unknown, Present, Absent };
std::atomic<GpuState> gpuState { GpuState::Unknown };

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window)
{
    // The software renderer draws into the window's own frame buffer; left to itself, SDL would
    // put a GL texture behind that buffer, which is what this renderer is chosen to avoid.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The accelerated renderer where a GPU does the work, SDL's software renderer everywhere else.
SDL_Renderer* CreatePresenter(SDL_Window* window)
{
    if (gpuState.load() == GpuState::Unknown && GlIsSoftwareOnly())
        gpuState.store(GpuState::Absent);
    if (IsHeadlessDriver() || gpuState.load() == GpuState::Absent)
        return CreateSoftwareRenderer(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr && gpuState.load() == GpuState::Unknown)
        gpuState.store(RendersInSoftware(renderer) ? GpuState::Absent : GpuState::Present);
    if (renderer != nullptr && gpuState.load() == GpuState::Present)
        return renderer;
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    return CreateSoftwareRenderer(window);
}

} // namespace

bool IsSoftwareGlRenderer(const std::string& renderer)
{
    std::string lowered = renderer;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    for (const char* software : { "llvmpipe", "softpipe", "swrast", "software rasterizer" })
        if (lowered.find(software) != std::string::npos)
            return true;
    return false;
}

bool GlIsSoftwareOnly()
{
    static std::mutex mutex;
    static std::map<std::string, bool> answers;
    const std::string driver = VideoDriverName();
    std::lock_guard<std::mutex> lock(mutex);
    if (auto known = answers.find(driver); known != answers.end())
        return known->second;
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    bool softwareOnly = VariableSet("LIBGL_ALWAYS_SOFTWARE") ||
                        (gallium != nullptr && IsSoftwareGlRenderer(gallium)) || !HasGpuDevice();
    if (!softwareOnly && driver == "x11")
        softwareOnly = !x11::ServerOffersDirectRendering();
    answers.emplace(driver, softwareOnly);
    return softwareOnly;
}

bool SoftwareGlAllowed()
{
    return VariableSet(AllowSoftwareGlVariable);
}

int32_t BitsPerPixel(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::X8R8G8B8:
        return 32;
    case PixelLayout::R5G6B5:
    case PixelLayout::X1R5G5B5:
    case PixelLayout::B5G6R5:
        return 16;
    case PixelLayout::R8G8B8:
        return 24;
    case PixelLayout::Palette8:
        return 8;
    }
    return 32;
}

int32_t BytesPerPixel(PixelLayout layout)
{
    return BitsPerPixel(layout) / 8;
}

PixelLayoutMasks LayoutMasks(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::X8R8G8B8:
    case PixelLayout::R8G8B8:
        return { 0xFF0000, 0xFF00, 0xFF };
    case PixelLayout::R5G6B5:
        return { 0xF800, 0x07E0, 0x001F };
    case PixelLayout::X1R5G5B5:
        return { 0x7C00, 0x03E0, 0x001F };
    case PixelLayout::B5G6R5:
        return { 0x001F, 0x07E0, 0xF800 };
    case PixelLayout::Palette8:
        break;
    }
    return {};
}

DesktopMode GetDesktopMode()
{
    {
        std::lock_guard<std::mutex> lock(desktopOverrideMutex);
        if (hasDesktopOverride)
            return desktopOverride;
    }
    DesktopMode mode;
    if (!StartVideo())
        return mode;
    SDL_DisplayMode sdlMode {};
    if (SDL_GetDesktopDisplayMode(0, &sdlMode) == 0) {
        mode.width = sdlMode.w;
        mode.height = sdlMode.h;
        mode.layout = LayoutOfSdlFormat(sdlMode.format);
        mode.refreshRate = sdlMode.refresh_rate;
    }
    StopVideo();
    return mode;
}

DesktopModeOverrideScope OverrideDesktopMode(const DesktopMode& mode)
{
    return DesktopModeOverrideScope(mode);
}

DesktopModeOverrideScope::DesktopModeOverrideScope(const DesktopMode& mode)
{
    std::lock_guard<std::mutex> lock(desktopOverrideMutex);
    hadPrevious = hasDesktopOverride;
    previous = desktopOverride;
    hasDesktopOverride = true;
    desktopOverride = mode;
}

DesktopModeOverrideScope::~DesktopModeOverrideScope()
{
    std::lock_guard<std::mutex> lock(desktopOverrideMutex);
    hasDesktopOverride = hadPrevious;
    desktopOverride = previous;
}

namespace {

WindowRect WorkAreaOfDisplay(int displayIndex)
{
    SDL_Rect bounds {};
    if (SDL_GetDisplayUsableBounds(displayIndex, &bounds) != 0 &&
        SDL_GetDisplayBounds(displayIndex, &bounds) != 0)
        return {};
    return { bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h };
}

bool WorkAreaOverridden(WindowRect& workArea)
{
    std::lock_guard<std::mutex> lock(desktopOverrideMutex);
    if (hasWorkAreaOverride)
        workArea = workAreaOverride;
    return hasWorkAreaOverride;
}

} // namespace

WindowRect GetWorkAreaAt(const WindowPoint& point)
{
    WindowRect workArea;
    if (WorkAreaOverridden(workArea))
        return workArea;
    if (!StartVideo())
        return workArea;
    int found = 0;
    const int displays = SDL_GetNumVideoDisplays();
    for (int index = 0; index < displays; ++index) {
        SDL_Rect bounds {};
        if (SDL_GetDisplayBounds(index, &bounds) == 0 && point.x >= bounds.x && point.y >= bounds.y &&
            point.x - bounds.x < bounds.w && point.y - bounds.y < bounds.h) {
            found = index;
            break;
        }
    }
    workArea = WorkAreaOfDisplay(found);
    StopVideo();
    return workArea;
}

WindowSize GetLargestDisplayModeSize()
{
    WindowSize largest;
    if (!StartVideo())
        return largest;
    const int modes = SDL_GetNumDisplayModes(0);
    for (int index = 0; index < modes; ++index) {
        SDL_DisplayMode mode {};
        if (SDL_GetDisplayMode(0, index, &mode) != 0)
            continue;
        largest.width = std::max(largest.width, int32_t { mode.w });
        largest.height = std::max(largest.height, int32_t { mode.h });
    }
    // A driver that lists no modes (the headless ones) still has the desktop's.
    SDL_DisplayMode desktop {};
    if (largest.width == 0 && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        largest.width = desktop.w;
        largest.height = desktop.h;
    }
    StopVideo();
    return largest;
}

WorkAreaOverrideScope OverrideWorkArea(const WindowRect& workArea)
{
    return WorkAreaOverrideScope(workArea);
}

WorkAreaOverrideScope::WorkAreaOverrideScope(const WindowRect& workArea)
{
    std::lock_guard<std::mutex> lock(desktopOverrideMutex);
    hadPrevious = hasWorkAreaOverride;
    previous = workAreaOverride;
    hasWorkAreaOverride = true;
    workAreaOverride = workArea;
}

WorkAreaOverrideScope::~WorkAreaOverrideScope()
{
    std::lock_guard<std::mutex> lock(desktopOverrideMutex);
    hasWorkAreaOverride = hadPrevious;
    workAreaOverride = previous;
}

bool StartVideo(const std::string& driver, std::string* error)
{
    VideoState& video = Video();
    std::lock_guard<std::mutex> lock(video.mutex);
    const char* running = SDL_GetCurrentVideoDriver();
    if (video.references > 0 || running != nullptr) {
        if (!driver.empty() && (running == nullptr || driver != running)) {
            SetError(error, "video runs on \"" + std::string(running != nullptr ? running : "") +
                                "\", not on \"" + driver + "\"");
            return false;
        }
        if (video.references == 0)
            video.borrowed = true;
        video.references += 1;
        return true;
    }
    // The hint overrides SDL_VIDEODRIVER for this start only; the environment stays as it is.
    if (!driver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
        video.hintSet = true;
    }
    int started = -1;
    // Opening the X display fails now and then on a busy server (the connection is reset or
    // refused while the server is still setting up the one before), and SDL then reports the
    // driver as not available. A few more tries ride it out; other failures are final.
    constexpr int MaxTries = 5;
    for (int attempt = 0; attempt < MaxTries && started != 0; ++attempt) {
        if (attempt > 0 && std::strstr(SDL_GetError(), "not available") == nullptr)
            break;
        ForeignAllocationScope foreign;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        SetError(error, std::string("SDL video: ") + SDL_GetError());
        if (video.hintSet) {
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            video.hintSet = false;
        }
        return false;
    }
    // Asked for no driver, SDL falls back to its window-less drivers when it finds no display: a
    // window there would never be seen, so that start counts as a failure.
    const char* chosen = SDL_GetCurrentVideoDriver();
    // SDL itself takes an empty SDL_VIDEODRIVER as none.
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool requested = !driver.empty() || (hint != nullptr && hint[0] != '\0');
    if (!requested && chosen != nullptr &&
        (std::strcmp(chosen, "offscreen") == 0 || std::strcmp(chosen, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SetError(error, "no X display or other video driver found (DISPLAY is not set or cannot be opened)");
        return false;
    }
    video.borrowed = false;
    video.references = 1;
    x11::WatchConnection();
    return true;
}

void StopVideo()
{
    VideoState& video = Video();
    std::lock_guard<std::mutex> lock(video.mutex);
    if (video.references <= 0)
        return;
    video.references -= 1;
    if (video.references > 0)
        return;
    if (!video.borrowed) {
        x11::UnwatchConnection();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With nothing else of SDL running, its globals (the D-Bus connection of the X11 driver)
        // go too, so that a program or test that stops video leaves nothing behind.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
    video.borrowed = false;
    if (video.hintSet) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        video.hintSet = false;
    }
}

std::string VideoDriverName()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "";
}

VideoScope::VideoScope(const std::string& driver)
{
    started = StartVideo(driver, &error);
}

VideoScope::~VideoScope()
{
    if (started)
        StopVideo();
}

Window::Window()
    : state(std::make_unique<WindowState>())
{
}

std::unique_ptr<Window> Window::Create(const std::string& title, int32_t clientWidth, int32_t clientHeight,
                                       std::string* error)
{
    if (clientWidth < 1 || clientHeight < 1) {
        SetError(error, "window size " + std::to_string(clientWidth) + " x " + std::to_string(clientHeight));
        return nullptr;
    }
    if (!StartVideo(std::string(), error))
        return nullptr;
    SDL_Window* sdlWindow = nullptr;
    {
        // The X11 driver's input method connects over D-Bus on the first window, too.
        ForeignAllocationScope foreign;
        // A window made for OpenGL from the start: otherwise the first accelerated renderer makes
        // SDL destroy its X window and build another, which reads as the window being lost.
        if (gpuState.load() == GpuState::Unknown && GlIsSoftwareOnly())
            gpuState.store(GpuState::Absent);
        const bool mayUseGl = !IsHeadlessDriver() && gpuState.load() != GpuState::Absent;
        if (mayUseGl)
            sdlWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                                         clientHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (sdlWindow == nullptr)
            sdlWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         clientWidth, clientHeight, SDL_WINDOW_HIDDEN);
    }
    if (sdlWindow == nullptr) {
        SetError(error, std::string("SDL_CreateWindow: ") + SDL_GetError());
        StopVideo();
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->state->window = sdlWindow;
    x11::TrackWindow(sdlWindow);
    return window;
}

Window::~Window()
{
    if (state->texture != nullptr)
        SDL_DestroyTexture(state->texture);
    if (state->renderer != nullptr)
        SDL_DestroyRenderer(state->renderer);
    x11::ForgetWindow(state->window);
    SDL_DestroyWindow(state->window);
    StopVideo();
}

void Window::Show()
{
    SDL_ShowWindow(state->window);
}

void Window::Hide()
{
    SDL_HideWindow(state->window);
}

bool Window::IsShown() const
{
    return (SDL_GetWindowFlags(state->window) & SDL_WINDOW_SHOWN) != 0;
}

void Window::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(state->window, title.c_str());
}

WindowRect Window::GetClientRect() const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(state->window, &width, &height);
    return { 0, 0, width, height };
}

WindowPoint Window::GetClientOrigin() const
{
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(state->window, &x, &y);
    return { x, y };
}

void Window::SetClientSize(int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        return;
    SDL_SetWindowSize(state->window, width, height);
}

void Window::MoveClientTo(int32_t x, int32_t y)
{
    SDL_SetWindowPosition(state->window, x, y);
}

WindowRect Window::FrameRectForClient(const WindowRect& client) const
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Drivers without decorations (offscreen, an X server without a window manager) have none.
    if (SDL_GetWindowBordersSize(state->window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    return { client.left - left, client.top - top, client.right + right, client.bottom + bottom };
}

WindowRect Window::GetFrameRect() const
{
    WindowPoint origin = GetClientOrigin();
    WindowRect client = GetClientRect();
    return FrameRectForClient(
        { origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height() });
}

void Window::SetFrameRect(const WindowRect& frame)
{
    WindowRect borders = FrameRectForClient({});
    int32_t left = -borders.left;
    int32_t top = -borders.top;
    int32_t width = frame.Width() - left - borders.right;
    int32_t height = frame.Height() - top - borders.bottom;
    SDL_SetWindowPosition(state->window, frame.left + left, frame.top + top);
    if (width >= 1 && height >= 1)
        SDL_SetWindowSize(state->window, width, height);
}

bool Window::SetFullScreenDesktop(bool fullScreen)
{
    WindowState& s = *state;
    if (fullScreen == IsFullScreenDesktop())
        return true;
    if (fullScreen) {
        s.windowedOrigin = GetClientOrigin();
        s.windowedClient = GetClientRect();
    }
    if (SDL_SetWindowFullscreen(s.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    SDL_Rect screen {};
    // SDL learns the new size from the server's answer, which is waiting by now: so the size is
    // right from this call on, not from the next message pump.
    if (fullScreen && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(s.window), 0), &screen) == 0 &&
        x11::CoverScreenWithoutWindowManager(s.window, screen.x, screen.y, screen.w, screen.h))
        SDL_PumpEvents();
    // Not every driver puts the window back where it was (the offscreen one keeps the full size).
    if (!fullScreen) {
        SDL_SetWindowSize(s.window, s.windowedClient.Width(), s.windowedClient.Height());
        SDL_SetWindowPosition(s.window, s.windowedOrigin.x, s.windowedOrigin.y);
    }
    return true;
}

bool Window::IsFullScreenDesktop() const
{
    return (SDL_GetWindowFlags(state->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

namespace {

// Draws the texture into the renderer's output: at the top left unscaled, else as large as the
// output allows at the texture's aspect, centred.
bool DrawTexture(WindowState& state)
{
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(state.renderer, &outputWidth, &outputHeight) != 0)
        return false;
    SDL_Rect target { 0, 0, state.textureWidth, state.textureHeight };
    if (state.lastScaled) {
        int64_t width = state.textureWidth;
        int64_t height = state.textureHeight;
        if (int64_t { outputWidth } * height > int64_t { outputHeight } * width) {
            target.h = outputHeight;
            target.w = static_cast<int>(width * outputHeight / height);
        } else {
            target.w = outputWidth;
            target.h = static_cast<int>(height * outputWidth / width);
        }
        target.x = (outputWidth - target.w) / 2;
        target.y = (outputHeight - target.h) / 2;
    }
    // Bars around a frame that does not fill the window are black; a frame that fills it needs no
    // clearing, which on the software renderer would be one more pass over every pixel.
    const bool fillsOutput =
        target.x <= 0 && target.y <= 0 && target.x + target.w >= outputWidth && target.y + target.h >= outputHeight;
    if (!fillsOutput) {
        SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
        if (SDL_RenderClear(state.renderer) != 0)
            return false;
    }
    return SDL_RenderCopy(state.renderer, state.texture, nullptr, &target) == 0;
}

} // namespace

bool Window::Present(const PresentImage& image, bool scaled)
{
    // The GL driver behind an accelerated renderer keeps memory of its own past its unloading.
    ForeignAllocationScope foreign;
    WindowState& s = *state;
    uint32_t format = SdlFormatOfLayout(image.layout);
    if (image.pixels == nullptr || image.width < 1 || image.height < 1 || format == SDL_PIXELFORMAT_UNKNOWN ||
        int64_t { image.pitchBytes } < int64_t { image.width } * BytesPerPixel(image.layout)) {
        s.lastPresentError = "the frame cannot be presented (no pixels, no size or a palette layout)";
        return false;
    }
    if (s.renderer == nullptr) {
        s.renderer = CreatePresenter(s.window);
        if (s.renderer == nullptr) {
            s.lastPresentError = std::string("SDL_CreateRenderer: ") + SDL_GetError();
            return false;
        }
    }
    if (s.texture == nullptr || s.textureLayout != image.layout || s.textureWidth != image.width ||
        s.textureHeight != image.height) {
        if (s.texture != nullptr)
            SDL_DestroyTexture(s.texture);
        s.presented = false;
        s.texture = SDL_CreateTexture(s.renderer, format, SDL_TEXTUREACCESS_STREAMING, image.width, image.height);
        if (s.texture == nullptr) {
            s.lastPresentError = std::string("SDL_CreateTexture: ") + SDL_GetError();
            return false;
        }
        s.textureLayout = image.layout;
        s.textureWidth = image.width;
        s.textureHeight = image.height;
    }
    if (SDL_UpdateTexture(s.texture, nullptr, image.pixels, image.pitchBytes) != 0) {
        s.lastPresentError = std::string("SDL_UpdateTexture: ") + SDL_GetError();
        return false;
    }
    s.lastScaled = scaled;
    if (!DrawTexture(s)) {
        s.lastPresentError = std::string("SDL_RenderCopy: ") + SDL_GetError();
        return false;
    }
    SDL_RenderPresent(s.renderer);
    s.presented = true;
    return true;
}

const std::string& Window::LastPresentError() const
{
    return state->lastPresentError;
}

std::string Window::PresenterName() const
{
    SDL_RendererInfo info;
    if (state->renderer == nullptr || SDL_GetRendererInfo(state->renderer, &info) != 0)
        return {};
    return info.name;
}

bool Window::ReadPresentedPixels(std::vector<uint32_t>& argb, int32_t& width, int32_t& height)
{
    WindowState& s = *state;
    if (!s.presented)
        return false;
    // What was presented may be gone from the renderer's buffers after the swap: draw it again.
    if (!DrawTexture(s))
        return false;
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(s.renderer, &outputWidth, &outputHeight) != 0 || outputWidth < 1 ||
        outputHeight < 1)
        return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(outputWidth) * static_cast<size_t>(outputHeight));
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), outputWidth * 4) != 0)
        return false;
    for (uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;
    argb = std::move(pixels);
    width = outputWidth;
    height = outputHeight;
    return true;
}

void Window::ShowCommand(int32_t showCommand)
{
    switch (showCommand) {
    case SW_HIDE:
        Hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        Show();
        Minimize();
        break;
    case SW_SHOWMAXIMIZED:
        Show();
        Maximize();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        Show();
        if (IsMinimized() || IsMaximized())
            Restore();
        break;
    default:
        Show();
        break;
    }
}

int32_t Window::GetShowState() const
{
    if (IsMinimized())
        return SW_SHOWMINIMIZED;
    if (IsMaximized())
        return SW_SHOWMAXIMIZED;
    return SW_SHOWNORMAL;
}

bool Window::IsMinimized() const
{
    return state->headlessMinimised || (SDL_GetWindowFlags(state->window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::IsMaximized() const
{
    return (SDL_GetWindowFlags(state->window) & SDL_WINDOW_MAXIMIZED) != 0;
}

namespace {

// What a desktop tells a window that the player minimised or restored, for drivers without one.
void PushHeadlessShowEvent(SDL_Window* window, SDL_WindowEventID what)
{
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = static_cast<uint8_t>(what);
    SDL_PushEvent(&event);
}

} // namespace

void Window::Minimize()
{
    if (IsHeadlessDriver()) {
        if (!state->headlessMinimised) {
            state->headlessMinimised = true;
            PushHeadlessShowEvent(state->window, SDL_WINDOWEVENT_MINIMIZED);
        }
        return;
    }
    SDL_MinimizeWindow(state->window);
}

void Window::Maximize()
{
    SDL_MaximizeWindow(state->window);
}

void Window::Restore()
{
    if (state->headlessMinimised) {
        state->headlessMinimised = false;
        PushHeadlessShowEvent(state->window, SDL_WINDOWEVENT_RESTORED);
        return;
    }
    SDL_RestoreWindow(state->window);
}

void Window::Raise()
{
    SDL_RaiseWindow(state->window);
}

bool Window::HasInputFocus() const
{
    return (SDL_GetWindowFlags(state->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void Window::SetBordered(bool bordered)
{
    SDL_SetWindowBordered(state->window, bordered ? SDL_TRUE : SDL_FALSE);
}

void Window::SetResizable(bool resizable)
{
    SDL_SetWindowResizable(state->window, resizable ? SDL_TRUE : SDL_FALSE);
}

void Window::SetAlwaysOnTop(bool onTop)
{
    SDL_SetWindowAlwaysOnTop(state->window, onTop ? SDL_TRUE : SDL_FALSE);
}

void Window::SetMinClientSize(int32_t width, int32_t height)
{
    SDL_SetWindowMinimumSize(state->window, std::max(width, int32_t { 1 }), std::max(height, int32_t { 1 }));
}

void Window::SetMaxClientSize(int32_t width, int32_t height)
{
    // SDL reads 0 x 0 as "no maximum".
    SDL_SetWindowMaximumSize(state->window, std::max(width, int32_t { 0 }), std::max(height, int32_t { 0 }));
}

void Window::SetAcceptFiles(bool accept)
{
    // Any non-null pointer marks the window; the pump only asks whether the mark is there.
    SDL_SetWindowData(state->window, AcceptFilesKey, accept ? state.get() : nullptr);
}

bool Window::AcceptsFiles() const
{
    return SDL_GetWindowData(state->window, AcceptFilesKey) != nullptr;
}

WindowRect Window::GetWorkArea() const
{
    WindowRect workArea;
    if (WorkAreaOverridden(workArea))
        return workArea;
    WindowPoint origin = GetClientOrigin();
    WindowRect client = GetClientRect();
    return GetWorkAreaAt({ origin.x + client.Width() / 2, origin.y + client.Height() / 2 });
}

uint32_t Window::GetId() const
{
    return SDL_GetWindowID(state->window);
}

void* Window::GetSdlWindow() const
{
    return state->window;
}

} // namespace Vorn::host
