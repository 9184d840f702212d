// Every kitchen lesson in the real game in a real window on an X server of the test's own, all
// in one game at full speed: a new player, given the menu items of a whole campaign, plays each
// lesson on a level of the first restaurant whose kitchen has the lesson's machines, asked for by
// number (the first level's own lesson without); a pupil does what each step asks through the
// pointer and answers the lesson's dialogs, and the run fails unless every lesson ends. A frame
// of one step of each lesson, its bubble grown in full, goes to the build folder for people to
// look at, and the inside of its bubble is pinned.
#include "tests/game/screens/GameWindowSupport.h"
#include "VornAppFramework/base/Rect.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorn {
namespace {

std::string LessonShotFolder() { return test::ShotFolder("tutorial"); }

struct LessonCase {
    // 0: the level's own lesson.
    int32_t lesson;
    int32_t level;
    // The step whose frame is kept; 0 for a frame at the lesson's start.
    int32_t shotStep;
    // The inside of the step's bubble in the frame (empty: the step shows none) and the hash
    // pinned after the frame was looked at.
    Rect bubble;
    uint64_t bubbleHash;
};

// The lessons in the order one game plays them.
const LessonCase Lessons[] = {
    { 0, 0, 3, Rect(171, 246, 288, 44), 0x3fdf94bc26433345ull },
    { 2, 16, 18, Rect(171, 246, 288, 29), 0xc14341d96554e224ull },
    { 3, 1, 19, Rect(171, 246, 288, 44), 0x888b2c837ba74efdull },
    { 4, 2, 30, Rect(171, 246, 288, 29), 0xe5a340c10aaa802aull },
    { 5, 2, 34, Rect(171, 246, 288, 44), 0x1aa21f12a0740b9cull },
    { 6, 3, 40, Rect(171, 246, 288, 29), 0x404959378f0328b2ull },
    { 7, 3, 46, Rect(171, 246, 288, 44), 0x24bcc2c3326240e4ull },
    { 8, 8, 59, Rect(171, 246, 288, 44), 0x6c691edaef924531ull },
    { 9, 13, 64, Rect(171, 246, 288, 29), 0x4fa5a0fc981caa83ull },
    { 10, 26, 74, Rect(171, 246, 288, 44), 0xe4ad22ab39f1e84dull },
    { 11, 4, 54, Rect(171, 246, 288, 44), 0xce9fe4ce00f25314ull },
    // The hint's fly-by banner shows no bubble.
    { 12, 4, 0, Rect(), 0 },
};

std::string ShotName(const LessonCase& lesson)
{
    return "lesson" + std::to_string(lesson.lesson == 0 ? 1 : lesson.lesson);
}

// A new player, at full speed, given the menu items of a whole campaign, plays every lesson in
// one game: the first level's own lesson from the main menu, then each further lesson asked for
// by number and started by the developer's restart key on the level whose kitchen has its
// machines. The board stands still under a lesson's dialog, so a lesson ends only once the pupil
// has answered its closing dialog, and the key reaches the board.
std::string LessonsScript()
{
    std::string script = test::NewPlayerScript() +
                         "cheats\n"
                         "seed 1\n"
                         "items 119\n";
    bool first = true;
    for (const LessonCase& lesson : Lessons) {
        script += "seed 7\n"
                  "select " + std::to_string(lesson.level) + "\n";
        if (lesson.lesson > 0)
            script += "lesson " + std::to_string(lesson.lesson) + "\n";
        if (first) {
            // The begin-level page of a player who has reached the level after it opens without
            // the menu chooser; its play button (690, 560) starts the level.
            script += "level " + std::to_string(lesson.level + 1) + " " + std::to_string(lesson.level) + "\n"
                      "wait beginlevel\n"
                      "updates 30\n"
                      "click 690 560\n"
                      "wait board\n";
        } else {
            script += "chars r\n"
                      "updates 2\n";
        }
        first = false;
        if (lesson.shotStep > 0)
            script += "lessonplay 20000 " + std::to_string(lesson.shotStep) + "\n";
        else
            script += "updates 20\n";
        script += "move 0 0\n"
                  "shot " + ShotName(lesson) + "\n"
                  "lessonplay 30000\n";
    }
    return script + "quit\n";
}

class TutorialWindow : public test::GameTourTest {};

TEST_F(TutorialWindow, EveryLessonIsPlayedToItsEndInARealWindow)
{
    for (const LessonCase& lesson : Lessons)
        std::filesystem::remove(LessonShotFolder() + ShotName(lesson) + ".png");
    const test::TempFolder folder("vorn-tutorial-window");
    const test::ChildRun run = PlayTour(folder, LessonsScript(), LessonShotFolder());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The inside of each step's bubble.
    std::vector<test::ShotPin> bubbles;
    for (const LessonCase& lesson : Lessons) {
        const std::string shot = LessonShotFolder() + ShotName(lesson) + ".png";
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
        if (lesson.bubble.width > 0)
            bubbles.emplace_back(ShotName(lesson), lesson.bubble, lesson.bubbleHash);
    }
    test::ExpectPins(LessonShotFolder(), bubbles);
}

} // namespace
} // namespace Vorn
