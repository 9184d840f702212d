#include "tools/datagen/TrophyCheck.h"

#include "game/app/TrophyMgr.h"
#include "game/items/drawing/GameStrings.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"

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
