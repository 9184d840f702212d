#pragma once

#include "game/board/ItemFlyMgr.h"
#include "game/board/Station.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/core/MachineKinds.h"
#include "game/items/drawing/ImageInfo.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace Vorn {

class BubbleSystem;
class SoundInstance;

// What a machine does with one input type.
struct FillRecipe {
    // The type the held item becomes when the fill ends; ItemTypeNone keeps the type.
    int32_t output = ItemTypeNone;
    // An ingredient combined into the held dish; ItemTypeNone for none.
    int32_t addOn = ItemTypeNone;
    // An item of the add-on type, for testing whether the add-on fits a dish.
    RefPtr<Item> addOnPrototype;
    // With needsContents: the dish's content type must be one of these.
    std::vector<int32_t> requiredContents;
    // The recipe stands for every dish of its input type; the dish's content type picks the real
    // recipe.
    bool redirectByContents = false;
    // Ticks; 0 uses the machine's default fill time.
    int32_t time = 0;
    // The oven and the pot mark their own cooking recipes with 1.
    int32_t kind = 0;
    // Sound id played near the end instead of the machine's; 0 for none.
    int32_t readySound = 0;
    bool needsContents = false;
};

// A fry or cereal piece falling into the basket or bowl while a machine pours.
struct FallingPiece {
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
    int32_t cel = 0;
    int32_t age = 0;
};

// A place where the fryer's oil bubbles, with its current jitter in pixels.
struct BubbleSpot {
    float x = 0.0f;
    float y = 0.0f;
    int32_t kind = 0;
    int32_t jitterX = 0;
    int32_t jitterY = 0;
};

// A machine that holds one item and turns it into its recipe's product over a number of ticks:
// drink taps, sides fryers and pots, ice cream, shake and topping machines, condiment dispensers,
// and (as subclasses) the oven and the boiling pot. The finished product waits until the player
// takes it, combines it or swaps it for a new input; finished products may also be put back.
//
// Pictures are placed at the preset's own board points and move with the machine (OnMoved).
class FillingStation : public Station {
public:
    static constexpr int32_t DefaultFillTime = 200;
    static constexpr int32_t FastFillTime = 10;
    static constexpr int32_t TutorialFillTime = 100;
    static constexpr int32_t DefaultReadyLead = 20;

    FillingStation();
    ~FillingStation() override;

    // Station.
    void Draw(Graphics& g) override;
    void DrawAll(Graphics& g) override;
    // The union of the back, front, flagged stream and main pictures.
    void GetRect(Rect& rect) const override;
    void Update() override;
    bool Init() override;
    void OnMoved() override;
    bool GetDropDistance(Item& item, float& distanceSq) override;
    // Drops the held item and any work in progress.
    void Clear() override;
    // The held item flies in from the top left corner of the board.
    void LaunchItems() override;
    // While items fly in.
    bool IsBusy() override;
    // The flying items.
    void DrawForeground(Graphics& g) override;
    void NotifySpeedBoost(int32_t ticksLeft) override;
    bool GetDropTarget(float& targetX, float& targetY, int32_t ticks) override;
    void DrawBackground(Graphics& g) override;
    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override;
    void CollectItemTypes(AvailableItems& items) override;
    void CollectItems(std::vector<RefPtr<Item>>& items) override;
    RefPtr<Item> TakeItem(Item& key) override;
    RefPtr<Item> TakeItemAt(int32_t px, int32_t py, bool peekOnly) override;
    bool IsCookingAt(int32_t px, int32_t py) override;
    bool RemoveItem(Item& item, bool evenIfUnfinished) override;
    void SetState(int32_t newTypeId) override;
    void SetPosition(int32_t newX, int32_t newY) override;
    // Switching on finishes a running fill at once.
    void SetSpeedBoost(bool on) override;
    // Pauses the loop sound; it starts again on the next tick.
    void StopSound() override;
    void OnAddedToBoard(Board& owner) override;

    // Ends a fill: the held item becomes the product or gets the add-on.
    virtual void ProduceItem();
    // For inputs without a recipe of their own; acceptAsFinished may be set with or without one.
    virtual FillRecipe* FindRecipeFor(Item& item, bool& acceptAsFinished);
    virtual void DrawBackLayer(Graphics& g);
    virtual void DrawFrontLayer(Graphics& g);
    // What Draw puts in front of the body: the linked machines' front layers, then its own. The
    // belt draws it again over its items where they cross the machine, so that a cup being
    // filled stays in sight.
    void DrawFrontLayers(Graphics& g);

    // Configuration, by the presets and the layout.
    void AddRecipe(int32_t input, int32_t output);
    void SetAddOnFor(int32_t input, int32_t addOn);
    // Up to three content types; ItemTypeNone adds none.
    void SetRecipeContents(int32_t input, int32_t content1, int32_t content2 = ItemTypeNone,
                           int32_t content3 = ItemTypeNone);
    void SetRedirectByContents(int32_t input);
    void SetFillTime(int32_t ticks) { defaultFillTime = ticks; }
    // Every recipe whose input, or whose input's base type, is the type; true when any matched.
    bool SetTimeFor(int32_t ticks, int32_t type);
    // The default time and the times of the inputs both machines have.
    void CopyTimesFrom(const FillingStation& other);
    void ClearRecipes();
    // The machine draws the other's front layer from now on: first free place, else the second.
    void AddLinkedStation(FillingStation& other);
    // Null for an input without a recipe.
    FillRecipe* GetRecipe(int32_t input);

    bool IsFinished() const { return elapsed >= total; }
    // elapsed x range / total in wide arithmetic, so that a long fill cannot overflow; 0 without
    // a total.
    int32_t ScaledProgress(int32_t range) const;
    bool IsFilling() const { return heldItem && elapsed < total; }
    Item* GetHeldItem() const { return heldItem.Get(); }
    // Pictures and sounds, by the presets. The picture is owned by the machine.
    ImageInfo* AddBackPicture(Image* image, int32_t px, int32_t py, int32_t cels = 1);
    ImageInfo* AddFrontPicture(Image* image, int32_t px, int32_t py, int32_t cels = 1);

    bool acceptsAnyProduct = false;
    // Not owned; glows with this machine.
    FillingStation* highlightPartner = nullptr;
    int32_t defaultFillTime = DefaultFillTime;
    std::set<int32_t> productTypes;
    bool highlightRequested = false;
    bool drawFrontPictures = true;
    bool drawsOwnFrontLayer = true;
    int32_t elapsed = 0;
    FillRecipe* currentRecipe = nullptr;
    SoundInstance* loopInstance = nullptr;
    int32_t loopTicks = 0;
    bool loopPaused = false;
    int32_t total = DefaultFillTime;
    // Not owned.
    FillingStation* linked[2] = { nullptr, nullptr };
    RefPtr<Item> heldItem;
    // Items flying into the machine; the product is not drawn meanwhile.
    ItemFlyMgr flights;
    // Oldest first.
    std::vector<FallingPiece> pieces;
    std::vector<BubbleSpot> bubbleSpots;
    bool fastMode = false;
    int32_t boostWarning = 0;
    int32_t sparkDelay = 0;
    std::map<int32_t, FillRecipe> recipes;
    RefPtr<ImageInfo> streamPicture;
    RefPtr<ImageInfo> secondStreamPicture;
    std::vector<RefPtr<ImageInfo>> backPictures;
    int32_t startSound = 0;
    RefPtr<BubbleSystem> effect;
    bool combineDespiteSharedIngredient = true;
    bool plainStream = false;
    int32_t readySound = 0;
    int32_t readyLead = DefaultReadyLead;
    bool productDrawn = false;
    std::vector<RefPtr<ImageInfo>> frontPictures;
    bool addsAtDrop = false;
    int32_t pourStart = 20;
    bool streamStopsEarly = true;
    int32_t loopStartTick = 0;
    int32_t loopSound = 0;
    bool loopSoundLooping = false;
    int32_t backGlowAlpha = 128;
    bool streamGlows = false;
    RefPtr<ImageInfo> mainPicture;
    RefPtr<ImageInfo> stagePicture;
    RefPtr<ImageInfo> basePicture;
    // What lands on the item while the stream runs, a cel for each step of the pour; not owned.
    Image* pourPicture = nullptr;
    bool basePictureHighlighted = true;

protected:
    bool IsGlowing() const { return glowHeld || glowCount > 0; }
    // At most this many ticks for an item launched into the machine.
    static constexpr int32_t LaunchTicks = 10;

    // The held item leaves the machine, and any flight in with it.
    void ReleaseHeldItem();
    // GetDropTarget's bookkeeping, with the point at (dx, dy) from the pictures' origin.
    bool GetDropTargetAt(float& targetX, float& targetY, int32_t ticks, int32_t dx, int32_t dy);
    // The recipe's ready sound, else the machine's.
    int32_t ReadySoundFor(const FillRecipe* recipe) const;
    void StartLoopSound();
    void StopLoopSound();
    // The stage picture, the item, its machine's own pour and the stream by progress.
    void DrawProduct(Graphics& g);
    // What the machine pours into the held item so far (a drink rising, fries dropping into the
    // box, soup ladled in), and the container's front over it; false when the product has no
    // pour picture of its own.
    bool DrawPour(Graphics& g);
    // The pour picture where the stream lands on the item, its cel by the stream's progress.
    void DrawPourPicture(Graphics& g, int32_t streamEnd);
    // The stream by the fill's progress until its end; the fudge and the condiments' streams end
    // where they run into the held item.
    void DrawStream(Graphics& g, int32_t streamEnd);
    // The fryer's oil: bubbles at their spots inside the cage and, while frying, the shimmer.
    void DrawFryerOil(Graphics& g);
    // The cooking machines' speed bolt at (dx, dy) from the pictures' origin, once the sparks have
    // arrived: lit, blinking through the warning, and fading out in white over its last ticks.
    void DrawBoostBolt(Graphics& g, Image* bolt, int32_t dx, int32_t dy);

private:
    FillRecipe& EditRecipe(int32_t input);
    // The recipe the item would be filled with; sets finished when it is taken as it is; false to
    // refuse.
    bool ChooseRecipe(Item& item, FillRecipe*& recipe, bool& finished);
    void StartFill(FillRecipe& recipe);
    // In condiment mode, how much of the dish's new condiment has been poured (0 to 255).
    void AdvancePourState();
    // The fryers' bubbles and pieces and the cereal pieces, one tick of a running fill.
    void AdvancePour();
    void DrawPieces(Graphics& g);

    // The loop sound plays through the board's sounds; null until the level start places the
    // machine.
    Board* board = nullptr;
};

} // namespace Vorn
