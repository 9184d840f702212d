#include "game/board/Board.h"

#include "game/board/BoardProfile.h"

#include "game/items/drawing/GameStrings.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr uint32_t FloatingGreen = 0x00FF00;
// A shadow colour of 0 would mean none: 1 is the near-black shadow.
constexpr uint32_t NearBlackShadow = 1;
constexpr float RisePerTick = -0.3f;
constexpr int32_t FloatingLifetime = 100;
// A first-time note stays long enough to be read in the middle of a busy day, in the notices'
// font, clear of the board's edges.
constexpr int32_t NoteLifetime = 400;
constexpr float NoteRisePerTick = -0.05f;
constexpr int32_t NoteFont = 1;
constexpr uint32_t NoteColour = 0xFFFFFF;
constexpr float NoteMargin = 10.0f;
constexpr float NoteTop = 40.0f;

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
    return *added;
}

void Board::ShowFirstTimeNote(int32_t bit, int32_t textId, float atX, float atY)
{
    BoardProfile* profile = GetProfile();
    if (profile == nullptr || profile->HasTutorialBits(bit))
        return;
    profile->SetTutorialBits(bit);
    FloatingText& note = AddFloatingText(GetLocString(textId), atX, std::max(atY, NoteTop), NoteFont);
    // Measured when added: the whole line stays on the board.
    const float half = static_cast<float>(note.width) / 2.0f + NoteMargin;
    note.x = std::clamp(atX, half, std::max(half, static_cast<float>(width) - half));
    note.colour = NoteColour;
    note.dy = NoteRisePerTick;
    note.lifetime = NoteLifetime;
}

void Board::QueueSound(int32_t soundId, int32_t delay, int32_t minGap)
{
    sounds.PlaySoundDelayed(soundId, delay, minGap);
}

} // namespace Vorn
