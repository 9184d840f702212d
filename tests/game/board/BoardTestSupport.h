/*
 * Builds what a Board needs around it and records what the board reports back. BoardWorld writes
 * the level and customer texts to a temporary folder, loads them through the fake host's parser,
 * and creates a board on that host for each Start. The host and the profile answer from public
 * fields, which a test sets beforehand and reads afterwards. ItemWorldScope sets up item tables
 * shared by the whole process and takes them down again, so only one world may be alive at a time.
 */
#pragma once

#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardProfile.h"
#include "game/board/Customer.h"
#include "game/board/tutorial/TutorialMgr2.h"

#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/LevelParser.h"
#include "game/levels/OrderNodes.h"

#include "tests/support/TestFolders.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::test {

// A player's saved progress that remembers what the board told it.
class FakeProfile : public BoardProfile {
public:
    // The current level and the level from GetLevel are separate fields; starting a level changes
    // only the first.
    int32_t GetCurrentLevel() const override { return currentLevel; }
    void SetCurrentLevel(int32_t index) override { currentLevel = index; }
    int32_t GetLevel() const override { return nextLevel; }
    int32_t GetCampaignIndex() const override { return campaign; }
    MenuChoices& GetItemChoices() override { return choices; }
    int32_t GetLevelItemChoice(int32_t index) const override
    {
        // An index below 0 or past the saved choices gives -1: with two choices saved, 0 and 1 are
        // read and 2 gives -1.
        return index >= 0 && static_cast<size_t>(index) < choices.saved.size() ? choices.saved[static_cast<size_t>(index)] : -1;
    }
    int32_t GetMealOption() const override { return mealOption; }
    bool GetAllMeals() const override { return allMeals; }
    // Handed out by reference, so what one board writes here is what the next board on this
    // profile finds.
    BoardRunRecord& GetRunRecord() override { return run; }
    int32_t GetRelaxPlays(int32_t) const override { return relaxPlays; }
    // The first argument is ignored here and in the other counters, so amounts from different
    // levels end up in one total.
    void AddRelaxMoney(int32_t, int32_t amount) override { relaxMoney += amount; }
    void AddRelaxServed(int32_t) override { ++relaxServed; }
    // A value equal to the best counts as a new best: after 100, another 100 returns true and 99
    // returns false. The best starts at 0, so a first result of 0 is accepted too.
    bool SetChallengeBest(int32_t, int32_t value) override
    {
        if (value < challengeBest)
            return false;
        challengeBest = value;
        return true;
    }
    void AddCustomerServed(int32_t) override { ++customersServed; }
    // The row indexes the array unchecked and must be 0 to 5.
    void AddCustomerMood(int32_t, int32_t row) override { ++moods[static_cast<size_t>(row)]; }
    void AddChallengePerfect(int32_t) override { ++challengePerfects; }
    void AddServedItem(Item&) override { ++itemsServed; }
    int32_t GetTipMeterLevel() const override { return tipMeterLevel; }
    void SetTipMeterLevel(int32_t value) override { tipMeterLevel = value; }
    // Bits are only ever added: 1 followed by 4 leaves 5.
    void SetTutorialBits(int32_t bits) override { tutorialBits |= bits; }
    void SetHintFlag(bool on) override { hintFlag = on ? 1 : 0; }
    int32_t GetHintCounter() const override { return hintCounter; }
    void SetHintCounter(int32_t value) override { hintCounter = value; }
    // There are two hints, so which must be 0 or 1.
    bool GetCustomerHint(int32_t which) const override { return customerHints[static_cast<size_t>(which)]; }
    void SetCustomerHint(int32_t which, bool on) override { customerHints[static_cast<size_t>(which)] = on; }
    bool IsModeIntroShown() const override { return modeIntroShown; }
    void SetModeIntroShown() override { modeIntroShown = true; }
    void Save() override { ++saves; }
    // One shared bit is enough: with 4 stored, asking for 6 returns true.
    bool HasTutorialBits(int32_t bits) const override { return (tutorialBits & bits) != 0; }
    bool GetHintFlag() const override { return hintFlag == 1; }
    int32_t GetLevelsReached() const override { return levelsReached; }
    bool AreLessonsOff() const override { return lessonsOff; }

    int32_t currentLevel = -1;
    int32_t nextLevel = 0;
    int32_t campaign = 0;
    MenuChoices choices;
    int32_t mealOption = 0;
    bool allMeals = false;
    BoardRunRecord run;
    int32_t relaxPlays = 0;
    int32_t relaxMoney = 0;
    int32_t relaxServed = 0;
    int32_t challengeBest = 0;
    int32_t customersServed = 0;
    std::array<int32_t, 6> moods {};
    int32_t challengePerfects = 0;
    int32_t itemsServed = 0;
    int32_t tipMeterLevel = -1;
    int32_t tutorialBits = 0;
    // -1 means never set, which lets a test tell that apart from switched off (0); GetHintFlag
    // returns false for both.
    int32_t hintFlag = -1;
    int32_t hintCounter = 0;
    std::array<bool, 2> customerHints {};
    // Starts as already shown, so a test about the mode intro has to set it to false first.
    bool modeIntroShown = true;
    int32_t saves = 0;
    int32_t levelsReached = 0;
    // Boards in tests play their levels as they stand; the tutorial's tests switch lessons on.
    bool lessonsOff = true;
};

// The application and level screens around a board, answering from fields and recording calls.
// The sounds, the pointer, the files and the images go to the test's application when it has one.
class FakeHost : public BoardHost {
public:
    // Boards can run without an application, so this and the other calls that use it check for
    // null first and fall back to a neutral answer.
    SoundManager* GetSoundManager() override { return gVornApp != nullptr ? gVornApp->soundManager.get() : nullptr; }
    int32_t GetUpdateCount() override { return gVornApp != nullptr ? gVornApp->updateCount : 0; }
    void SetCursor(int32_t kind) override
    {
        if (gVornApp != nullptr)
            gVornApp->SetCursor(kind);
    }
    bool ReadDataFile(const std::string& path, Buffer& out) override
    {
        // Without an application the base class does the reading, so data files remain readable.
        return gVornApp != nullptr ? gVornApp->ReadBufferFromFile(path, out, false) : BoardHost::ReadDataFile(path, out);
    }
    std::unique_ptr<Image> LoadImage(const std::string& path) override
    {
        if (gVornApp == nullptr)
            return nullptr;
        ImageLoadRequest request(path, true);
        // The caller becomes the owner of the image.
        return std::unique_ptr<Image>(gVornApp->GetImage(request, true, true));
    }
    bool IsLocalized() override { return gVornApp != nullptr && gVornApp->GetBoolean("Localize", false); }

    BoardProfile* GetCurrentProfile() override { return profile; }
    LevelParser& GetLevelParser() override { return parser; }
    std::string GetDataFolder() override { return dataFolder; }
    std::unique_ptr<LayoutReader> CreateLayoutReader(Board& board) override
    {
        // Without a makeLayout function the board gets no layout reader.
        return makeLayout ? makeLayout(board) : nullptr;
    }
    std::unique_ptr<BoardLesson> CreateLesson(Board& board) override { return std::make_unique<TutorialMgr2>(board); }
    bool AskRetryLevelLoad(const DualString& error) override
    {
        // Every error is kept, whether or not a retry follows. With retries at 2 the answers are
        // true, true, false; with the default 0 the first failure is final.
        loadErrors.push_back(error.ToNarrowString());
        return retries-- > 0;
    }
    void ExitAfterLevelLoadFailure() override { ++exits; }
    void Popup(const DualString& text) override { popups.push_back(text.ToNarrowString()); }
    bool IsActive() override { return active; }
    int32_t GetDialogCount() override { return dialogCount; }
    void AddDemoMarker(const std::string& text) override { markers.push_back(text); }
    void ResetUpdateTimer() override {}
    void PlayMusicTrack(int32_t) override {}
    void PlayLevelEndJingle(bool won, int32_t medal) override
    {
        // The count shows whether the end was announced more than once; the result fields hold the
        // latest call only.
        ++endings;
        endWon = won;
        endMedal = medal;
    }
    void TransitionToMapOrStory(int32_t, int32_t) override { ++toMap; }
    void TransitionToModeScreen(int32_t) override { ++toModeScreen; }
    void ShowModeIntro(Board&) override { ++modeIntros; }
    void ResetLevelResults() override {}
    // Only the money is kept, so the list also tells how many scores were submitted.
    void SubmitScore(BoardProfile&, int32_t, int32_t scoreMoney, int32_t, int32_t) override { scores.push_back(scoreMoney); }
    void ClearPendingTrophies() override {}
    BoardMenuHost* GetMenuHost() override { return menuHost; }
    void ShowLessonDialog(const DualString&, const DualString& lines, DialogListener& listener) override
    {
        lessonDialogs.push_back(lines.ToNarrowString());
        // The listener is not owned and each new dialog replaces it. A test may answer through it
        // only while the object behind it is alive.
        lessonListener = &listener;
    }

    LevelParser parser;
    bool active = true;
    // The dialogs the application counts open over the board.
    int32_t dialogCount = 0;
    std::string dataFolder;
    // Not owned; BoardWorld points it at its own profile.
    BoardProfile* profile = nullptr;
    std::function<std::unique_ptr<LayoutReader>(Board&)> makeLayout;
    int32_t retries = 0;
    std::vector<std::string> loadErrors;
    int32_t exits = 0;
    std::vector<std::string> popups;
    std::vector<std::string> markers;
    int32_t endings = 0;
    bool endWon = false;
    // -1 until a level ends, because 0 is a real result.
    int32_t endMedal = -1;
    int32_t toMap = 0;
    int32_t toModeScreen = 0;
    int32_t modeIntros = 0;
    std::vector<int32_t> scores;
    BoardMenuHost* menuHost = nullptr;
    // The lines of every lesson dialog opened, in order.
    std::vector<std::string> lessonDialogs;
    DialogListener* lessonListener = nullptr;
};

// Item prices and the combiner for one test. The combiner is filled once and emptied again, with
// the dish sets' links, when the scope that filled it ends: a combiner filled again on top of its
// prototypes would hold every one twice, and each later test would link them all again.
class ItemWorldScope {
public:
    ItemWorldScope()
    {
        // A combiner that already holds prototypes is left as it is, and this scope then doesn't
        // empty it either.
        if (GetItemCombiner().prototypes.empty()) {
            // The links are copied before Init, because Init adds to them and the destructor needs
            // the earlier state.
            for (int32_t type = FirstDishType; type <= LastDishType; ++type)
                savedLinks.push_back(GetDishTypeSet(type)->absorbs);
            GetItemCombiner().Init();
            filledCombiner = true;
        }
        SetItemCoordsTable(&table);
        GetItemCatalog().Build();
    }
    ~ItemWorldScope()
    {
        // The shared pointer leads to this object's table, so it has to be cleared before the
        // table is gone.
        SetItemCoordsTable(nullptr);
        GetItemCatalog().Clear();
        // This value outlives the scope, so it is reset here rather than passed on to the next
        // test.
        PruneLevel = -1;
        if (filledCombiner) {
            GetItemCombiner().Clear();
            // The saved lists start at FirstDishType, so a type's list is at type - FirstDishType,
            // in the order the constructor stored them.
            for (int32_t type = FirstDishType; type <= LastDishType; ++type)
                GetDishTypeSet(type)->absorbs = savedLinks[static_cast<size_t>(type - FirstDishType)];
        }
    }
    // A copy would take the shared tables down a second time and leave the shared pointer on the
    // first object's table.
    ItemWorldScope(const ItemWorldScope&) = delete;
    ItemWorldScope& operator=(const ItemWorldScope&) = delete;

    // Changes the table already in use, so the price holds from the next lookup. Set it before
    // Start when it should count for the level's orders.
    void SetPrice(int32_t type, int32_t price) { table.Edit(type)->price = price; }

    ItemCoordsTable table;

private:
    bool filledCombiner = false;
    std::vector<std::vector<int32_t>> savedLinks;
};

// Knows one menu item name, "Cola" (catalogue entry 5), for the level files' mode lists.
class ModeNames : public OrderMenu {
public:
    bool IsTypeAvailable(int32_t, int32_t) const override { return true; }
    bool AcceptsName(const std::string&) const override { return true; }
    // AcceptsName takes every name, but any name other than Cola gets -1 as its id.
    int32_t GetIdByName(const std::string& name) const override { return name == "Cola" ? 5 : -1; }
};

// A data folder with a level file and a customer file, a profile and a host on it.
struct BoardWorld {
    BoardWorld(const std::string& levels, const std::string& customers)
    {
        // Both files go into this subfolder, so it has to exist before the first write. The path
        // is joined without a separator and must therefore end in one.
        std::filesystem::create_directories(folder.path + "levels");
        folder.Write("levels/c.xml", customers);
        host.dataFolder = folder.path;
        host.profile = &profile;
        const ModeNames names;
        // The parser is given the address of a local object. The second SetMenu call replaces it
        // before the constructor returns; otherwise the parser would keep a dangling pointer.
        host.parser.SetMenu(&names);
        // A failed load is only noted here; a test sees it through loaded or through started after
        // Start.
        loaded = host.parser.LoadGameFile(folder.Write("levels/Game.xml", levels));
        host.parser.SetMenu(&GetItemCatalog());
    }

    // Starts level index on a new board.
    Board& Start(int32_t index)
    {
        // StartLevel takes no index; the board learns its level from the profile, so this has to
        // come first.
        profile.currentLevel = index;
        // Any earlier board is destroyed here, and references from a previous Start end with it.
        // Profile and host keep their values.
        board = std::make_unique<Board>(host);
        // The board is returned even if starting failed, so tests check started before relying on
        // it.
        started = board->StartLevel();
        return *board;
    }

    // Ticks until the level ends or the limit is reached; each tick the hook runs first.
    int32_t RunToEnd(int32_t limit, const std::function<void()>& beforeTick = nullptr)
    {
        int32_t ticks = 0;
        while (board->running && ticks < limit) {
            if (beforeTick)
                beforeTick();
            board->Tick();
            ++ticks;
        }
        return ticks;
    }

    // Members are destroyed in reverse order, so the board goes before the host, profile, item
    // tables and folder it works with. Keep it below them.
    TempFolder folder { "board" };
    ItemWorldScope items;
    FakeProfile profile;
    FakeHost host;
    std::unique_ptr<Board> board;
    bool loaded = false;
    bool started = false;
};

} // namespace Vorn::test
