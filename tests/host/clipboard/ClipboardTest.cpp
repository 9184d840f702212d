#include "host/clipboard/Clipboard.h"

#include "host/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Vorn::host {
namespace {

// Latin-1, a character above 255, and one beyond U+FFFF (a surrogate pair).
const std::u16string wideText = u"caf\u00E9 \u20AC 1 \U0001F600";

// Every driver that starts must carry text both ways: a refusal is a failure, not a skip.
void ExpectRoundTrip(const std::string& driver)
{
    VideoScope video(driver);
    ASSERT_TRUE(video.Started()) << "no " << driver << " video: " << video.Error();
    std::unique_ptr<Window> window = Window::Create("clipboard", 32, 32);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SetClipboardText(wideText)) << driver << " refused the text";
    EXPECT_EQ(GetClipboardText(), wideText);
    ASSERT_TRUE(SetClipboardText(u"x"));
    EXPECT_EQ(GetClipboardText(), u"x");
}

TEST(Clipboard, WideTextRoundTripsOnTheHeadlessDriver)
{
    ExpectRoundTrip("offscreen");
}

// Needs a real X server (the test command runs one under Xvfb); only a session without any
// display skips it.
TEST(Clipboard, WideTextRoundTripsOnX11Display)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        GTEST_SKIP() << "no X display";
    ExpectRoundTrip("x11");
}

TEST(Clipboard, WithoutVideoNothingIsSetOrRead)
{
    if (!VideoDriverName().empty())
        GTEST_SKIP() << "video runs";
    EXPECT_FALSE(SetClipboardText(u"lost"));
    EXPECT_EQ(GetClipboardText(), u"");
}

TEST(Clipboard, DoubleStandsInAndAnUnpairedSurrogateBecomesReplacement)
{
    ClipboardDouble clipboard;
    {
        auto scope = InstallClipboardDouble(clipboard);
        ASSERT_TRUE(SetClipboardText(u"a\xD800z"));
        EXPECT_EQ(clipboard.text, u"a\uFFFDz");
        clipboard.text = wideText;
        EXPECT_EQ(GetClipboardText(), wideText);
        clipboard.available = false;
        EXPECT_FALSE(SetClipboardText(u"refused"));
        EXPECT_EQ(GetClipboardText(), u"");
        EXPECT_EQ(clipboard.text, wideText);
    }
    // Out of scope the system's clipboard answers again; the double keeps what it had.
    SetClipboardText(u"for the system");
    EXPECT_EQ(clipboard.text, wideText);
}

} // namespace
} // namespace Vorn::host
