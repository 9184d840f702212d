/*
 * Puts floating texts with one shared look on the board, where Board::Draw later draws them, and
 * passes delayed sound requests on to the board's sounds.
 */
#include "game/board/Board.h"

namespace Vorn {

namespace {

constexpr uint32_t FloatingGreen = 0x00FF00;
// A shadow colour of 0 would mean none: 1 is the near-black shadow.
constexpr uint32_t NearBlackShadow = 1;
constexpr float RisePerTick = -0.3f;
constexpr int32_t FloatingLifetime = 100;

} // namespace

FloatingText& Board::AddFloatingText(const DualString& text, float atX, float atY, int32_t fontId)
{
    const RefPtr<FloatingText> added(new FloatingText());
    added->colour = FloatingGreen;
    added->shadowColour = NearBlackShadow;
    added->dy = RisePerTick;
    added->lifetime = FloatingLifetime;
    added->fontId = fontId;
    added->text = text;
    added->x = atX;
    added->y = atY;
    floatingTexts.Add(*added);
    // The local reference ends on return, so the caller's one is good only while floatingTexts
    // keeps the text.
    return *added;
}

void Board::QueueSound(int32_t soundId, int32_t delay, int32_t minGap)
{
    sounds.PlaySoundDelayed(soundId, delay, minGap);
}

} // namespace Vorn
