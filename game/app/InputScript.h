#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class Board;
class LessonPlayer;
class MyApp;
class ScriptedPlayer;

// Player input read from a file, for tests that drive the real game: one command a line, each
// run once the one before it is done. Commands:
//   wait <screen>       until the screen (loading, mainmenu, map, mode, story, credits, fame,
//                       beginlevel, endlevel, or board for the level's board) shows with no
//                       transition running
//   wait dialog <id>    until the dialog is open and has stopped sliding
//   wait nodialog       until no dialog is open
//   updates <n>         let n updates pass
//   seed <n>            the game's random numbers (both generators) start again from the seed
//   move <x> <y>        the pointer to the logical position
//   click <x> <y>       a left click at the logical position
// The pointer's moves and clicks go to the widgets at once; the keys and characters go through
// the window's input queue.
//   press <dialog> <button>  a left click on the middle of the open dialog's button (1000 and
//                       1001 its own two, other ids its controls)
//   key <code>          a key pressed and released (a virtual key code)
//   chars <text>        the characters typed
//   shot <name>         the current frame as <shot folder>/<name>.png
//   level <next> <sel>  the current player's first campaign reaches level index next, level
//                       index sel is selected, and its begin-level screen opens
//   quit                the game shuts down as when the player quits
//   cheats              the developer keys on, as the "Cheat" setting turns them on
//   select <index>      the current player's selected level (the level a board plays next)
//   play <n> <ticks> [pointer]  for n updates a scripted player serves the board's customers,
//                       each ordered item dropped on its customer after it has seen the order
//                       for that many ticks; with pointer it serves as a person does, through the
//                       stations, its clicks going through the window's input queue; a play
//                       that follows one alike on the same board, with only seed commands
//                       between, goes on with the same player
//   pause               the board pauses (its pause picture shows while no dialog is open)
//   type <code>         the one character of that code typed (a space, which chars cannot type)
//   items <n>           the current player's first campaign gets a menu item for each level up
//                       to index n, drawn as a new game draws them
//   lesson <n>          the next level start runs tutorial lesson n (1 to 12)
//   lessonplay <n> [s]  a pupil does what the running lesson's steps ask and answers its
//                       dialogs, until the lesson ends (or, with s, until step s shows its
//                       bubble in full); the run fails when that has not come after n updates
//   speed <n>           the game's updates come n times as often as the clock asks (1 to
//                       1000); a machine too slow for that gives as many as it can
//   playround <n> <ticks>  as play, until the level or the round being played ends; the run
//                       fails when it has not ended after n updates
// Blank lines and lines starting with "#" are skipped. A wait that is not over after 6,000
// updates fails the run (play and playround count their own).
// While the game records a demo ("-record"), everything the script does must reach the game
// through its window's input, so that the demo holds it: the pointer's moves and clicks, and the
// clicks of the play and lessonplay players, go through the input queue (and are handled at
// once); play serves through the stations with the pointer; quit closes the window; seed, cheats,
// level, select, pause, items and lesson fail the run.
class InputScript {
public:
    enum class Command {
        WaitScreen,
        WaitDialog,
        WaitNoDialog,
        Updates,
        Seed,
        Move,
        Click,
        Press,
        Key,
        Chars,
        Shot,
        Quit,
        Cheats,
        Level,
        Select,
        Play,
        Pause,
        Type,
        Lesson,
        LessonPlay,
        Items,
        Speed,
        PlayRound
    };

    InputScript();
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;
    struct Step {
        Command command = Command::Updates;
        int32_t a = 0;
        int32_t b = 0;
        std::string text;
        int32_t line = 0;
    };

    // False with error set ("line N: ...") when a line is not a command.
    bool Parse(const std::string& source, std::string& error);
    // One update of the game: runs the commands that are due. False with error set when a wait
    // timed out or a shot could not be written; done() is true after the last command.
    bool Update(MyApp& app, std::string& error);
    bool Done() const { return next >= steps.size(); }

    std::vector<Step> steps;
    std::string shotFolder;

    // A click of the pointer at the logical position through the window's input queue, handled at
    // once, as a person's click reaches the game (and a recording demo holds it). A count of 2 is
    // a double click; a negative count clicks the right button.
    static void PostPointerClick(MyApp& app, int32_t clickX, int32_t clickY, int32_t count);

private:
    bool Ready(MyApp& app, const Step& step);
    bool Run(MyApp& app, const Step& step, std::string& error);
    void PostClick(MyApp& app, int32_t clickX, int32_t clickY);
    // Through the window's input queue, at the window position of the logical one, so that a
    // recording demo holds them.
    static void PostPointer(MyApp& app, int32_t type, int32_t logicalX, int32_t logicalY);
    // One update of a lessonplay command: true once the board's lesson is over, or the step
    // (0 for none) shows its bubble in full.
    bool PlayLesson(MyApp& app, int32_t untilStep);
    // Whether the play being finished is followed, past seed commands only, by one that plays
    // alike: its player then goes on playing, with what it has seen and learned.
    bool PlayGoesOn() const;
    static bool LessonPlayDone(MyApp& app, int32_t untilStep);

    size_t next = 0;
    int32_t waited = 0;
    // The player of a running play command and the board it plays on.
    std::unique_ptr<ScriptedPlayer> player;
    const Board* playedBoard = nullptr;
    int32_t playedTicks = 0;
    bool playedPointer = false;
    std::unique_ptr<LessonPlayer> pupil;
    const Board* taughtBoard = nullptr;
    // A lesson was seen running during a lessonplay command.
    bool lessonSeen = false;
    // The board of a playround command was seen running, and then its round ended.
    bool roundRunning = false;
    bool roundOver = false;
};

} // namespace Vorn
