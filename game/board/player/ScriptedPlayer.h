#pragma once

#include "game/board/Station.h"
#include "game/items/core/ComplexItem.h"
#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Vorn {

class Board;
class Customer;
class Item;

// Where to carry the item so that a drop there reaches the station: the point where the
// station's own items arrive when the board's drop scan finds the station from there, else the
// station's position.
FPoint AimDropAt(Station& station, Item& item);

// How well a scripted player plays.
struct PlayerSkill {
    // Ticks from seeing an order until serving it, and between two serves.
    int32_t reactionTicks = 0;
    // The share of direct drops that bring the right item; the rest bring a wrong one. Through the
    // stations, the share of carried items that reach where they were meant to go; the rest slip
    // into the trash and have to be made again.
    float accuracy = 1.0f;
    // An idle player looks but never serves.
    bool idle = false;
    // A player still learning a dish kind (an order entry's item type: a dish's class, or the
    // item itself) thinks this many ticks longer before each move towards one, until it has
    // served learnedAfter of that kind.
    int32_t learningTicks = 0;
    int32_t learnedAfter = 0;
};

// How the scripted player gets the items it serves.
enum class PlayerHands {
    // The ordered item appears in the hand and is dropped on the customer.
    DirectDrops,
    // Everything goes through the stations and the mouse: items are taken from the stations,
    // cooked in the machines, put together on a station that takes the parts, and served.
    ThroughStations,
};

// A headless player for tests and tools. It sees the board as a person does: the seated
// customers whose order bubbles show, the items those bubbles show and the items the stations
// offer. With direct drops the ordered item appears in the hand and is dropped on the customer.
// Through the stations it uses only the mouse (the board's pointer and click operations): it
// takes a finished item and serves it; else it puts together a dish from its parts, in the dish's
// order, on the station that holds the dish begun (or an empty one that takes a part, when none is
// begun), waiting for a part that is not offered yet, and it feeds a machine with the item its
// wanted type is made from. A dish that a machine finishes (a pizza, ordered baked) goes into the
// machine once its parts are all on. Before each click it lets the board rebuild its hover, as the board's
// own tick does when it is on screen. Through the stations it aims as a person does: it looks at
// the board once a move is done (after thinking, when still learning) and clicks a reaction time
// later, choosing among the belt items it saw then and clicking where it saw them; what the belt
// did meanwhile decides what the click finds. Once an item is in the hand, the pointer moves on to
// where it goes. Deterministic for a seed; it draws from its own generator, never the game's.
class ScriptedPlayer {
public:
    ScriptedPlayer(Board& owner, const PlayerSkill& playerSkill, uint32_t seed,
                   PlayerHands playerHands = PlayerHands::DirectDrops);

    // Looks at the board and perhaps serves one item; call once before each board tick.
    void Act();
    // Dish kinds the player has made often enough before this level to have learned them.
    void KnowKinds(const std::set<int32_t>& kinds);

    int32_t serves = 0;
    // Where the clicks go (position and click count) instead of straight to the board: a game
    // that records its input sends them through its window's input. Unset: the board.
    std::function<void(int32_t, int32_t, int32_t)> clickRoute;
    int32_t refusedDrops = 0;
    // Carried items that slipped into the trash.
    int32_t slips = 0;
    // Clicks at a belt item where the player saw it that found another item, or none.
    int32_t missedTakes = 0;

private:
    // One item a station offers now.
    struct Offer {
        Station* station = nullptr;
        RefPtr<Item> item;
    };

    Customer* ChooseCustomer();
    // One draw: true in skill.accuracy of the draws.
    bool RollsRight();
    // The extra ticks of thought before a move towards a dish kind still being learned.
    int32_t LearningTicks() const;
    // Through the stations, a missed move: the carried item goes into the trash can. False when
    // the move is not missed (or there is no trash can to miss into).
    bool SlipIntoTrash(Item& item);
    RefPtr<Item> MakeWrongItem(Item& wanted);
    bool DropOn(Customer& customer, Item& item);
    void ActThroughStations(Customer& first);
    void CollectOffers(std::vector<Offer>& offers);
    // The offer of exactly this type; null when none.
    const Offer* FindOffer(const std::vector<Offer>& offers, int32_t type) const;
    // One thing a machine makes, as its recipe says.
    struct Recipe {
        Station* machine = nullptr;
        int32_t input = 0;
        int32_t output = 0;
    };

    // Takes a type's item, or feeds a machine with what it is made from; false when neither can be done now.
    // A part of the dish (when given) is not set down to free the machine that makes another.
    bool MakeType(const std::vector<Offer>& offers, int32_t type, const ComplexItem* dish = nullptr);
    // Reads the recipes of the kitchen's machines, once.
    void CollectRecipes();
    // Feeds a free machine the offered item nearest to the type along the recipes; false when none.
    bool MakeByRecipes(const std::vector<Offer>& offers, int32_t type, const ComplexItem* dish = nullptr);
    // Counts the type and every type it is made from as needed count times.
    void AddMakingTypes(int32_t type, int32_t count, std::map<int32_t, int32_t>& needs);
    // Puts together the ordered dish, or sends it, its parts complete, into the machine that
    // finishes it.
    bool BuildDish(const std::vector<Offer>& offers, ComplexItem& ordered);
    // The ordered dish as it stands while it is put together: its parts in the order they go on.
    // A pizza is ordered baked, its sauce and cheese hidden under the crust's picture, so its
    // parts sort otherwise than on the unbaked one a player builds. Lives as long as the player.
    ComplexItem& BuildForm(ComplexItem& ordered);
    // Whether the dish put together from the ordered one's parts is not yet that dish: a machine
    // finishes it (an oven bakes the pizza).
    bool NeedsFinishing(ComplexItem& ordered);
    // Whether the item is a dish holding every part of a shown order's dish that a machine
    // finishes, and nobody wants it as it is.
    bool AwaitsFinishing(Item& item);
    // A machine that takes the item when it awaits finishing; null when it does not or no free
    // machine takes it.
    Station* FindFinisher(Item& item);
    // How many dishes the machines are finishing that become the wanted one (a build form).
    int32_t CountBeingFinished(const ComplexItem& wanted);
    // How many more of the ordered dish the seated customers' shown orders ask for.
    int32_t CountOrdered(Item& ordered);
    // Whether an open order of a seated customer, shown or not, asks for the item as it is.
    bool IsOrdered(Item& item);
    // Calls visit with each unsatisfied order entry of the seated customers until it answers
    // true; answers whether one did.
    template <class Visit>
    bool AnyOpenEntry(const Visit& visit);
    // The wanted dish's first part is offered but every work place holds a dish that waits for a
    // part the belt has not brought: one such dish is taken off, for the belt when it has room,
    // else for the trash, so that the wanted dish can be begun. False when no place can be freed.
    bool FreeWorkPlace(const std::vector<Offer>& offers, const Offer& base, const ComplexItem& wanted);
    // Whether the type comes only from the belt: no machine makes it and it is made from nothing.
    bool ComesFromBelt(int32_t type);
    // Whether the item on a work place begins an open order's dish and every such dish waits for
    // a next part that nothing offers now and no machine is making: one the belt brings, or one
    // whose machine lacks what it is made from.
    bool WaitsForBelt(const std::vector<Offer>& offers, Item& held);
    // Whether a machine is at work on something that turns into the type.
    bool IsBeingMade(int32_t type);
    // A point on the belt where a drop puts the item down behind the belt's items; false when the
    // belt has no room for it.
    bool FindBeltPlace(Item& item, Station& belt, FPoint& at) const;
    // Points at the item (on the belt, where the player saw it) and clicks; true when it came
    // into the hand. A click that found another item sends that one where it can go (a customer
    // who wants it, else the trash) and answers false; either way the move is spent.
    bool Take(const Offer& offer);
    // Notes where the belt's items stand now; the player's look at the board is the oldest note.
    void WatchBelt();
    // Where the player saw the item at its look; false when it saw it nowhere on the belt.
    bool SawOnBelt(const Item& item, FPoint& at) const;
    // Where the hand's item goes next: the point of the drop; false when it has nowhere to go.
    bool NextDropPoint(Item& item, FPoint& at);
    // The pointer moves on to where the hand's item goes.
    void PointAtNextDrop();
    // The point of the item's picture nearest to the given one (which it changes to it); false, the
    // point left as it was, when none lies near.
    bool FindPointOn(Item& item, int32_t& px, int32_t& py);
    // Whether the item is no dish, or a dish that can still become one an open order asks for (a
    // part that went onto the wrong item in passing makes one that cannot).
    bool BecomesAnOrderedDish(Item& item);
    // The trash can; null on a board without one.
    Station* FindTrash();
    // Carries the hand's item to the point and clicks.
    void DropAt(float atX, float atY);
    void ClickAt(int32_t px, int32_t py);
    // A station (not `except`, not a customer) that takes the item in a test: for a machine, one
    // seen making `product` from the item's type, else one not yet seen making anything else from
    // it; for a dish (product ItemTypeNone), an empty station that is no machine. Null when none.
    Station* FindTaker(Item& item, const Station* except, int32_t product);
    // The item in the hand to where it goes; a refused item is put back where it came from.
    void CarryOn();
    // Drops what nobody takes: into the trash can when the play goes through the pointer.
    void LetGo(Item& item);
    // The dish being built is carried on to its next part when that part is on the belt: the
    // part becomes the drop's target. False when the hand's dish is no beginning of it, is
    // complete, or its next part is not on the belt.
    bool AimAtNextPart(Item& hand);
    // A work place holding a part alone that the hand's dish, dropped there, takes on towards the
    // dish being built; null when none.
    Station* FindNextPartPlace(Item& hand);
    // Whether the hand's item, dropped where the item at lies, goes to the station.
    bool DropReaches(Item& hand, Station& station, const Item& at) const;
    // What the machines fed so far turned out to make.
    void LearnProducts(const std::vector<Offer>& offers);
    // Where to carry the item so that a drop there reaches the station.
    FPoint AimAt(Station& station, Item& item);
    // A seated customer whose shown order wants the item now; null when none.
    Customer* FindCustomerWanting(Item& item);
    // An item a seated customer wants now, with that customer; false when none is offered.
    bool ServeReadyItem(const std::vector<Offer>& offers);
    // Takes a belt item, or a machine's product, that no open order of a seated customer needs,
    // for the trash; false when there is none (or no trash can).
    bool ClearBelt(const std::vector<Offer>& offers);

    Board& board;
    PlayerSkill skill;
    PlayerHands hands = PlayerHands::DirectDrops;
    // Where the carried item goes next (through the stations): a customer or a station, or an
    // item on the belt that it goes onto.
    RefPtr<Station> dropTarget;
    RefPtr<Item> dropOnItem;
    // The ordered dish the carried parts are being built into.
    RefPtr<Item> building;
    // The dish last taken off a work place to free it: it never has another one taken off for it,
    // so that two waiting dishes do not take turns on the place.
    RefPtr<Item> setAside;
    // Where the carried item goes on the belt, when dropTarget is the belt.
    FPoint beltPlace;
    bool toBeltPlace = false;
    // Where it came from, to put back a refused item.
    RefPtr<Station> takenFrom;
    // (machine, type put in) -> the type it made; -1 while the machine is still at work.
    std::map<std::pair<const Station*, int32_t>, int32_t> products;
    std::vector<Recipe> recipes;
    // The ordered dishes as they are built, by the ordered dish, which the key's reference keeps
    // from being freed and its address reused.
    struct DishForms {
        RefPtr<Item> ordered;
        RefPtr<ComplexItem> form;
        bool needsFinishing = false;
    };
    std::map<const Item*, DishForms> buildForms;
    std::set<const Station*> recipeMachines;
    TwisterRandom random;
    int32_t now = 0;
    int32_t readyAt = 0;
    // When the player last moved an item through the stations.
    int32_t lastMove = 0;
    // When the player first saw each customer's order.
    std::map<const Customer*, int32_t> seenAt;
    // Items served, by dish kind.
    std::map<int32_t, int32_t> servedKinds;
    // The dish kind the current moves work towards; none while serving or clearing.
    int32_t jobKind = ItemTypeNone;
    // A click was made this move, whether or not it achieved what it was for.
    bool moveSpent = false;
    // Where each belt item stood, one note a tick over the last reaction time, as a ring.
    struct Sighting {
        RefPtr<Item> item;
        FPoint at;
    };
    std::vector<std::vector<Sighting>> beltNotes;
    // The belt's items while a note is written; kept so that watching allocates nothing.
    std::vector<RefPtr<Item>> watched;
};

} // namespace Vorn
