/*
 * Measures the pictures behind the screens' texts, and the help strings that name pictures,
 * against fixed screen coordinates. CheckScreenPictures gathers the input: it copies loaded
 * resources into ArgbPicture values, reads the credits' wall from its file and passes each on to
 * its check. The checks themselves work only on what they are handed and return their messages,
 * which are joined in the order of the calls. The game's resources must be loaded first, since
 * pictures are looked up by name and the badge check needs two fonts.
 */
#include "tools/datagen/ScreenPicturesCheck.h"

#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>

namespace Vorn::datagen {

namespace {

// Turns one sRGB byte into linear light. Only the low byte counts, so Luminance can shift a colour
// without masking it, and an alpha byte above the red does no harm.
double Channel(uint32_t value)
{
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t rgb)
{
    return 0.2126 * Channel(rgb >> 16) + 0.7152 * Channel(rgb >> 8) + 0.0722 * Channel(rgb);
}

// HSL lightness, 0 to 1.
double Lightness(uint32_t rgb)
{
    const uint32_t r = (rgb >> 16) & 0xFF;
    const uint32_t g = (rgb >> 8) & 0xFF;
    const uint32_t b = rgb & 0xFF;
    return static_cast<double>(std::max({r, g, b}) + std::min({r, g, b})) / 510.0;
}

std::string Text(double value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The weakest contrast of a colour against the pixels of a box of the picture.
double WeakestContrast(const ArgbPicture& picture, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    // 21 is the highest ratio there is, so the first pixel can only lower it. The box is clipped
    // to the picture; when nothing of it is left, as with an empty picture, 21 is returned and no
    // contrast fault follows.
    double weakest = 21.0;
    for (int32_t row = std::max(y, 0); row < std::min(y + h, picture.height); ++row) {
        for (int32_t col = std::max(x, 0); col < std::min(x + w, picture.width); ++col)
            weakest = std::min(weakest, ContrastRatio(picture.argb[static_cast<size_t>(row * picture.width + col)] & 0xFFFFFF, colour));
    }
    return weakest;
}

// The level pages' box colours and places (the goal box left of the title, the best box right).
constexpr uint32_t LabelRed = 0xB62A2C;
constexpr uint32_t ValueGrey = 0xD3D3D3;
constexpr int32_t BoxLefts[] = {30, 530};
constexpr int32_t BoxWidth = 240;
// The rows of the label's panel (its picture's transparent margin left out).
constexpr int32_t LabelTop = 18;
constexpr int32_t LabelBottom = 42;
// A row inside the value's band (rows 44 to 58), taken as the sample of what the label's place
// must look like.
constexpr int32_t ValueRow = 50;
// The results page's side panel, whose lower part holds the badge and its amount.
constexpr int32_t PanelY = 120;
constexpr int32_t PanelHeight = 140;
constexpr int32_t HelpSections[] = {1769, 1772, 1778, 1785, 1795, 1802, 1809};
// The last section has no following start to end it, so this id, itself included, closes it.
constexpr int32_t LastHelpEntry = 1815;

ArgbPicture Loaded(const std::string& name)
{
    ArgbPicture picture;
    const ResourceId id = GetResourceIdByName(name);
    // The kind is tested before the casts because the static_cast to Image checks nothing itself.
    // Every failure gives the empty picture, 0 by 0, which the callers must be able to take.
    if (!IsResourceId(id) || GetResourceKind(id) != ResourceKind::Image)
        return picture;
    auto* image = dynamic_cast<MemoryImage*>(static_cast<Image*>(GetResourceById(id)));
    if (image == nullptr || image->GetBits() == nullptr)
        return picture;
    picture.width = image->GetWidth();
    picture.height = image->GetHeight();
    picture.argb.assign(image->GetBits(), image->GetBits() + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    return picture;
}

} // namespace

double ContrastRatio(uint32_t first, uint32_t second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    // Lighter over darker, so the order of the arguments does not matter. The 0.05 keeps black
    // from dividing by zero and sets the top of the range: 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<std::string> CheckLevelBoxes(const std::string& name, const ArgbPicture& upper, const ArgbPicture& panel)
{
    std::vector<std::string> faults;
    // The label stands on the panel's middle third, the part a nine-part box tiles.
    const int32_t third = panel.width / 3;
    const double label = WeakestContrast(panel, third, panel.height / 3, third, panel.height / 3, LabelRed);
    if (label < 3.0)
        faults.push_back(name + ": the boxes' red label has a contrast of " + Text(label) + " against the panel under it");
    for (const int32_t left : BoxLefts) {
        const std::string where = name + ": the " + (left < 400 ? "goal" : "best") + " box's ";
        const double value = WeakestContrast(upper, left, 44, BoxWidth, 15, ValueGrey);
        if (value < 3.0)
            faults.push_back(where + "light value has a contrast of " + Text(value) + " against the picture behind it");
        // Plain: the label's place is the dark band its value stands on.
        bool plain = upper.width >= left + BoxWidth && upper.height > ValueRow;
        // Each pixel must equal the one in its own column at ValueRow, alpha included: shades may
        // change from left to right but not downwards. The size test above keeps both indexes
        // inside the picture, and a picture too small or not loaded is reported here as not plain.
        for (int32_t row = LabelTop; plain && row < LabelBottom; ++row) {
            for (int32_t col = left; plain && col < left + BoxWidth; ++col)
                plain = upper.argb[static_cast<size_t>(row * upper.width + col)] == upper.argb[static_cast<size_t>(ValueRow * upper.width + col)];
        }
        if (!plain)
            faults.push_back(where + "label's place is not plain: a box drawn there stands empty while the page shows no label");
    }
    return faults;
}

std::vector<std::string> CheckBadgeAmount(const std::string& name, int32_t pictureHeight, int32_t smallAscent, int32_t smallHeight,
                                          int32_t amountHeight)
{
    std::vector<std::string> faults;
    // The threshold's two lines over the badge, then the badge centred in the room left above the
    // amount's line, 37 above the panel's bottom.
    const int32_t top = PanelY + 15 + smallAscent + smallHeight;
    const int32_t bottom = PanelY + PanelHeight;
    // A picture up to 60 high is centred together with the amount under it, the two overlapping by
    // 8; a taller one is centred alone.
    const int32_t shown = pictureHeight > 60 ? pictureHeight : pictureHeight + amountHeight - 8;
    const int32_t badgeTop = top + (bottom - shown - top - 20) / 2;
    const int32_t line = bottom - 37 - badgeTop;
    if (line < pictureHeight && line + amountHeight > pictureHeight)
        faults.push_back(name + ": the results page writes the badge's amount across its lower edge (rows " + std::to_string(line) + " to " +
                         std::to_string(line + amountHeight) + " of a picture " + std::to_string(pictureHeight) + " high)");
    return faults;
}

std::vector<std::string> CheckCreditsWall(const ArgbPicture& wall)
{
    std::vector<std::string> faults;
    // This has to come first: the loops below index 800 x 600 pixels without further tests. A wall
    // that failed to load arrives empty and is reported here.
    if (wall.width != 800 || wall.height != 600 || wall.argb.size() != 800u * 600u) {
        faults.push_back("the credits' wall is not a whole 800 x 600 screen");
        return faults;
    }
    size_t dark = 0;
    for (int32_t y = 0; y < 600; ++y) {
        for (int32_t x = 0; x < 800; ++x) {
            const uint32_t pixel = wall.argb[static_cast<size_t>(y * 800 + x)];
            if ((pixel >> 24) != 0xFF) {
                faults.push_back("the credits' wall is not opaque");
                return faults;
            }
            // Lightness is the brightest plus the darkest channel over 510, so grey 0xBF (382 /
            // 510) counts as dark and grey 0xC0 (384 / 510) does not. The screen's outer 40
            // columns and 60 rows may be darker.
            if (x >= 40 && x < 760 && y >= 60 && y < 540 && Lightness(pixel & 0xFFFFFF) < 0.75)
                ++dark;
        }
    }
    if (dark > 0)
        faults.push_back("the credits' wall has " + std::to_string(dark) + " pixels too dark for the roll's dark lines between its bars");
    return faults;
}

std::vector<std::string> CheckHelpTextPictures(const std::vector<StringEntry>& entries)
{
    std::vector<std::string> faults;
    for (size_t section = 2; section < std::size(HelpSections); ++section) {
        const int32_t first = HelpSections[section];
        // The end is exclusive: index 2 covers strings 1778 to 1784 and is reported as page 3, and
        // the last section runs up to and including 1815.
        const int32_t end = section + 1 < std::size(HelpSections) ? HelpSections[section + 1] : LastHelpEntry + 1;
        bool picture = false;
        // One string with a non-empty "image" attribute is enough for its section. Ids past the
        // table's end are skipped, so a section missing from a short table is reported as having
        // no picture.
        for (int32_t id = first; id < end && id < static_cast<int32_t>(entries.size()); ++id) {
            for (const auto& [attribute, value] : entries[static_cast<size_t>(id)].attributes)
                picture = picture || (attribute == "image" && !value.empty());
        }
        if (!picture)
            faults.push_back("help text page " + std::to_string(section + 1) + " (from string " + std::to_string(first) + ") shows no picture");
    }
    return faults;
}

std::vector<std::string> CheckScreenPictures(const std::string& dataFolder)
{
    std::vector<std::string> faults;
    const auto add = [&faults](std::vector<std::string> more) {
        for (std::string& fault : more)
            faults.push_back(std::move(fault));
    };
    for (const char* name : {"IMAGE_LS_BACKGROUND1A", "IMAGE_LS_BACKGROUND2A", "IMAGE_LS_BACKGROUND3A"})
        add(CheckLevelBoxes(name, Loaded(name), Loaded("IMAGE_LS_CHARBOX_SMALL")));
    // The badge's place depends on both fonts' sizes, so without them the badges are not checked
    // at all.
    if (FONT_SMALL != nullptr && FONT_MEDIUM_OUTLINE2 != nullptr) {
        for (int32_t badge = 1; badge <= 10; ++badge) {
            const std::string name = "IMAGE_TROPHY_BADGE" + std::to_string(badge);
            add(CheckBadgeAmount(name, Loaded(name).height, FONT_SMALL->GetAscent(), FONT_SMALL->GetHeight(), FONT_MEDIUM_OUTLINE2->GetHeight()));
        }
    }
    ImageLib::InstallLoaders();
    // The path is joined without a separator, so dataFolder must end with one.
    ImageLoadRequest request(dataFolder + "images/story/credits_background.png", false);
    const std::unique_ptr<ImageLib::Image> wall(ImageLib::GetImage(request));
    ArgbPicture picture;
    if (wall != nullptr && wall->GetBits() != nullptr) {
        picture.width = wall->width;
        picture.height = wall->height;
        picture.argb.assign(wall->GetBits(), wall->GetBits() + static_cast<size_t>(wall->width) * static_cast<size_t>(wall->height));
    }
    add(CheckCreditsWall(picture));
    add(CheckHelpTextPictures(GameStringEntries()));
    return faults;
}

} // namespace Vorn::datagen
