// The customers: one sheet of 24 poses per kind (idle, impatient, happy, sad), their portraits,
// the dog that comes with the dog owner, and the robots that talk in dialogs. Every kind is its
// own figure: skin, hair, clothes and one telling accessory.
#include "tools/datagen/ArtKit.h"

#include "game/board/CustomerFrames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

namespace Vorn::datagen {

namespace {

enum class Hair { Short, Long, Bun, Mohawk, Bald, Topknot, Ponytail, Afro, Pigtails, Curly };
enum class Hat { None, Cowboy, Cap, CapBack, Bowler, Headband, Antennae, Hood, ClownWig, Chef };
enum class Mood { Idle, Blink, Impatient, Happy, Sad, Reading };

struct Person {
    Paint skin = Paint::Hex(0xF2C9A0);
    Paint hair = Palette::Chocolate;
    Paint shirt = Palette::CounterRed;
    Hair hairStyle = Hair::Short;
    Hat hat = Hat::None;
    Paint hatColour = Palette::Teal;
    bool tie = false;
    bool glasses = false;
    bool sunglasses = false;
    bool mustache = false;
    bool redNose = false;
    bool whiteFace = false;
    bool stripes = false;
    bool mask = false;
    float width = 1.0f;
    // A second, smaller figure beside the first (mother and child, two schoolgirls).
    int companion = 0;
    // Where the eyes look, -1 (left) to 1 (right).
    float glance = 0.0f;
    // The body's centre right of the head's, so that a head near the cel's edge keeps its body
    // inside the cel.
    float bodyShift = 0.0f;
};

const Paint SkinLight = Paint::Hex(0xF2C9A0);
// How much lighter the lit edge of a face is than its skin.
constexpr float FaceHighlight = 0.06f;
const Paint SkinMid = Palette::Chicken.Darker(0.05f);
const Paint SkinDark = Palette::Crust.Darker(0.05f);

Person Kind(int32_t kind)
{
    Person p;
    switch (kind) {
    case 0: // alien
        p.skin = Palette::Lettuce.Lighter(0.1f);
        p.hairStyle = Hair::Bald;
        p.hat = Hat::Antennae;
        p.shirt = Palette::DeepSky;
        break;
    case 1: // businesswoman
        p.hair = Palette::Olive.Lighter(0.1f);
        p.hairStyle = Hair::Bun;
        p.shirt = Palette::FloorDark;
        p.glasses = true;
        break;
    case 2: // businessman
        p.skin = SkinMid;
        p.hair = Palette::Ink;
        p.shirt = Palette::SteelDark;
        p.tie = true;
        break;
    case 3: // clown
        p.whiteFace = true;
        p.redNose = true;
        p.hat = Hat::ClownWig;
        p.shirt = Palette::Gold;
        p.stripes = true;
        break;
    case 4: // cowboy
        p.skin = SkinMid;
        p.hat = Hat::Cowboy;
        p.hatColour = Palette::Crust;
        p.shirt = Palette::DeepSky.Darker(0.1f);
        p.mustache = true;
        break;
    case 5: // cowgirl
        p.hair = Palette::Cheese.Darker(0.1f);
        p.hairStyle = Hair::Long;
        p.hat = Hat::Cowboy;
        p.hatColour = Palette::Strawberry.Darker(0.15f);
        p.shirt = Palette::Bacon;
        break;
    case 6: // hippy
        p.hair = Palette::Syrup;
        p.hairStyle = Hair::Long;
        p.hat = Hat::Headband;
        p.hatColour = Palette::Lettuce;
        p.shirt = Palette::Carrot;
        p.glasses = true;
        break;
    case 7: // mother and child
        p.hair = Palette::Crust;
        p.hairStyle = Hair::Curly;
        p.shirt = Palette::Mint.Darker(0.2f);
        p.companion = 1;
        break;
    case 8: // punk
        p.hair = Palette::Strawberry.Darker(0.1f);
        p.hairStyle = Hair::Mohawk;
        p.shirt = Palette::Ink.Lighter(0.1f);
        break;
    case 9: // the standard customer in red
        p.shirt = Palette::CounterRed;
        break;
    case 10: // two schoolgirls
        p.hair = Palette::Chocolate;
        p.hairStyle = Hair::Pigtails;
        p.shirt = Palette::DeepSky;
        p.companion = 2;
        break;
    case 11: // softball player
        p.skin = SkinDark;
        p.hair = Palette::Ink;
        p.hairStyle = Hair::Ponytail;
        p.hat = Hat::Cap;
        p.hatColour = Palette::CounterRed;
        p.shirt = Palette::White;
        break;
    case 12: // sports fan
        p.hat = Hat::Cap;
        p.hatColour = Palette::Teal;
        p.shirt = Palette::Teal;
        p.stripes = true;
        break;
    case 13: // sumo
        p.skin = SkinMid;
        p.hair = Palette::Ink;
        p.hairStyle = Hair::Topknot;
        p.shirt = p.skin;
        p.width = 1.45f;
        break;
    case 14: // surfer
        p.skin = SkinMid;
        p.hair = Palette::Cheese;
        p.hairStyle = Hair::Long;
        p.sunglasses = true;
        p.shirt = Palette::Sea;
        break;
    case 15: // old chap
        p.hair = Palette::SteelLight;
        p.hairStyle = Hair::Bald;
        p.hat = Hat::Bowler;
        p.hatColour = Palette::Ink.Lighter(0.1f);
        p.mustache = true;
        p.glasses = true;
        p.shirt = Palette::Olive.Lighter(0.2f);
        break;
    case 16: // mime
        p.whiteFace = true;
        p.hair = Palette::Ink;
        p.shirt = Palette::White;
        p.stripes = true;
        break;
    case 17: // skater
        p.skin = SkinDark;
        p.hat = Hat::CapBack;
        p.hatColour = Palette::Carrot;
        p.shirt = Palette::LemonLime.Darker(0.15f);
        break;
    case 18: // the annoying customer
        p.hair = Palette::Carrot.Darker(0.1f);
        p.hairStyle = Hair::Afro;
        p.shirt = Palette::Strawberry;
        p.glasses = true;
        break;
    case 19: // ninja
        p.hat = Hat::Hood;
        p.hatColour = Palette::Ink.Lighter(0.05f);
        p.mask = true;
        p.shirt = Palette::Ink.Lighter(0.05f);
        break;
    case 20: // dog owner
        p.hair = Palette::Ink.Lighter(0.2f);
        p.hairStyle = Hair::Bun;
        p.shirt = Palette::Teal.Lighter(0.1f);
        break;
    default: // the annoying customer in the shirt the player gave
        p = Kind(18);
        p.shirt = Palette::Teal;
        break;
    }
    return p;
}

constexpr int32_t SheetCels = 24;

// What each cel of a kind's sheet shows, read from the game's own frame lists: a cel takes the
// mood of the animations that show it longest. Idle counts four times, because a customer spends
// most of its time idle and a cross face there would read as a wrong mood; a once-animation's held last frame, the sad cel and the menu cels count
// extra, because they stay on screen. Cel 0 is the calm rest pose every list returns to: the
// impatient and menu pauses and a finished customer show it too.
struct CelPlan {
    std::array<Mood, SheetCels> mood {};
    // Among the cels of one mood, which variant (glance, lean, bob) this one is.
    std::array<int32_t, SheetCels> variant {};
};

void Weigh(std::array<std::array<float, 6>, SheetCels>& score, Mood mood, const AnimInfo& anim, float weight,
           bool heldLast)
{
    float total = 0.0f;
    for (size_t i = 0; i < anim.frameMap.size(); ++i)
        total += static_cast<float>(std::max(i < anim.perFrameDelay.size() ? anim.perFrameDelay[i] : 0, 8));
    for (size_t i = 0; i < anim.frameMap.size(); ++i) {
        const int32_t cel = anim.frameMap[i];
        if (cel < 0 || cel >= SheetCels)
            continue;
        const float ticks = static_cast<float>(std::max(i < anim.perFrameDelay.size() ? anim.perFrameDelay[i] : 0, 8));
        float share = weight * ticks / total;
        if (heldLast && i + 1 == anim.frameMap.size())
            share += 1.0f;
        score[static_cast<size_t>(cel)][static_cast<size_t>(mood)] += share;
    }
}

CelPlan PlanCels(int32_t kind)
{
    std::array<std::array<float, 6>, SheetCels> score {};
    Weigh(score, Mood::Idle, *ParseFrameList(GetIdleFrames(kind), -1, 0), 4.0f, false);
    Weigh(score, Mood::Impatient, *ParseFrameList(GetAngryStartFrames(kind), -1, 0), 1.0f, true);
    Weigh(score, Mood::Impatient, *ParseFrameList(GetImpatientFrames(kind), -1, 0), 1.0f, false);
    Weigh(score, Mood::Happy, *ParseFrameList(GetHappyFrames(kind), -1, GetHappyFrameOffset(kind)), 1.0f, true);
    // Only the OldChap reads the menu; the others' menu pause is their rest pose.
    if (kind == 15)
        Weigh(score, Mood::Reading, *ParseFrameList(GetMenuFrames(kind), -1, 0), 3.0f, false);
    const int32_t sad = GetSadFrame(kind) - 1;
    if (sad >= 0 && sad < SheetCels)
        score[static_cast<size_t>(sad)][static_cast<size_t>(Mood::Sad)] += 2.0f;
    CelPlan plan;
    std::array<int32_t, 6> seen {};
    for (size_t cel = 0; cel < SheetCels; ++cel) {
        Mood best = Mood::Idle;
        float bestScore = 0.0f;
        for (const Mood mood : {Mood::Idle, Mood::Impatient, Mood::Happy, Mood::Sad, Mood::Reading}) {
            if (score[cel][static_cast<size_t>(mood)] > bestScore) {
                best = mood;
                bestScore = score[cel][static_cast<size_t>(mood)];
            }
        }
        if (cel == 0)
            best = Mood::Idle;
        plan.mood[cel] = best;
        plan.variant[cel] = seen[static_cast<size_t>(best)]++;
    }
    return plan;
}

const CelPlan& PlanOf(int32_t kind)
{
    static const std::array<CelPlan, 22> plans = [] {
        std::array<CelPlan, 22> all {};
        for (int32_t k = 0; k < 22; ++k)
            all[static_cast<size_t>(k)] = PlanCels(k);
        return all;
    }();
    return plans[static_cast<size_t>(std::clamp(kind, 0, 21))];
}

Mood MoodOfCel(int32_t kind, int32_t cel)
{
    if (cel < 0 || cel >= SheetCels)
        return Mood::Idle;
    return PlanOf(kind).mood[static_cast<size_t>(cel)];
}

void Face(Canvas& c, const Person& p, Mood mood, float cx, float cy, float s)
{
    const Paint skin = p.whiteFace ? Palette::White : p.skin;
    // Eyes.
    const float eyeY = cy - 2 * s;
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * 9 * s;
        if (mood == Mood::Blink || mood == Mood::Happy)
            c.Fill(Polyline({{ex - 3.5f * s, eyeY + (mood == Mood::Happy ? 1.0f : 0.0f) * s}, {ex, eyeY - (mood == Mood::Happy ? 2.5f : 0.0f) * s},
                             {ex + 3.5f * s, eyeY + (mood == Mood::Happy ? 1.0f : 0.0f) * s}},
                            1.3f * s),
                   Palette::Ink);
        else
            c.Fill(Ellipse(ex + p.glance * 2.2f * s, eyeY, 2.6f * s, 3.2f * s), Palette::Ink);
        if (mood == Mood::Impatient || mood == Mood::Sad) {
            const float tilt = mood == Mood::Impatient ? 2.5f : -2.5f;
            c.Fill(Capsule(ex - 4 * s, eyeY - 7 * s - side * tilt * s * -1.0f, ex + 4 * s, eyeY - 7 * s + side * tilt * s * -1.0f, 1.1f * s),
                   Palette::Ink);
        }
    }
    if (p.glasses) {
        c.Fill(Ring(cx - 9 * s, eyeY, 5.5f * s, 4.3f * s), Palette::Ink);
        c.Fill(Ring(cx + 9 * s, eyeY, 5.5f * s, 4.3f * s), Palette::Ink);
        c.Fill(Box(cx - 3.5f * s, eyeY - 0.6f * s, 7 * s, 1.2f * s), Palette::Ink);
    }
    if (p.sunglasses)
        c.Fill(Union(RoundRect(cx - 16 * s, eyeY - 4 * s, 13 * s, 8 * s, 3 * s), RoundRect(cx + 3 * s, eyeY - 4 * s, 13 * s, 8 * s, 3 * s)),
               Palette::Ink);
    if (p.redNose)
        c.Styled(Circle(cx, cy + 5 * s, 4.5f * s), Palette::Cherry, 1.0f, false);
    else
        c.Fill(Ellipse(cx, cy + 5 * s, 2.5f * s, 1.8f * s), skin.Darker(0.12f));
    if (p.mustache)
        c.Fill(Union(Ellipse(cx - 5 * s, cy + 9.5f * s, 6 * s, 2.5f * s), Ellipse(cx + 5 * s, cy + 9.5f * s, 6 * s, 2.5f * s)),
               p.hair.Darker(0.1f));
    // Mouth.
    const float my = cy + 14 * s;
    switch (mood) {
    case Mood::Happy:
        c.Fill(Intersect(Circle(cx, my - 4 * s, 8 * s), Box(cx - 9 * s, my - 1 * s, 18 * s, 10 * s)), Palette::TrimRed);
        break;
    case Mood::Sad:
        c.Fill(Polyline({{cx - 6 * s, my + 3 * s}, {cx, my - 1 * s}, {cx + 6 * s, my + 3 * s}}, 1.4f * s), Palette::Ink);
        c.Fill(Ellipse(cx + 12 * s, eyeY + 7 * s, 1.8f * s, 3 * s), Palette::DeepSky);
        break;
    case Mood::Impatient:
        c.Fill(Capsule(cx - 6 * s, my + 1 * s, cx + 6 * s, my, 1.3f * s), Palette::Ink);
        break;
    default:
        c.Fill(Polyline({{cx - 6 * s, my}, {cx, my + 2.5f * s}, {cx + 6 * s, my}}, 1.3f * s), Palette::Ink);
        break;
    }
}

void HairBack(Canvas& c, const Person& p, float cx, float cy, float s)
{
    switch (p.hairStyle) {
    case Hair::Long:
        c.Styled(RoundRect(cx - 27 * s, cy - 20 * s, 54 * s, 56 * s, 18 * s), p.hair, 2.5f, false);
        break;
    case Hair::Curly:
        c.Styled(Union({Circle(cx - 22 * s, cy + 6 * s, 12 * s), Circle(cx + 22 * s, cy + 6 * s, 12 * s), Circle(cx, cy - 14 * s, 26 * s)}),
                 p.hair, 2.5f, false);
        break;
    case Hair::Afro:
        c.Styled(Circle(cx, cy - 8 * s, 36 * s), p.hair, 2.5f, false);
        break;
    case Hair::Ponytail:
        c.Styled(Capsule(cx + 22 * s, cy - 8 * s, cx + 30 * s, cy + 22 * s, 6 * s), p.hair, 2.5f, false);
        break;
    case Hair::Pigtails:
        c.Styled(Circle(cx - 26 * s, cy + 4 * s, 8 * s), p.hair, 2.5f, false);
        c.Styled(Circle(cx + 26 * s, cy + 4 * s, 8 * s), p.hair, 2.5f, false);
        break;
    default:
        break;
    }
}

void HairFront(Canvas& c, const Person& p, float cx, float cy, float s)
{
    const float top = cy - 22 * s;
    switch (p.hairStyle) {
    case Hair::Bald:
        break;
    case Hair::Mohawk:
        c.Styled(Polygon({{cx - 5 * s, top + 6 * s}, {cx - 3 * s, top - 20 * s}, {cx + 3 * s, top - 22 * s}, {cx + 5 * s, top + 6 * s}}), p.hair, 2.5f,
                 false);
        break;
    case Hair::Bun:
        c.Styled(Circle(cx, top - 6 * s, 9 * s), p.hair, 2.5f, false);
        c.Styled(Intersect(Circle(cx, cy - 2 * s, 23 * s), Box(cx - 30 * s, top - 4 * s, 60 * s, 14 * s)), p.hair, 2.5f, false);
        break;
    case Hair::Topknot:
        c.Styled(Ellipse(cx, top - 4 * s, 5 * s, 7 * s), p.hair, 2.5f, false);
        c.Styled(Intersect(Circle(cx, cy - 2 * s, 23 * s), Box(cx - 30 * s, top - 4 * s, 60 * s, 10 * s)), p.hair, 2.5f, false);
        break;
    default:
        c.Styled(Intersect(Circle(cx, cy - 2 * s, 23.5f * s), Box(cx - 30 * s, top - 4 * s, 60 * s, 14 * s)), p.hair, 2.5f, false);
        break;
    }
}

void HatOn(Canvas& c, const Person& p, float cx, float cy, float s)
{
    const float top = cy - 22 * s;
    switch (p.hat) {
    case Hat::Cowboy:
        c.Styled(Ellipse(cx, top + 4 * s, 40 * s, 7 * s), p.hatColour, 2.5f, false);
        c.Styled(RoundRect(cx - 18 * s, top - 18 * s, 36 * s, 22 * s, 8 * s), p.hatColour, 2.5f);
        c.Fill(Box(cx - 18 * s, top - 2 * s, 36 * s, 4 * s), p.hatColour.Darker(0.2f));
        break;
    case Hat::Cap:
    case Hat::CapBack: {
        const float dir = p.hat == Hat::Cap ? 1.0f : -1.0f;
        c.Styled(Intersect(Circle(cx, cy - 4 * s, 24 * s), Box(cx - 30 * s, top - 8 * s, 60 * s, 16 * s)), p.hatColour, 2.5f, false);
        c.Styled(Ellipse(cx + dir * 22 * s, top + 6 * s, 16 * s, 4 * s), p.hatColour.Darker(0.1f), 2.5f, false);
        break;
    }
    case Hat::Bowler:
        c.Styled(Ellipse(cx, top + 4 * s, 30 * s, 5 * s), p.hatColour, 2.5f, false);
        c.Styled(Intersect(Circle(cx, top + 6 * s, 19 * s), Box(cx - 20 * s, top - 16 * s, 40 * s, 20 * s)), p.hatColour, 2.5f, false);
        break;
    case Hat::Headband:
        c.Fill(Box(cx - 23 * s, top + 6 * s, 46 * s, 5 * s), p.hatColour);
        break;
    case Hat::Antennae:
        for (const float side : {-1.0f, 1.0f}) {
            c.Styled(Capsule(cx + side * 8 * s, top + 2 * s, cx + side * 16 * s, top - 16 * s, 1.5f * s), p.skin, 1.5f, false);
            c.Styled(Circle(cx + side * 16 * s, top - 17 * s, 4 * s), Palette::Gold, 1.5f, false);
        }
        break;
    case Hat::Hood:
        c.Styled(Subtract(Circle(cx, cy, 27 * s), RoundRect(cx - 18 * s, cy - 8 * s, 36 * s, 12 * s, 5 * s)), p.hatColour, 2.5f, false);
        break;
    case Hat::ClownWig:
        for (const float side : {-1.0f, 1.0f})
            c.Styled(Union(Circle(cx + side * 26 * s, cy - 10 * s, 12 * s), Circle(cx + side * 20 * s, cy - 22 * s, 10 * s)),
                     Palette::Carrot, 2.5f, false);
        break;
    case Hat::Chef:
        c.Styled(Union(RoundRect(cx - 17 * s, top - 16 * s, 34 * s, 22 * s, 4 * s),
                       Union(Circle(cx - 12 * s, top - 18 * s, 11 * s),
                             Union(Circle(cx, top - 24 * s, 13 * s), Circle(cx + 12 * s, top - 18 * s, 11 * s)))),
                 Palette::White, 2.5f);
        c.Fill(Box(cx - 17 * s, top + 1 * s, 34 * s, 3 * s), Palette::CloudShade);
        break;
    case Hat::None:
        break;
    }
}

// How far raised hands reach sideways, in body half-widths.
constexpr float HappyReach = 0.8f;

// Arms by mood: resting, crossed when impatient, raised when happy, hanging when sad.
void Arms(Canvas& c, const Person& p, Mood mood, float cx, float shoulderY, float bodyW, float s)
{
    const Paint skin = p.whiteFace ? Palette::White : p.skin;
    const float r = 9.0f * s;
    for (const float side : {-1.0f, 1.0f}) {
        const Vec shoulder {cx + side * bodyW * 0.78f, shoulderY + 14 * s};
        Vec hand {cx + side * bodyW * 0.62f, shoulderY + 78 * s};
        switch (mood) {
        case Mood::Impatient:
            hand = {cx - side * bodyW * 0.45f, shoulderY + (side < 0 ? 50.0f : 56.0f) * s};
            break;
        case Mood::Happy:
            hand = {cx + side * bodyW * HappyReach, shoulderY - 26 * s};
            break;
        case Mood::Sad:
            hand = {cx + side * bodyW * 0.5f, shoulderY + 86 * s};
            break;
        case Mood::Reading:
            hand = {cx + side * 30 * s, shoulderY + 52 * s};
            break;
        default:
            break;
        }
        c.Styled(Capsule(shoulder.x, shoulder.y, hand.x, hand.y, r), p.shirt.Darker(0.06f), 2.5f, false);
        c.Styled(Circle(hand.x, hand.y, r * 0.95f), skin, 2.0f, false);
    }
}

float BodyHalfWidth(const Person& p, float s)
{
    return 58.0f * s * p.width;
}

// How far the figure reaches left and right of its body's centre: the raised hands.
float Reach(const Person& p, float s)
{
    return BodyHalfWidth(p, s) * HappyReach + 9.0f * s + 3.0f;
}

// How far the hair or hat rises above the head's centre, in head scale units.
float HeadTop(const Person& p)
{
    float top = 25.5f;
    switch (p.hairStyle) {
    case Hair::Bun:
        top = std::max(top, 37.0f);
        break;
    case Hair::Mohawk:
    case Hair::Afro:
        top = std::max(top, 44.0f);
        break;
    case Hair::Topknot:
        top = std::max(top, 33.0f);
        break;
    case Hair::Curly:
        top = std::max(top, 40.0f);
        break;
    default:
        break;
    }
    switch (p.hat) {
    case Hat::Cowboy:
        top = std::max(top, 40.0f);
        break;
    case Hat::Cap:
    case Hat::CapBack:
        top = std::max(top, 28.0f);
        break;
    case Hat::Bowler:
        top = std::max(top, 35.0f);
        break;
    case Hat::Antennae:
        top = std::max(top, 43.0f);
        break;
    case Hat::Hood:
        top = std::max(top, 27.0f);
        break;
    case Hat::ClownWig:
        top = std::max(top, 32.0f);
        break;
    default:
        break;
    }
    // The outline.
    return top + 1.5f;
}

// Fits a figure whose head is centred on headX into the cel's width: the body moves right or
// left of the head by at most MaxShift, and narrows when even that is not enough.
void FitBody(Person& p, float headX, float s)
{
    constexpr float MaxShift = 20.0f;
    constexpr float Edge = 2.0f;
    constexpr float CelWidth = 200.0f;
    const float reach = Reach(p, s);
    const float centre = std::clamp(headX, Edge + reach, CelWidth - Edge - reach);
    p.bodyShift = std::clamp(centre - headX, -MaxShift, MaxShift);
    const float room = p.bodyShift > 0 ? headX + p.bodyShift - Edge : CelWidth - Edge - headX - p.bodyShift;
    if (room < reach) {
        // Reach is linear in the half width: solve for the half width that fits.
        const float halfWidth = (room - 9.0f * s - 3.0f) / HappyReach;
        p.width = std::max(halfWidth / (58.0f * s), 0.5f);
    }
}

// One figure: shoulders and arms, head, hair and hat, centred on cx with the head's centre at
// cy. The head is drawn a quarter larger than the body's scale, so faces read at board size.
void Figure(Canvas& c, const Person& p, Mood mood, float cx, float cy, float s, bool withArms = true)
{
    const float hs = s * 1.25f;
    const float headY = cy + (mood == Mood::Sad ? 4.0f * s : 0.0f);
    const float bodyW = BodyHalfWidth(p, s);
    const float shoulderY = cy + 24 * hs;
    const float bx = cx + p.bodyShift;
    const ShapeRef body = Union(RoundRect(bx - bodyW, shoulderY, bodyW * 2, 110 * s, 34 * s),
                                Ellipse(bx, shoulderY + 10 * s, bodyW * 0.85f, 16 * s));
    HairBack(c, p, cx, headY, hs);
    c.Styled(body, p.shirt, 3.0f);
    if (p.stripes)
        for (int i = 0; i < 5; ++i)
            c.Fill(Intersect(Grow(body, -2), Box(bx - bodyW, shoulderY + 18 * s + static_cast<float>(i) * 16 * s, bodyW * 2, 6 * s)),
                   p.shirt.Darker(0.25f));
    const Paint skin = p.whiteFace ? Palette::White : p.skin;
    // The neck and a collar opening.
    c.Styled(Box(cx - 9 * hs, headY + 16 * hs, 18 * hs, shoulderY - headY - 12 * hs), skin, 2.5f, false);
    c.Styled(Polygon({{cx - 14 * s, shoulderY - 1}, {cx + 14 * s, shoulderY - 1}, {cx, shoulderY + 16 * s}}), skin, 2.0f, false);
    if (p.tie)
        c.Styled(Polygon({{cx - 4 * s, shoulderY + 6 * s}, {cx + 4 * s, shoulderY + 6 * s}, {cx + 7 * s, shoulderY + 44 * s},
                          {cx, shoulderY + 54 * s}, {cx - 7 * s, shoulderY + 44 * s}}),
                 Palette::CounterRed, 1.5f, false);
    if (withArms)
        Arms(c, p, mood, bx, shoulderY, bodyW, s);
    const ShapeRef head = Ellipse(cx, headY, 22 * hs * std::min(p.width, 1.2f), 24 * hs);
    // The face's highlight keeps to the skin's own colour: the usual step of lightness turns light
    // skin white, and a white crescent over half a face reads as a patch, not as light on it.
    c.Styled(head, skin, 3.0f, false);
    const Bounds headBounds = head->GetBounds();
    const float band = std::clamp(std::min(headBounds.right - headBounds.left, headBounds.bottom - headBounds.top) * 0.2f, 1.5f, 10.0f);
    c.FillBand(head, band, band, skin.Lighter(FaceHighlight));
    c.FillBand(head, -band * 0.8f, -band * 0.8f, skin.Darker());
    if (p.mask)
        c.Fill(Subtract(Intersect(head, Box(cx - 30 * hs, headY - 30 * hs, 60 * hs, 60 * hs)),
                        RoundRect(cx - 17 * hs, headY - 9 * hs, 34 * hs, 12 * hs, 5 * hs)),
               p.hatColour);
    HairFront(c, p, cx, headY, hs);
    Face(c, p, mood, cx, headY, hs);
    HatOn(c, p, cx, headY, hs);
}

// The eyes of the calm poses wander: the rest pose looks ahead, the others look aside.
float IdleGlance(int32_t variant)
{
    static const float glances[] = {0.0f, -0.6f, -1.0f, 0.6f, 1.0f, -0.3f, 0.3f};
    return glances[static_cast<size_t>(variant) % std::size(glances)];
}

// The head's centre for a figure whose head top (with hair and hat) lies at top.
float HeadCentreBelow(const Person& p, float top, float s)
{
    // Room for the happy bob, which lifts the figure by up to 4 pixels.
    constexpr float BobRoom = 4.0f;
    return top + HeadTop(p) * s * 1.25f + BobRoom;
}

// The head's top centre sits on the kind's head anchor, where the game puts the annoyed steam
// and next to which it places the order bubble.
void Sheet(Canvas& c, int32_t kind, int32_t cel)
{
    Person p = Kind(kind);
    const Mood mood = MoodOfCel(kind, cel);
    const int32_t variant = PlanOf(kind).variant[static_cast<size_t>(std::clamp(cel, 0, SheetCels - 1))];
    if (mood == Mood::Idle)
        p.glance = IdleGlance(variant);
    // Impatient poses lean, happy ones bob up: the figure moves, not only its face.
    const float lean = mood == Mood::Impatient ? (variant % 2 == 0 ? -3.0f : 3.0f) : 0.0f;
    const float bob = mood == Mood::Happy ? -static_cast<float>(variant % 3) * 2.0f : 0.0f;
    const Point anchor = GetCustomerHeadAnchor(kind);
    const auto ax = static_cast<float>(anchor.x);
    const auto ay = static_cast<float>(anchor.y);
    if (p.companion == 1) {
        constexpr float Mother = 0.85f;
        constexpr float Child = 0.6f;
        Person child = p;
        child.hairStyle = Hair::Short;
        child.hair = Palette::Cheese.Darker(0.05f);
        child.shirt = Palette::GoodGreen;
        const float childX = ax + 72.0f;
        FitBody(child, childX, Child);
        FitBody(p, ax, Mother);
        const float headY = HeadCentreBelow(p, ay, Mother) + bob;
        Figure(c, p, mood, ax + lean, headY, Mother);
        Figure(c, child, mood, childX + lean, headY + 40, Child);
    } else if (p.companion == 2) {
        constexpr float Scale = 0.8f;
        Person friendGirl = p;
        friendGirl.hair = Palette::Cheese.Darker(0.1f);
        friendGirl.hairStyle = Hair::Ponytail;
        friendGirl.skin = SkinDark;
        const float friendX = ax - 58.0f;
        FitBody(friendGirl, friendX, Scale);
        FitBody(p, ax, Scale);
        const float headY = HeadCentreBelow(p, ay, Scale) + bob;
        Figure(c, friendGirl, mood, friendX + lean, headY + 8, Scale);
        Figure(c, p, mood, ax + lean, headY, Scale);
    } else {
        constexpr float Scale = 0.9f;
        FitBody(p, ax, Scale);
        Figure(c, p, mood, ax + lean, HeadCentreBelow(p, ay, Scale) + bob, Scale);
    }
    if (mood == Mood::Reading) {
        const float mx = ax - 34.0f + p.bodyShift;
        c.Styled(RoundRect(mx, 92, 68, 46, 4), Palette::CounterRed, 2.0f, false);
        c.Fill(RoundRect(mx + 6, 97, 56, 36, 3), Palette::Cream);
        for (int i = 0; i < 4; ++i)
            c.Fill(Box(mx + 11, 103 + static_cast<float>(i) * 7, 46, 1.5f), Palette::Ink.WithAlpha(0.5f));
    }
}

// A face on the results page, which stands these 21 pixels apart on a 24-pixel slot with the
// cel's top 9 pixels above the slot: the face keeps to the 21 x 21 pixels from (3, 10), so that a
// full row ends inside its box and no face reaches into the row above. It is drawn four times as
// large and boxed down, so that its outlines stay as fine as on the larger portraits.
void MicroPortrait(Canvas& c, int32_t kind)
{
    constexpr int32_t Size = 21;
    constexpr float Large = Size * 4;
    Canvas large(Size * 4, Size * 4);
    large.Fill(Circle(Large / 2, Large / 2, Large / 2 - 1), Palette::Cream);
    Person p = Kind(kind);
    Figure(large, p, Mood::Happy, Large / 2, Large * 0.4f, 0.62f * Large / 80.0f, false);
    c.DrawScaled(large, 3, 10, Size, Size);
}

// A begin-level card: the page shows the cel's bottom middle 62 x 53 pixels in a box of that size,
// so the figure, head to shoulders, stands whole in that part.
void CardPortrait(Canvas& c, int32_t kind)
{
    constexpr float Left = 9;
    constexpr float Top = 27;
    constexpr float Width = 62;
    constexpr float Height = 53;
    constexpr float Scale = 0.46f;
    c.Fill(RoundRect(Left + 1, Top + 1, Width - 2, Height - 2, 8), Palette::Cream);
    Person p = Kind(kind);
    Figure(c, p, Mood::Happy, Left + Width / 2, HeadCentreBelow(p, Top, Scale), Scale, false);
}

// The dog peeks over the counter beside its owner: the game draws this sheet 62 pixels below the
// owner's, where only the top 62 rows of a cel show above the screen's edge, and looks for the
// dog in cel columns 58 to 120. Cels 10 to 14 wag happily, cel 1 barks; the others look about.
void Dog(Canvas& c, int32_t cel)
{
    const bool happy = cel >= 10 && cel <= 14;
    const bool barking = cel == 1;
    const float tilt = happy ? 0.0f : static_cast<float>((cel % 5) - 2) * 1.5f;
    const float bob = happy ? -static_cast<float>(cel % 2) * 2.0f : 0.0f;
    const float hx = 89.0f + tilt;
    const float hy = 24.0f + bob;
    // Paws on the counter's edge.
    for (const float side : {-1.0f, 1.0f})
        c.Styled(Ellipse(89 + side * 15, 50, 8, 6), Palette::Toast, 2.0f, false);
    // Ears behind the head, flopping by the cel.
    for (const float side : {-1.0f, 1.0f}) {
        const float flop = happy ? -4.0f : 0.0f;
        c.Styled(Ellipse(hx + side * 17, hy - 2 + flop, 7, 13), Palette::Crust, 2.0f, false);
    }
    c.Styled(Ellipse(hx, hy, 19, 17), Palette::Toast, 2.5f);
    c.Styled(Ellipse(hx, hy + 9, 11, 8), Palette::Vanilla, 2.0f, false);
    c.Fill(Ellipse(hx, hy + 4, 4.5f, 3.2f), Palette::Ink);
    const float look = static_cast<float>((cel % 3) - 1) * 1.5f;
    for (const float side : {-1.0f, 1.0f}) {
        if (happy)
            c.Fill(Polyline({{hx + side * 8 - 3.5f, hy - 3}, {hx + side * 8, hy - 6}, {hx + side * 8 + 3.5f, hy - 3}}, 1.4f),
                   Palette::Ink);
        else
            c.Fill(Circle(hx + side * 8 + look, hy - 4, 2.6f), Palette::Ink);
        if (barking)
            c.Fill(Capsule(hx + side * 5, hy - 10, hx + side * 11, hy - 12 + side * 0.0f, 1.0f), Palette::Ink);
    }
    if (happy || barking) {
        c.Fill(Ellipse(hx, hy + 13, 5, barking ? 4.5f : 3.0f), Palette::TrimRed);
        if (happy)
            c.Styled(Ellipse(hx + 2, hy + 17, 3.5f, 4.5f), Palette::Strawberry, 1.5f, false);
    }
}

// A little robot that waves beside a dialog's header, its raised arm toward the words.
void Robo(Canvas& c, bool left)
{
    const float dir = left ? 1.0f : -1.0f;
    const float cx = 24.0f - dir * 3.0f;
    c.Styled(Capsule(cx + dir * 10, 34, cx + dir * 19, 16, 2.5f), Palette::SteelMid, 1.5f, false);
    c.Styled(Circle(cx + dir * 19, 14, 3.5f), Palette::SteelLight, 1.5f, false);
    c.Styled(RoundRect(cx - 10, 30, 20, 15, 5), Palette::SteelLight, 2.0f);
    c.Styled(RoundRect(cx - 13, 8, 26, 22, 7), Palette::SteelLight, 2.0f);
    c.Fill(RoundRect(cx - 9, 13, 18, 11, 4), Palette::FloorDark);
    c.Fill(Circle(cx - 4, 18.5f, 2), Palette::Mint);
    c.Fill(Circle(cx + 4, 18.5f, 2), Palette::Mint);
    c.Styled(Capsule(cx, 8, cx, 3, 1), Palette::SteelMid, 1.0f, false);
    c.Styled(Circle(cx, 3, 2), Palette::BadRed, 1.0f, false);
}

const RecipeTable& PeopleTable()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        static const char* const Names[] = {
            "ALIEN", "BIZCHICK", "BIZDUDE", "CLOWN", "COWBOY", "COWGIRL", "HIPPY", "MOMANDKID", "PUNK", "RED", "SCHOOLGIRLS",
            "SPORTSCHICK", "SPORTSFAN", "SUMO", "SURFER", "OLDCHAP", "MIMIC", "SKATER", "ANNOYING", "NINJA", "DOGBAG", "ANNOYING2",
        };
        for (int32_t kind = 0; kind < 22; ++kind) {
            t[std::string("IMAGE_CUSTOMER_") + Names[kind]] = [kind] {
                ImageRecipe recipe = Strip(200, 160, 24, true, "customers", [kind](Canvas& c, int32_t cel) { Sheet(c, kind, cel); });
                recipe.rows = 4;
                recipe.cols = 6;
                recipe.width = 1200;
                recipe.height = 640;
                return recipe;
            };
        }
        t["IMAGE_CUSTOMER_DOGBAG_DOG"] = [] {
            ImageRecipe recipe = Strip(200, 160, 24, true, "customers", Dog);
            recipe.rows = 4;
            recipe.cols = 6;
            recipe.width = 1200;
            recipe.height = 640;
            return recipe;
        };
        t["IMAGE_CUSTOMER_ANNOYING_INTRO"] = [] { return Single(200, 160, "customers", [](Canvas& c) { Sheet(c, 18, 12); }); };
        t["IMAGE_CUSTOMERS_SMALL"] = [] {
            ImageRecipe recipe = Strip(80, 80, 21, true, "customers", [](Canvas& c, int32_t cel) { CardPortrait(c, cel); });
            recipe.rows = 3;
            recipe.cols = 7;
            recipe.width = 560;
            recipe.height = 240;
            return recipe;
        };
        t["IMAGE_CUSTOMERS_MICRO"] = [] {
            ImageRecipe recipe = Strip(32, 32, 21, true, "customers", MicroPortrait);
            recipe.rows = 3;
            recipe.cols = 7;
            recipe.width = 224;
            recipe.height = 96;
            return recipe;
        };
        t["IMAGE_DIALOG_ROBO_LEFT"] = [] { return Single(48, 48, "ui", [](Canvas& c) { Robo(c, true); }); };
        t["IMAGE_DIALOG_ROBO_RIGHT"] = [] { return Single(48, 48, "ui", [](Canvas& c) { Robo(c, false); }); };
        return t;
    }();
    return table;
}

} // namespace

namespace {

Mood PoseMood(StoryPose pose)
{
    switch (pose) {
    case StoryPose::Cheer:
        return Mood::Happy;
    case StoryPose::Hold:
        return Mood::Reading;
    case StoryPose::Wait:
        return Mood::Impatient;
    case StoryPose::Sad:
        return Mood::Sad;
    case StoryPose::Rest:
        break;
    }
    return Mood::Idle;
}

// The head as Figure draws it, without hair or hat.
FaceBox FaceOf(const Person& p, Mood mood, float cx, float headY, float s)
{
    const float hs = s * 1.25f;
    const float cy = headY + (mood == Mood::Sad ? 4.0f * s : 0.0f);
    const float rx = 22 * hs * std::min(p.width, 1.2f);
    const float ry = 24 * hs;
    return {cx - rx, cy - ry, 2 * rx, 2 * ry};
}

} // namespace

FaceBox StoryCook(Canvas& c, float cx, float headY, float scale, StoryPose pose)
{
    Person cook;
    cook.hair = Palette::Crust;
    cook.hairStyle = Hair::Ponytail;
    cook.shirt = Palette::White;
    cook.hat = Hat::Chef;
    const Mood mood = PoseMood(pose);
    Figure(c, cook, mood, cx, headY, scale, false);
    // The apron's bib and its pocket, in the diner's red, under the arms.
    const float shoulderY = headY + 30 * scale;
    c.Styled(RoundRect(cx - 20 * scale, shoulderY + 18 * scale, 40 * scale, 60 * scale, 6 * scale), Palette::CounterRed, 2.0f, false);
    c.Fill(RoundRect(cx - 10 * scale, shoulderY + 40 * scale, 20 * scale, 12 * scale, 3 * scale), Palette::TrimRed);
    Arms(c, cook, mood, cx, shoulderY, BodyHalfWidth(cook, scale), scale);
    return FaceOf(cook, mood, cx, headY, scale);
}

FaceBox StoryCustomer(Canvas& c, int32_t kind, float cx, float headY, float scale, StoryPose pose)
{
    const Person person = Kind(kind);
    const Mood mood = PoseMood(pose);
    Figure(c, person, mood, cx, headY, scale);
    return FaceOf(person, mood, cx, headY, scale);
}

bool FindPeopleRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(PeopleTable(), name, recipe);
}

} // namespace Vorn::datagen
