#pragma once

#include "game/board/BoardLesson.h"
#include "game/board/CustomerSlot.h"
#include "game/board/FloatingTextMgr.h"
#include "game/board/ParticleMgr.h"
#include "game/board/KitchenRobots.h"
#include "game/board/SoundMgr.h"
#include "game/board/Station.h"

#include "game/items/dishes/SamplerItem.h"
#include "game/items/drawing/GameState.h"
#include "game/levels/LevelDef.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/DialogListener.h"
#include "VornAppFramework/widgets/Widget.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class AvailableItems;
class BoardHost;
class BoardMenuHost;
class BoardProfile;
class Customer;
class DialogButton;
class Item;
class LayoutReader;
class LevelParser;
class MemoryImage;

// The values a Challenge level's settings text sets for one round, and where reading stopped.
struct ChallengeSettings {
    int32_t seats = 3;
    int32_t wait = 300;
    float patience = 1.0f;
    // The text from the first invalid item on; empty when every item read was valid.
    std::string invalidRest;
};

// Applies the entries of the text (blank-, tab-, line- or comma-separated; items "p<float>",
// "s<1..4>", "w<1..3000>" joined by ":") for rounds 0 to round over the values given; an invalid
// item stops the reading and keeps what was read before it.
void ReadChallengeSettings(const std::string& text, int32_t round, ChallengeSettings& settings);

// Set at each level load: the station presets give machines their extras unless the level draws
// its sky with cloud strips.
extern bool StationExtrasFlag;

// Written by the layout reader for the room drawing: a placed ice cream machine, and the offset
// from home of the last station read whose id names an ice cream flavour. Reset at each level start.
extern bool LayoutHasIceCream;
extern Point LayoutIceCreamOffset;

// The treat tray as the board reaches it: the station lives above the board, so the board finds
// it among its stations through this interface.
class TreatSupply {
public:
    virtual ~TreatSupply() = default;
    // With a source the treats fly in from its place; the tray never holds more than 8.
    virtual void AddTreats(Item* source, int32_t count) = 0;
    virtual bool IsTrayFull() const = 0;
    virtual int32_t GetTreatCount() const = 0;
    virtual void SetTreatCount(int32_t count) = 0;
    // Takes the sample tray back onto its stand; false while one stands there.
    virtual bool ReturnTray(Item& tray) = 0;
};
// The level's shadow colour (red, green, blue, alpha), set when the room is rendered; stations
// draw their shadows in it.
extern std::array<int32_t, 4> BoardShadowColour;
// The tutorial step the next level start begins at (0: none), set by the developer keys; and the
// step the last such start began at.
extern int32_t PendingTutorialStep;
extern int32_t LastDebugStep;
// The results page's trophy test: its next trophy check also queues the sample trophies, then
// the switch goes off. The developer key T that ends a level sets it; the page toggles it.
extern bool TrophyTestSwitch;

// The play field of one level: its seats, the customers still to come, the stations, the item in
// the player's hand and the level's result counters. One tick is 1/100 s; the widget update runs
// one tick per update. The board reaches the application, the player's profile and the level
// screens only through its host. Main thread only.
class Board : public Widget, public BoardQueries, public SamplerBoard, public ButtonListener, public DialogListener {
public:
    static constexpr int32_t ChallengeRoundTicks = 6000;
    static constexpr int32_t RelaxRoundServes = 20;
    static constexpr int32_t EndlessQueueSize = 10;
    // A failed refill of the endless queue waits this long before drawing again.
    static constexpr int32_t RefillBackoffTicks = 100;
    static constexpr int32_t EndGraceTicks = 300;
    static constexpr int32_t PowerupStartTick = 500;
    static constexpr int32_t NoOffer = -100000;
    static constexpr int32_t SeatY = 460;
    static constexpr int32_t MaxSeats = 4;
    static constexpr int32_t MaxSeatWait = 3000;

    // Takes nothing from the host yet; the level loads at StartLevel. The host outlives the board.
    explicit Board(BoardHost& owner);
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Widget: one tick per update unless paused (in cheat mode F held runs 10, with Shift 100).
    // Paused behind the lesson's own dialog, only the particles run on.
    void Update() override;

    // Drawing (BoardDraw.cpp, BoardHud.cpp). The room below the sky strip is rendered once per
    // level into the board image; each frame draws the live sky strip over it, then the stations,
    // the seats, the effects, the HUD, the carried item (or it goes just behind the station or
    // customer it would be dropped onto) and the goal picture or pause overlay.
    void Draw(Graphics& g) override;
    // Renders the room into the board image: the level's shadow colour and diner pictures first.
    void RenderBackground();
    // skipNew leaves out the stations that blink in as new.
    void DrawRoom(Graphics& g, bool skipNew);
    void DrawSky(Graphics& g);
    void DrawSkyLayer(Graphics& g, Image* picture, float speed, float offset);
    void DrawSkyLayerBobbing(Graphics& g, Image* picture, float speed, float offset, float baseY);
    // The stations, the seats and the busy stations' foregrounds. The hand's item, when given a
    // station to stand behind, is drawn just before that station (before the seats for a
    // customer); true when it was drawn.
    bool DrawStations(Graphics& g, const Station* handBehind = nullptr);
    void DrawHud(Graphics& g);
    // The growing goal picture while it runs; the dimmed pause picture while the board is paused
    // or the application inactive and no dialog is open.
    void DrawGoalOrPause(Graphics& g);
    // The goal picture's scale at its value (1 to 99).
    static float GoalPictureScale(int32_t value);
    // The Challenge clock as the HUD shows it: minutes and seconds of the ticks left.
    static DualString ChallengeClockText(int32_t ticks);
    // Null until the first RenderBackground.
    const MemoryImage* GetBoardImage() const { return boardImage.get(); }

    // BoardQueries.
    bool IsPaused() override;
    bool IsWaitingFlagSet() override { return false; }
    int32_t GetLevelMode() override { return static_cast<int32_t>(level.mode); }
    BoardLesson* GetTutorial() override { return tutorial.get(); }
    bool IsTutorialActive() override;
    bool AllowsItemGlow() override;
    int32_t GetLevelProgress() override { return levelProgress; }

    // SamplerBoard: the tray's sparkles go to the board's particles.
    void AddSparkleLine(const FPoint& from, const FPoint& to, int32_t lifetime, uint32_t colour, float spacing) override;
    void AddParticle(int32_t kind, uint32_t colour, int32_t lifetime, const FPoint& at, float motionX,
                     float motionY) override;

    // Level start and end. StartLevel loads the profile's current level; a load that fails asks
    // the host to retry, and on Cancel the host ends the process. False when no level runs
    // afterwards (no profile, or the host let a cancelled load return).
    bool StartLevel();
    bool RestartLevel();
    void StartNextChallengeRound();
    void StartNextRelaxRound();
    void ContinueAfterLevel(bool nextRound);
    void CheckLevelEnd();
    void EndLevel(bool skipProfileHints);
    void ComputeGoals();
    // 0 to 3, for Adventure and Test levels.
    int32_t ComputeMedal();
    void ApplyChallengeSettings();
    void SaveRunState();
    void RestoreRunState();
    void StopStationSounds();

    // Null when no player is chosen.
    BoardProfile* GetProfile();
    float GetPatienceMult() const;
    int32_t GetMoney() const;
    void AddMoney(int32_t amount);
    bool WantsMoreCustomers();

    // One tick.
    void Tick();
    // Rebuilds the seat row: 2 seats at 200 and 450, 3 at 180, 430 and 680, else from 120 every 200.
    void SetCustomerSlotCount(int32_t count);
    void SeatNextCustomer();
    void OnCustomerSeated(Customer& customer);
    void RemoveCustomer(Customer& customer);
    void FreeAllSeats();
    void CountAnnoyingCustomers();
    void CountRemainingCustomers();
    void PayCustomer(Customer& customer, int32_t delay);
    void OnItemServed(Customer& customer, Item& item, int32_t delay);
    void ApplyPowerup(int32_t kind, Customer* customer, Item* item, int32_t delay);
    void OfferPowerups();
    void UpdatePowerupOffers();
    void RemovePowerupFromItems(int32_t kind);
    void CloseSlot(Customer* customer, int32_t ticks);
    // point: where the power-up was collected; null for none.
    void SetSpeedBoost(bool on, const FPoint* point);
    void NotifySpeedBoost(int32_t ticks);
    void UpdateMoneyDisplay();
    void ClearPowerupFlags();
    // Seated customers, longest on the board first.
    void GetCustomersByTime(std::vector<Customer*>& out);
    void CollectAvailableItems(AvailableItems& items, bool includeCarried);
    void CollectAllItems(std::vector<RefPtr<Item>>& out, bool includeCarried);
    // The first station of the id, compared without regard to case; null when none.
    Station* FindStationById(const std::string& name);
    // The layout ids of the stations new in this level's kitchen (on the level's first play).
    const std::vector<std::string>& GetNewStationNames() const { return newStationNames; }
    // The placed treat tray; null when the level has none.
    TreatSupply* FindTreatSupply() const;

    // Level loading: the layout, the seats and the queue of the level index. False with the
    // parser's error text set.
    bool LoadLevelForPlay(int32_t index);
    // Draws another batch into the endless modes' queue; false when none came.
    bool GenerateCustomerOrder();
    // The layout reader places its stations through this.
    void AddStation(Station& station);
    // A layout read starts by emptying the station list.
    void ClearStations();
    // The belt with its robot and the tip meter, handed over by the layout reader from the
    // stations it placed; null when the layout has none. The station list keeps them alive.
    void SetBelt(BeltControl* newBelt, ChefTronControl* newRobot);
    void SetTipMeter(TipMeterControl* newMeter) { tipMeter = newMeter; }
    // The tip meter's robot leaves for a banner fly-by showing the string after delay ticks; the
    // lesson hears when the robot is back (BoardLesson::OnRobotExit).
    void StartFlyBy(int32_t textId, int32_t delay);
    BeltControl* GetBelt() const { return belt; }
    ChefTronControl* GetChefTron() const { return chefTron; }
    TipMeterControl* GetTipMeter() const { return tipMeter; }

    // Input (BoardInput.cpp). The player clicks an item to take it into the hand, carries it
    // under the pointer and clicks again to drop it on the nearest station that takes it; a right
    // click serves the hovered or carried item to the customer who has waited longest, or sends
    // it flying into the one machine that takes it. Clicks are positive for the left button,
    // negative for the right one. The hover state is rebuilt every tick.
    void MouseDownClicks(int mouseX, int mouseY, int clicks) override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseDrag(int mouseX, int mouseY) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // The board takes no keys here, not even the focus keys.
    void KeyDown(int keyCode) override;
    void LostFocus() override;
    void TouchBegan(int touch, int touchX, int touchY) override;
    void TouchMoved(int touch, int touchX, int touchY) override;
    void TouchEnded(int touch, int touchX, int touchY) override;
    void HandleClick(int32_t px, int32_t py, int32_t clicks);
    void UpdateHover();
    void HoverScan(int32_t px, int32_t py);
    // forServe: a right click that serves what it takes; a lesson step that allows serving lets
    // it take from any station.
    bool PickUp(bool forServe = false);
    bool TakeFromStation(Station* station, Item* item, bool forServe = false);
    bool ClickStations();
    // Some station is still making the food at the point: a click there is refused.
    bool IsFoodCookingAt(int32_t px, int32_t py) const;
    // A belt item under the point that the running lesson's step keeps on the belt.
    bool IsLessonKeptItemAt(int32_t px, int32_t py);
    // item null: the carried item.
    bool AutoServe(Item* item, bool test);
    bool AutoSendToStation(Item& item, bool test);
    void AdvanceAutoSend();
    void ReturnSampleTray();
    // The error sound for a click that did nothing, and the lesson hears of it.
    void Refuse();
    // The hand: what a station handed over, carried under the pointer and dropped on the nearest
    // station that takes it.
    void SetCarriedItem(Item* item);
    // The carried item to the point plus the grab offset; the pointer is not moved.
    void MoveCarriedItem(int32_t px, int32_t py);
    // Ends the held look of what a drop handed back.
    void ForgetHandBack();
    // A real drop (hover false) or the hover test; a negative click count does nothing.
    bool DropCarriedItem(int32_t clicks, bool hover);
    Item* GetCarriedItem() const { return carried.Get(); }
    bool IsCarried(const Item& item) const { return carried.Get() == &item; }
    bool RemoveItemEverywhere(Item& item, bool evenIfUnfinished);
    void UpdateCursor();
    Item* GetHoveredItem() const { return hoveredItem.Get(); }
    Station* GetHoveredStation() const { return hoveredStation.Get(); }
    bool IsAutoSendRunning() const { return autoSendTicks > 0; }
    static constexpr int32_t AutoSendTicks = 10;
    // The hand holds an item by its anchor, on the pointer's hot spot: the item is dropped where
    // the pointer is, and where the player sees it.
    static constexpr int32_t MaxGrabOffset = 0;
    static constexpr int32_t TouchMargin = 10;

    // Effects (BoardEffects.cpp): rising texts and the sound queue. The text starts green with a
    // near-black shadow, rising 0.3 pixel a tick for 100 ticks; the caller may change it. The
    // reference stays valid while the text lives (until its lifetime ends or the level restarts).
    FloatingText& AddFloatingText(const DualString& text, float atX, float atY, int32_t fontId);
    // Plays the sound after delay ticks (now below 1), at most once per minGap application updates.
    void QueueSound(int32_t soundId, int32_t delay, int32_t minGap);
    FloatingTextMgr& GetFloatingTexts() { return floatingTexts; }
    // Ticked with the board; the board's drawing draws them after the seats.
    ParticleMgr& GetParticles() { return particles; }
    SoundMgr& GetSounds() { return sounds; }
    void RaiseWrongDrop() { wrongDrop = true; }

    const LevelDef& GetLevelDef() const { return level; }
    BoardHost& GetHost() { return host; }
    int32_t GetAllHappyTimer() const { return allHappyTimer; }
    const std::vector<CustomerSlot>& GetSlots() const { return slots; }
    const std::list<RefPtr<Customer>>& GetQueue() const { return queue; }
    const std::list<RefPtr<Customer>>& GetFinished() const { return finished; }
    const std::vector<RefPtr<Station>>& GetStations() const { return stations; }
    std::list<RefPtr<Customer>>& EditQueue() { return queue; }
    std::list<RefPtr<Customer>>& EditFinished() { return finished; }
    std::vector<CustomerSlot>& EditSlots() { return slots; }

    // State and counters; the start of a level sets them (see StartLevel).
    bool running = false;
    bool paused = false;
    bool won = false;
    bool endless = false;
    int32_t levelTick = 0;
    int32_t roundTick = 0;
    int32_t nextCustomerCountdown = 0;
    int32_t present = 0;
    int32_t waitingThisTick = 0;
    int32_t served = 0;
    int32_t lost = 0;
    int32_t expected = 0;
    int32_t money = 0;
    int32_t shownMoney = 0;
    int32_t roundMoney = 0;
    int32_t roundServed = 0;
    int32_t orderMoney = 0;
    int32_t tipMoney = 0;
    int32_t powerupMoney = 0;
    int32_t heartsSum = 0;
    int32_t earningGoal = 0;
    int32_t expertGoal = 0;
    int32_t goalPicture = 0;
    int32_t endGrace = 0;
    int32_t challengeClock = 0;
    int32_t roundNumber = 0;
    // The draw frame (CurrentDrawFrame) in which the round first showed, -1 until it has: what
    // was last drawn before it belongs to the screens before the round.
    int32_t roundFirstFrame = -1;
    int32_t restaurant = 0;
    float patienceFactor = 1.0f;
    int32_t powerupStart = PowerupStartTick;
    std::array<int32_t, PowerupKindCount> lastOfferTick {};
    std::array<bool, PowerupKindCount> offered {};
    std::array<int32_t, PowerupKindCount> powerupsUsed {};
    int32_t allHappyTimer = 0;
    int32_t speedBoostTimer = 0;
    int32_t rightClickServes = 0;
    int32_t hintReference = 0;
    int32_t testRemainder = 0;
    bool cheated = false;
    int32_t levelIndex = 0;
    std::string levelName;
    // The seats of the current Challenge round; the wait between seatings.
    int32_t seatCount = 0;
    int32_t defaultWait = 300;
    int32_t annoyingCount = 0;
    int32_t generatedCustomers = 0;
    int32_t refillBackoff = 0;
    // The item the player chose with the item chooser; -1 for none.
    int32_t forcedFeaturedItem = -1;
    bool wrongDrop = false;
    bool speedBoostOn = false;
    bool relaxPaidThisServe = false;
    bool introBlink = false;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t grabOffsetX = 0;
    int32_t grabOffsetY = 0;
    // The pointer is over a station that reacts; set by the hover scan, cleared every tick.
    bool handFlag = false;
    // A drop handed an item back into the hand (a dish put together, an item swapped out): while
    // the pointer stays over the station it came from, the hand shows it held, not as a drop onto
    // that station, which would look just as before the click. A hand never holds still: a pixel
    // or two of movement after the click must not bring the old look back.
    bool handedBack = false;
    // What the pointer is over once the hand-back shows (the station and its item under the
    // pointer), taken at the first hover after it; the held look lasts while that stays the same.
    bool handedBackPinned = false;
    RefPtr<Station> handedBackStation;
    RefPtr<Item> handedBackItem;
    // The auto-send flight: ticks left (0: none), where it started and where it goes.
    int32_t autoSendTicks = 0;
    FPoint autoSendStart;
    RefPtr<Station> autoSendTarget;
    // The followed touch, -1 for none.
    int32_t touchId = -1;
    int32_t touchStartX = 0;
    int32_t touchStartY = 0;
    // The sky stands still and the cached room is drawn everywhere.
    bool stillBackground = false;
    // The tip meter's robot is out serving; set when it is sent, cleared when it is home.
    bool robotBusy = false;

    // The menu button, the pause, the board's dialogs and its keys (BoardMenu.cpp, BoardKeys.cpp).
    // The menu button (id 0, top right) unpauses and opens the options; without a dialog skin
    // the board has none. Dialogs opened over the board answer here; ids 0 (select level),
    // 1 and 18 (level results), 3, 6 (item chooser) have their own answers, any other id is
    // closed. Space pauses and resumes (P on the other desktop's keys); in cheat mode the other
    // keys are developer commands.
    void CreateMenuButton();
    DialogButton* GetMenuButton() const { return menuButton.get(); }
    void DrawMenuButton(Graphics& g);
    // The hand is not drawn over the menu button, so that the button stays readable.
    bool IsPointerOverMenuButton();
    void ButtonDepress(int id) override;
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;
    // The application was suspended.
    void Pause();
    void CloseAllDialogs();
    // The level results and the trophies close before the board goes on.
    void CloseResultDialogs();
    void ShowSelectLevelDialog();
    void OnSelectLevelAnswer(bool ok);
    void OnItemChooserAnswer();
    void ShowCustomerIntro(int32_t kind);
    void ShowItemChooser(bool history, bool levelItems);
    void ToggleStillBackground();
    void KeyChar(char16_t character) override;
    void DebugKey(char16_t character);
    // The level ends at once as won or lost, the finished customers' hearts set by kind: 3 all
    // five, 2 four or five, 0 a random count for those who had none.
    void DebugFinishLevel(bool asWon, int32_t heartsKind);
    // Null when the host has no menu.
    BoardMenuHost* GetMenuHost();

private:
    void ResetForStart();
    bool LoadCurrentLevel();
    void PrepareMenu(LevelParser& parser, const LevelDef& record, int32_t index);
    void SelectFeaturedItem(LevelParser& parser, const LevelDef& record, int32_t index);
    void ActivateChosenItems(LayoutReader& layout);
    void ActivateMenuItem(LayoutReader& layout, int32_t entryIndex, bool noteNew);
    void ActivateStationType(LayoutReader& layout, int32_t stationType, bool noteNew);
    void ActivateName(LayoutReader& layout, const std::string& name, bool noteNew);
    bool QueueDrawnCustomers(LevelParser& parser, bool storyMode, bool endlessRefill);
    // The id of the application's newest dialog while the host counts one open; -1 for none.
    int32_t FrontDialogId();
    int32_t FastForwardTicks() const;
    void UpdateCustomerHints();
    // A lesson asked for by number, else the level's own.
    void StartLevelTutorial();
    int32_t SeatCountNow() const { return static_cast<int32_t>(slots.size()); }

    BoardHost& host;
    LevelDef level;
    // The record the level's customer files are read against: the level with the meal's layout.
    LevelDef loadRecord;
    int32_t levelProgress = -1;
    std::vector<CustomerSlot> slots;
    std::list<RefPtr<Customer>> queue;
    std::list<RefPtr<Customer>> finished;
    std::vector<RefPtr<Station>> stations;
    // The stations a tick updates; empty between ticks.
    std::vector<RefPtr<Station>> tickStations;
    std::vector<std::string> newStationNames;
    RefPtr<Item> carried;
    RefPtr<Station> hoveredStation;
    RefPtr<Item> hoveredItem;
    FloatingTextMgr floatingTexts;
    ParticleMgr particles;
    SoundMgr sounds;
    BeltControl* belt = nullptr;
    ChefTronControl* chefTron = nullptr;
    TipMeterControl* tipMeter = nullptr;
    std::unique_ptr<MemoryImage> boardImage;
    std::unique_ptr<DialogButton> menuButton;
    // The host's lesson, created with the board (no lesson when the host has none); a level
    // start chooses what it teaches.
    std::unique_ptr<BoardLesson> tutorial;
};

} // namespace Vorn
