#pragma once

#include "KelLib/RetryPrompt.h"
#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/LockSection.h"
#include "VornAppFramework/base/Ratio.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/ImageRegistry.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SharedImage.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/PropertyStore.h"
#include "VornAppFramework/sound/SoundOwner.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/DialogListener.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

class DDInterface;
class Dialog;
class Graphics;
class Image;
class ImageCache;
class ImageLoadRequest; // VornAppFramework/resources/ImageLib.h
class MusicInterface;
class Platform;
class DDImage;
class Rect;
class ResourceManager;
class SharedImageRef;
class SoundManager;
class UserDataMgr;
class Widget;
class WidgetManager;

// One queued window event; the platform posts it and the main loop dispatches it.
struct InputEvent {
    int32_t type = 0;
    int32_t x = 0;
    int32_t y = 0;
    float fx = 0.0f;
    float fy = 0.0f;
    // Key code, character, wheel delta, show state or activation flag.
    int32_t param = 0;
};

// The window event types of InputEvent::type.
namespace InputEventType {
constexpr int32_t ShowState = 0;    // param 0 minimised, 1 restored, 2 maximised
constexpr int32_t Moved = 1;
constexpr int32_t Timer = 2;
constexpr int32_t LeftDown = 3;
constexpr int32_t RightDown = 4;
constexpr int32_t MiddleDown = 5;
constexpr int32_t LeftDoubleClick = 6;
constexpr int32_t RightDoubleClick = 7;
constexpr int32_t LeftUp = 8;
constexpr int32_t RightUp = 9;
constexpr int32_t MiddleUp = 10;
constexpr int32_t MouseMove = 11;
constexpr int32_t KeyDown = 12;
constexpr int32_t SysKeyDown = 13;  // Alt held
constexpr int32_t KeyUp = 14;
constexpr int32_t SysKeyUp = 15;
constexpr int32_t Char = 16;
constexpr int32_t Close = 17;
constexpr int32_t Wheel = 18;       // param: wheel delta, 120 per notch
constexpr int32_t DisplayChange = 19;
constexpr int32_t ColorChange = 20;
constexpr int32_t Activate = 21;    // param non-zero when activated
constexpr int32_t MouseMoveOther = 22;
constexpr int32_t Last = 22;
} // namespace InputEventType

// The window events waiting for the main loop, oldest first: a ring over storage that only grows,
// doubling when full, so that the steady stream of timer ticks and pointer moves allocates
// nothing once the ring has held the most events ever waiting at once. Read and written with the
// standard containers' names, as the list it stands in for was.
class InputQueue {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = InputEvent;
        using difference_type = std::ptrdiff_t;
        using pointer = const InputEvent*;
        using reference = const InputEvent&;

        const_iterator(const InputQueue* owner, size_t position) : queue(owner), index(position) {}
        reference operator*() const { return queue->At(index); }
        pointer operator->() const { return &queue->At(index); }
        const_iterator& operator++()
        {
            ++index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++index;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index == other.index; }
        bool operator!=(const const_iterator& other) const { return index != other.index; }

    private:
        const InputQueue* queue = nullptr;
        // Counted from the oldest event.
        size_t index = 0;
    };

    bool empty() const { return count == 0; }
    size_t size() const { return count; }
    // The oldest and the newest event; the queue must not be empty.
    const InputEvent& front() const { return At(0); }
    const InputEvent& back() const { return At(count - 1); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count); }
    void push_back(const InputEvent& event);
    // Drops the oldest event; the queue must not be empty.
    void pop_front();
    // Drops every event and keeps the storage.
    void clear();

private:
    const InputEvent& At(size_t index) const { return slots[(head + index) & (slots.size() - 1)]; }

    // A power of two in size once anything was queued.
    std::vector<InputEvent> slots;
    size_t head = 0;
    size_t count = 0;
};

// The cursor kinds of VornAppBase::SetCursor; custom cursor images use the same numbers.
namespace CursorKind {
constexpr int32_t Pointer = 0;
constexpr int32_t Hand = 1;
constexpr int32_t Dragging = 2;
constexpr int32_t Text = 3;
constexpr int32_t NotAllowed = 4;
constexpr int32_t Move = 5;
constexpr int32_t SizeNeSw = 6;
constexpr int32_t SizeNs = 7;
constexpr int32_t SizeNwSe = 8;
constexpr int32_t SizeWe = 9;
constexpr int32_t Busy = 10;
constexpr int32_t Hidden = 11; // no built-in cursor: the cursor disappears
constexpr int32_t Custom = 12; // no built-in cursor: used with a custom image only
constexpr int32_t Count = 13;
} // namespace CursorKind

// The record passed with an application event. A handler that takes the request up writes its
// answer into `answer`; the sender reads it after the call.
struct AppRequest {
    AppRequest() = default;
    AppRequest(int32_t requestValue, void* requestPtr) : value(requestValue), ptr(requestPtr) {}

    int32_t value = 0;
    void* ptr = nullptr;
    int32_t arg = 0;
    DualString text;
    int32_t answer = 0;
};

// The application object: exactly one per process, made by the game's application class, which
// derives from it and fills its hooks. The application tier reaches it through gVornApp; the
// layers below reach it only through the interfaces it implements and installs for its lifetime:
// the image registry of graphics, the property store of the properties reader, the retry prompt
// of the section parser and the sound owner of the sound managers. Fields are public because the
// platform, the display and the loaders read and set them.
class VornAppBase : public ButtonListener,
                    public DialogListener,
                    public ImageRegistry,
                    public PropertyStore,
                    public RetryPrompt,
                    public SoundOwner {
public:
    VornAppBase();
    VornAppBase(const VornAppBase&) = delete;
    VornAppBase& operator=(const VornAppBase&) = delete;

    // The application listens to its own dialogs: button 1000 of dialog d becomes ButtonPress
    // (d + 2000), button 1001 becomes d + 3000, other buttons are ignored.
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    // The table of virtual operations, after the listener's, in order.
    virtual bool UpdateStep();
    virtual void UpdateFrames();
    virtual bool UpdateApp();
    virtual void UpdateFramesPartial(float fraction);
    virtual int SetDisplayMode(int mode);
    virtual void MakeWindow();
    virtual void ApplyCursor();
    virtual void ApplyImageCommitOptions();
    virtual void DeleteImageSoftwareBuffers();
    virtual void DeleteImageCachedData();
    virtual void LoadingThreadCompleted();
    virtual ~VornAppBase();
    virtual void InitSound();
    // A new music interface, owned by the caller.
    virtual MusicInterface* CreateMusicInterface();
    virtual void Init();
    virtual void Cleanup();
    virtual void MainLoopExited();
    virtual void LoadingThreadProc();
    virtual void SendSuspendEvent();
    virtual void SendResumeEvent();
    virtual void PreTerminate();
    virtual void WriteToRegistry();
    virtual void ReadFromRegistry();
    // A new standard dialog without images, owned by the caller until added.
    virtual Dialog* NewDialog(int id, bool modal, const DualString& header, const DualString& lines,
                              const DualString& footer, int buttonMode);
    // Whether NewDialog can make a dialog now. Always in the base; an application whose dialogs
    // need something loaded first (a skin) says when it is there. Main thread.
    virtual bool CanMakeDialogs();
    virtual void PreDisplayHook();
    virtual void PostLoadHook();
    // The display's 3D test ran and found no earlier result of its own in the settings.
    virtual void NewTestResultHook();
    // The drop handle is opaque to everything but the platform.
    virtual void FilesDropped(void* dropHandle);
    virtual bool IncludeInImageDump(MemoryImage* image);
    virtual void DumpImageMemory();
    virtual void RefreshAllWidgets();
    virtual int AppEvent(int code, AppRequest& request);
    virtual void BeginPopup();
    virtual void EndPopup();
    int MsgBox(const DualString& text, const DualString& title, int flags) override;
    void Popup(const DualString& text, bool fatal) override;
    // Deletes the object once the update pass at the current nesting depth, or a shallower one,
    // has ended; takes ownership.
    virtual void SafeDeleteLater(Widget* object);
    virtual void LogScreenSaverError(const DualString& text);
    virtual void UrlOpenFailed(const std::string& url);
    virtual void UrlOpened(const std::string& url);
    virtual bool OpenURL(const std::string& url, bool quitAfter);
    virtual void OnCrash();
    virtual std::string GetCrashInfo(const std::string& text);
    virtual void CrashReportHook(std::map<std::string, std::string>& formFields);
    virtual void Shutdown();
    // The settings (WriteToRegistry, once they were read) and the players' data, as shut-down
    // writes them. Also the last act when the display is lost and the process must end at once.
    void SaveBeforeExit();
    // A user file (a player, the player list, the high scores) could not be written to path (a
    // full path): the first time in a run the player is told in the game, at the first update at
    // which a dialog can be made (CanMakeDialogs), in the message dialog SaveFailedDialogId
    // ("SAVE_FAILED_HEADER", then "UNABLE_SAVE_FILE" followed by the path, "SAVE_FAILED_ADVICE"
    // and the advice that fits what the disk shows in the way: "SAVE_FAILED_NOT_A_FILE",
    // "SAVE_FAILED_UNREADABLE", "SAVE_FAILED_READ_ONLY", "SAVE_FAILED_DISK_FULL" or
    // "SAVE_FAILED_UNKNOWN"; the defaults are English). Later failures only have their line on
    // standard error, so the player is not interrupted again. Main thread.
    virtual void UserDataWriteFailed(const std::string& path);
    static constexpr int SaveFailedDialogId = 1001;
    // The settings file did not take a change (its folder is read-only, the disk is full, the file
    // cannot be read): a line on standard error naming the file, and the player is told in the game
    // as for a user file (UserDataWriteFailed). Main thread.
    void SettingsWriteFailed();
    // Every argument the platform gives after the program itself is one option, "key=value" or
    // "key", handed to HandleCommandOption as it stands. A command line that cannot be read whole
    // is reported and ends the program with code 1.
    virtual void ParseCommandLine();
    // The same for the arguments of a text in the desktop's form (SplitCommandArguments).
    virtual void ParseCommandLineArgs(const std::string& text);
    virtual void HandleCommandOption(const std::string& key, const std::string& value);
    virtual void HandleInstanceMessage(int64_t param, int64_t extra);
    virtual void SwitchToOtherInstance();
    virtual void Start();
    virtual void InitApp();
    virtual void BeforeDisplayInit();
    virtual void AfterDisplayInit();
    virtual bool SkipChangeDir(const std::string& folder);
    // Plays a new copy of the sound of soundManager's id (FindOrLoadSound) once, panned from
    // -10000 (left) to 10000 (right); the sound manager keeps and frees the copy. Nothing for an
    // id that holds no sound.
    virtual void PlaySample(int soundId, int pan);
    virtual void PlaySample(int soundId);
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);
    virtual double GetLoadingThreadProgress();
    // Loads the picture of the request (ImageLoadRequest, VornAppFramework/resources/ImageLib.h:
    // a path under the data folder, with or without its extension; .jpg, .png and .gif are tried)
    // into a new image for the display. The caller owns the image and deletes it, after every
    // widget that draws it is gone. Null on failure, with request.errorText saying which file
    // and why. commit readies the pixels for drawing now; useCache changes nothing.
    virtual MemoryImage* GetImage(ImageLoadRequest& request, bool commit, bool useCache);
    // The platform's image for the display, owned by the caller; null without a display.
    DDImage* CreateDisplayImage();
    // The platform's system font, owned by the caller; null without a platform or such a font.
    Font* CreateSysFont(const DualString& face, int32_t size, bool bold, bool italic, bool underline,
                        bool keepSystemFont);
    // The platform sets up the application-data folder; nothing without a platform.
    void InitAppDataFolder();
    void GetSharedImage(SharedImageRef& handle, ImageLoadRequest& request, const std::string& variant,
                        bool& created, bool useCache) override;
    // The size in effect: the window's while windowed with useWindowSize, else the screen mode's;
    // a value of 0 or less gives the logical size.
    virtual int GetWindowWidth();
    virtual int GetWindowHeight();
    virtual void GetWindowSize(int& outWidth, int& outHeight);
    virtual void GetDesktopSize(int& outWidth, int& outHeight);
    virtual void ClampPreferredSize();
    virtual void EnlargePreferredSize();
    virtual bool AllowPause();
    virtual void SwitchScreenMode(bool toWindowed, bool to3D, bool force);
    virtual void SetWindowed(bool toWindowed);
    virtual void ReapplyScreenMode();
    // Makes a standard dialog under the id (a dialog already there is killed) and adds it; the
    // application owns it (KillDialog ends it).
    virtual Dialog* DoDialog(int id, bool modal, const DualString& header, const DualString& lines,
                             const DualString& footer, int buttonMode);
    // Null when no dialog has the id.
    virtual Dialog* GetDialog(int id);
    // Takes ownership of the dialog; a dialog already under the id is killed first.
    virtual void AddDialog(Dialog* dialog);
    virtual void AddDialog(int id, Dialog* dialog);
    virtual bool KillDialog(Dialog* dialog);
    virtual bool KillDialog(int id);
    // False when no dialog has the id. With deleteDialog the dialog goes to SafeDeleteLater.
    virtual bool KillDialog(int id, bool removeWidget, bool deleteDialog);
    virtual int GetDialogCount();
    virtual void ModalOpen();
    virtual void ModalClose();
    virtual void CloseRequested(bool force);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual bool IsAltKeyUsed(int character);
    virtual bool DebugKey(int key);
    virtual bool KeyHook(int key, bool ctrl, bool alt);
    virtual bool KeyEventHook(int kind, int code, int flags);
    virtual bool PointerEventHook(int kind, int pointer, int pointerX, int pointerY);
    virtual void CloseHook();
    virtual void DisplayInitHook();
    virtual std::string GetCrashExtraText();
    virtual void WindowResized();
    virtual void Maximized();
    virtual bool CheckSignature(const Buffer& data, const std::string& fileName);
    virtual bool Redraw(bool full);
    // A null rectangle presents the whole screen.
    virtual void Present(const Rect* updateRect);
    virtual void PreDrawWidgets(Graphics& g);
    virtual void PostDrawWidgets(Graphics& g);
    virtual void OpenPak();
    virtual void LoadData();
    virtual void MainLoop();
    virtual bool RunAppStep(bool& updated);
    virtual bool UpdateAppUntilChange();
    virtual bool CanRestore();

    // Deletes every queued object whose recorded depth is at least the current stepDepth; objects
    // queued deeper than that wait until control is back at their own depth.
    void ProcessDelayedDeletes();
    void SetMinimizedPause(bool pause);
    bool Is3DAccelerated() override;
    // The display's answers, false without a display: its 3D test ran and passed; it ran without
    // failure or warning; the system prefers hardware 3D.
    bool GetDisplayStat();
    bool GetDisplayStat2();
    bool GetDisplayStat3();
    bool IsResizable();
    // Both hold the lock; they may be called from the loading thread.
    void AddMemoryImage(MemoryImage* image) override;
    void RemoveMemoryImage(MemoryImage* image) override;
    // The display's renderer makes the image's texture, only while the display draws in 3D.
    void PrepareImageTexture(MemoryImage* image) override;
    // Holds the lock: images may be freed on the loading thread.
    void RemoveImageFromDisplay(MemoryImage* image) override;
    // The renderer reads the texture back also after 3D went off: the texture still holds pixels.
    bool RecoverImageBits(MemoryImage* image) override;
    // The display's layout once it has read one (16 or 32 bits per pixel).
    bool GetDisplayFormat(DisplayPixelFormat& format) const override;
    // The sound owner's side: the hidden window when there is one, else the main window; the
    // update count; the application lock; the deferred-loading switch.
    void* SoundWindow() override;
    int32_t SoundUpdateCount() override;
    LockSection& SoundLock() override;
    bool DeferSoundLoading() override;

    // Start-up and shut-down.
    // The program entry: makes the application with makeApp, runs InitApp, Start and Shutdown on
    // the calling thread, destroys the application and returns 0. Error exits end the process
    // earlier, with their own code.
    static int RunProgram(std::unique_ptr<VornAppBase> (*makeApp)());
    // True only while RunProgram's makeApp runs: the constructor then makes the desktop platform,
    // so the executable's path, the program folder and the version are known from the start (a
    // subclass's constructor may use them). Otherwise it makes the headless stand-in.
    inline static bool constructDesktopPlatform = false;
    // Starts the loading thread once per run; it runs LoadingThreadProc, then raises
    // loadingThreadDone. When the platform gives no thread, the hook runs here on the calling
    // thread instead, so loading still completes.
    void StartLoadingThread();
    // Main thread: waits (without a time-out) until the loading thread has ended, then forgets it.
    void WaitForLoadingThread();
    // Main thread, once after the loading thread has ended: the main thread's priority back to
    // normal, loadingCompleted, then LoadingThreadCompleted. False (and nothing done) before the
    // thread has ended or when it was completed already.
    bool CompleteLoadingThread();
    // Makes changeDir the working folder, once per run, unless SkipChangeDir refuses.
    void ChangeToProgramDir();
    // A thread through the platform; the handle is the caller's, none when no thread was started.
    host::ThreadHandle CreateThread(host::ThreadEntry entry, void* argument);

    // Main loop and frame timing.
    // Restarts the update clock so that time spent outside the loop (a popup, a screen switch,
    // loading) is not caught up; with blockCatchUp, pending time is also dropped after every
    // update for the next 1000 ms.
    void ResetUpdateTimer(bool blockCatchUp);
    // Holding the lock, deletes the shared images whose reference count fell to 0.
    void CleanSharedImages();
    // Set when presenting a frame failed; until a present succeeds, a redraw only retries the
    // display. The display layer reads it too.
    bool displayLost = false;
    // Tick counts of the last display recovery attempt (0: none since the last good present), of
    // the last screen-saver check and of the last frame shown while a demo fast-forwards.
    uint32_t lastDisplayRecoveryMs = 0;
    uint32_t lastScreenSaverCheckMs = 0;
    uint32_t lastFastForwardFrameMs = 0;
    bool fastForwardFrameTimed = false;

    // Input dispatch, focus, muting and the cursor.
    // Called by the window procedure for each window event (types 0 to 22); true when handled, and
    // then the window procedure answers with *result (result may be null).
    bool PostInputEvent(int32_t type, int32_t param, int32_t x, int32_t y, int32_t* result);
    // False when the event was not queued (a popup is up, or the queue already holds its like).
    bool QueueInputEvent(const InputEvent& event);
    // Dispatches the first queued event, or all of them; true when events remain.
    bool ProcessInputQueue(bool oneOnly);
    void SetMinimized(bool minimize);
    void UpdateActive();
    void ToggleSound();
    // kind 0..12; the image is not owned and must live while it is the cursor.
    void SetCursor(int32_t kind);
    void SetCursorImage(int32_t kind, Image* image);
    void SetCustomCursors(bool on);
    void CopyToClipboard(const DualString& text);
    DualString GetClipboard();
    // Passes a text field's request for the on-screen keyboard on to the platform.
    void ShowKeyboard(bool show, int32_t& result);
    // A kind outside 0..3 becomes 0.
    void SetDebugOverlay(bool show, int32_t kind, bool extra);

    // Developer tools: memory statistics and the statistics overlay.
    // Bytes of the loaded sounds, of every image and of the hardware renderer's shared texture
    // atlases; also stores imageMemory and processMemory.
    int64_t MeasureMemory();
    // The same over the sounds and images last used in the frames [fromFrame, toFrame).
    int64_t MeasureImageMemory(int32_t fromFrame, int32_t toFrame);
    // The text DumpImageMemory writes to "_pal.txt" in the user data folder.
    std::string ImageMemoryReport();
    // Before the widgets draw: counts the frame and re-draws the overlay's texts when due.
    void UpdateDebugOverlay();
    // After the widgets: the overlay's images in the bottom-right corner of the screen.
    void DrawDebugOverlay(Graphics& g);
    // The display's 3D primitive counter, shown by overlay kind 3.
    int32_t DisplayPrimitiveCount();
    // Alt+W with Ctrl and Shift as held: the hardware renderer's primitive batching (none), shared
    // textures (Shift), lag prevention (Ctrl) or the textures-of-any-size switch (both), each
    // reported in a message; nothing for a renderer that lacks the switch.
    void ToggleRendererSwitch(bool ctrl, bool shift);
    // A character typed while a demo plays: speed, pause, single step, jumps and sound.
    void DemoPlaybackKey(int32_t character);
    // Runs playback to timeMs before the end of the demo; a target already passed does nothing.
    void DemoJumpBeforeEnd(int64_t timeMs);
    // An entry of "Jump To Time" ("1:30" is 90 s): kept as the last entry, then playback runs to
    // that time plus one second before the end.
    void DemoJumpToTime(const std::string& text);
    // The last entry of "Jump To Time"; empty when none was kept.
    std::string LastDemoJumpText();
    // The markers still ahead, each "name (hh:mm:ss)" with the time left at it, and its update.
    std::vector<std::pair<std::string, int32_t>> DemoMarkersAhead();
    // Runs playback to a marker's update; false (and nothing done) when it has passed.
    bool DemoJumpToMarker(int32_t update);
    // The playback dialogs; each waits until it is closed and answers 0.
    int ShowJumpToTimeDialog();
    int ShowMarkerListDialog();
    // Shows a playback dialog and waits for a button of it while playback stands still: only the
    // real input is dispatched (to the dialog) and frames drawn, no update runs. The dialog's
    // result; Dialog::NoResult when it went or the program shuts down.
    int RunDemoDialog(Dialog* dialog);
    // Set while a playback dialog runs: the real input reaches the widgets then.
    bool demoDialogOpen = false;
    // Clears the widget manager's key-down flags and the modifier states.
    void ClearKeyStates();

    // Screen mode, window size and 3D.
    void Set3D(bool on, bool reinitialise);
    // True when the display result was taken care of (a retry without the preferred size).
    bool HandleDisplayError(int result);
    void ResizeWindow(int32_t newWidth, int32_t newHeight, bool force);

    // Demo recording and playback. While recording, results from the outside world are appended
    // to the demo; while playing, they come from the demo and the outside world is not touched.
    bool FileExistsSynced(const std::string& path, bool sync);
    bool ReadBufferFromFile(const std::string& path, Buffer& out, bool noSync);
    bool WriteBytesToFile(const std::string& path, const uint8_t* bytes, int32_t length, bool noSync);
    bool EraseFile(const std::string& path);
    // A file of the user-data store (UserDataMgr::ReadFile and WriteFile), demo-synced. Reading
    // is false when the file cannot be read; writing replaces the file whole or leaves it as it
    // was and answers false.
    [[nodiscard]] bool ReadUserData(const std::string& name, Buffer& out);
    [[nodiscard]] bool WriteUserData(const std::string& name, const uint8_t* bytes, int32_t length);
    void DemoSyncBuffer(Buffer& buffer);
    void DemoSyncString(std::string& text);
    void DemoSyncDualString(DualString& text);
    void DemoSyncBool(bool& value);
    void DemoAddMarker(const std::string& name);
    void RecordInputEvent(int32_t type, int32_t param, int32_t x, int32_t y);
    // Replays the records due at the current update.
    void ProcessDemo();
    // Writes the recording to demoFileName; a failure is reported on standard error.
    void WriteDemoFile();
    // False with the reason in error.
    bool OpenDemo(std::string& error);
    void SetupRecordFile(int32_t count);
    void SetupPlayFile(int32_t index);
    // The highest number n of the files prefix + n + ".dmo" in the demo folder, 0 when none; with
    // deleteOld and at least keep of them, the lowest-numbered file is deleted.
    int32_t ListDemoFiles(const std::string& prefix, int32_t keep, bool deleteOld);
    void WriteDemoHeader();
    // The folder that holds every demo: "demos/" in the user data folder.
    std::string GetDemoFolder();
    // Where demoFileName lies: an absolute name as it stands, any other inside the demo folder (a
    // leading "demos/" names that folder itself); empty when there is no user data folder for it.
    std::string GetDemoFilePath();
    // Appends a record header, with fillers for gaps of more than 15 updates.
    void WriteDemoTimingBlock(int32_t type, bool shortForm);
    // Reads the next record header into demoShortForm, demoNextType and lastDemoUpdate; false at
    // the end of the stream.
    bool ReadDemoTimingBlock();
    // Playing: reads the next header for a synced operation; false (and playback stopped with an
    // error popup) when the stream ends or the record has another type.
    bool ReadDemoRecordOfType(int32_t type);
    // Stops playback for good (synced reads give their defaults) and tells DemoPlaybackStopped
    // why; used when the stream cannot be read as recorded.
    void StopDemoPlayback(const std::string& reason);
    // A non-fatal popup with the message; a program that replays with nobody watching ends instead.
    virtual void DemoPlaybackStopped(const DualString& message);

    // Registry settings and the command line.
    // Values live under "SOFTWARE\" + registryKey, in the machine-wide hive with useLocalMachine; a
    // value name "sub\name" is the value "name" of the sub-key "sub". With an empty registryKey
    // every call answers false and touches nothing. A failed read leaves its output unchanged.
    bool RegistryWrite(const std::string& valueName, uint32_t type, const void* data, uint32_t length);
    // length: in, the room of data; out, the value's length.
    [[nodiscard]] bool RegistryRead(const std::string& valueName, uint32_t& type, void* data, uint32_t& length);
    bool RegistryWriteString(const std::string& valueName, const std::string& value);
    // A non-empty wide string is stored as binary 16-bit units, anything else as a narrow string.
    bool RegistryWriteDualString(const std::string& valueName, const DualString& value);
    bool RegistryWriteInteger(const std::string& valueName, int32_t value);
    bool RegistryWriteBoolean(const std::string& valueName, bool value);
    // Only a string value of at most 1023 bytes.
    bool RegistryReadString(const std::string& valueName, std::string& value);
    // A binary value becomes a wide string, a string value a narrow one; at most 2046 bytes.
    bool RegistryReadDualString(const std::string& valueName, DualString& value);
    // Only a 32-bit number.
    bool RegistryReadInteger(const std::string& valueName, int32_t& value);
    bool RegistryReadBoolean(const std::string& valueName, bool& value);
    // False when the key does not exist.
    bool RegistryEraseValue(const std::string& valueName);

    // Property tables and properties files.
    // Reads fileName (through the pak, else the disk) and stores its entries in the property
    // tables. A missing file answers true when not required. With checkSignature the file's
    // ".sig" must hold its signing digest (CheckSignature). Every failure is shown in a non-fatal
    // popup and answered false; entries stored before a parse error stay. noSync: the read is
    // not recorded into or replayed from a demo.
    bool LoadProperties(const std::string& fileName, bool required, bool checkSignature, bool noSync);

    // Popups, errors, exit and message texts.
    bool IsScreenSaver() const;
    // Ends the process with exitCode at once, after the platform's before-exit step and a flush
    // of the standard streams; no destructors run.
    [[noreturn]] void DoExit(int exitCode);
    // Reports the resource manager's last error text; see the next form.
    void ShowResourceError(bool doExit);
    // On the main thread: a non-fatal popup of errorText, then, with doExit, exit code 1. On any
    // other thread: errorText becomes pendingError, errorPending is raised after it and a shut-down
    // is requested; the main loop shows it. Nothing is shown there, and nothing exits.
    void ShowResourceError(const DualString& errorText, bool doExit);
    // Reads "properties/resources.xml" into the resource manager; a failure is shown and ends the
    // program (ShowResourceError with exit).
    void LoadResourceManifest();
    // The stored property, else dflt.
    DualString GetString(const std::string& id, const DualString& dflt) const;
    // Characters above 255 come back as "?".
    std::string GetNarrowString(const std::string& id, const std::string& dflt) const;
    bool GetBoolean(const std::string& id, bool dflt) const;
    int GetInteger(const std::string& id, int dflt) const;
    // Insert, or overwrite an existing entry.
    void SetString(const std::string& id, const DualString& value) override;
    void SetBoolean(const std::string& id, bool value) override;
    void SetInteger(const std::string& id, int value) override;
    void SetDouble(const std::string& id, double value) override;

    LockSection lock;
    int32_t imageMemory = 0;
    int32_t processMemory = 0;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<UserDataMgr> userData;
    uint32_t randomSeed = 0;
    std::string companyName;
    std::string fullCompanyName;
    std::string dataSubfolder;
    std::string productName = "Product";
    DualString title = "VornApp";
    std::string registryKey;
    std::string changeDir;
    bool changeDirDone = false;
    int32_t catchUpBlockMs = 0;
    int32_t preferredX = -1;
    int32_t preferredY = -1;
    int32_t preferredWidth = 0;
    int32_t preferredHeight = 0;
    int32_t width = 640;
    int32_t height = 480;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
    float desktopFraction = 0.0f;
    int32_t colorDepth = 32;
    double musicVolume = 0.85;
    double sfxVolume = 0.85;
    double savedMusicVolume = 0.0;
    double savedSfxVolume = 0.0;
    bool noSound = false;
    // Sound through BASS 2.4; otherwise effects through DirectSound and music through BASS 2.x.
    bool useBass24 = true;
    bool noMusic = false;
    bool cmdLineParsed = false;
    bool acceptDroppedFiles = false;
    bool appDataBeforeVista = false;
    bool useAppDataFolder = true;
    bool runMainLoop = true;
    bool deferLoading = false;
    host::ThreadHandle loadingThreadHandle;
    bool singleInstance = true;
    int32_t instanceMessage = 0;
    // Entry i = min(i, 255): the saturated sum of two channels.
    std::array<uint8_t, 512> add8 {};
    std::unique_ptr<WidgetManager> widgetManager;
    std::map<int, Dialog*> dialogMap;
    std::list<Dialog*> dialogList;
    uint32_t mainThreadId = 0;
    bool crashed = false;
    // Set by "-crash": the first update raises the fault the crash handler reports.
    bool crashRequested = false;
    // The notice of a failed save waiting for an update that can show it; empty when none waits.
    DualString saveFailurePending;
    // The player has been told of a failed save in this run.
    bool saveFailureTold = false;
    bool running = false;
    std::atomic<bool> shutdown = false;
    bool exitLoop = false;
    bool windowed = true;
    bool isPhysWindowed = true;
    bool forceFullScreen = false;
    bool fullRedraw = false;
    bool switchedToFullScreen = false;
    bool forceWindowed = false;
    bool initDone = false;
    uint32_t startTick = 0;
    // Opaque window handles owned by the platform.
    void* hwnd = nullptr;
    void* hiddenHwnd = nullptr;
    bool screenSaver = false;
    bool updatesSuspended = false;
    // While set the 3D renderer opens no scene and draws nothing; MakeWindow clears it.
    bool drawingSuspended = false;
    InputQueue inputQueue;
    bool popupActive = false;
    bool allowPageFlip = true;
    // Owned; made by the platform during start-up.
    DDInterface* display = nullptr;
    std::unique_ptr<MusicInterface> musicInterface;
    bool registryRead = false;
    bool useLocalMachine = false;
    std::string versionString;
    std::array<Image*, 13> cursorImages {};
    bool urlPending = false;
    bool quitAfterUrl = false;
    std::string pendingUrl;
    uint32_t urlOpenTick = 0;
    uint32_t lastTimerTick = 0;
    uint32_t inactiveSince = 0;
    uint32_t lastInputTick = 0;
    int32_t muteCount = 0;
    int32_t autoMuteCount = 0;
    bool storeMuted = false;
    bool fastForwardMuted = false;
    bool muteOnLostFocus = true;
    bool muteStopsMusic = false;
    std::set<MemoryImage*> imageSet;
    // (file name, variant) -> entry; entries stay where they are until a clean-up pass.
    std::map<std::pair<std::string, std::string>, SharedImage> sharedImages;
    // Set by handle releases on any thread, outside the lock.
    std::atomic<bool> sharedImagesDirty {false};
    int32_t nonDrawCount = 0;
    int32_t updateInterval = 10;
    bool inRedraw = false;
    // The first frame has been presented (a start-up step).
    bool framePresented = false;
    bool redrawSkipped = false;
    bool updatedSinceRedraw = true;
    double updateFraction = 0.0;
    double pendingMs = 0.0;
    uint32_t lastClockTime = 0;
    int32_t updateCount = 0;
    int32_t stepState = 0;
    int32_t stepDepth = 0;
    double updateMultiplier = 1.0;
    bool paused = false;
    bool minimizedPause = false;
    bool suspended = false;
    int32_t fastForwardTo = 0;
    bool fastForwardToMarker = false;
    bool showFastForwardFrame = false;
    // Above 0: while a demo fast-forwards, a frame shows every this many updates instead of once a
    // second of wall time, so that a slow machine draws the same frames as a fast one.
    int32_t fastForwardFrameUpdates = 0;
    int32_t lastFastForwardFrameUpdate = 0;
    uint32_t lastPresentTime = 0;
    uint32_t nextPresentTime = 0;
    int32_t throttleState = 0;
    int32_t cursorKind = 0;
    // The sound effects: FindOrLoadSound gives a sound's id for PlaySample. Without a sound device
    // a silent manager that accepts every name as id 0 and plays nothing.
    std::unique_ptr<SoundManager> soundManager;
    // (depth, object); each object is owned until deleted by ProcessDelayedDeletes.
    std::list<std::pair<int32_t, Widget*>> deferredDeletes;
    bool mouseIn = false;
    bool mainLoopActive = false;
    bool hasFocus = false;
    bool minimized = false;
    bool minimizedNow = false;
    bool windowDisabled = false;
    bool active = false;
    bool showOverlay = false;
    int32_t overlayKind = 0;
    bool overlayExtra = false;
    bool autoStartLoadingThread = true;
    bool loadingThreadStarted = false;
    // Main thread only. While set and the loading is not complete, each pass of the main loop
    // yields to the loading thread (at most 250 ms); StartLoadingThread sets it, and a loading
    // screen clears it while something on it moves.
    bool loadingSleep = false;
    // Shared with the loading thread, which raises loadingThreadDone as its last act and keeps
    // loadingTotal and loadingDone.
    std::atomic<bool> loadingThreadDone { false };
    std::atomic<bool> loadingCompleted { false };
    std::atomic<bool> loadingThreadRunning { false };
    // Raised with release order only after pendingError holds its text; load it with acquire order
    // before reading pendingError.
    std::atomic<bool> errorPending { false };
    bool customCursors = false;
    bool cursorDirty = false;
    bool lastRunClean = true;
    std::atomic<int32_t> loadingTotal { 0 };
    std::atomic<int32_t> loadingDone { 0 };
    DualString pendingError;
    bool recordingDemo = false;
    bool playingDemo = false;
    int32_t recordNum = -1;
    int32_t playNum = -1;
    bool demoClosed = false;
    std::string demoPrefix = "vornapp";
    std::string demoFileName = demoPrefix + ".dmo";
    Buffer demoBuffer;
    int32_t demoLength = 0;
    int32_t demoMouseX = 0;
    int32_t demoMouseY = 0;
    int32_t lastDemoUpdate = 0;
    bool demoNeedHeader = true;
    bool demoShortForm = false;
    int32_t demoNextType = 0;
    int32_t demoRecordCount = -1;
    int32_t demoMarkPos = 0;
    bool demoLoadingDone = false;
    std::list<std::pair<std::string, int32_t>> demoMarkers;
    // What ApplyCursor last gave the platform, so that a change marks the cursor dirty.
    Image* appliedCursorImage = nullptr;
    int32_t appliedSystemCursor = -2;
    // Set when a demo record could not be read as the program expected; playback has stopped.
    bool demoBroken = false;
    // When the update began to wait for the synced record it holds (0 while none waits): a record
    // no operation takes within demoHoldLimitMs stops playback, since the game no longer follows
    // the recording.
    uint32_t demoHeldSinceMs = 0;
    uint32_t demoHoldLimitMs = 10000;
    // Window size over logical size and back, per axis; recomputed by every successful
    // SetDisplayMode and read by the display and drawing code.
    float windowScaleX = 1.0f;
    float windowScaleY = 1.0f;
    float logicalScaleX = 1.0f;
    float logicalScaleY = 1.0f;
    bool debugKeysEnabled = false;
    bool hasMaximizeBox = false;
    bool resizable = false;
    bool keepAspect = true;
    bool resizeChangesLogicalSize = false;
    bool maximizeGoesFullScreen = true;
    bool ctrlDown = false;
    bool altDown = false;
    bool shiftDown = false;
    int32_t refreshRate = 100;
    bool vsyncTiming = false;
    bool vsyncUnreliable = false;
    int32_t fastStrikes = 0;
    uint32_t lastRateCheck = 0;
    int32_t rateCheckCount = 0;
    bool waitForVSync = false;
    bool softVSync = true;
    bool is3DChanged = false;
    bool try3D = false;
    bool test3D = false;
    int32_t min3DValue1 = 6;
    int32_t min3DValue2 = 14;
    std::array<bool, 2> displayOptions {};
    bool usePreferredSize = true;
    bool useWindowSize = false;
    bool displayOption4 = true;
    bool wsStretch = false;
    Ratio aspectRatio{ 4, 3 };
    std::map<std::string, DualString> stringProps;
    std::map<std::string, bool> boolProps;
    std::map<std::string, int32_t> intProps;
    std::map<std::string, double> doubleProps;
    std::unique_ptr<ResourceManager> resourceManager;
    // TODO: not deleted yet: the cache type does not exist, so nothing ever sets this.
    ImageCache* imageCache = nullptr;
    // The statistics overlay: its font (null when the platform has none), its two text images
    // (made on first use, registered images, so they go before the image set), the frames drawn in
    // the current second and the rate of the last, and when the demo clock was last drawn.
    std::unique_ptr<Font> overlayFont;
    bool overlayFontTried = false;
    std::unique_ptr<MemoryImage> overlayImageA;
    std::unique_ptr<MemoryImage> overlayImageB;
    // The texts in the two images, and whether one changed since the last frame was presented.
    std::string overlayTextA;
    std::string overlayTextB;
    bool overlayChanged = false;
    int32_t overlayFrames = 0;
    int32_t overlayRate = 0;
    bool overlayFirstMeasure = true;
    uint32_t demoClockDrawnMs = 0;

private:
    MemoryImage* OverlayImage(std::unique_ptr<MemoryImage>& slot);
    void DrawOverlayText(std::unique_ptr<MemoryImage>& slot, const std::string& text);

    // The image registry's side of the shared image table and of additive drawing.
    void SharedImageReleased() override;
    const uint8_t* SaturationTable() const override;
    // ResetUpdateTimer(false): the load time is not lag for the main loop to catch up.
    void ImageReloaded() override;
    // The exit of the retry prompt and of the sound owner: DoExit.
    [[noreturn]] void ExitProgram(int exitCode) override;
};

// The seconds of a "Jump To Time" entry: its parts between colons, each read from its leading
// digits (none: 0), empty parts skipped, taken as base-60 places ("1:00:00" is 3,600).
int64_t ParseDemoJumpSeconds(const std::string& text);

// The one application object; set by its constructor, cleared by its destructor.
extern VornAppBase* gVornApp;

} // namespace Vorn
