#pragma once

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/ButtonListener.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vorn::host {
class Window;
}

namespace Vorn {

class CrashTextArea;
class CrashTextBox;
class DialogButton;
class Font;
class SysFont;
class Widget;
class WidgetManager;

// The stages of the crash windows: the report, the details, the upload's progress, the failure
// box with Retry and Cancel, and the end.
enum class CrashWindowStage { Report, Details, Progress, Failed, Done };

// Where the crash windows lie in the frame, in frame pixels. Each window is a caption bar over
// its client area, inside a border: the client area starts at the window's place plus
// (CrashWindowBorder, CrashWindowBorder + CrashWindowCaption).
constexpr int32_t CrashWindowBorder = 3;
constexpr int32_t CrashWindowCaption = 20;
// The smallest frame: every window fits in it wherever the game's logical size is smaller.
constexpr int32_t CrashFrameMinWidth = 640;
constexpr int32_t CrashFrameMinHeight = 480;

// Button ids of the crash windows.
enum CrashButtonId : int32_t {
    CrashSendReportButton = 1,
    CrashCloseNowButton,
    CrashContinueButton,
    CrashDetailsAbortButton,
    CrashProgressAbortButton,
    CrashRetryButton,
    CrashCancelButton,
};

// The crash windows made of the framework's widgets (dialog frames, buttons, texts, and boxes of
// many lines with a scroll bar for the report and the player's description) under a widget manager of their own, drawn into one frame of at least
// CrashFrameMinWidth x CrashFrameMinHeight. They use no application object, skin, resource or
// image registry: the game's own may be what broke.
//
// "Send Report" goes to the details window, "Close Now" ends; "Continue" stores the typed text in
// CrashUserText (line breaks as "\r\n", at most 8191 characters) and starts the upload, "Abort" ends; the progress window ends when the upload is
// done or aborted, and a failed upload shows "Connection Failed" with Retry and Cancel.
class CrashWindowScreen final : public ButtonListener {
public:
    // uploadOffered: "Send Report" is shown; canSend: it and "Continue" are enabled (an
    // application object exists).
    CrashWindowScreen(int32_t frameWidth, int32_t frameHeight, bool uploadOffered, bool canSend);
    ~CrashWindowScreen();
    CrashWindowScreen(const CrashWindowScreen&) = delete;
    CrashWindowScreen& operator=(const CrashWindowScreen&) = delete;

    CrashWindowStage GetStage() const { return stage; }
    // Every font of the windows found a font file (without one nothing could be read).
    bool HasFonts() const;
    // Input goes here, in frame coordinates once the input rectangles are set.
    WidgetManager& GetManager() { return *manager; }
    // One update (10 ms): the widgets, and in the progress window the upload's poll and the
    // progress text, which counts whole seconds from the window's opening.
    void Update();
    // Draws the frame when anything changed since the last draw; true when it did.
    bool Draw();
    const MemoryImage& GetFrame() const { return frame; }
    const uint32_t* GetFramePixels() { return frame.GetBits(); }
    int32_t GetFrameWidth() const { return frameWidth; }
    int32_t GetFrameHeight() const { return frameHeight; }
    // The window's close button: what closing the shown window does.
    void CloseRequested();
    // Enter: the default push button of the shown window, where it has one.
    void PressDefaultButton();
    // Carries out the button the last input released. A button acts only once its own handling
    // has returned, as the window it belongs to may go away.
    void FinishInput();

    void ButtonDepress(int id) override;
    using ButtonListener::ButtonPress;

private:
    // A window's frame at (x, y) around a client area of clientWidth x clientHeight.
    void AddFrame(const char* title, int32_t x, int32_t y, int32_t clientWidth, int32_t clientHeight);
    // Client coordinates of the current window. Word-wrapped text on the face colour:
    CrashTextBox* AddText(const DualString& text, const Font& font, int32_t x, int32_t y, int32_t w, int32_t h);
    // and a boxed text of many lines with its scroll bar.
    CrashTextArea* AddTextArea(const DualString& text, const Font& font, int32_t x, int32_t y, int32_t w, int32_t h,
                               bool editable);
    // font null: the buttons' own font.
    DialogButton* AddButton(int32_t id, const char* label, int32_t x, int32_t y, int32_t w, int32_t h,
                            bool enabled, const Font* font = nullptr);
    void ClearWindow();
    void ShowReport();
    void ShowDetails();
    void ShowProgress();
    void ShowFailed();
    void PollUpload();
    void Act(int32_t buttonId);

    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    bool offered = false;
    bool sendable = false;
    CrashWindowStage stage = CrashWindowStage::Report;
    MemoryImage frame;
    std::unique_ptr<WidgetManager> manager;
    std::unique_ptr<SysFont> boldFont;
    std::unique_ptr<SysFont> reportFont;
    std::unique_ptr<SysFont> smallFont;
    std::unique_ptr<SysFont> progressFont;
    std::unique_ptr<SysFont> buttonFont;
    // The shown window's widgets, in the order added (the frame first).
    std::vector<std::unique_ptr<Widget>> widgets;
    int32_t clientX = 0;
    int32_t clientY = 0;
    CrashTextArea* detailsArea = nullptr;
    CrashTextBox* progressText = nullptr;
    int32_t progressUpdates = 0;
    int32_t progressSeconds = 0;
    bool changed = true;
    int32_t releasedButton = 0;
};

// Called after every pass of the crash windows' loop with the stage shown, the number of passes
// that stage has had before (0 for its first), the window and the frame last presented.
using CrashWindowObserver =
    std::function<void(CrashWindowStage stage, int32_t passInStage, host::Window& window, const MemoryImage& frame)>;

// Shows the crash windows in window, presented scaled to its client area, and runs them until the
// player is done; the window's events come through a message pump of the calling thread. The
// caller makes sure no other thread draws into the window or takes SDL's events meanwhile. False
// when no font file can be found or the first frame cannot be presented: nothing was shown or
// answered, and the caller falls back to the message boxes.
bool RunCrashWindowsInWindow(host::Window& window, int32_t logicalWidth, int32_t logicalHeight, bool uploadOffered,
                             bool canSend, const CrashWindowObserver& observer = CrashWindowObserver());

} // namespace Vorn
