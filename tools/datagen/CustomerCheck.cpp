/*
 * Finds customer sheets that do not fit the way the game shows them. The outer check walks the
 * kinds, fetches each picture from the resource table and hands it to the single-sheet check,
 * which gathers the cels the animations show, tests them for a figure and then looks for a head at
 * the anchor. Faults are collected as text, so one pass reports them together. The pictures must
 * already be in the resource table. The dog takes its own path, because its height on screen
 * follows from its owner's offset.
 */
#include "tools/datagen/CustomerCheck.h"

#include "game/board/CustomerAnim.h"
#include "game/board/CustomerFrames.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <set>

namespace Vorn::datagen {

namespace {

// The seat lies at y 460 on the 600-row board and a cel is drawn 11 rows below it plus the kind's
// offset; the dog's sheet 62 rows below its owner's.
constexpr int32_t RowsBelowSeat = 600 - 460 - 11;
constexpr int32_t DogDrop = 62;
// The dog that comes with its owner is checked as the kind after the last one.
constexpr int32_t DogKind = CustomerKindNumber(CustomerKind::AnnoyingWithShirt) + 1;
// A pose shows at least this many pixels a click would hit (alpha above 32).
constexpr int32_t LeastFigurePixels = 150;
// The head's anchor is its top centre: something of the head lies this close below it.
constexpr int32_t AnchorReach = 12;
constexpr int32_t AnchorDepth = 32;

uint32_t AlphaAt(MemoryImage& sheet, int32_t x, int32_t y)
{
    return GetImagePixel(sheet, x, y) >> 24;
}

// Counts only the top rows of the cel, since lower ones fall off the screen. A cel shorter than
// that is counted whole, and zero or fewer rows give 0.
int32_t FigurePixels(MemoryImage& sheet, const Rect& cel, int32_t rows)
{
    int32_t count = 0;
    for (int32_t y = cel.y; y < cel.y + std::min(rows, cel.height); ++y) {
        for (int32_t x = cel.x; x < cel.x + cel.width; ++x)
            count += AlphaAt(sheet, x, y) > 32 ? 1 : 0;
    }
    return count;
}

// A set, so that a cel shared by several animations is checked once, and in ascending order. The
// intro may be null, as it is for the customers themselves.
std::set<int32_t> ShownCels(const CustomerAnimSet& sets, const AnimInfo* intro)
{
    std::set<int32_t> cels;
    for (const AnimInfo* anim : {&sets.idle, &sets.impatientStart, &sets.impatientLoop, &sets.happy, &sets.menu, intro}) {
        if (anim != nullptr)
            cels.insert(anim->frameMap.begin(), anim->frameMap.end());
    }
    return cels;
}

} // namespace

std::vector<std::string> CheckCustomerSheet(int32_t kind, MemoryImage& sheet, const std::string& name)
{
    std::vector<std::string> faults;
    const int32_t cels = sheet.GetRows() * sheet.GetColumns();
    std::set<int32_t> shown;
    int32_t visibleRows = 0;
    if (kind == DogKind) {
        const CustomerKindInfo& owner = GetCustomerKindInfo(CustomerKind::DogBag);
        const CustomerAnim dog(owner.companion);
        shown = ShownCels(dog.sets, dog.intro.get());
        visibleRows = RowsBelowSeat - owner.drawOffset.y - DogDrop;
    } else {
        shown = ShownCels(BuildCustomerAnimSet(kind, cels), nullptr);
        // Sad frame numbers run one ahead of cel indexes: frame 1 is cel 0.
        shown.insert(GetSadFrame(kind) - 1);
        // An offset of 0 leaves 129 rows here and 67 for the dog; a positive offset lowers the
        // figure and leaves fewer.
        visibleRows = RowsBelowSeat - GetCustomerDrawOffset(kind).y;
    }
    for (const int32_t cel : shown) {
        const std::string where = name + " cel " + std::to_string(cel);
        // An index off the grid has no cel to look at, so the pixel test is skipped for it.
        if (cel < 0 || cel >= cels) {
            faults.push_back(where + ": shown by the frame lists but outside the sheet's " + std::to_string(cels) + " cels");
            continue;
        }
        if (FigurePixels(sheet, sheet.GetCelRect(cel), visibleRows) < LeastFigurePixels)
            faults.push_back(where + ": no figure in the " + std::to_string(visibleRows) + " rows above the screen's edge");
    }
    if (kind != DogKind && cels > 0) {
        const Point anchor = GetCustomerHeadAnchor(kind);
        const Rect cel = sheet.GetCelRect(0);
        bool found = false;
        for (int32_t y = anchor.y; y < anchor.y + AnchorDepth && !found; ++y) {
            for (int32_t x = anchor.x - AnchorReach; x <= anchor.x + AnchorReach && !found; ++x) {
                // Keeps the search inside cel 0, so that a neighbouring cel's pixels cannot pass
                // for the head.
                if (x >= 0 && y >= 0 && x < cel.width && y < cel.height)
                    found = AlphaAt(sheet, cel.x + x, cel.y + y) > 32;
            }
        }
        if (!found)
            faults.push_back(name + ": no head at the head anchor (" + std::to_string(anchor.x) + ", " + std::to_string(anchor.y) + ")");
    }
    return faults;
}

std::vector<std::string> CheckLoadedCustomerSheets()
{
    std::vector<std::string> faults;
    for (int32_t kind = 0; kind <= DogKind; ++kind) {
        const ResourceId id =
            kind == DogKind ? GetCustomerKindInfo(CustomerKind::DogBag).companion : GetCustomerKindInfo(kind).picture;
        auto* sheet = dynamic_cast<MemoryImage*>(static_cast<Image*>(GetResourceById(id)));
        if (sheet == nullptr) {
            faults.push_back(std::string(ResourceNames[id]) + ": not loaded");
            continue;
        }
        for (std::string& fault : CheckCustomerSheet(kind, *sheet, ResourceNames[id]))
            faults.push_back(std::move(fault));
    }
    return faults;
}

} // namespace Vorn::datagen
