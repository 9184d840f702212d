/*
 * Checks message boxes that run without a display. With no answerer installed, a box prints its
 * caption and text to stderr and returns a default chosen from its button set. With one installed,
 * the box is recorded there and answered from a scripted list, and nothing is printed.
 * Installation lasts as long as the returned scope object.
 */
#include "host/msgbox/MsgBox.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::host {
namespace {

struct SafeAnswerRow {
    const char* name;
    int32_t flags;
    int32_t answer;
};

// OK is the answer wherever the set has it, even beside Cancel. Otherwise it is the button that
// backs out: Cancel if there is one, else No or Abort. An unknown set counts as a plain OK box.
const SafeAnswerRow safeAnswerRows[] = {
    { "ok", MB_OK, IDOK },
    { "ok with error icon", MB_OK | MB_ICONERROR, IDOK },
    { "ok/cancel", MB_OKCANCEL, IDOK },
    { "abort/retry/ignore has no ok", MB_ABORTRETRYIGNORE | MB_ICONWARNING, IDABORT },
    { "yes/no/cancel", MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL },
    { "yes/no", MB_YESNO | MB_ICONQUESTION, IDNO },
    { "retry/cancel", MB_RETRYCANCEL | MB_ICONERROR, IDCANCEL },
    { "unknown button set", 0x0E, IDOK },
    { "higher flag bits do not change the set", 0x40000 | MB_YESNO, IDNO },
};

TEST(MsgBox, HeadlessBoxPrintsCaptionAndTextAndAnswersTheSafeDefault)
{
    for (const SafeAnswerRow& row : safeAnswerRows) {
        SCOPED_TRACE(row.name);
        testing::internal::CaptureStderr();
        const int32_t answer = ShowMessageBox("Disk full", "Save", row.flags);
        // The text is the first argument and the caption the second, but the caption is printed
        // first.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Save: Disk full\n");
        EXPECT_EQ(answer, row.answer);
    }
}

TEST(MsgBox, AnswererGivesScriptedAnswersThenTheSafeDefaultAndRecordsEveryBox)
{
    MessageBoxAnswerer answerer;
    answerer.answers = { IDRETRY, IDYES };
    {
        auto scope = InstallMessageBoxAnswerer(answerer);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowMessageBox("levels.xml: bad tag", "levels.xml error", MB_RETRYCANCEL), IDRETRY);
        EXPECT_EQ(ShowMessageBox("Quit?", "Quorvane", MB_YESNO | MB_ICONQUESTION), IDYES);
        // Both scripted answers are used up by now, so this yes/no box falls back to IDNO. It is
        // still recorded, with the two UTF-8 bytes of its last character unchanged.
        EXPECT_EQ(ShowMessageBox("Quit? \xC3\xA9", "Quorvane", MB_YESNO), IDNO);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    // The scope has ended, but the records remain because they are kept in the test's own
    // answerer. It is declared outside the block so that it outlives its installation.
    ASSERT_EQ(answerer.calls.size(), 3u);
    EXPECT_EQ(answerer.calls[0].caption, "levels.xml error");
    EXPECT_EQ(answerer.calls[0].text, "levels.xml: bad tag");
    EXPECT_EQ(answerer.calls[0].flags, MB_RETRYCANCEL);
    EXPECT_EQ(answerer.calls[1].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answerer.calls[2].text, "Quit? \xC3\xA9");
    EXPECT_TRUE(answerer.answers.empty());
}

TEST(MsgBox, ScopeRestoresTheAnswererBeforeIt)
{
    MessageBoxAnswerer outer;
    MessageBoxAnswerer inner;
    auto outerScope = InstallMessageBoxAnswerer(outer);
    {
        auto innerScope = InstallMessageBoxAnswerer(inner);
        (void)ShowMessageBox("a", "b", MB_OK);
    }
    (void)ShowMessageBox("c", "d", MB_OK);
    // Each answerer saw just the box shown while it was the innermost one; the inner does not pass
    // its calls on to the outer.
    ASSERT_EQ(inner.calls.size(), 1u);
    EXPECT_EQ(inner.calls[0].text, "a");
    ASSERT_EQ(outer.calls.size(), 1u);
    EXPECT_EQ(outer.calls[0].text, "c");
}

} // namespace
} // namespace Vorn::host
