/*
 * Turns tips into a fill from 0 to 1 and, once the shown fill reaches 1, wakes a robot that the
 * player can send out. Update runs the countdowns, moves the flying robot, lets the docked one
 * rise or sink and makes shownFill follow fill. The robot passes between dockedRobot, the player's
 * hand and flyingRobot: Launch starts a trip, MoveRobot flies it leg by leg and PutRobotBack docks
 * it again. robotActive tells PutRobotBack whether the robot's use is still unspent, so it must be
 * right before that call. SetLevelParams gives the scale for AddTip and the drain.
 */
#include "game/board/stations/TipMeter.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"

#include "game/items/core/ItemTypeIds.h"
#include "game/items/dishes/RobotItem.h"
#include "game/items/drawing/GameDrawing.h"
#include "game/items/drawing/GameState.h"
#include "game/items/menu/AvailableItems.h"
#include "game/levels/LevelDef.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vorn {

namespace {

constexpr int32_t HomeX = 20;
constexpr int32_t HomeY = 270;
constexpr float RobotHomeX = 40.0f;
constexpr float RobotHomeY = 192.0f;
constexpr float RaisedLift = 20.0f;
constexpr int32_t MeterX = 0;
constexpr int32_t MeterY = 209;
constexpr int32_t MeterCels = 11;
constexpr int32_t ButtonX = 4;
constexpr int32_t ButtonY = 199;
constexpr int32_t ButtonDrawX = 9;
constexpr int32_t LabelX = 1;
constexpr int32_t DormantX = 6;
constexpr int32_t DormantY = 167;
constexpr int32_t RiseX = 6;
constexpr int32_t RiseY = 138;
constexpr int32_t BlastX = 19;
constexpr int32_t BlastY = 189;
constexpr int32_t BlastGrey = 150;
constexpr int32_t BlastFlicker = 100;
constexpr int32_t ClickFlashTicks = 30;
constexpr int32_t ReadyFlashTicks = 5;
constexpr int32_t ActivationBlink = 200;
constexpr int32_t FullBlink = 199;
constexpr int32_t ActivatedSoundDelay = 40;
constexpr int32_t SoundGap = 5;
constexpr int32_t Phase = 10;
constexpr float HalfPi = 1.5707964f;
constexpr float Pi = 3.14159265f;
constexpr float MaxShownFill = 0.99f;
// Float steps of 0.01 do not add up exactly; the display settles on the fill within this.
constexpr float FillTolerance = 0.0001f;

} // namespace

TipMeter::TipMeter(Board* owner) : board(owner), dockedRobot(new RobotItem())
{
    homeX = lastX = HomeX;
    homeY = lastY = HomeY;
    TipMeter::SetPosition(HomeX, HomeY);
}

TipMeter::~TipMeter() = default;

void TipMeter::OnAddedToBoard(Board& owner)
{
    board = &owner;
}

int32_t TipMeter::OffsetX() const
{
    return homeX == NoHome ? 0 : x - homeX;
}

int32_t TipMeter::OffsetY() const
{
    return homeY == NoHome ? 0 : y - homeY;
}

FPoint TipMeter::GetRobotHome() const
{
    return FPoint(RobotHomeX, raised ? RobotHomeY - RaisedLift : RobotHomeY);
}

void TipMeter::SetPosition(int32_t newX, int32_t newY)
{
    Station::SetPosition(newX, newY);
    PlaceDockedRobot();
}

void TipMeter::SetRaised(bool on)
{
    raised = on;
    // The layout placed the robot before the level's menu decided the meter's height.
    PlaceDockedRobot();
}

void TipMeter::PlaceDockedRobot()
{
    if (dockedRobot) {
        const FPoint home = GetRobotHome();
        dockedRobot->SetPosition(home.x, home.y);
    }
}

bool TipMeter::Init()
{
    if (!glowImage && IMAGE_CHEFBOT_METER != nullptr) {
        const Rect firstCel = IMAGE_CHEFBOT_METER->GetCelRect(0);
        glowImage = CreateGlowImage(IMAGE_CHEFBOT_METER, GetGlowSize(), &firstCel);
    }
    return glowImage != nullptr;
}

FPoint TipMeter::BobOffset(int32_t levelTick)
{
    // The second modulo keeps the step within 0 to 179 even for a negative tick: -1 gives -1 + 180
    // = 179. Step 45 is a quarter turn and puts the picture 5 pixels below its place.
    const int32_t step = ((levelTick % BobTurnTicks) + BobTurnTicks) % BobTurnTicks;
    const float angle = 2.0f * Pi * static_cast<float>(step) / static_cast<float>(BobTurnTicks);
    return FPoint(BobRadius * std::cos(angle), BobRadius * std::sin(angle));
}

void TipMeter::DockRobot()
{
    if (!dockedRobot)
        return;
    // Cleared first so that PutRobotBack takes the robot as spent and replaces the fill with what
    // keptFill holds, instead of leaving the meter full.
    robotActive = false;
    const RefPtr<Item> robot = dockedRobot;
    PutRobotBack(*robot);
}

void TipMeter::ToggleFull()
{
    if (!dockedRobot)
        return;
    if (fill >= 1.0f)
        DockRobot();
    else
        Activate();
}

void TipMeter::SetLevelParams(const LevelDef& level)
{
    // A meter that nothing fills would divide by zero.
    fullAmount = static_cast<float>(std::max(level.tipMeterFull, 1));
    // The amount Update takes from fill in a tick. A tipMeterDec of 60 gives 1 / 6000, so a nearly
    // full meter lasts about 6000 ticks; zero or less turns the drain off.
    decay = level.tipMeterDec > 0 ? 1.0f / (static_cast<float>(level.tipMeterDec) * 100.0f) : 0.0f;
}

void TipMeter::AddTip(int32_t amount)
{
    // With fullAmount 500 a tip of 50 is a share of 0.1. During a flight the shares gather in
    // keptFill without a limit, which PutRobotBack applies later; otherwise they stop at 1, and a
    // full meter takes no more.
    const float share = static_cast<float>(amount) / fullAmount;
    if (flyingRobot)
        keptFill += share;
    else if (fill < 1.0f)
        fill = std::min(fill + share, 1.0f);
}

void TipMeter::MakeReady(bool instant)
{
    if (!dockedRobot)
        return;
    // Setting both fills together keeps Update out of its climbing branch, which would start the
    // beep countdown and lead to Activate.
    fill = shownFill = 1.0f;
    rise = instant ? RiseLength : 1;
    robotActive = true;
}

void TipMeter::SetBeepDelay(int32_t delayTicks)
{
    if (!dockedRobot)
        return;
    fill = shownFill = 1.0f;
    beepDelay = delayTicks;
    // The lesson fills the meter itself; the fill's blink would only distract from its bubble.
    skipFullBlink = true;
}

bool TipMeter::EmptyMeter()
{
    if (!dockedRobot || fill <= 0.0f)
        return false;
    const bool wasFull = fill >= 1.0f;
    robotActive = false;
    const RefPtr<Item> robot = dockedRobot;
    // PutRobotBack leaves rise at RiseLength and the fill at the kept amount, so both are
    // overwritten after it: the robot is dormant at once, without sinking.
    PutRobotBack(*robot);
    fill = shownFill = 0.0f;
    rise = 0;
    return wasFull;
}

void TipMeter::SetFill(float f)
{
    // Capped at 0.99, so this call alone cannot make the meter full or wake the robot. Both values
    // move together, so the display jumps instead of climbing.
    fill = shownFill = std::clamp(f, 0.0f, MaxShownFill);
}

bool TipMeter::CustomersRemain() const
{
    if (board == nullptr)
        return false;
    if (!board->GetQueue().empty())
        return true;
    for (const CustomerSlot& slot : board->GetSlots()) {
        if (slot.customer && !slot.customer->done)
            return true;
    }
    return false;
}

void TipMeter::Update()
{
    Station::Update();
    if (clickFlash > 0)
        --clickFlash;
    if (!glowHeld && glowCount == 0)
        hover = false;
    ++ticks;
    if (fullBlink > 0)
        --fullBlink;
    if (beepDelay > 0 && --beepDelay == 0)
        Activate();
    if (attention > 0)
        --attention;
    if (readyFlash > 0)
        --readyFlash;
    // Moved before the display is worked out, because a landing changes fill. It becomes the same
    // capped keptFill that was the display's target in flight, so the display does not jump.
    if (flyingRobot)
        MoveRobot();
    if (dockedRobot && rise > 0) {
        if (!robotActive) {
            // An inactive robot sinks one step a tick: PutRobotBack starts it at 20, and 20 ticks
            // later it is dormant. An active one rises, and the test for rise < RiseLength makes
            // readyFlash start once, on reaching the top.
            --rise;
        } else if (rise < RiseLength && ++rise == RiseLength) {
            readyFlash = ReadyFlashTicks;
        }
    }

    // While the robot is out its use is spent: the display runs down to what the meter will hold
    // when it is back, so that it never shows a use ready that is not.
    const float shownTarget = flyingRobot ? std::min(keptFill, KeptFillCap) : fill;
    // The display follows a drain within one step at once, so that the meter drains every tick
    // and a full meter empties in the level's decay time.
    if (shownFill > shownTarget && shownFill - shownTarget <= DisplayStep)
        shownFill = shownTarget;
    if (std::fabs(shownFill - shownTarget) <= FillTolerance) {
        shownFill = shownTarget;
        if (fill >= 1.0f) {
            const bool tutorial = board != nullptr && board->IsTutorialActive();
            if (!dockedRobot || tutorial) {
                idleFull = 0;
            } else if (++idleFull >= IdleCall && CustomersRemain()) {
                // Counting restarts at 1, so with IdleCall at 2001 the calls come 2000 ticks
                // apart. Without customers the count runs on past the limit, and the call comes on
                // the first tick that finds one.
                idleFull = 1;
                attention = AttentionTicks;
                PlaySample(SOUND_CHEFBOT_BEEP3);
            }
        } else if (fill > 0.0f) {
            // The drain waits until the display has caught up, so a tip is shown in full before it
            // begins to run out.
            fill = std::max(fill - decay, 0.0f);
        }
    } else if (shownFill > shownTarget) {
        shownFill = shownFill - DisplayStep <= shownTarget + FillTolerance ? shownTarget : shownFill - DisplayStep;
    } else {
        // A rise from 0.40 to 0.45 takes five ticks. The step that reaches 1 starts the beep
        // countdown, so the robot wakes after the player has seen the meter full, not when the tip
        // was paid.
        shownFill = shownFill + DisplayStep >= shownTarget - FillTolerance ? shownTarget : shownFill + DisplayStep;
        if (shownFill >= 1.0f) {
            beepDelay = BeepAfterFull;
            fullBlink = FullBlink;
        }
    }
}

void TipMeter::Activate()
{
    fill = shownFill = 1.0f;
    rise = 1;
    idleFull = 1;
    // After a normal filling most of the 199 ticks of fullBlink are left, as BeepAfterFull is only
    // 20, and they run on. A meter filled at once through ToggleFull starts a blink here, unless
    // SetBeepDelay asked for none.
    if (skipFullBlink)
        skipFullBlink = false;
    else if (fullBlink == 0)
        fullBlink = ActivationBlink;
    if (board != nullptr) {
        board->QueueSound(SOUND_CHEFBOT_BEEP, 0, SoundGap);
        board->QueueSound(SOUND_CHEFBOT_ACTIVATED, ActivatedSoundDelay, SoundGap);
        board->CountRemainingCustomers();
    }
    robotActive = true;
}

// Hands out the robot if key is the docked one and it is active. The fill stays at 1 and
// robotActive stays true, so a robot dropped back unused is ready again.
RefPtr<Item> TipMeter::TakeItem(Item& key)
{
    if (dockedRobot.Get() != &key || !robotActive || !enabled)
        return RefPtr<Item>();
    RefPtr<Item> robot = dockedRobot;
    dockedRobot = RefPtr<Item>();
    blinkCount = 0;
    return robot;
}

RefPtr<Item> TipMeter::TakeItemAt(int32_t px, int32_t py, bool peekOnly)
{
    if (!dockedRobot || !robotActive || !enabled || !HitTestItem(dockedRobot.Get(), px, py))
        return RefPtr<Item>();
    RefPtr<Item> robot = dockedRobot;
    if (!peekOnly) {
        dockedRobot = RefPtr<Item>();
        blinkCount = 0;
    }
    return robot;
}

bool TipMeter::GetDropDistance(Item& item, float& distanceSq)
{
    if (item.type != ItemType::Robot)
        return false;
    const float d = item.DistanceSqTo(FPoint(static_cast<float>(x), static_cast<float>(y)));
    if (d >= DropRadiusSq)
        return false;
    distanceSq = d;
    return true;
}

bool TipMeter::AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand)
{
    if (item.type != ItemType::Robot || dockedRobot)
        return false;
    if (outHand != nullptr)
        *outHand = nullptr;
    if (!testOnly)
        PutRobotBack(item);
    return true;
}

// Docks the robot in one of two ways. Still active, it was not used, and the full meter stays as
// it is. Inactive, it is spent: the fill becomes the tips kept during the trip, at most 0.9, and
// Update lets the robot sink. A keptFill of 1.3 gives 0.9, so returning tips cannot fill the meter
// by themselves.
void TipMeter::PutRobotBack(Item& robot)
{
    dockedRobot = RefPtr<Item>(&robot);
    const FPoint home = GetRobotHome();
    robot.SetPosition(home.x, home.y);
    rise = RiseLength;
    if (robotActive) {
        idleFull = 1;
        return;
    }
    attention = 0;
    fill = std::min(keptFill, KeptFillCap);
    idleFull = 0;
    keptFill = 0.0f;
}

bool TipMeter::IsBusy()
{
    return static_cast<bool>(flyingRobot);
}

bool TipMeter::SendRobot(Customer& customer, Item& robot, bool chainOn)
{
    chain = chainOn;
    // No launch when TryFinishOrder already settles the order; on this false ServeNextClaimed goes
    // on to the next customer.
    if (customer.TryFinishOrder(0) || board == nullptr)
        return false;
    route.clear();
    // Plain ingredients first; only when they give no route, whatever the kitchen holds.
    for (int32_t pass = 0; pass < 2 && route.empty(); ++pass) {
        // The first pass asks restricted sources and loses what PruneRoute finds wanted elsewhere;
        // if that leaves nothing, the second searches unrestricted and unpruned. A route still
        // empty after both sends the robot straight to the customer.
        AvailableItems sources(board);
        sources.restricted = pass == 0;
        sources.recordTaken = true;
        sources.specialItem = RefPtr<Item>(board->GetCarriedItem());
        board->CollectAvailableItems(sources, true);
        customer.RequestMissingItems(sources);
        route.assign(sources.taken.begin(), sources.taken.end());
        if (pass == 0)
            PruneRoute(customer);
    }
    keptFill = 0.0f;
    Launch(robot);
    target = RefPtr<Customer>(&customer);
    legTicks = legLength = LegTicks;
    legStart = FPoint(robot.x, robot.y);
    board->robotBusy = true;
    return true;
}

void TipMeter::Launch(Item& robot)
{
    // A robot sent straight from the meter is no longer docked.
    if (dockedRobot.Get() == &robot)
        dockedRobot = RefPtr<Item>();
    // The caller must hold its own reference to the robot, since clearing dockedRobot may have
    // dropped the meter's only one. Once flyingRobot is set, AddTip saves tips for the return and
    // IsBusy reports true.
    flyingRobot = RefPtr<Item>(&robot);
}

void TipMeter::PruneRoute(Customer& customer)
{
    // Collects the route's items with power-ups and offers them to other customers, seated ones
    // before the queue; what is recorded as taken leaves the route. The limit of 8 covers both
    // groups: after three seated customers at most five queued ones are asked.
    AvailableItems marked(board);
    marked.recordTaken = true;
    for (const RefPtr<Item>& item : route) {
        if (item->powerupCount > 0)
            marked.Add(*item);
    }
    int32_t asked = 0;
    for (const CustomerSlot& slot : board->GetSlots()) {
        if (asked >= PruneAskLimit)
            break;
        if (!slot.customer || slot.customer.Get() == &customer)
            continue;
        slot.customer->CanRobotServe(marked);
        ++asked;
    }
    for (const RefPtr<Customer>& coming : board->GetQueue()) {
        if (asked >= PruneAskLimit)
            break;
        coming->CanRobotServe(marked);
        ++asked;
    }
    for (const RefPtr<Item>& wanted : marked.taken)
        route.remove(wanted);
}

// Runs one tick of the current leg and, when it ends, handles the arrival. Both halves choose in
// the same order, first the route, then the target, then home, so the arrival matches the place
// flown to.
void TipMeter::MoveRobot()
{
    Item& robot = *flyingRobot;
    if (legTicks > 0) {
        float toX = 0.0f;
        float toY = 0.0f;
        bool homeward = false;
        if (!route.empty()) {
            const Item& next = *route.front();
            if (next.y < TopEdge) {
                toX = robot.x;
                toY = robot.y;
                legTicks = 1;
            } else {
                toX = next.x;
                toY = next.y;
            }
        } else if (target) {
            toX = static_cast<float>(target->x);
            toY = static_cast<float>(target->y);
        } else {
            const FPoint home = GetRobotHome();
            toX = home.x;
            toY = home.y;
            homeward = true;
        }
        // Board y grows downward, so the difference is negated to make upward angles positive. On
        // the first tick of the way home the heading is straight down instead.
        float heading = std::atan2(-(toY - legStart.y), toX - legStart.x);
        if (homeward && legTicks == legLength)
            heading = -HalfPi;
        if (auto* turning = dynamic_cast<RobotItem*>(&robot))
            turning->SetDirection(heading);
        --legTicks;
        if (legTicks < legLength) {
            // f falls from 1 at legStart to 0 at the destination: after the first of 10 ticks it
            // is 0.9 and the robot is a tenth of the way. The destination is read anew each tick,
            // so a customer who moves is followed.
            const float f = static_cast<float>(legTicks) / static_cast<float>(legLength);
            robot.SetPosition(f * legStart.x + (1.0f - f) * toX, f * legStart.y + (1.0f - f) * toY);
        }
    }
    if (legTicks > 0)
        return;

    legStart = FPoint(robot.x, robot.y);
    legTicks = legLength = LegTicks;
    if (!route.empty()) {
        const RefPtr<Item> picked = route.front();
        if (board != nullptr && !board->IsCarried(*picked))
            board->RemoveItemEverywhere(*picked, true);
        route.pop_front();
        if (route.empty())
            legTicks = legLength = LastPickupLegTicks;
        static const int32_t* const flySounds[] = { &SOUND_CHEFBOT_FLY_CD1, &SOUND_CHEFBOT_FLY_CD2,
                                                    &SOUND_CHEFBOT_FLY_CD3, &SOUND_CHEFBOT_FLY_CD4 };
        PlaySample(*flySounds[static_cast<uint32_t>(Rand()) % 4U]);
    } else if (target) {
        const RefPtr<Customer> served = target;
        target = RefPtr<Customer>();
        served->FinishRobotDelivery();
        // A chained send replaces these 30 ticks with its own 10; if no claimed customer is left,
        // they stand for the way home. Without a chain the way home takes 60.
        legTicks = legLength = DeliveryLegTicks;
        if (chain)
            ServeNextClaimed();
        else
            legTicks = legLength = HomeLegTicks;
    } else {
        const RefPtr<Item> home = flyingRobot;
        flyingRobot = RefPtr<Item>();
        // Must be false before PutRobotBack, or the robot would count as unused and the meter
        // would stay full.
        robotActive = false;
        PutRobotBack(*home);
        if (board != nullptr)
            board->robotBusy = false;
        PlaySample(SOUND_CHEFBOT_BEEP2);
    }
}

void TipMeter::ServeNextClaimed()
{
    if (board == nullptr || !flyingRobot)
        return;
    const RefPtr<Item> robot = flyingRobot;
    for (const CustomerSlot& slot : board->GetSlots()) {
        if (slot.customer && slot.customer->robotClaimed && SendRobot(*slot.customer, *robot, true))
            return;
    }
}

bool TipMeter::ServeEveryone(Item& robot, bool testOnly)
{
    if (board == nullptr)
        return false;
    chain = true;
    bool claimed = false;
    for (const CustomerSlot& slot : board->GetSlots()) {
        if (slot.customer && slot.customer->ClaimForRobot(testOnly))
            claimed = true;
    }
    if (!claimed)
        return false;
    if (testOnly)
        return true;
    Launch(robot);
    target = RefPtr<Customer>();
    route.clear();
    // Without a customer to go to, the robot comes straight home.
    legStart = FPoint(robot.x, robot.y);
    // With both at 0 the next MoveRobot skips its flight part and lands the robot in that call,
    // unless ServeNextClaimed starts a leg first.
    legTicks = legLength = 0;
    ServeNextClaimed();
    return true;
}

bool TipMeter::InButton(int32_t px, int32_t py) const
{
    if (!raised || !dockedRobot || shownFill < 1.0f)
        return false;
    // The area begins at (4, 199) while the picture is drawn at (9, 209), so the extra 10 and 20
    // pixels leave a margin of 5 at each side and 10 above and below half the image's height.
    const int32_t width = (IMAGE_CHEFBOT_20_BUTTON != nullptr ? IMAGE_CHEFBOT_20_BUTTON->GetWidth() : 0) + 10;
    const int32_t height = (IMAGE_CHEFBOT_20_BUTTON != nullptr ? IMAGE_CHEFBOT_20_BUTTON->GetHeight() / 2 : 0) + 20;
    const int32_t left = ButtonX + OffsetX();
    const int32_t top = ButtonY + OffsetY();
    return px >= left && px < left + width && py >= top && py < top + height;
}

bool TipMeter::IsMouseOver(int32_t px, int32_t py)
{
    hover = InButton(px, py);
    return hover;
}

bool TipMeter::OnClick(int32_t px, int32_t py)
{
    if (!InButton(px, py))
        return false;
    BoardLesson* tutorial = board != nullptr ? board->GetTutorial() : nullptr;
    if (tutorial != nullptr && tutorial->IsActive() && !tutorial->OnStationClicked(*this))
        return false;
    blinkCount = 0;
    const RefPtr<Item> robot = dockedRobot;
    if (ServeEveryone(*robot, false)) {
        dockedRobot = RefPtr<Item>();
        clickFlash = ClickFlashTicks;
    }
    return true;
}

void TipMeter::Draw(Graphics& g)
{
    if (introBlink && IsIntroBlinkOn())
        return;
    const int32_t dx = OffsetX();
    const int32_t dy = OffsetY();
    const bool attentionOn = attention > 0 && (attention / Phase) % 2 == 0;
    // A full meter calls by flashing its glow: flashing it empty read as the robot's use gone.
    const bool flashOn = attentionOn || (fullBlink > 0 && (fullBlink / (2 * Phase)) % 2 == 1);
    // The button has a glow of its own.
    if (((glowHeld || glowCount > 0) && !hover) || flashOn) {
        if (Init()) {
            const int32_t alpha = flashOn ? 255 : GetGlowAlpha(255);
            DrawGlow(g, glowImage.get(), MeterX + dx, MeterY + dy, GetGlowSize(), false, alpha);
        }
    }
    if (IMAGE_CHEFBOT_METER != nullptr) {
        // The last cel shows the meter full, which only a full meter is: nearly full shows the one before.
        const int32_t lastCel = shownFill >= 1.0f ? MeterCels - 1 : MeterCels - 2;
        // A fill of 0.5 gives cel 5. A fill of 0.95 would give 10 and is held at 9, while 1 gives
        // 11 and is held at 10, the last cel.
        const int32_t cel = std::min(static_cast<int32_t>(static_cast<float>(MeterCels) * shownFill), lastCel);
        g.DrawImageCel(IMAGE_CHEFBOT_METER, MeterX + dx, MeterY + dy, cel);
    }
    if (raised) {
        if (shownFill >= 1.0f && fullBlink == 0 && IMAGE_CHEFBOT_20_LABEL != nullptr)
            g.DrawImageCel(IMAGE_CHEFBOT_20_LABEL, LabelX + dx, MeterY + dy, attentionOn ? 1 : 0);
        // The button also shows while the meter is disabled, its robot out on a fly-by; not while
        // the robot is out of the meter otherwise, when it cannot be pressed.
        if (((dockedRobot && rise > 0) || !enabled) && IMAGE_CHEFBOT_20_BUTTON != nullptr) {
            // Cel 2 is shown after a click, 0 is the lit button and 1 the plain one. During
            // attention the button lights in the phases in which the meter's glow is dark, so the
            // two alternate.
            int32_t cel = 1;
            if (clickFlash > 0) {
                cel = 2;
            } else if (hover || (attention > 0 && !attentionOn) || IsBlinkOn()) {
                cel = 0;
                DrawButtonGlow(g, ButtonDrawX + dx, MeterY + dy);
            }
            g.DrawImageCel(IMAGE_CHEFBOT_20_BUTTON, ButtonDrawX + dx, MeterY + dy, cel);
        }
    }
    if (!dockedRobot || !enabled)
        return;
    if (rise == 0) {
        if (IMAGE_CHEFBOT_DORMANT != nullptr)
            g.DrawImage(IMAGE_CHEFBOT_DORMANT, DormantX + dx, DormantY + dy);
        return;
    }
    // Six stages over the 20 steps: rise 3 is stage 0, 4 is stage 1 and 16 is stage 4. From 17 on
    // the robot itself is drawn in place of the rising picture.
    const int32_t stage = rise * 6 / RiseLength;
    if (stage >= 5) {
        DrawDockedRobot(g, attentionOn);
        return;
    }
    const int32_t lift = raised ? static_cast<int32_t>(RaisedLift) * stage / 5 : 0;
    if (stage > 0 && IMAGE_CHEFBOTBLAST_RISE != nullptr) {
        // A flicker of the frame, not a decision of the game: it draws from the runtime's
        // generator, so that a recorded game's random numbers do not depend on the frame rate.
        const bool paused = board != nullptr && board->IsPaused();
        const int32_t grey = BlastGrey + (paused ? 0 : std::rand() % BlastFlicker);
        DrawCelAdditive(g, IMAGE_CHEFBOTBLAST_RISE, BlastX + dx, BlastY + dy - lift,
                        IMAGE_CHEFBOTBLAST_RISE->GetCelRect(stage - 1), grey);
    }
    if (IMAGE_CHEFBOT_RISE != nullptr)
        g.DrawImageCel(IMAGE_CHEFBOT_RISE, RiseX + dx, RiseY + dy - lift, stage);
}

void TipMeter::DrawButtonGlow(Graphics& g, int32_t atX, int32_t atY)
{
    if (!buttonGlow) {
        const Rect firstCel = IMAGE_CHEFBOT_20_BUTTON->GetCelRect(0);
        buttonGlow = CreateGlowImage(IMAGE_CHEFBOT_20_BUTTON, GetGlowSize(), &firstCel);
    }
    DrawGlow(g, buttonGlow.get(), atX, atY, GetGlowSize(), false, 255);
}

void TipMeter::DrawDockedRobot(Graphics& g, bool attentionOn)
{
    Item& robot = *dockedRobot;
    // Only the picture bobs: the robot is taken and dropped at its place.
    const FPoint place(robot.x, robot.y);
    const FPoint bob = BobOffset(LevelTickCount);
    robot.SetPosition(place.x + bob.x, place.y + bob.y);
    const bool wasHighlighted = robot.highlighted;
    if (!raised && IsBlinkOn())
        robot.highlighted = true;
    robot.Draw(g);
    robot.highlighted = wasHighlighted;
    // Drawn before the position is put back, so the eyes bob with the robot.
    if (attentionOn && IMAGE_CHEFBOT_DARKEYES != nullptr)
        g.DrawImage(IMAGE_CHEFBOT_DARKEYES, static_cast<int32_t>(robot.x) - 6, static_cast<int32_t>(robot.y) - 37);
    robot.SetPosition(place.x, place.y);
}

void TipMeter::DrawForeground(Graphics& g)
{
    if (flyingRobot)
        flyingRobot->Draw(g);
}

} // namespace Vorn
