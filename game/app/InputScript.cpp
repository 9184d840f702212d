/*
 * Drives the game from a text script of one command per line. Parse turns the text into steps, and
 * Update, meant to be called once per game update, works through them: Ready tells whether a step
 * may go ahead, and Run then carries it out. The playing commands do their work inside Ready,
 * which is polled on each update, and Run afterwards only judges the result. While a demo is being
 * recorded, clicks and moves travel through the application's input queue in window positions
 * instead of going straight to the widgets, and commands that a replay could not repeat are
 * refused.
 */
#include "game/app/InputScript.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/board/Board.h"
#include "game/board/BubbleText.h"
#include "game/board/player/LessonPlayer.h"
#include "game/board/player/ScriptedPlayer.h"
#include "game/board/tutorial/TutorialMgr2.h"
#include "game/items/menu/MenuCatalog.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <cstdlib>
#include <memory>
#include <sstream>

namespace Vorn {

namespace {

// Counted in calls of Update, not in time. It ends a script whose awaited screen, dialog or lesson
// never comes.
constexpr int32_t WaitLimit = 6000;

struct ScreenName {
    const char* name;
    ScreenKind kind;
};

constexpr ScreenName ScreenNames[] = {
    { "loading", ScreenKind::Loading }, { "mainmenu", ScreenKind::MainMenu }, { "map", ScreenKind::Map },
    { "mode", ScreenKind::Mode },       { "story", ScreenKind::Story },       { "credits", ScreenKind::Credits },
    { "fame", ScreenKind::Fame },       { "beginlevel", ScreenKind::BeginLevel },
    { "endlevel", ScreenKind::EndLevel },
};

// "wait board": the level's board shows.
constexpr int32_t BoardScreen = -1;

// A whole decimal number of at most six digits.
bool ReadNumber(std::istringstream& words, int32_t& value)
{
    std::string word;
    // Six digits keep the result at 999999 or below, well inside an int32. Longer words are
    // refused, not cut, and since a sign is not a digit, negative numbers fail as well.
    if (!(words >> word) || word.empty() || word.size() > 6)
        return false;
    for (const char ch : word) {
        if (ch < '0' || ch > '9')
            return false;
    }
    value = static_cast<int32_t>(std::strtol(word.c_str(), nullptr, 10));
    return true;
}

// A shot's name becomes a file name: letters, digits, "-" and "_" only.
bool IsPlainName(const std::string& name)
{
    // Without dots or slashes the word cannot lead out of shotFolder when Run builds the path.
    if (name.empty())
        return false;
    for (const char ch : name) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '-' || ch == '_';
        if (!plain)
            return false;
    }
    return true;
}

// The window position whose mapping lands on the logical one; a recording keeps window positions.
void WindowPosition(WidgetManager& widgets, int32_t logicalX, int32_t logicalY, int32_t& windowX, int32_t& windowY)
{
    const Rect& from = widgets.mouseSourceRect;
    const Rect& to = widgets.mouseDestRect;
    windowX = logicalX;
    windowY = logicalY;
    // An empty rectangle gives no scale and could mean a division by zero, so the logical position
    // is used as it is.
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0)
        return;
    // The inverse of the mouse mapping for one axis. The product is taken in 64 bits so that large
    // coordinates cannot overflow before the division.
    const auto near = [](int32_t logical, int32_t fromStart, int32_t fromSize, int32_t toStart, int32_t toSize) {
        return static_cast<int32_t>((int64_t { logical } - toStart) * fromSize / toSize + fromStart);
    };
    windowX = near(logicalX, from.x, from.width, to.x, to.width);
    windowY = near(logicalY, from.y, from.height, to.y, to.height);
    // Truncation both ways may miss by one: take the neighbour that maps back exactly.
    for (int32_t dy = -1; dy <= 1; ++dy) {
        // With a window 1200 wide shown as 800 logical units, logical 101 gives 151.5, cut to 151.
        // If the mapping back truncates too, 151 gives 100 and the neighbour 152 gives 101, so 152
        // is taken. When no neighbour matches, the first estimate stands.
        for (int32_t dx = -1; dx <= 1; ++dx) {
            int mappedX = windowX + dx;
            int mappedY = windowY + dy;
            widgets.MapMouse(mappedX, mappedY);
            if (mappedX == logicalX && mappedY == logicalY) {
                windowX += dx;
                windowY += dy;
                return;
            }
        }
    }
}

// Commands that change the game behind its input's back: a recorded demo could not replay them.
bool RecordableCommand(InputScript::Command command)
{
    // Commands not named here count as recordable, so a new command that changes game state
    // directly has to be added to the list. Play and LessonPlay may pass because they switch to
    // pointer clicks during a recording.
    switch (command) {
    case InputScript::Command::Seed:
    case InputScript::Command::Cheats:
    case InputScript::Command::Level:
    case InputScript::Command::Select:
    case InputScript::Command::Pause:
    case InputScript::Command::Items:
    case InputScript::Command::Lesson:
        return false;
    default:
        return true;
    }
}

} // namespace

InputScript::InputScript() = default;

InputScript::~InputScript() = default;

// All or nothing: the first bad line clears the steps already collected, so a rejected script
// leaves Update nothing to run. Each branch reads its own arguments and sets ok; the check for
// leftover words is shared at the end of the loop.
bool InputScript::Parse(const std::string& source, std::string& error)
{
    steps.clear();
    next = 0;
    std::istringstream lines(source);
    std::string line;
    int32_t number = 0;
    while (std::getline(lines, line)) {
        // Blank lines and comments count too, so the numbers in error messages match the script's
        // text.
        ++number;
        std::istringstream words(line);
        std::string name;
        if (!(words >> name) || name[0] == '#')
            continue;
        Step step;
        step.line = number;
        bool ok = true;
        if (name == "wait") {
            std::string what;
            ok = static_cast<bool>(words >> what);
            if (ok && what == "dialog") {
                step.command = Command::WaitDialog;
                ok = ReadNumber(words, step.a);
            } else if (ok && what == "nodialog") {
                step.command = Command::WaitNoDialog;
            } else if (ok && what == "board") {
                step.command = Command::WaitScreen;
                step.a = BoardScreen;
            } else if (ok) {
                // Any other word has to be a known screen name; ok stays false until the table
                // yields a match.
                step.command = Command::WaitScreen;
                ok = false;
                for (const ScreenName& screen : ScreenNames) {
                    if (what == screen.name) {
                        step.a = static_cast<int32_t>(screen.kind);
                        ok = true;
                    }
                }
            }
        } else if (name == "updates") {
            step.command = Command::Updates;
            ok = ReadNumber(words, step.a);
        } else if (name == "seed") {
            step.command = Command::Seed;
            ok = ReadNumber(words, step.a);
        } else if (name == "move") {
            step.command = Command::Move;
            ok = ReadNumber(words, step.a) && ReadNumber(words, step.b);
        } else if (name == "click") {
            step.command = Command::Click;
            ok = ReadNumber(words, step.a) && ReadNumber(words, step.b);
        } else if (name == "press") {
            // The first number is the dialog's id, the second the button's.
            step.command = Command::Press;
            ok = ReadNumber(words, step.a) && ReadNumber(words, step.b);
        } else if (name == "key") {
            step.command = Command::Key;
            ok = ReadNumber(words, step.a) && step.a < 256;
        } else if (name == "chars") {
            step.command = Command::Chars;
            ok = static_cast<bool>(words >> step.text);
        } else if (name == "type") {
            // Gives a character by its code, which allows what chars cannot hold: "type 32" sends
            // a space, whereas chars reads only up to the next white space. Code 0 is refused.
            step.command = Command::Type;
            ok = ReadNumber(words, step.a) && step.a > 0 && step.a < 256;
        } else if (name == "level") {
            step.command = Command::Level;
            ok = ReadNumber(words, step.a) && ReadNumber(words, step.b);
        } else if (name == "quit") {
            step.command = Command::Quit;
        } else if (name == "cheats") {
            step.command = Command::Cheats;
        } else if (name == "select") {
            step.command = Command::Select;
            ok = ReadNumber(words, step.a);
        } else if (name == "play") {
            step.command = Command::Play;
            // The first number is how many updates to play, the second the player's reaction in
            // ticks. An optional third word must be "pointer"; it is kept in text, and Ready only
            // tests whether text is empty.
            ok = ReadNumber(words, step.a) && ReadNumber(words, step.b);
            std::string hands;
            if (ok && words >> hands) {
                ok = hands == "pointer";
                step.text = hands;
            }
        } else if (name == "pause") {
            step.command = Command::Pause;
        } else if (name == "items") {
            step.command = Command::Items;
            ok = ReadNumber(words, step.a);
        } else if (name == "lesson") {
            step.command = Command::Lesson;
            ok = ReadNumber(words, step.a) && step.a >= 1 && step.a <= 12;
        } else if (name == "lessonplay") {
            step.command = Command::LessonPlay;
            ok = ReadNumber(words, step.a);
            std::string until;
            // The optional lesson step goes through a stream of its own so that ReadNumber applies
            // the same digit check to it. Only a value above 0 makes LessonPlayDone stop at a
            // step; otherwise the lesson has to end.
            if (ok && words >> until) {
                std::istringstream stepWord(until);
                ok = ReadNumber(stepWord, step.b);
            }
        } else if (name == "speed") {
            step.command = Command::Speed;
            ok = ReadNumber(words, step.a) && step.a >= 1 && step.a <= 1000;
        } else if (name == "shot") {
            step.command = Command::Shot;
            ok = static_cast<bool>(words >> step.text) && IsPlainName(step.text);
        } else if (name == "playround") {
            // Here the first number is the longest the round may take, in updates; the second is
            // again the reaction in ticks.
            step.command = Command::PlayRound;
            ok = ReadNumber(words, step.a) && ReadNumber(words, step.b);
        } else {
            ok = false;
        }
        std::string rest;
        // A word left over spoils the line as much as a missing one: "click 10 20 30" is an error.
        if (!ok || (words >> rest)) {
            error = "line " + std::to_string(number) + ": not a command: " + line;
            steps.clear();
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

// Called on every update until it answers true. For the waiting commands it only looks; for Play,
// PlayRound and LessonPlay each call also makes the automatic player act. It relies on next still
// pointing at the given step, since PlayGoesOn reads it.
bool InputScript::Ready(MyApp& app, const Step& step)
{
    switch (step.command) {
    case Command::WaitScreen:
        if (step.a == BoardScreen)
            return app.board != nullptr && !app.IsTransitionActive();
        return app.GetScreen(static_cast<ScreenKind>(step.a)) != nullptr && !app.IsTransitionActive();
    case Command::WaitDialog: {
        // A missing dialog, or one that is no SimpleDialog, gives null and simply means waiting
        // on. So does a slideDirection other than 0.
        auto* dialog = dynamic_cast<SimpleDialog*>(app.GetDialog(step.a));
        return dialog != nullptr && dialog->slideDirection == 0 && !app.IsTransitionActive();
    }
    case Command::WaitNoDialog:
        return app.GetDialogCount() == 0 && !app.IsTransitionActive();
    case Command::Updates:
        // waited grows by one per unsuccessful poll, so "updates 3" holds the script for three
        // calls of Update and lets it go on in the fourth.
        return waited >= step.a;
    case Command::PlayRound:
        // Remembers that the played board has been seen running. Without this memory a board that
        // has not started yet would look like a round already over. playedBoard is set in the Play
        // case below, so the flag can first turn true on the poll after the player is created.
        roundRunning = roundRunning || (app.board != nullptr && app.board == playedBoard && app.board->running);
        if (roundRunning && (app.board != playedBoard || !app.board->running)) {
            // The player was built on this board, so it is dropped as soon as the board stops or
            // is replaced.
            player.reset();
            playedBoard = nullptr;
            roundOver = true;
            return true;
        }
        // Until then it plays as play does.
        [[fallthrough]];
    case Command::Play: {
        // A recording plays as a person does, through the stations with the pointer.
        const bool pointer = app.recordingDemo || !step.text.empty();
        if (app.board != nullptr) {
            // The same player is kept from update to update so that it carries on with what it was
            // doing. A new board, another reaction time or other hands call for a new one.
            if (player == nullptr || playedBoard != app.board || playedTicks != step.b || playedPointer != pointer) {
                PlayerSkill skill;
                skill.reactionTicks = step.b;
                const PlayerHands hands = pointer ? PlayerHands::ThroughStations : PlayerHands::DirectDrops;
                // The script line's number serves as the player's seed, so the same command at the
                // same line starts its player from the same seed on each run.
                player = std::make_unique<ScriptedPlayer>(*app.board, skill, static_cast<uint32_t>(step.line), hands);
                if (pointer)
                    player->clickRoute = [&app](int32_t px, int32_t py, int32_t count) {
                        // The callback holds app by reference, so the application must outlive the
                        // player.
                        PostPointerClick(app, px, py, count);
                    };
                playedBoard = app.board;
                playedTicks = step.b;
                playedPointer = pointer;
            }
            player->Act();
        }
        // The count runs on even without a board, so a play command ends after its updates either
        // way. For PlayRound, getting past this line means the limit was reached with the round
        // unfinished; roundOver is then still false and Run reports it.
        if (waited < step.a)
            return false;
        if (!PlayGoesOn()) {
            player.reset();
            playedBoard = nullptr;
        }
        return true;
    }
    case Command::LessonPlay:
        // PlayLesson stands first so that the pupil acts on each poll, including the last. A true
        // result may mean success or mere expiry; Run tells them apart.
        return PlayLesson(app, step.b) || waited >= step.a;
    default:
        return true;
    }
}

// Decides whether the player survives the end of a play command. It does when the next step other
// than a seed is a play with the same reaction and hands, so "play 100 5", "seed 7", "play 200 5"
// keeps one player throughout.
bool InputScript::PlayGoesOn() const
{
    const Step& played = steps[next];
    if (played.command != Command::Play)
        return false;
    for (size_t at = next + 1; at < steps.size(); ++at) {
        const Step& step = steps[at];
        if (step.command == Command::Seed)
            continue;
        return step.command == Command::Play && step.b == played.b && step.text == played.text;
    }
    return false;
}

// Also true when the board has no active tutorial at all, so it cannot by itself tell a finished
// lesson from one that never began. Callers combine it with lessonSeen for that.
bool InputScript::LessonPlayDone(MyApp& app, int32_t untilStep)
{
    if (app.board == nullptr)
        return false;
    const TutorialMgr2* tutorial = TutorialOf(*app.board);
    if (tutorial == nullptr || !tutorial->IsActive())
        return true;
    // The bubble grows in over its first 20 ticks.
    const BubbleText* bubble = tutorial->GetBubble();
    // Stopping at a step also waits until the step has really been entered and its bubble is old
    // enough to be read, so a shot taken next shows the full text.
    return untilStep > 0 && tutorial->GetStep() == untilStep && !tutorial->IsStepPending() && bubble != nullptr &&
           bubble->age >= LessonPlayer::BubbleReadTicks;
}

bool InputScript::PlayLesson(MyApp& app, int32_t untilStep)
{
    if (app.board == nullptr || !app.board->running)
        return false;
    // Recorded before the test for completion. A running board without a lesson passes that test
    // at once, and the unset flag then lets Run report that no lesson was there.
    if (app.board->GetTutorial() != nullptr && app.board->GetTutorial()->IsActive())
        lessonSeen = true;
    if (LessonPlayDone(app, untilStep))
        return true;
    // A pupil belongs to one board, so a new board gets a new pupil.
    if (pupil == nullptr || taughtBoard != app.board) {
        pupil = std::make_unique<LessonPlayer>(*app.board);
        if (app.recordingDemo)
            pupil->clickRoute = [&app](int32_t px, int32_t py, int32_t count) {
                PostPointerClick(app, px, py, count);
            };
        taughtBoard = app.board;
    }
    // While the lesson's dialog is open the pupil rests. The yes button is clicked at its centre,
    // but only once the dialog has stopped sliding and no transition runs; until then each update
    // just waits.
    auto* dialog = dynamic_cast<SimpleDialog*>(app.GetDialog(BoardLesson::DialogId));
    if (dialog != nullptr) {
        if (dialog->slideDirection == 0 && !app.IsTransitionActive() && dialog->yesButton != nullptr) {
            const Rect rect = dialog->yesButton->GetAbsRect();
            PostClick(app, rect.x + rect.width / 2, rect.y + rect.height / 2);
        }
        return false;
    }
    pupil->Act();
    return false;
}

// Carries out a step that Ready has let through. False always comes with a message naming the
// script line, and Update passes it on to its caller.
bool InputScript::Run(MyApp& app, const Step& step, std::string& error)
{
    switch (step.command) {
    case Command::Seed:
        SRand(static_cast<uint32_t>(step.a));
        // The items' bubbles and the playlist draw from the runtime library's generator.
        std::srand(static_cast<unsigned>(step.a));
        return true;
    case Command::Move:
        // A recording takes in queued input only, so the move is posted and handled at once;
        // otherwise the widgets receive it directly.
        if (app.recordingDemo) {
            PostPointer(app, InputEventType::MouseMove, step.a, step.b);
            app.ProcessInputQueue(false);
            return true;
        }
        app.widgetManager->MouseMove(step.a, step.b);
        return true;
    case Command::Click:
        PostClick(app, step.a, step.b);
        return true;
    case Command::Press: {
        Dialog* dialog = app.GetDialog(step.a);
        Widget* button = nullptr;
        if (dialog != nullptr) {
            // 1000 and 1001 stand for the dialog's own yes and no buttons; any other number is
            // looked up by id. A missing dialog leaves button null and ends in the same error as a
            // missing or hidden button.
            if (step.b == 1000)
                button = dialog->yesButton.get();
            else if (step.b == 1001)
                button = dialog->noButton.get();
            else
                button = dialog->GetButtonById(step.b);
        }
        if (button == nullptr || !button->visible) {
            error = "line " + std::to_string(step.line) + ": no button " + std::to_string(step.b) + " in dialog " +
                    std::to_string(step.a);
            return false;
        }
        const Rect rect = button->GetAbsRect();
        PostClick(app, rect.x + rect.width / 2, rect.y + rect.height / 2);
        return true;
    }
    case Command::Key:
        app.PostInputEvent(InputEventType::KeyDown, step.a, 0, 0, nullptr);
        app.PostInputEvent(InputEventType::KeyUp, step.a, 0, 0, nullptr);
        return true;
    case Command::Chars:
        // The cast keeps bytes above 127 positive where char is signed.
        for (const char ch : step.text)
            app.PostInputEvent(InputEventType::Char, static_cast<unsigned char>(ch), 0, 0, nullptr);
        return true;
    case Command::Type:
        app.PostInputEvent(InputEventType::Char, step.a, 0, 0, nullptr);
        return true;
    case Command::Shot: {
        const std::string path = shotFolder + step.text + ".png";
        // The frame as this update leaves it, not the one presented before it.
        app.Redraw(true);
        // unique_ptr takes over the captured image. Without a display, or with an image of another
        // class, the cast below gives null and the step fails.
        std::unique_ptr<Image> frame(app.display != nullptr ? app.display->CaptureScreenImage() : nullptr);
        auto* pixels = dynamic_cast<MemoryImage*>(frame.get());
        if (pixels == nullptr) {
            error = "line " + std::to_string(step.line) + ": the display gave no picture of the frame";
            return false;
        }
        ImageLib::Image picture(pixels->GetBits(), pixels->GetBitsWidth(), pixels->GetBitsHeight(), false);
        if (!ImageLib::WritePNG(path, picture)) {
            error = "line " + std::to_string(step.line) + ": cannot write " + path;
            return false;
        }
        return true;
    }
    case Command::Level: {
        QuorvaneProfile* profile = app.GetCurrentProfile();
        if (profile == nullptr) {
            error = "line " + std::to_string(step.line) + ": no player to play a level";
            return false;
        }
        // The profile is prepared before the transition starts, so the level screen opens on the
        // requested level of campaign 0.
        profile->campaignIndex = 0;
        profile->SetLevelReached(step.a);
        profile->currentLevel = step.b;
        app.TransitionToBeginLevel();
        return true;
    }
    case Command::Quit:
        // A recording ends with the window's close, which its replay ends with too.
        if (app.recordingDemo) {
            app.PostInputEvent(InputEventType::Close, 0, 0, 0, nullptr);
            return true;
        }
        app.Shutdown();
        return true;
    case Command::Cheats:
        app.SetCheatsEnabled(true);
        return true;
    case Command::Select:
        if (QuorvaneProfile* profile = app.GetCurrentProfile()) {
            profile->currentLevel = step.a;
            return true;
        }
        error = "line " + std::to_string(step.line) + ": no player to choose a level for";
        return false;
    case Command::Pause:
        if (app.board == nullptr) {
            error = "line " + std::to_string(step.line) + ": no board to pause";
            return false;
        }
        app.board->paused = true;
        app.board->MarkDirty();
        return true;
    case Command::Lesson:
        // Only leaves the number for later use; no board has to exist yet.
        PendingTutorialLesson = step.a;
        return true;
    case Command::Items:
        if (QuorvaneProfile* profile = app.GetCurrentProfile()) {
            GetItemCatalog().AssignLevelItems(profile->itemChoices, step.a);
            return true;
        }
        error = "line " + std::to_string(step.line) + ": no player to give menu items";
        return false;
    case Command::Speed:
        app.updateMultiplier = step.a;
        return true;
    case Command::PlayRound: {
        // Both flags are cleared even on failure, so the next playround starts afresh. The copy
        // taken first tells a finished round from one that ran out of updates.
        const bool ended = roundOver;
        roundRunning = false;
        roundOver = false;
        if (!ended) {
            error = "line " + std::to_string(step.line) + ": the round has not ended after " + std::to_string(step.a) +
                    " updates";
            return false;
        }
        return true;
    }
    case Command::LessonPlay:
        // The pupil goes whatever the outcome, so the next lessonplay builds its own.
        pupil.reset();
        taughtBoard = nullptr;
        if (!lessonSeen) {
            error = "line " + std::to_string(step.line) + ": no lesson runs on the board";
            return false;
        }
        // Each lessonplay command must see a lesson of its own.
        lessonSeen = false;
        // Asked again because Ready also lets the step through when its updates are used up.
        if (!LessonPlayDone(app, step.b)) {
            error = "line " + std::to_string(step.line) + ": the lesson has not ended after " + std::to_string(step.a) +
                    " updates (step " + std::to_string(app.board->GetTutorial()->GetStep()) + ")";
            return false;
        }
        return true;
    // The waits, updates and play have done everything in Ready.
    default:
        return true;
    }
}

// The common route of click, press and the lesson dialog's button; all of them give logical
// coordinates.
void InputScript::PostClick(MyApp& app, int32_t clickX, int32_t clickY)
{
    if (app.recordingDemo) {
        PostPointerClick(app, clickX, clickY, 1);
        return;
    }
    // Straight to the widgets in logical units: the window's real pointer, which other programs
    // on the same X server may move, takes no part.
    WidgetManager& widgets = *app.widgetManager;
    widgets.MouseMove(clickX, clickY);
    widgets.MouseDown(clickX, clickY, 1);
    widgets.MouseUp(clickX, clickY, 1);
}

// Only queues the event. The caller has to run ProcessInputQueue for it to take effect in the same
// update.
void InputScript::PostPointer(MyApp& app, int32_t type, int32_t logicalX, int32_t logicalY)
{
    int32_t windowX = 0;
    int32_t windowY = 0;
    WindowPosition(*app.widgetManager, logicalX, logicalY, windowX, windowY);
    app.PostInputEvent(type, 0, windowX, windowY, nullptr);
}

void InputScript::PostPointerClick(MyApp& app, int32_t clickX, int32_t clickY, int32_t count)
{
    // Handled at once, as the direct clicks are, so that what clicks next sees their outcome; the
    // recording takes them in at this update.
    PostPointer(app, InputEventType::MouseMove, clickX, clickY);
    // The sign of count chooses the button and its size the kind of click: 1 is a left click, 2 a
    // left double click, -1 a right click and -2 a right double click. A double click is sent as
    // one double-click event in place of the button-down.
    const bool right = count < 0;
    const bool twice = count == 2 || count == -2;
    const int32_t down = right ? (twice ? InputEventType::RightDoubleClick : InputEventType::RightDown)
                               : (twice ? InputEventType::LeftDoubleClick : InputEventType::LeftDown);
    PostPointer(app, down, clickX, clickY);
    PostPointer(app, right ? InputEventType::RightUp : InputEventType::LeftUp, clickX, clickY);
    app.ProcessInputQueue(false);
}

// Runs steps until one has to wait, one sends input or the script ends, so several commands such
// as seed, cheats and level can take effect in one update. False means the script has failed and
// error says why; a finished script keeps answering true.
bool InputScript::Update(MyApp& app, std::string& error)
{
    while (next < steps.size()) {
        const Step& step = steps[next];
        // Tested before Ready, so a refused command fails at once and has no effect on the game.
        if (app.recordingDemo && !RecordableCommand(step.command)) {
            error = "line " + std::to_string(step.line) + ": a recorded demo cannot replay this command";
            return false;
        }
        if (!Ready(app, step)) {
            ++waited;
            // A play's updates are counted as the script asks, as are those of "updates".
            if (step.command != Command::Updates && step.command != Command::PlayRound && step.command != Command::Play &&
                waited > WaitLimit) {
                error = "line " + std::to_string(step.line) + ": still waiting after " + std::to_string(WaitLimit) +
                        " updates";
                return false;
            }
            return true;
        }
        // Counter and position move on before Run, so each step starts waiting from zero and a
        // failed one is not repeated.
        waited = 0;
        ++next;
        if (!Run(app, step, error))
            return false;
        // Input goes one command an update, so that each is handled before the next arrives.
        if (step.command == Command::Move || step.command == Command::Click || step.command == Command::Press ||
            step.command == Command::Key || step.command == Command::Chars || step.command == Command::Type)
            return true;
    }
    return true;
}

} // namespace Vorn
