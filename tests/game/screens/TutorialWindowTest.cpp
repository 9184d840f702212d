// Every kitchen lesson in the real game in a real window on an X server of the test's own: a new
// player, given the menu items of a whole campaign, starts a level of the first restaurant whose
// kitchen has the lesson's machines, with the lesson asked for by number (the first level's own
// lesson without), a pupil does what each step asks through the pointer and answers
// the lesson's dialogs, and the run fails unless the lesson ends. A frame of one step of each
// lesson, its bubble grown in full, goes to the build folder for people to look at.
#include "tests/game/screens/GameWindowSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorn {
namespace {

using test::OwnXServer;
using test::RunGame;

const std::string ShotFolder = std::string(VORN_SHOT_FOLDER) + "/";

struct LessonCase {
    // 0: the level's own lesson.
    int32_t lesson;
    int32_t level;
    // The step whose frame is kept; 0 for a frame at the lesson's start.
    int32_t shotStep;
};

std::string LessonScript(const LessonCase& lesson, const std::string& shot)
{
    std::string script = "seed 7\n"
                         "wait mainmenu\n"
                         "wait dialog 1\n"
                         "updates 30\n"
                         "chars Tester\n"
                         "key 13\n"
                         "wait nodialog\n"
                         "updates 70\n"
                         "cheats\n"
                         "seed 1\n"
                         "items 119\n"
                         "seed 7\n"
                         "select " +
                         std::to_string(lesson.level) + "\n";
    if (lesson.lesson > 0)
        script += "lesson " + std::to_string(lesson.lesson) + "\n";
    script += "chars \x05\n"
              "wait board\n";
    if (lesson.shotStep > 0)
        script += "lessonplay 20000 " + std::to_string(lesson.shotStep) + "\n";
    else
        script += "updates 20\n";
    script += "move 0 0\n"
              "shot " + shot + "\n"
              "lessonplay 30000\n"
              "quit\n";
    return script;
}

TEST(TutorialWindow, EveryLessonIsPlayedToItsEndInARealWindow)
{
    const OwnXServer server;
    if (server.display.empty())
        GTEST_SKIP() << "no Xvfb to start an X server with";
    std::filesystem::create_directories(ShotFolder);
    static const LessonCase cases[] = {
        { 0, 0, 3 },   { 2, 16, 18 }, { 3, 1, 19 },  { 4, 2, 30 },  { 5, 2, 34 },  { 6, 3, 40 },
        { 7, 3, 46 },  { 8, 8, 59 },  { 9, 13, 64 }, { 10, 26, 74 }, { 11, 4, 54 }, { 12, 4, 0 },
    };
    // One game at a time: a window without the focus is an inactive game, whose board pauses.
    for (const LessonCase& lesson : cases) {
        const std::string name = "lesson" + std::to_string(lesson.lesson == 0 ? 1 : lesson.lesson);
        SCOPED_TRACE(name);
        const test::TempFolder folder("vorn-tutorial-window-" + name);
        folder.Write("lesson.txt", LessonScript(lesson, name));
        const test::ChildRun run = RunGame(folder, { "-inputscript=" + folder.path + "lesson.txt", "-shotdir=" + ShotFolder },
                                           server.display, "x11");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(std::filesystem::exists(ShotFolder + name + ".png"));
    }
}

} // namespace
} // namespace Vorn
