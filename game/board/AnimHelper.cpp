/*
 * Steps one cel animation through runs and pauses. SetImage notes the picture's cel count,
 * SetAnimation builds an AnimInfo fitted to that count, and each Update then either counts the
 * pause down or advances ticks and looks up the cel. Draw paints the result, where cel -1 stands
 * for nothing to show.
 */
#include "game/board/AnimHelper.h"

#include "game/board/CustomerFrames.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Image.h"

#include <algorithm>
#include <cctype>

namespace Vorn {

namespace {

bool SameWordIgnoringCase(const std::string& text, const char* word)
{
    const std::string other(word);
    // The four-iterator form also fails on unequal lengths, and the unsigned char casts keep
    // tolower defined for characters above 127.
    return std::equal(text.begin(), text.end(), other.begin(), other.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

AnimHelper::~AnimHelper() = default;

void AnimHelper::SetImage(Image* newImage, int32_t atX, int32_t atY)
{
    image = newImage;
    cels = image != nullptr ? image->GetAnimCelCount() : 0;
    x = atX;
    y = atY;
}

void AnimHelper::SetAnimation(const std::string& mode, int32_t newBasePause, int32_t newRandomPause,
                              int32_t newFrameDelay)
{
    basePause = newBasePause;
    randomPause = newRandomPause;
    if (newFrameDelay > 0)
        frameDelay = newFrameDelay;
    std::unique_ptr<AnimInfo> made;
    if (SameWordIgnoringCase(mode, "once")) {
        made = std::make_unique<AnimInfo>();
        made->type = AnimType::Once;
    } else if (SameWordIgnoringCase(mode, "pingpong")) {
        made = std::make_unique<AnimInfo>();
        made->type = AnimType::PingPong;
    } else {
        made = ParseFrameList(mode, -1, 0);
        made->type = AnimType::Once;
    }
    made->frameDelay = frameDelay;
    made->Compute(cels, 0, 0);
    anim = std::move(made);
    DrawPause();
    ticks = 0;
    cel = -1;
    if (pause == 0)
        ShowCelAt(0);
}

bool AnimHelper::Update()
{
    if (anim == nullptr)
        return false;
    const int32_t before = cel;
    if (pause < 1) {
        ++ticks;
        ShowCelAt(ticks);
        // A finished run rewinds and draws the next pause at once, but its last cel stays visible
        // until the following update. With a pause of 3, the next three updates show nothing and
        // the fourth shows tick 1.
        if (ticks >= anim->totalTime) {
            ticks = 0;
            DrawPause();
        }
    } else {
        cel = -1;
        --pause;
    }
    return cel != before;
}

void AnimHelper::Draw(Graphics& g)
{
    if (cel >= 0)
        g.DrawImageCel(image, x, y, cel);
}

void AnimHelper::DrawPause()
{
    // A basePause of 100 with a randomPause of 50 gives 100 to 149. The unsigned remainder cannot
    // be negative.
    pause = basePause + (randomPause > 0 ? static_cast<int32_t>(static_cast<uint32_t>(Rand()) % static_cast<uint32_t>(randomPause)) : 0);
}

void AnimHelper::ShowCelAt(int32_t t)
{
    cel = anim->GetCel(t);
    // Frame lists come from story files: a cel the picture lacks shows nothing.
    if (cel < 0 || cel >= cels)
        cel = -1;
}

} // namespace Vorn
