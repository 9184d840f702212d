#include "tools/datagen/TrophyCheck.h"

#include "game/app/TrophyMgr.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Vorn::datagen {

namespace {

// The trophy dialog puts four trophies 160 pixels apart and their descriptions 45 pixels below
// the shapes' base line, in boxes 140 wide with room for five lines.
constexpr int32_t CaptionWidth = 156;
// One line: the string table cannot carry a line break, and a caption of several lines would
// cover the description.
constexpr int32_t CaptionHeight = 19;
constexpr int32_t PictureWidth = 170;
constexpr int32_t DescriptionWidth = 140;
constexpr int32_t DescriptionHeight = 5 * 14;

std::string Name(const TrophyInfo& trophy)
{
    return "trophy " + std::to_string(trophy.index) + " (" + trophy.title.ToNarrowString() + ")";
}

// The room a trophy's name keeps below its shape and decorations.
constexpr int32_t CaptionGap = 4;

uint32_t Pixel(MemoryImage& image, int32_t px, int32_t py)
{
    return image.GetBits()[static_cast<size_t>(py) * static_cast<size_t>(image.GetWidth()) + static_cast<size_t>(px)];
}

// How many rows the trophy's name keeps clear of the picture above it: the picture composed with
// the name and without, the name's ink being where the two differ (the name widens the picture,
// so the two are lined up where their tops agree), against the lowest pixel of the bare picture
// over the name's columns. Negative where the name lies on the picture; nullopt without ink.
std::optional<int32_t> CaptionClearance(TrophyMgr& trophies, const TrophyInfo& trophy)
{
    const auto copy = [&trophy](const DualString& title) {
        RefPtr<TrophyInfo> look(new TrophyInfo());
        look->shape = trophy.shape;
        look->colour = trophy.colour;
        look->decorations = trophy.decorations;
        look->title = title;
        look->titleStringId = trophy.titleStringId;
        return look;
    };
    const RefPtr<TrophyInfo> bare = copy(DualString(""));
    const RefPtr<TrophyInfo> named = copy(trophy.title);
    MemoryImage* without = trophies.ComposePicture(*bare);
    MemoryImage* with = trophies.ComposePicture(*named);
    if (without == nullptr || with == nullptr || without->GetBits() == nullptr || with->GetBits() == nullptr)
        return std::nullopt;
    const int32_t topRows = std::min(without->GetHeight(), with->GetHeight()) / 2;
    std::optional<int32_t> shift;
    for (int32_t dx = 0; dx + without->GetWidth() <= with->GetWidth() && !shift; ++dx) {
        bool same = true;
        for (int32_t py = 0; py < topRows && same; ++py) {
            for (int32_t px = 0; px < without->GetWidth() && same; ++px)
                same = Pixel(*without, px, py) == Pixel(*with, px + dx, py);
        }
        if (same)
            shift = dx;
    }
    if (!shift)
        return std::nullopt;
    int32_t inkTop = -1;
    int32_t inkLeft = with->GetWidth();
    int32_t inkRight = -1;
    for (int32_t py = 0; py < with->GetHeight(); ++py) {
        for (int32_t px = 0; px < with->GetWidth(); ++px) {
            const int32_t bx = px - *shift;
            const bool inBare = bx >= 0 && bx < without->GetWidth() && py < without->GetHeight();
            const uint32_t before = inBare ? Pixel(*without, bx, py) : 0;
            if (Pixel(*with, px, py) == before || (!inBare && (Pixel(*with, px, py) >> 24) == 0))
                continue;
            if (inkTop < 0)
                inkTop = py;
            inkLeft = std::min(inkLeft, px);
            inkRight = std::max(inkRight, px);
        }
    }
    if (inkTop < 0)
        return std::nullopt;
    int32_t lowest = -1;
    for (int32_t py = 0; py < without->GetHeight(); ++py) {
        for (int32_t bx = std::max(inkLeft - *shift, 0); bx <= std::min(inkRight - *shift, without->GetWidth() - 1); ++bx) {
            if ((Pixel(*without, bx, py) >> 24) != 0)
                lowest = py;
        }
    }
    return inkTop - lowest - 1;
}

} // namespace

std::vector<std::string> CheckTrophies(ResourceManager& resources)
{
    std::vector<std::string> faults;
    LevelParser noLevels;
    TrophyMgr trophies(noLevels, &resources);
    if (!trophies.Init())
        return { "the trophies do not build: " + trophies.GetErrorText().ToNarrowString() };
    if (trophies.GetTrophies().size() != TrophyMgr::TrophyCount)
        faults.push_back("the trophy manager built " + std::to_string(trophies.GetTrophies().size()) + " trophies");
    Graphics measure;
    for (const RefPtr<TrophyInfo>& entry : trophies.GetTrophies()) {
        TrophyInfo& trophy = *entry;
        if (trophy.title.Empty() || trophy.description.Empty()) {
            faults.push_back(Name(trophy) + ": no title or description");
            continue;
        }
        int32_t widest = 0;
        Font* captionFont = FONT_MEDIUM_OUTLINE;
        const int32_t spacing = captionFont->GetSpacing();
        captionFont->SetSpacing(GetLocStringAttrIntC(trophy.titleStringId, "spacing", 0));
        measure.SetFont(captionFont);
        const int32_t captionHeight = measure.GetWordWrappedHeight(10000, trophy.title, 17, &widest);
        captionFont->SetSpacing(spacing);
        if (widest > CaptionWidth || captionHeight > CaptionHeight)
            faults.push_back(Name(trophy) + ": the caption takes " + std::to_string(widest) + " x " +
                             std::to_string(captionHeight) + " pixels");
        measure.SetFont(FONT_TINY);
        if (measure.GetWordWrappedHeight(DescriptionWidth, trophy.description, 14) > DescriptionHeight)
            faults.push_back(Name(trophy) + ": the description takes more than five lines");
        if (const std::optional<int32_t> clear = CaptionClearance(trophies, trophy); !clear)
            faults.push_back(Name(trophy) + ": the caption leaves no ink of its own on the picture");
        else if (*clear < CaptionGap)
            faults.push_back(Name(trophy) + ": the caption keeps " + std::to_string(*clear) + " px below the trophy; it keeps " +
                             std::to_string(CaptionGap) + " px clear");
        trophies.EnsurePicture(trophy);
        if (trophy.picture == nullptr || trophy.picture->GetWidth() > PictureWidth || trophy.pictureHeight <= 0)
            faults.push_back(Name(trophy) + ": the composed picture is missing or wider than " +
                             std::to_string(PictureWidth) + " pixels");
    }
    for (const RefPtr<RelaxBadgeInfo>& badge : std::vector<RefPtr<RelaxBadgeInfo>>(trophies.GetRelaxBadges())) {
        if (trophies.GetRelaxBadge(badge->threshold) != badge.Get())
            faults.push_back("the relax badge of " + std::to_string(badge->threshold) + " has no picture");
    }
    return faults;
}

} // namespace Vorn::datagen
