/*
 * Checks how the application shows message boxes, ends the process, hands over resource errors,
 * answers property lookups and reports a crash. A box request goes to the platform first, where
 * TestPlatform records it and returns a set answer; an answer of 0 sends it on to the host box,
 * where an installed answerer records it in turn. Cases that end the process run in a child
 * through EXPECT_EXIT, so what they prove must come back as an exit code, as text on the standard
 * error stream or as a file. In screen-saver mode no host box is shown and the text goes to a log
 * file instead.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/fs/Fs.h"
#include "host/msgbox/MsgBox.h"
#include "host/thread/Thread.h"
#include "host/time/Time.h"
#include "tests/support/TestFolders.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Vorn {
namespace {

// One box request as the platform received it. popupActiveDuringBox is sampled inside the call,
// because the application's flag is down again by the time a test can look.
struct PlatformBox {
    DualString text;
    DualString caption;
    int32_t flags = 0;
    bool ownedByMainWindow = false;
    bool popupActiveDuringBox = false;
};

// Records the popup steps and the boxes it is asked; answers `answer` (0, as a platform without
// boxes does, unless a test sets another).
class TestPlatform : public Platform {
public:
    explicit TestPlatform(VornAppBase* application) : Platform(application) {}

    // With the default answer of 0 the application goes on to the host box, so one request then
    // shows up both in boxes and in the answerer's calls.
    int32_t MessageBox(const DualString& text, const DualString& caption, int32_t flags,
                       bool ownedByMainWindow) override
    {
        boxes.push_back({ text, caption, flags, ownedByMainWindow, app->popupActive });
        return answer;
    }
    void EnterPopupMode() override { ++popupModeEntries; }
    void LeavePopupMode() override { ++popupModeExits; }
    void ReleaseMouse() override { ++mouseReleases; }
    void ShowWindow(int32_t showCommand) override { shownWith.push_back(showCommand); }
    // Written to the standard error stream because that is what EXPECT_EXIT matches its pattern
    // against; a counter raised in the child process would be lost to the parent.
    void BeforeExit() override { std::fputs("before exit\n", stderr); }
    // The real id of the calling thread, so a mainThreadId taken from the same host call matches
    // on the test's own thread and differs on a loader thread.
    uint32_t GetCurrentThreadId() override { return host::GetCurrentThreadId(); }

    int32_t answer = 0;
    std::vector<PlatformBox> boxes;
    int popupModeEntries = 0;
    int popupModeExits = 0;
    int mouseReleases = 0;
    std::vector<int32_t> shownWith;
};

class TestApp : public VornAppBase {
public:
    TestApp()
    {
        // The raw pointer is taken before the move empties own. The application's platform member
        // owns the object, so testPlatform is valid as long as that member is not replaced.
        auto own = std::make_unique<TestPlatform>(this);
        testPlatform = own.get();
        platform = std::move(own);
    }
    // Counts the requests; the real shut-down is not what these tests look at.
    void Shutdown() override { ++shutdownRequests; }
    void ApplyCursor() override { ++cursorApplications; }

    TestPlatform* testPlatform = nullptr;
    // Atomic because a resource error raised on a loader thread calls Shutdown on that thread.
    std::atomic<int> shutdownRequests { 0 };
    int cursorApplications = 0;
};

// Builds text that has no narrow form: with 0x4E2D appended, narrow output shows "?" in its place,
// while the host box gets it as UTF-8.
DualString WithWideChar(const char* narrowPart, int wideChar)
{
    DualString text(narrowPart);
    text.AppendChar(wideChar);
    return text;
}

using test::Lines;

// True when line is "<text> HH:MM:SS <tick count>".
bool IsLogLine(const std::string& line, const std::string& text)
{
    // 'd' stands for a digit, other characters for themselves. For "first 01:02:03 4512" the match
    // starts at index 6, takes these 9 characters and leaves index 15, the start of "4512".
    const std::string clockPattern = "dd:dd:dd ";
    // A line shorter than the text is no problem: compare clips the length to what the line has
    // and reports a difference.
    if (line.compare(0, text.size() + 1, text + " ") != 0)
        return false;
    size_t at = text.size() + 1;
    for (const char expected : clockPattern) {
        if (at >= line.size())
            return false;
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // above 0x7F may give.
        const auto ch = static_cast<unsigned char>(line[at++]);
        if (expected == 'd' ? !std::isdigit(ch) : ch != static_cast<unsigned char>(expected))
            return false;
    }
    // Without this check a line that ends right after the clock would pass, since the digit loop
    // below would have nothing to refuse.
    if (at == line.size())
        return false;
    for (; at < line.size(); ++at)
        if (!std::isdigit(static_cast<unsigned char>(line[at])))
            return false;
    return true;
}

TEST(VornAppBasePopups, PopupCaptionIsTheLocalisedFatalErrorText)
{
    struct Row {
        const char* name;
        bool setCaption;
        DualString caption;
        std::string expectedUtf8;
    };
    // The expected captions are UTF-8: the Latin-1 byte C9 becomes C3 89, and 0x4E2D becomes E4 B8
    // AD. The first row sets no caption and so tests the built-in one.
    const Row rows[] = {
        { "default", false, {}, "FATAL ERROR" },
        { "narrow Latin-1", true, "ERREUR FATALE \xC9", "ERREUR FATALE \xC3\x89" },
        { "wide", true, WithWideChar("X", 0x4E2D), "X\xE4\xB8\xAD" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the scope that refers to it, so that it is destroyed after it; the other
        // tests here keep the same order.
        host::MessageBoxAnswerer answerer;
        auto scope = host::InstallMessageBoxAnswerer(answerer);
        TestApp app;
        if (row.setCaption)
            app.SetString("FATAL_ERROR", row.caption);

        app.Popup("Disk \xE9", false);

        // An ASSERT, not an EXPECT: the lines below index the first call and must not run when
        // there is none.
        ASSERT_EQ(answerer.calls.size(), 1u);
        EXPECT_EQ(answerer.calls[0].caption, row.expectedUtf8);
        EXPECT_EQ(answerer.calls[0].text, "Disk \xC3\xA9");
        EXPECT_EQ(answerer.calls[0].flags, host::MB_ICONERROR);
        // The platform is asked first, for a box owned by the main window.
        ASSERT_EQ(app.testPlatform->boxes.size(), 1u);
        EXPECT_TRUE(app.testPlatform->boxes[0].ownedByMainWindow);
    }
}

TEST(VornAppBasePopups, AFatalPopupEndsTheProcessWithCodeOne)
{
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);
    TestApp app;
    EXPECT_EXIT(app.Popup("Out of memory", true), ::testing::ExitedWithCode(1), "before exit");
}

TEST(VornAppBasePopups, AfterShutDownAPopupShowsNoBoxButAFatalOneStillExits)
{
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);
    TestApp app;
    // Set directly, because TestApp's Shutdown only counts requests and leaves this flag alone.
    app.shutdown = true;

    app.Popup("too late", false);

    EXPECT_TRUE(answerer.calls.empty());
    EXPECT_TRUE(app.testPlatform->boxes.empty());
    // Popup mode is entered and left once even though no box appears, so the two calls stay
    // paired.
    EXPECT_EQ(app.testPlatform->popupModeEntries, 1);
    EXPECT_EQ(app.testPlatform->popupModeExits, 1);
    EXPECT_EXIT(app.Popup("too late", true), ::testing::ExitedWithCode(1), "");
}

TEST(VornAppBasePopups, MsgBoxTakesThePlatformsAnswerAndFallsBackToTheHostBox)
{
    struct Row {
        const char* name;
        int32_t platformAnswer;
        size_t hostBoxes;
        int expected;
    };
    // The host always has IDRETRY queued and the platform answers IDYES or 0, so the returned
    // value alone tells which of the two decided.
    const Row rows[] = {
        { "platform answers", host::IDYES, 0, host::IDYES },
        { "platform has no boxes", 0, 1, host::IDRETRY },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host::MessageBoxAnswerer answerer;
        answerer.answers.push_back(host::IDRETRY);
        auto scope = host::InstallMessageBoxAnswerer(answerer);
        TestApp app;
        app.testPlatform->answer = row.platformAnswer;

        EXPECT_EQ(app.MsgBox("Try again?", "Title", host::MB_RETRYCANCEL), row.expected);

        ASSERT_EQ(answerer.calls.size(), row.hostBoxes);
        if (row.hostBoxes == 1) {
            EXPECT_EQ(answerer.calls[0].caption, "Title");
            EXPECT_EQ(answerer.calls[0].text, "Try again?");
            EXPECT_EQ(answerer.calls[0].flags, host::MB_RETRYCANCEL);
        }
        ASSERT_EQ(app.testPlatform->boxes.size(), 1u);
        EXPECT_EQ(app.testPlatform->boxes[0].caption, "Title");
    }
}

TEST(VornAppBasePopups, WindowEventsAreHeldBackOnlyWhileAFullScreenBoxIsUp)
{
    struct Row {
        const char* name;
        bool framedWindow;
        bool heldBackDuringBox;
    };
    const Row rows[] = {
        { "framed window", true, false },
        { "full screen", false, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host::MessageBoxAnswerer answerer;
        auto scope = host::InstallMessageBoxAnswerer(answerer);
        TestApp app;
        // popupActive is raised for the box only when this is false, and it must be down again
        // afterwards in both rows.
        app.isPhysWindowed = row.framedWindow;

        app.MsgBox("text", "title", host::MB_OK);

        ASSERT_EQ(app.testPlatform->boxes.size(), 1u);
        EXPECT_EQ(app.testPlatform->boxes[0].popupActiveDuringBox, row.heldBackDuringBox);
        EXPECT_FALSE(app.popupActive);
        EXPECT_EQ(app.testPlatform->popupModeEntries, 1);
        EXPECT_EQ(app.testPlatform->popupModeExits, 1);
    }
}

TEST(VornAppBasePopups, AfterABoxNoKeyOrMouseButtonStaysDown)
{
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);
    TestApp app;
    // Puts a key, the modifiers and a button down first. The box may swallow their release events,
    // so the application has to clear this state itself.
    app.widgetManager->keyDown[0x41] = true;
    app.ctrlDown = app.altDown = app.shiftDown = true;
    app.widgetManager->heldButtons = 1;

    app.Popup("first", false);

    EXPECT_FALSE(app.widgetManager->keyDown[0x41]);
    EXPECT_FALSE(app.ctrlDown || app.altDown || app.shiftDown);
    EXPECT_EQ(app.widgetManager->heldButtons, 0);
    EXPECT_EQ(app.testPlatform->mouseReleases, 1);

    // With no button held the platform's capture is left alone.
    app.Popup("second", false);
    EXPECT_EQ(app.testPlatform->mouseReleases, 1);
}

TEST(VornAppBasePopups, DoExitFlushesOutputAndEndsWithTheCode)
{
    test::TempFolder folder("popups");
    // Worked out in the parent, so that the parent can read the file the child wrote.
    const std::string path = folder.path + "unflushed.txt";
    TestApp app;
    // The child leaves the file open on purpose: "buffered" is still in the stdio buffer when
    // DoExit is called, and reaches the disk only if the exit flushes it.
    EXPECT_EXIT(
        {
            std::FILE* file = std::fopen(path.c_str(), "w");
            if (file != nullptr)
                std::fputs("buffered", file);
            app.DoExit(3);
        },
        ::testing::ExitedWithCode(3), "before exit");
    EXPECT_EQ(test::ReadFile(path), "buffered");
}

TEST(VornAppBasePopups, AResourceErrorOnTheMainThreadIsShown)
{
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);
    TestApp app;
    // ShowResourceError chooses by thread: on this one it shows the box at once, so no pending
    // error is stored and no shutdown is requested.
    app.mainThreadId = host::GetCurrentThreadId();

    app.ShowResourceError("Image missing", false);

    ASSERT_EQ(answerer.calls.size(), 1u);
    EXPECT_EQ(answerer.calls[0].text, "Image missing");
    EXPECT_TRUE(app.pendingError.Empty());
    EXPECT_FALSE(static_cast<bool>(app.errorPending));
    EXPECT_EQ(app.shutdownRequests, 0);
    // The death test's child is another process with its own thread id.
    EXPECT_EXIT(
        {
            app.mainThreadId = host::GetCurrentThreadId();
            app.ShowResourceError("Image missing", true);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(VornAppBasePopups, AResourceErrorOffTheMainThreadIsHandedToTheMainLoop)
{
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);
    TestApp app;
    app.mainThreadId = host::GetCurrentThreadId();

    // With exit requested too: ending the process there would hide the error.
    std::thread loader([&app] { app.ShowResourceError("Sound missing", true); });
    // The join comes before the checks because pendingError is a plain string written by the
    // loader thread.
    loader.join();

    EXPECT_TRUE(answerer.calls.empty());
    EXPECT_EQ(app.pendingError, "Sound missing");
    EXPECT_TRUE(static_cast<bool>(app.errorPending));
    // The loader requests a shutdown instead of exiting; the main loop is what later shows the
    // stored error.
    EXPECT_EQ(app.shutdownRequests, 1);
}

TEST(VornAppBasePopups, PropertiesAnswerTheStoredValueElseTheDefault)
{
    TestApp app;
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", "x"), "OK");
    EXPECT_EQ(app.GetString("MISSING", "fallback"), "fallback");
    EXPECT_EQ(app.GetNarrowString("MISSING", "fallback"), "fallback");
    EXPECT_FALSE(app.GetBoolean("Flag", false));
    EXPECT_EQ(app.GetInteger("Count", -7), -7);

    app.SetString("Name", "first");
    app.SetString("Name", WithWideChar("caf", 0x4E2D));
    app.SetBoolean("Flag", true);
    // A stored 0 must be told apart from a missing entry: the lookup below has to give 0, not the
    // default -7.
    app.SetInteger("Count", 0);
    app.SetDouble("Speed", 1.5);
    app.SetDouble("Speed", 2.5);

    EXPECT_EQ(app.GetString("Name", ""), WithWideChar("caf", 0x4E2D));
    // The same property reads in full as a DualString, but the narrow form replaces the wide
    // character with "?".
    EXPECT_EQ(app.GetNarrowString("Name", ""), "caf?");
    EXPECT_TRUE(app.GetBoolean("Flag", false));
    EXPECT_EQ(app.GetInteger("Count", -7), 0);
    EXPECT_EQ(app.doubleProps.at("Speed"), 2.5);
    // Ids are case-sensitive.
    EXPECT_EQ(app.GetInteger("count", -7), -7);
}

TEST(VornAppBasePopups, ACrashSilencesAndHidesTheGame)
{
    TestApp app;
    app.musicVolume = 0.5;

    app.OnCrash();

    EXPECT_EQ(app.GetMusicVolume(), 0.0);
    // Exactly one call, with 0, the show command that hides a window.
    EXPECT_EQ(app.testPlatform->shownWith, std::vector<int32_t> { 0 });
    EXPECT_TRUE(app.crashed);
    EXPECT_EQ(app.cursorApplications, 1);
}

TEST(VornAppBasePopups, CrashInformationFollowsTheGivenText)
{
    struct Row {
        const char* name;
        bool windowed;
        const char* fullscreen;
    };
    const Row rows[] = {
        { "windowed", true, "No" },
        { "full screen", false, "Yes" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The clock is installed before the application is built, as load time counts from there.
        // It starts 967296 ms short of the 32-bit wrap, so the advance below ends at 2756703;
        // unsigned subtraction still gives 3723999 ms, shown as 01:02:03 with the fraction
        // dropped.
        host::TestClock clock(4294000000u);
        auto clockScope = host::InstallTestClock(clock);
        TestApp app;
        app.productName = "Quorvane";
        app.versionString = "2.0.1";
        app.windowed = row.windowed;
        app.mainThreadId = 0xBEEF;
        // One hour, two minutes and 3.999 seconds, across the wrap of the tick count.
        clock.AdvanceMs(3723999);

        EXPECT_EQ(app.GetCrashInfo("Registers\r\n"),
                  std::string("Registers\r\nProduct: Quorvane\r\nVersion: 2.0.1\r\nTime Loaded: 01:02:03\r\n"
                              "Fullscreen: ")
                      + row.fullscreen + "\r\nPrimary ThreadId: BEEF\r\n");
    }
}

// Every run that writes the screen-saver log is a child process, so each starts as a new run of
// the program would: its first line empties the file.
class ScreenSaverLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host::SetProgramIdentity("VornTest", "Popups"));
        logPath = host::UserDataFolder() + "ScrError.txt";
        // Makes sure the log lies inside the temporary folder before a test writes to it, so a
        // user's real data folder is not touched.
        ASSERT_EQ(logPath, dataHome.path + "VornTest/Popups/ScrError.txt");
    }

    // Must stay above environment, which is initialised from its path; members are built in the
    // order of declaration and destroyed in reverse.
    test::TempFolder dataHome { "popups" };
    test::ScopedEnvironment environment { "XDG_DATA_HOME", dataHome.path };
    std::string logPath;
};

// Ends a child run: exit code 0 when it showed no box, 2 when it did.
[[noreturn]] void ExitCheckingNoBoxes(TestApp& app, const host::MessageBoxAnswerer& answerer)
{
    // The child's answerer is a copy the parent cannot see, so the exit code carries the result.
    app.DoExit(answerer.calls.empty() ? 0 : 2);
}

TEST_F(ScreenSaverLog, PopupsAppendLinesAndANewRunStartsAfresh)
{
    // A leftover line that the first run has to remove: were it kept, the log would hold three
    // lines, not two.
    dataHome.Write("VornTest/Popups/ScrError.txt", "from an older run\n");
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);

    EXPECT_EXIT(
        {
            TestApp app;
            app.screenSaver = true;
            // Fatal is ignored: the screen saver goes on.
            app.Popup("first", true);
            app.Popup(WithWideChar("caf", 0x4E2D), false);
            ExitCheckingNoBoxes(app, answerer);
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> lines = Lines(test::ReadFile(logPath));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsLogLine(lines[0], "first")) << lines[0];
    EXPECT_TRUE(IsLogLine(lines[1], "caf?")) << lines[1];

    EXPECT_EXIT(
        {
            TestApp app;
            app.screenSaver = true;
            app.Popup("second run", false);
            ExitCheckingNoBoxes(app, answerer);
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> again = Lines(test::ReadFile(logPath));
    // One line and not three: the second child empties the log before its first entry, while
    // within the first child the second popup appended.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(IsLogLine(again[0], "second run")) << again[0];
}

TEST_F(ScreenSaverLog, MsgBoxLogsAndAnswersOk)
{
    host::MessageBoxAnswerer answerer;
    auto scope = host::InstallMessageBoxAnswerer(answerer);

    // Exit code 3 means a wrong answer, 2 that a box was shown, 0 success. IDOK is expected even
    // though MB_YESNO offers no OK button, as nobody is there to choose.
    EXPECT_EXIT(
        {
            TestApp app;
            app.screenSaver = true;
            if (app.MsgBox("asked", "Title", host::MB_YESNO) != host::IDOK)
                app.DoExit(3);
            ExitCheckingNoBoxes(app, answerer);
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> lines = Lines(test::ReadFile(logPath));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsLogLine(lines[0], "asked")) << lines[0];
}

} // namespace
} // namespace Vorn
