/*
 * Builds the crash windows from the framework's widgets and runs them as a small state machine
 * inside a host window. RunCrashWindowsInWindow owns the loop: a pass hands waiting messages to
 * Dispatch, runs the updates that are due, presents the frame if it was redrawn and then waits
 * briefly for more input. A released button only leaves its id in the screen; FinishInput passes
 * it to Act, which swaps one window for the next. Leaving a window frees its widgets through
 * ClearWindow, so nothing may use them afterwards. While an upload runs, Update polls it, and the
 * answer picks the next stage.
 */
#include "VornAppFramework/crash/CrashWindowWidgets.h"

#include "VornAppFramework/crash/CrashTextArea.h"
#include "VornAppFramework/crash/CrashWindows.h"
#include "VornAppFramework/crash/ProgramStatics.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"
#include "host/time/Time.h"
#include "host/window/Window.h"

#include <algorithm>
#include <string>

namespace Vorn {

namespace {

// Length of one update, and also the longest the loop waits for a message, so updates keep coming
// without input.
constexpr uint32_t UpdateMs = 10;
// Updates of the progress window per poll of the upload (20 ms) and per second.
constexpr int32_t UpdatesPerPoll = 2;
constexpr int32_t UpdatesPerSecond = 100;
// The most updates one pass catches up on, so a stalled pass does not run a burst of them.
constexpr int32_t MaxUpdatesPerPass = 10;
// Applied twice: to typing, where a line break counts as one character, and again in
// CrashUserTextOf, where it counts as two. A text with many breaks can therefore be cut although
// the box accepted it.
constexpr int32_t MaxUserTextChars = 8191;

constexpr Color FaceColor(212, 208, 200);
constexpr Color DarkColor(64, 64, 64);
constexpr Color CaptionColor(10, 36, 106);
constexpr Color TextColor(0, 0, 0);
constexpr Color CaptionTextColor(255, 255, 255);
constexpr Color BackdropColor(0, 0, 0);

// What the player typed as the upload sends it: line breaks as "\r\n", as the report's own, and
// at most MaxUserTextChars characters of that.
std::string CrashUserTextOf(const DualString& typed)
{
    // The limit is tested before a character is added, so a line break can overshoot it by one:
    // with 8190 characters collected, "\r\n" makes 8192. The Substr at the end brings that back to
    // 8191.
    DualString withBreaks;
    for (int i = 0; i < typed.Length() && withBreaks.Length() < MaxUserTextChars; ++i) {
        if (typed.CharAt(i) == '\n')
            withBreaks.AppendChar('\r');
        withBreaks.AppendChar(typed.CharAt(i));
    }
    return withBreaks.Substr(0, MaxUserTextChars).ToNarrowString();
}

std::unique_ptr<SysFont> MakeFont(const char* face, int pointSize, bool bold)
{
    // No image registry: the application's may be what broke.
    return std::make_unique<SysFont>(nullptr, DualString(face), pointSize, 0, bold, false, false);
}

// A window of the crash windows: a caption bar with the title over the face colour, in a border.
// The dialog is not dragged: the windows stay where the player expects them.
class CrashWindowFrame final : public Dialog {
public:
    CrashWindowFrame(const char* title, const Font& font)
        : Dialog(nullptr, nullptr, 0, true, DualString(title), DualString(), DualString(), 0)
    {
        dragAllowed = false;
        dialogListener = nullptr;
        // Under the window's own widgets, which are added after it.
        priority = 0;
        SetHeaderFont(&font);
        SetLinesFont(&font);
    }

    void Draw(Graphics& g) override
    {
        // Painted from back to front, each fill leaving a rim of the one below. For a client area
        // of 400 x 300 the window is 406 x 326: a dark edge one pixel wide, then the face, then a
        // caption bar of 400 x 18 at (3, 3). The client area starts at y 23, two pixels below the
        // bar.
        g.SetColor(DarkColor);
        g.FillRect(0, 0, width, height);
        g.SetColor(FaceColor);
        g.FillRect(1, 1, width - 2, height - 2);
        g.SetColor(CaptionColor);
        g.FillRect(CrashWindowBorder, CrashWindowBorder, width - 2 * CrashWindowBorder, CrashWindowCaption - 2);
        g.SetFont(headerFont.get());
        g.SetColor(CaptionTextColor);
        // Centres the font's ascent in the 18 pixel bar. With an ascent of 10 the baseline is 3 +
        // 28 / 2 = 17, which leaves four pixels above the letters and four below the baseline.
        const int baseline = CrashWindowBorder + (CrashWindowCaption - 2 + headerFont->GetAscent()) / 2;
        g.DrawString(headerText, CrashWindowBorder + 4, baseline);
    }
};

} // namespace

// Read-only text word-wrapped on the face colour: the windows' explanations and the progress text.
class CrashTextBox final : public Widget {
public:
    // The box draws with a duplicate of the font, which it owns, so it does not depend on the
    // caller's font staying alive.
    CrashTextBox(const DualString& content, const Font& textFont) : font(textFont.Duplicate()) { SetText(content); }

    void SetText(const DualString& content)
    {
        text = content;
        // Update changes the progress text without setting the screen's changed flag, so this mark
        // is what asks for the redraw.
        MarkDirty();
    }

    void Draw(Graphics& g) override
    {
        g.SetFont(font.get());
        g.SetColor(TextColor);
        // Wrapped text that needs more height than the box has is cut at the margin instead of
        // running over the buttons below.
        g.ClipRect(2, 2, width - 4, height - 4);
        g.WriteWordWrapped(Rect(2, 2, width - 4, height - 4), text, font->GetLineSpacing());
    }

private:
    std::unique_ptr<Font> font;
    DualString text;
};

CrashWindowScreen::CrashWindowScreen(int32_t width, int32_t height, bool uploadOffered, bool canSend)
    : frameWidth(std::max(width, CrashFrameMinWidth)), frameHeight(std::max(height, CrashFrameMinHeight)),
      offered(uploadOffered), sendable(canSend), frame(static_cast<ImageRegistry*>(nullptr)),
      manager(std::make_unique<WidgetManager>(nullptr)), boldFont(MakeFont("Arial", 9, true)),
      reportFont(MakeFont("Courier New", 8, false)), smallFont(MakeFont("Tahoma", 8, false)),
      progressFont(MakeFont("Tahoma", 10, true)), buttonFont(MakeFont("Arial", 9, true))
{
    // The frame needs its pixels before the manager gets it as screen image, and the manager must
    // be ready before ShowReport adds widgets to it.
    frame.Create(frameWidth, frameHeight);
    const Rect area(0, 0, frameWidth, frameHeight);
    // Frame and input coordinates are the same at first. RunCrashWindowsInWindow replaces the
    // second rectangle with the place the frame takes in the window.
    manager->SetInputRects(area, area);
    manager->screenImage = &frame;
    manager->GotFocus();
    ShowReport();
}

CrashWindowScreen::~CrashWindowScreen()
{
    // The widget list is declared after the manager and so is destroyed before it. Taking the
    // widgets out here keeps the manager from holding pointers to destroyed ones.
    ClearWindow();
}

bool CrashWindowScreen::HasFonts() const
{
    // A font object exists even when it found no font file, so each one has to be asked.
    return boldFont->Ok() && reportFont->Ok() && smallFont->Ok() && progressFont->Ok() && buttonFont->Ok();
}

// Must come first when a window is built: it sets the client origin that AddText, AddTextArea and
// AddButton add to their coordinates. A window at (64, 64) gets its client origin at (67, 87).
void CrashWindowScreen::AddFrame(const char* title, int32_t x, int32_t y, int32_t clientWidth, int32_t clientHeight)
{
    auto window = std::make_unique<CrashWindowFrame>(title, *boldFont);
    window->Resize(x, y, clientWidth + 2 * CrashWindowBorder, clientHeight + 2 * CrashWindowBorder + CrashWindowCaption);
    clientX = x + CrashWindowBorder;
    clientY = y + CrashWindowBorder + CrashWindowCaption;
    manager->AddWidget(window.get());
    // The manager has the plain pointer, while this list owns the widget and decides when it is
    // freed.
    widgets.push_back(std::move(window));
}

CrashTextBox* CrashWindowScreen::AddText(const DualString& text, const Font& font, int32_t x, int32_t y, int32_t w,
                                         int32_t h)
{
    auto box = std::make_unique<CrashTextBox>(text, font);
    box->Resize(clientX + x, clientY + y, w, h);
    CrashTextBox* made = box.get();
    manager->AddWidget(made);
    widgets.push_back(std::move(box));
    return made;
}

CrashTextArea* CrashWindowScreen::AddTextArea(const DualString& text, const Font& font, int32_t x, int32_t y,
                                              int32_t w, int32_t h, bool editable)
{
    auto area = std::make_unique<CrashTextArea>(font, editable, MaxUserTextChars);
    // Sized before the text is set, so that the lines are wrapped for the final width.
    area->Resize(clientX + x, clientY + y, w, h);
    area->SetText(text);
    CrashTextArea* made = area.get();
    manager->AddWidget(made);
    widgets.push_back(std::move(area));
    return made;
}

DialogButton* CrashWindowScreen::AddButton(int32_t id, const char* label, int32_t x, int32_t y, int32_t w, int32_t h,
                                           bool enabled, const Font* font)
{
    // The screen is the button's listener, so a release arrives in ButtonDepress with this id.
    auto button = std::make_unique<DialogButton>(nullptr, id, this);
    button->label = DualString(label);
    button->SetFont(font != nullptr ? font : buttonFont.get());
    // Dark labels on the face colour; a disabled one greyed.
    const int buttonColors[8][3] = { { 0, 0, 0 },       { 0, 0, 0 },       { 64, 64, 64 },    { 255, 255, 255 },
                                     { 128, 128, 128 }, { 212, 208, 200 }, { 0, 0, 0 },       { 128, 128, 128 } };
    button->SetColors(buttonColors, 8);
    button->Resize(clientX + x, clientY + y, w, h);
    button->SetDisabled(!enabled);
    DialogButton* made = button.get();
    manager->AddWidget(made);
    widgets.push_back(std::move(button));
    return made;
}

void CrashWindowScreen::ClearWindow()
{
    // The order matters: focus is dropped while the focused widget still exists, then the widgets
    // leave the manager, last added first, and only then are they freed. The two plain pointers
    // refer to widgets in the list and are cleared with it. The changed flag makes the next Draw
    // repaint even if no new window follows.
    manager->SetFocus(nullptr);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        manager->RemoveWidget(it->get());
    widgets.clear();
    detailsArea = nullptr;
    progressText = nullptr;
    changed = true;
}

// Called only by the constructor, when there is no earlier window to clear.
void CrashWindowScreen::ShowReport()
{
    stage = CrashWindowStage::Report;
    AddFrame("Fatal Error!", 64, 64, 400, 300);
    AddText(CrashExplanationText, *boldFont, 8, 8, 384, 84);
    CrashTextArea* report = AddTextArea(DualString(CrashReportText), *reportFont, 8, 92, 384, 168, false);
    // Two buttons of 188 with a gap of 8 fill the same 384 pixels as the single one: 8 + 188 + 8 =
    // 204, and 204 + 188 = 392.
    if (offered) {
        AddButton(CrashSendReportButton, "Send Report", 8, 268, 188, 24, sendable);
        AddButton(CrashCloseNowButton, "Close Now", 204, 268, 188, 24, true);
    } else {
        AddButton(CrashCloseNowButton, "Close Now", 8, 268, 384, 24, true);
    }
    // With the focus on the report, the scrolling keys work without a click.
    manager->SetFocus(report);
}

void CrashWindowScreen::ShowDetails()
{
    ClearWindow();
    stage = CrashWindowStage::Details;
    AddFrame("Error Details", 80, 80, 400, 300);
    AddText(CrashDetailsPromptText, *boldFont, 8, 8, 384, 84);
    // Kept so that Act can read the typed text when "Continue" is released.
    detailsArea = AddTextArea(DualString(), *smallFont, 8, 92, 384, 168, true);
    AddButton(CrashContinueButton, "Continue", 8, 268, 188, 24, sendable);
    AddButton(CrashDetailsAbortButton, "Abort", 204, 268, 188, 24, true);
    manager->SetFocus(detailsArea);
}

void CrashWindowScreen::ShowProgress()
{
    ClearWindow();
    stage = CrashWindowStage::Progress;
    // Retry opens this window again, so both counters start over and the text begins without dots.
    progressUpdates = 0;
    progressSeconds = 0;
    AddFrame("Submitting Report", 64, 64, 240, 64);
    progressText = AddText(DualString(CrashProgressText(0)), *progressFont, 24, 10, 224, 24);
    AddButton(CrashProgressAbortButton, "Abort", 72, 36, 96, 22, true, smallFont.get());
}

// PollCrashUpload has already reset the transfer when it reports a failure, so Retry starts from
// an idle one.
void CrashWindowScreen::ShowFailed()
{
    ClearWindow();
    stage = CrashWindowStage::Failed;
    AddFrame("Connection Failed", 96, 96, 300, 80);
    AddText(CrashConnectFailedText, *boldFont, 8, 8, 284, 32);
    AddButton(CrashRetryButton, "Retry", 8, 48, 138, 24, true);
    AddButton(CrashCancelButton, "Cancel", 154, 48, 138, 24, true);
}

void CrashWindowScreen::ButtonDepress(int id)
{
    // Only noted here; zero can mean "none" because the button ids start at 1.
    releasedButton = id;
}

void CrashWindowScreen::FinishInput()
{
    const int32_t id = releasedButton;
    // Cleared before acting, so one release is carried out once.
    releasedButton = 0;
    if (id != 0)
        Act(id);
}

void CrashWindowScreen::Act(int32_t id)
{
    switch (id) {
    case CrashSendReportButton:
        if (stage == CrashWindowStage::Report && sendable)
            ShowDetails();
        break;
    case CrashContinueButton:
        if (stage != CrashWindowStage::Details || !sendable)
            break;
        // The text must be read before ShowProgress, which frees the text area, and stored before
        // the upload starts, because the upload thread reads CrashUserText.
        CrashUserText = CrashUserTextOf(detailsArea->GetText());
        ShowProgress();
        StartCrashUpload();
        break;
    case CrashProgressAbortButton:
        // Only asks for the end. The progress window stays until PollUpload sees that the upload
        // has ended.
        AbortCrashUpload();
        break;
    case CrashRetryButton:
        ShowProgress();
        StartCrashUpload();
        break;
    case CrashCloseNowButton:
    case CrashDetailsAbortButton:
    case CrashCancelButton:
        ClearWindow();
        stage = CrashWindowStage::Done;
        break;
    default:
        break;
    }
}

void CrashWindowScreen::CloseRequested()
{
    switch (stage) {
    case CrashWindowStage::Report: Act(CrashCloseNowButton); break;
    case CrashWindowStage::Details: Act(CrashDetailsAbortButton); break;
    case CrashWindowStage::Progress: Act(CrashProgressAbortButton); break;
    case CrashWindowStage::Failed: Act(CrashCancelButton); break;
    case CrashWindowStage::Done: break;
    }
}

// In the report window Enter closes and does not send. The details and failure windows have no
// default button, so Enter does nothing here for them.
void CrashWindowScreen::PressDefaultButton()
{
    if (stage == CrashWindowStage::Report)
        Act(CrashCloseNowButton);
    else if (stage == CrashWindowStage::Progress)
        Act(CrashProgressAbortButton);
}

void CrashWindowScreen::PollUpload()
{
    // Ended covers both a finished and an aborted upload. After a failure the stage is no longer
    // Progress, so polling rests until Retry.
    switch (PollCrashUpload()) {
    case CrashUploadPoll::Running: break;
    case CrashUploadPoll::Ended:
        ClearWindow();
        stage = CrashWindowStage::Done;
        break;
    case CrashUploadPoll::Failed: ShowFailed(); break;
    }
}

void CrashWindowScreen::Update()
{
    FinishInput();
    // The button just carried out may have ended the windows, and then there is nothing left to
    // update.
    if (stage == CrashWindowStage::Done)
        return;
    if (manager->UpdateFrame())
        changed = true;
    if (stage != CrashWindowStage::Progress)
        return;
    ++progressUpdates;
    // At update 100 the text becomes "Please Wait ." and at update 200 it gains a second dot.
    if (progressUpdates % UpdatesPerSecond == 0) {
        ++progressSeconds;
        progressText->SetText(DualString(CrashProgressText(progressSeconds)));
    }
    // The poll comes last because it can replace the window, after which progressText is null.
    if (progressUpdates % UpdatesPerPoll == 0)
        PollUpload();
}

bool CrashWindowScreen::Draw()
{
    if (!changed && !manager->IsDirty())
        return false;
    changed = false;
    {
        // The block ends this Graphics before the manager draws into the same frame. As the
        // backdrop wipes everything, all widgets are then marked for drawing, not just the changed
        // ones.
        Graphics g(&frame);
        g.SetColor(BackdropColor);
        g.FillRect(0, 0, frameWidth, frameHeight);
    }
    manager->MarkAllDirty();
    manager->DrawScreen();
    return true;
}

namespace {

// The frame's place in the window's client area, as a scaled present puts it: as large as the
// aspect allows, centred.
Rect ScaledTarget(const host::WindowRect& client, int32_t frameWidth, int32_t frameHeight)
{
    // At least 1, so an empty client area still gives usable numbers.
    const int64_t outputWidth = std::max(client.Width(), 1);
    const int64_t outputHeight = std::max(client.Height(), 1);
    int64_t width = outputWidth;
    int64_t height = outputHeight;
    // Cross-multiplied to compare the aspects without fractions. A 640 x 480 frame in a 1920 x
    // 1080 client area: 1920 * 480 = 921600 is more than 1080 * 640 = 691200, so the height
    // decides. The width becomes 640 * 1080 / 480 = 1440, with bars of 240 on either side.
    if (outputWidth * frameHeight > outputHeight * frameWidth)
        width = frameWidth * outputHeight / frameHeight;
    else
        height = frameHeight * outputWidth / frameWidth;
    return Rect(static_cast<int32_t>((outputWidth - width) / 2), static_cast<int32_t>((outputHeight - height) / 2),
                static_cast<int32_t>(width), static_cast<int32_t>(height));
}

void Dispatch(CrashWindowScreen& screen, const host::WindowMessage& message)
{
    WidgetManager& manager = screen.GetManager();
    // The position is signed, since a mouse dragged out of the window can report places left of or
    // above it. Only the mouse messages listed below use it.
    int x = host::LowSigned(message.lParam);
    int y = host::HighSigned(message.lParam);
    switch (message.message) {
    case host::WM_CLOSE: screen.CloseRequested(); return;
    case host::WM_MOUSEMOVE:
    case host::WM_LBUTTONDOWN:
    case host::WM_LBUTTONUP:
    case host::WM_LBUTTONDBLCLK:
    case host::WM_RBUTTONDOWN:
    case host::WM_RBUTTONUP:
        // Turns window coordinates into frame coordinates by the rectangles the loop set, so this
        // has to precede the handlers in the second switch.
        manager.MapMouse(x, y);
        break;
    default: break;
    }
    switch (message.message) {
    case host::WM_MOUSEMOVE: manager.MouseMove(x, y); break;
    case host::WM_LBUTTONDOWN: manager.MouseDown(x, y, 1); break;
    case host::WM_LBUTTONDBLCLK: manager.MouseDown(x, y, 2); break;
    case host::WM_LBUTTONUP: manager.MouseUp(x, y, 1); break;
    case host::WM_RBUTTONDOWN: manager.MouseDown(x, y, -1); break;
    case host::WM_RBUTTONUP: manager.MouseUp(x, y, -1); break;
    case host::WM_MOUSEWHEEL:
        // One notch of the wheel is 120, so a message of 240 scrolls by 2, and the sign gives the
        // direction.
        manager.MouseWheel(host::HighSigned(static_cast<int64_t>(message.wParam)) / host::WHEEL_DELTA);
        break;
    case host::WM_KEYDOWN:
        // Enter goes to the default button instead of the focused widget. A line break in the
        // description can still arrive as WM_CHAR.
        if (message.wParam == host::VK_RETURN)
            screen.PressDefaultButton();
        else
            manager.KeyDown(static_cast<int>(message.wParam));
        break;
    case host::WM_KEYUP: manager.KeyUp(static_cast<int>(message.wParam)); break;
    case host::WM_CHAR: manager.KeyChar(static_cast<char16_t>(message.wParam)); break;
    default: break;
    }
    // By now the widget's handler has returned, so the window that holds the released button can
    // be freed.
    screen.FinishInput();
}

} // namespace

bool RunCrashWindowsInWindow(host::Window& window, int32_t logicalWidth, int32_t logicalHeight, bool uploadOffered,
                             bool canSend, const CrashWindowObserver& observer)
{
    CrashWindowScreen screen(logicalWidth, logicalHeight, uploadOffered, canSend);
    // Windows without text would ask the player to choose blindly; the message boxes bring
    // their own.
    if (!screen.HasFonts())
        return false;
    host::MessagePump pump;
    pump.SetMainWindow(window.GetId());
    // A window smaller than the frame grows to it, so the windows' text stays readable.
    const host::WindowRect client = window.GetClientRect();
    if (!window.IsFullScreenDesktop() &&
        (client.Width() < screen.GetFrameWidth() || client.Height() < screen.GetFrameHeight()))
        window.SetClientSize(std::max(client.Width(), screen.GetFrameWidth()),
                             std::max(client.Height(), screen.GetFrameHeight()));
    window.Show();
    window.Raise();

    host::PresentImage image;
    image.width = screen.GetFrameWidth();
    image.height = screen.GetFrameHeight();
    // Four bytes a pixel: a row of 640 pixels takes 2560 bytes.
    image.pitchBytes = image.width * 4;
    bool presentedOnce = false;
    CrashWindowStage lastStage = screen.GetStage();
    int32_t passInStage = 0;
    uint32_t lastUpdate = host::TickCountMs();
    while (screen.GetStage() != CrashWindowStage::Done) {
        // Worked out anew in each pass, because the client area may have changed size.
        const Rect target = ScaledTarget(window.GetClientRect(), image.width, image.height);
        screen.GetManager().SetInputRects(Rect(0, 0, image.width, image.height), target);
        host::WindowMessage message;
        while (screen.GetStage() != CrashWindowStage::Done && pump.PeekMessage(message)) {
            // Messages for other windows are taken from the queue and dropped.
            if (message.window == window.GetId() || message.window == 0)
                Dispatch(screen, message);
        }
        const uint32_t now = host::TickCountMs();
        // The unsigned difference stays right when the tick count wraps. After 37 ms three updates
        // are due and lastUpdate moves by 30, so the other 7 ms count towards the next pass.
        int32_t due = static_cast<int32_t>((now - lastUpdate) / UpdateMs);
        lastUpdate += static_cast<uint32_t>(due) * UpdateMs;
        // The cap comes after lastUpdate has moved by the full amount. After a stall of 500 ms, 10
        // of the 50 due updates run and the other 40 are dropped, not caught up later.
        for (due = std::min(due, MaxUpdatesPerPass); due > 0 && screen.GetStage() != CrashWindowStage::Done; --due)
            screen.Update();
        // Leaves before drawing, as the widgets are gone and only the empty backdrop would be
        // shown.
        if (screen.GetStage() == CrashWindowStage::Done)
            break;
        if (screen.Draw() || !presentedOnce) {
            image.pixels = screen.GetFramePixels();
            if (!window.Present(image, true)) {
                // Nothing shown yet: the message boxes take over. Once shown, a window that stops
                // presenting ends the windows as closing them would.
                if (!presentedOnce)
                    return false;
                // In the progress stage this only requests the abort, so the loop goes on until a
                // later update finds the upload ended.
                screen.CloseRequested();
                continue;
            }
            presentedOnce = true;
        }
        // Done before the observer is called, so it sees pass 0 for a new stage.
        if (screen.GetStage() != lastStage) {
            lastStage = screen.GetStage();
            passInStage = 0;
        }
        if (observer)
            observer(lastStage, passInStage, window, screen.GetFrame());
        ++passInStage;
        // Sleeps until a message comes or the next update is near. Further waiting messages are
        // taken at the start of the next pass.
        if (pump.GetMessage(message, static_cast<int32_t>(UpdateMs)) &&
            (message.window == window.GetId() || message.window == 0))
            Dispatch(screen, message);
    }
    return true;
}

} // namespace Vorn
