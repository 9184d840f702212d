/*
 * Flies a plane with a text banner from right to left and hands over to an inbound BBExit when the
 * banner's tail reaches 0. Update counts off the start delay, starts the engine sound, moves the
 * plane and both trains of bumps, and fades the sound near the end. Draw derives every position
 * from planeX and the text width, so moving planeX carries the banner, head and propeller along.
 * StopEngine is the one place that gives up the sound, both at the end of the flight and on
 * destruction.
 */
#include "game/board/BBPlane.h"

#include "game/board/BBExit.h"
#include "game/board/Board.h"
#include "game/board/ParticleMgr.h"

#include "game/resources/ResourceIds.h"

#include "VornAppFramework/app/Tween.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/sound/SoundInstance.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int32_t PropY = -2;
constexpr int32_t PropCels = 3;
constexpr int32_t PropTicks = 5;
constexpr int32_t HeadX = 26;
constexpr int32_t HeadY = -12;
constexpr int32_t HeadTurned = 5;
constexpr int32_t HeadTurnPixels = 50;
constexpr int32_t HeadTurnInX = 24;
constexpr int32_t HeadTurnOutX = 574;
constexpr int32_t BannerLeftX = 111;
constexpr int32_t MiddleClipX = 139;
constexpr int32_t BannerLineY = 13;
constexpr int32_t TextX = 60;
// The cloth of the banner pieces lies 6 to 26 pixels below their top.
constexpr int32_t ClothMiddleY = 16;
constexpr int32_t TextMargin = 32;
// The cloth runs on past the text as far as it starts before it, so the text never touches the
// banner's right end.
constexpr int32_t TextEndRoom = 40;
constexpr int32_t BannerExtra = 80 + TextEndRoom;
constexpr float LeadStart = -20.0f;
constexpr float LeadSpeed = 2.5f;
constexpr float LeadEnd = 40.0f;
constexpr float TrailSpeed = 2.4f;
constexpr int32_t TrailEnd = 100;
constexpr int32_t WaveCels = 4;

int32_t WidthOf(const Image* image)
{
    return image != nullptr ? image->GetCelWidth() : 0;
}

void DrawCel(Graphics& g, Image* image, int32_t atX, int32_t atY, int32_t cel)
{
    if (image != nullptr)
        g.DrawImageCel(image, atX, atY, cel);
}

} // namespace

BBPlane::BBPlane(Board& owner, const DualString& bannerText)
    : Particle(Plain), board(&owner), text(bannerText), wave(IMAGE_BBP_BANNER_WAVE)
{
    lifetime = 0;
    textWidth = FONT_MEDIUM != nullptr ? FONT_MEDIUM->StringWidth(text) : 0;
    bannerLength = textWidth + BannerExtra;
    // A text 300 wide gives a tailOffset of 308, so GetTailX is planeX + 549 and the flight ends
    // once planeX is -549 or less.
    tailOffset = textWidth - TextMargin + TextEndRoom;
    waveWidth = WidthOf(wave);
    leadWaves.push_back(LeadStart);
    // The first trailing bump starts one wave width before the end of its run, the same start that
    // Update passes to MoveWaves.
    trailWaves.push_back(static_cast<float>(textWidth - waveWidth + TrailEnd + TextEndRoom));
}

BBPlane::~BBPlane()
{
    // Covers a plane removed in mid-flight. After a normal end engine is already null and this
    // does nothing.
    StopEngine();
}

// The plane moves left, so the ranges are passed from the bottom up: the head starts turning below
// x 624, is fully turned from 574 down to 74, and is back at cel 0 below 24.
int32_t BBPlane::HeadCel(int32_t atX)
{
    if (atX < HeadTurnInX)
        return 0;
    if (atX <= HeadTurnInX + HeadTurnPixels)
        return TweenInt(atX - HeadTurnInX, 0, HeadTurned, HeadTurnPixels);
    if (atX <= HeadTurnOutX)
        return HeadTurned;
    if (atX <= HeadTurnOutX + HeadTurnPixels)
        return TweenInt(atX - HeadTurnOutX, HeadTurned, 0, HeadTurnPixels);
    return 0;
}

bool BBPlane::Update(ParticleMgr& manager)
{
    ++age;
    // A negative age is a start delay. BBExit sets -20, so 19 updates return here and the
    // twentieth, at age 0, starts the engine and moves the plane.
    if (age < 0)
        return true;
    if (!engineStarted) {
        engineStarted = true;
        engine = board->GetSounds().NewInstance(SOUND_AIRPLANE);
        if (engine != nullptr)
            engine->Play(true, false);
    }
    // At full speed the whole text is in view for under three seconds: too short to notice and
    // read it. The plane slows down while all of it shows.
    planeX -= IsTextInView() ? ReadingSpeed : Speed;
    const int32_t trailEnd = textWidth + TrailEnd + TextEndRoom;
    MoveWaves(leadWaves, LeadStart, LeadSpeed, LeadEnd);
    MoveWaves(trailWaves, static_cast<float>(trailEnd - waveWidth), TrailSpeed, static_cast<float>(trailEnd));
    const int32_t tail = GetTailX();
    // The volume falls in a straight line with the tail: 25 pixels left give 0.5. The clamp keeps
    // it from going below 0 on the last step.
    if (tail < FadePixels && engine != nullptr)
        engine->SetVolume(static_cast<double>(std::max(tail, 0)) / FadePixels);
    if (tail > 0)
        return true;
    StopEngine();
    RefPtr<BBExit> home(new BBExit(*board, text, false));
    home->age = -HomeDelay;
    manager.AddParticle(*home);
    return false;
}

int32_t BBPlane::GetTextX() const
{
    return planeX + BannerLeftX + TextX;
}

bool BBPlane::IsTextInView() const
{
    // With the board 800 wide and a text of 300, this holds while planeX is between -171 and 329.
    return textWidth > 0 && GetTextX() >= 0 && GetTextX() + textWidth <= board->width;
}

// Bumps are stored oldest first, so back() is the newest, and a new one starts when that has moved
// more than a wave width from first. A leading bump goes from -20 to 40 in 24 updates and is
// dropped on the twenty-fifth. If dropping empties the train, a new bump starts at once.
void BBPlane::MoveWaves(std::vector<float>& waves, float first, float speed, float limit)
{
    for (float& at : waves)
        at += speed;
    waves.erase(std::remove_if(waves.begin(), waves.end(), [limit](float at) { return at > limit; }), waves.end());
    if (waves.empty() || waves.back() - first > static_cast<float>(waveWidth)) {
        // The draw keeps a recorded game's random numbers in step.
        static_cast<void>(Rand());
        waves.push_back(first);
    }
}

void BBPlane::SetPaused(bool paused)
{
    if (engine == nullptr)
        return;
    if (paused)
        engine->Stop(false);
    else
        engine->Play(true, false);
}

void BBPlane::StopEngine()
{
    if (engine == nullptr)
        return;
    // Clearing the pointer after the release makes a second call harmless and stops SetPaused from
    // touching the released sound.
    engine->Stop(true);
    engine->Release();
    engine = nullptr;
}

void BBPlane::Draw(Graphics& g)
{
    // Painting order matters: the plane covers the banner, and the propeller and head go over the
    // plane.
    DrawBanner(g);
    if (IMAGE_BBP_PLANE != nullptr)
        g.DrawImage(IMAGE_BBP_PLANE, planeX, planeY);
    DrawCel(g, IMAGE_BBP_PROP, planeX, planeY + PropY, (age / PropTicks) % PropCels);
    DrawCel(g, IMAGE_BBP_HEAD, planeX + HeadX, planeY + HeadY, HeadCel(planeX));
}

void BBPlane::DrawBanner(Graphics& g)
{
    const int32_t left = planeX + BannerLeftX;
    const int32_t top = planeY + BannerLineY;
    const int32_t leftWidth = WidthOf(IMAGE_BBP_BANNER_LEFT);
    const int32_t right = left + leftWidth + textWidth + TextMargin + TextEndRoom;
    const auto waveAt = [](const std::vector<float>& waves, float from, float to) {
        return std::any_of(waves.begin(), waves.end(), [from, to](float at) { return at < to && at >= from; });
    };
    // An end piece flaps while a bump of its train passes over it.
    const bool leftWaves = waveAt(leadWaves, static_cast<float>(-waveWidth), static_cast<float>(leftWidth));
    // MoveWaves drops trailing bumps beyond the upper bound, so in effect the lower one decides:
    // the end piece flaps once a bump is within a wave width of it.
    const bool rightWaves = waveAt(trailWaves, static_cast<float>(right - left - waveWidth),
                                   static_cast<float>(TrailEnd + TextEndRoom + textWidth + 1));
    const int32_t flap = (age / PropTicks) % WaveCels;
    if (leftWaves)
        DrawCel(g, IMAGE_BBP_BANNER_WAVE_LEFT, left, top, flap);
    else
        DrawCel(g, IMAGE_BBP_BANNER_LEFT, left, top, 0);

    const int32_t middleWidth = WidthOf(IMAGE_BBP_BANNER_MID);
    const int32_t clipLeft = planeX + MiddleClipX;
    // A middle piece of width 0 must not get in, because the tiling loop steps by that width and
    // would not end.
    if (middleWidth > 0 && right > clipLeft) {
        // The clip is set on a copy, so it cuts the last tile and the bumps at the right end while
        // g still draws the end piece and the text unclipped.
        Graphics middle(g);
        middle.ClipRect(clipLeft, top, right - clipLeft, IMAGE_BBP_BANNER_MID->GetCelHeight());
        for (int32_t at = left + leftWidth; at < right; at += middleWidth)
            middle.DrawImage(IMAGE_BBP_BANNER_MID, at, top);
        // Bumps of the lead train that have reached the middle.
        for (const float at : leadWaves) {
            // Bumps that have not reached the middle are shown by the left piece flapping instead.
            if (at >= static_cast<float>(leftWidth))
                DrawCel(middle, wave, left + static_cast<int32_t>(at), top, flap);
        }
    }
    if (rightWaves)
        DrawCel(g, IMAGE_BBP_BANNER_WAVE_RIGHT, right, top, flap);
    else
        DrawCel(g, IMAGE_BBP_BANNER_RIGHT, right, top, 0);

    if (FONT_MEDIUM == nullptr)
        return;
    g.SetFont(FONT_MEDIUM);
    g.SetColor(Color(0, 0, 0));
    // With an ascent of 20 the text is drawn at top + 25, which centres capital-height letters on
    // the cloth.
    g.DrawString(text, GetTextX(), top + ClothMiddleY + FONT_MEDIUM->GetAscent() / 2 - 1);
}

} // namespace Vorn
