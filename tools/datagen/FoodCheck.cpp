/*
 * Checks ARGB pictures for how well they can be clicked and how easily they are told apart, and
 * returns the findings as messages. CheckLoadedFoodPictures copies pixels out of the resource
 * table into FoodPicture values and hands them to CheckFoodPictures, which measures each one and
 * then compares them in pairs. For comparison a picture becomes a Look of summed tables, from
 * which Distance and DifferingShare read mean colours cell by cell. StackedDifference takes
 * another path, through a GlanceField per picture, and allows rows to shift. The functions keep no
 * state between calls, but resources must be loaded before CheckLoadedFoodPictures runs.
 */
#include "tools/datagen/FoodCheck.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vorn::datagen {

namespace {

// The comparison is strict: alpha 32 does not count and 33 does. The message in CheckFoodPictures
// spells the number out as text, so change both together.
constexpr uint32_t ClickableAlpha = 32;

bool Clickable(uint32_t argb)
{
    return (argb >> 24) > ClickableAlpha;
}

// Pictures that show the same thing on purpose, with the reason; a pair of them may look alike.
struct SharedLook {
    const char* first;
    const char* second;
    const char* reason;
};
constexpr SharedLook SharedLooks[] = {
    {"IMAGE_FOOD_WaffleRaw", "IMAGE_FOOD_WaffleRawSide", "the toaster shows the waffle it holds"},
    {"IMAGE_FOOD_Waffle", "IMAGE_FOOD_WaffleSide", "the toaster shows the waffle it holds"},
    {"IMAGE_FOOD_HashbrownRaw", "IMAGE_FOOD_HashbrownRawSide", "the toaster shows the hash brown it holds"},
    {"IMAGE_FOOD_Hashbrown", "IMAGE_FOOD_HashbrownSide", "the toaster shows the hash brown it holds"},
    {"IMAGE_FOOD_EnglishMuffinRaw", "IMAGE_FOOD_EnglishMuffinRawSide", "the toaster shows the muffin it holds"},
    {"IMAGE_FOOD_EnglishMuffin", "IMAGE_FOOD_EnglishMuffinSide", "the toaster shows the muffin it holds"},
    {"IMAGE_FOOD_EggFried", "IMAGE_FOOD_EggFried_Plate", "the same egg laid on a plate"},
    {"IMAGE_FOOD_SausagePatty", "IMAGE_FOOD_SausagePatty_Plate", "the same patty laid on a plate"},
    {"IMAGE_FOOD_PlateSide", "IMAGE_FOOD_PlateEntreeSmall", "one plate"},
    {"IMAGE_FOOD_PlateSide", "IMAGE_FOOD_PlateEntreeConveyor", "one plate"},
    {"IMAGE_FOOD_PlateEntreeSmall", "IMAGE_FOOD_PlateEntreeConveyor", "the belt carries the same plate"},
    {"IMAGE_FOOD_Jam_Toast", "IMAGE_FOOD_Jam_EnglishMuffin", "the same jam spread on either bread"},
    {"IMAGE_FOOD_PizzaOlivesC", "IMAGE_FOOD_PizzaOlivesUC", "black olives look the same baked; the pizza under them shows the baking"},
};

// The order of the two names does not matter. Table entries must match the whole name, while the
// gravy rule needs only the prefix, on both names.
bool SharesLook(const std::string& a, const std::string& b)
{
    for (const SharedLook& shared : SharedLooks) {
        if ((a == shared.first && b == shared.second) || (a == shared.second && b == shared.first))
            return true;
    }
    // Gravy looks the same whatever it is poured on.
    const std::string gravy = "IMAGE_FOOD_Gravy_";
    // A name shorter than the prefix compares unequal, so it needs no length check.
    return a.compare(0, gravy.size(), gravy) == 0 && b.compare(0, gravy.size(), gravy) == 0;
}

// A picture composited on the neutral ground, as summed-area tables of its lightness, its two
// colour differences and its alpha, so that any box of it sums in four look-ups.
struct Look {
    // Channel order is fixed: 0 lightness, 1 blue difference, 2 red difference, 3 alpha. Ground is
    // laid out the same way, and the loops that stop at 3 rely on alpha being last.
    static constexpr int Channels = 4;
    int32_t width = 0;
    int32_t height = 0;
    // Each table has (width + 1) x (height + 1) entries. Entry (x, y) sums the pixels left of x
    // and above y, so row 0 and column 0 are zero and boxes touching the edge need no special
    // case.
    std::vector<double> sums[Channels];

    // The sum of a channel over the box [x0, x1) x [y0, y1), clipped to the picture.
    double Sum(int channel, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
    {
        // Callers pass boxes that hang over the edge. Only the part inside is summed here; the
        // caller adds the ground for the rest.
        x0 = std::clamp(x0, 0, width);
        x1 = std::clamp(x1, 0, width);
        y0 = std::clamp(y0, 0, height);
        y1 = std::clamp(y1, 0, height);
        if (x0 >= x1 || y0 >= y1)
            return 0.0;
        const std::vector<double>& s = sums[channel];
        const auto at = [&](int32_t x, int32_t y) { return s[static_cast<size_t>(y) * static_cast<size_t>(width + 1) + static_cast<size_t>(x)]; };
        // The strips left of and above the box are taken off, and their common corner, removed
        // twice, is added back. For [1, 3) x [1, 3) that is at(3, 3) - at(1, 3) - at(3, 1) + at(1,
        // 1).
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
    }
};

// The ground the pictures are composited on and its colour differences.
constexpr double Ground[Look::Channels] = {0.5, 0.0, 0.0, 0.0};
// About what the eye resolves of a food at a glance: details under this size merge.
constexpr int32_t GlanceCell = 4;
// A difference of lightness or colour (0..1 units) that the eye catches at a glance.
constexpr double ClearDifference = 0.1;

// Builds the tables in one pass over the pixels. picture.argb must hold width x height values, row
// after row, as it is indexed without a check.
Look LookOf(const FoodPicture& picture)
{
    Look look;
    look.width = picture.width;
    look.height = picture.height;
    const size_t pitch = static_cast<size_t>(picture.width) + 1;
    for (std::vector<double>& channel : look.sums)
        channel.assign(pitch * (static_cast<size_t>(picture.height) + 1), 0.0);
    for (int32_t y = 0; y < picture.height; ++y) {
        double row[Look::Channels] = {};
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint32_t v = picture.argb[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
            const double alpha = static_cast<double>(v >> 24) / 255.0;
            const auto channel = [&](int shift) {
                // Blends over mid grey. White at alpha 128 gives 0.502 + 0.5 * 0.498, about 0.75.
                // A fully transparent pixel gives exactly the ground, whatever its colour bytes
                // hold, so hidden colours cannot make two pictures differ.
                return static_cast<double>((v >> shift) & 0xFFu) / 255.0 * alpha + Ground[0] * (1.0 - alpha);
            };
            const double r = channel(16);
            const double g = channel(8);
            const double b = channel(0);
            const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
            // The factors bring both colour differences to about -0.5..0.5: pure blue has luma
            // 0.114, and 0.564 * 0.886 is about 0.5. No channel then outweighs lightness by its
            // range.
            const double values[Look::Channels] = {luma, 0.564 * (b - luma), 0.713 * (r - luma), alpha};
            for (int c = 0; c < Look::Channels; ++c) {
                row[c] += values[c];
                const size_t at = (static_cast<size_t>(y) + 1) * pitch + static_cast<size_t>(x) + 1;
                // The entry above already covers the earlier lines, so adding this line's running
                // sum completes the rectangle. The + 1 offsets in the index keep the zero row and
                // column untouched.
                look.sums[c][at] = look.sums[c][at - pitch] + row[c];
            }
        }
    }
    return look;
}

// The squared difference of lightness and colour of each glance cell with food in either of the
// two pictures, both centred on one ground; cells of ground alone are passed over, so that sparse
// toppings are not made alike by the ground around them.
template <typename Visit>
void ForEachFoodCell(const Look& a, const Look& b, Visit visit)
{
    const int32_t w = std::max(a.width, b.width);
    const int32_t h = std::max(a.height, b.height);
    // Integer division puts an odd spare pixel on the right or bottom: widths 10 and 7 give an
    // offset of 1, leaving one column before the picture and two after.
    const int32_t ax = (w - a.width) / 2;
    const int32_t ay = (h - a.height) / 2;
    const int32_t bx = (w - b.width) / 2;
    const int32_t by = (h - b.height) / 2;
    for (int32_t y0 = 0; y0 < h; y0 += GlanceCell) {
        for (int32_t x0 = 0; x0 < w; x0 += GlanceCell) {
            const int32_t x1 = std::min(x0 + GlanceCell, w);
            const int32_t y1 = std::min(y0 + GlanceCell, h);
            // Cells at the right and bottom may be smaller: a width of 10 gives cells of 4, 4 and
            // 2. Dividing by the real area keeps their means comparable with the others.
            const double n = static_cast<double>((x1 - x0) * (y1 - y0));
            // Shifts the cell into the picture's own coordinates and counts its pixels outside the
            // picture as ground. With 4 of 16 pixels inside, the lightness is (sum + 0.5 * 12) /
            // 16.
            const auto mean = [&](const Look& look, int32_t dx, int32_t dy, int c) {
                const int32_t cx0 = std::clamp(x0 - dx, 0, look.width);
                const int32_t cx1 = std::clamp(x1 - dx, 0, look.width);
                const int32_t cy0 = std::clamp(y0 - dy, 0, look.height);
                const int32_t cy1 = std::clamp(y1 - dy, 0, look.height);
                const double inside = static_cast<double>(std::max(0, cx1 - cx0) * std::max(0, cy1 - cy0));
                return (look.Sum(c, x0 - dx, y0 - dy, x1 - dx, y1 - dy) + Ground[c] * (n - inside)) / n;
            };
            // Channel 3 is alpha. Four opaque pixels in a full cell of 16 give exactly 0.25, which
            // is kept; three are not enough. One picture having food is sufficient, so a missing
            // topping still counts.
            if (std::max(mean(a, ax, ay, 3), mean(b, bx, by, 3)) < 0.25)
                continue;
            double squared = 0.0;
            // Alpha only selects cells. Differences in transparency count through the blended
            // colour.
            for (int c = 0; c < 3; ++c) {
                const double d = mean(a, ax, ay, c) - mean(b, bx, by, c);
                squared += d * d;
            }
            visit(squared);
        }
    }
}

// The root mean square difference over the visited cells. Squared values 0.04 and 0 give
// sqrt(0.02), about 0.14. If no cell has food the result is 0, so two blank pictures count as
// identical.
double Distance(const Look& a, const Look& b)
{
    double total = 0.0;
    int32_t seen = 0;
    ForEachFoodCell(a, b, [&](double squared) {
        total += squared;
        ++seen;
    });
    return seen == 0 ? 0.0 : std::sqrt(total / static_cast<double>(seen));
}

// The share of the glance cells with food in either picture whose look differs clearly: enough
// lightness or colour for the eye to catch at a glance.
double DifferingShare(const Look& a, const Look& b)
{
    int32_t food = 0;
    int32_t differing = 0;
    ForEachFoodCell(a, b, [&](double squared) {
        ++food;
        differing += std::sqrt(squared) > ClearDifference ? 1 : 0;
    });
    return food == 0 ? 0.0 : static_cast<double>(differing) / static_cast<double>(food);
}

// The glance look of a picture at every point of a frame: the mean lightness, colour and alpha of
// the glance-sized box round the point, the picture standing at (dx, dy) of the frame on the ground.
struct GlanceField {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<double> values[Look::Channels];

    double At(int channel, int32_t x, int32_t y) const
    {
        // Points outside the frame read as bare ground, whose alpha of 0 means no food.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return Ground[channel];
        return values[channel][static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Averages a full 4 x 4 box for each point, so neighbouring boxes overlap, unlike the separate
// cells of ForEachFoodCell. Here dx and dy are the picture's place in the frame.
GlanceField GlanceFieldOf(const Look& look, int32_t dx, int32_t dy, int32_t width, int32_t height)
{
    GlanceField field;
    field.width = width;
    field.height = height;
    constexpr int32_t Half = GlanceCell / 2;
    constexpr double Box = static_cast<double>(GlanceCell * GlanceCell);
    for (int c = 0; c < Look::Channels; ++c)
        field.values[c].resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // An even box has no middle pixel: it covers x - 2 to x + 1. Near the edges the start
            // is negative, which the clamps below and Sum both handle.
            const int32_t x0 = x - Half - dx;
            const int32_t y0 = y - Half - dy;
            const int32_t cx0 = std::clamp(x0, 0, look.width);
            const int32_t cx1 = std::clamp(x0 + GlanceCell, 0, look.width);
            const int32_t cy0 = std::clamp(y0, 0, look.height);
            const int32_t cy1 = std::clamp(y0 + GlanceCell, 0, look.height);
            const double inside = static_cast<double>(std::max(0, cx1 - cx0) * std::max(0, cy1 - cy0));
            for (int c = 0; c < Look::Channels; ++c) {
                field.values[c][static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    (look.Sum(c, x0, y0, x0 + GlanceCell, y0 + GlanceCell) + Ground[c] * (Box - inside)) / Box;
            }
        }
    }
    return field;
}

// Uses the same alpha limit as ForEachFoodCell, applied to a point; keep the two equal so that
// both measures agree on what food is.
bool ShowsFood(const GlanceField& field, int32_t x, int32_t y)
{
    return field.At(3, x, y) >= 0.25;
}

// Each field has its own position because StackedDifference compares a row of one picture with a
// different row of the other.
bool ClearlyApart(const GlanceField& a, int32_t ax, int32_t ay, const GlanceField& b, int32_t bx, int32_t by)
{
    double squared = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double difference = a.At(c, ax, ay) - b.At(c, bx, by);
        squared += difference * difference;
    }
    return std::sqrt(squared) > ClearDifference;
}

// Takes a share of 0..1 and rounds to whole percents, so 0.456 reads "46 %". A share just under a
// limit can therefore print the same figure as the limit.
std::string Percent(float share)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", static_cast<double>(share) * 100.0);
    return text;
}

} // namespace

// Finds the box around the clickable pixels, then flood-fills the unclickable patches within it. A
// picture whose size and pixel count disagree, or with nothing clickable, returns a default
// ClickArea.
ClickArea MeasureClickArea(const FoodPicture& picture)
{
    const int32_t w = picture.width;
    const int32_t h = picture.height;
    if (w <= 0 || h <= 0 || picture.argb.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return {};
    const auto at = [&](int32_t x, int32_t y) { return picture.argb[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
    // The bounds start inside out, so the first clickable pixel sets all four.
    int32_t left = w;
    int32_t top = h;
    int32_t right = -1;
    int32_t bottom = -1;
    int32_t clickable = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (!Clickable(at(x, y)))
                continue;
            ++clickable;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (clickable == 0)
        return {};
    ClickArea area;
    const int32_t bw = right - left + 1;
    const int32_t bh = bottom - top + 1;
    // Measured against the box, not the picture, so transparent margins cost nothing: 60 clickable
    // pixels in a 10 x 10 box give 0.6.
    area.share = static_cast<float>(clickable) / static_cast<float>(bw * bh);

    // Unclickable patches of the box: those reaching its edge are outside the food, the others
    // are holes.
    std::vector<uint8_t> seen(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0);
    std::vector<int32_t> stack;
    for (int32_t start = 0; start < bw * bh; ++start) {
        if (seen[static_cast<size_t>(start)] != 0 || Clickable(at(left + start % bw, top + start / bw)))
            continue;
        // Pixels are marked when pushed, not when popped, so each enters the stack once and size
        // counts it once.
        seen[static_cast<size_t>(start)] = 1;
        stack.assign(1, start);
        int32_t size = 0;
        bool edge = false;
        while (!stack.empty()) {
            const int32_t i = stack.back();
            stack.pop_back();
            ++size;
            const int32_t x = i % bw;
            const int32_t y = i / bw;
            // Reaching the edge does not stop the fill. The rest of the patch must still be
            // marked, or a later start would take the remainder for a separate hole.
            edge = edge || x == 0 || y == 0 || x == bw - 1 || y == bh - 1;
            // Only side neighbours connect. A gap that meets the outside at a corner alone still
            // counts as a hole.
            const int32_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= bw || n[1] >= bh)
                    continue;
                const int32_t j = n[1] * bw + n[0];
                if (seen[static_cast<size_t>(j)] != 0 || Clickable(at(left + n[0], top + n[1])))
                    continue;
                seen[static_cast<size_t>(j)] = 1;
                stack.push_back(j);
            }
        }
        if (!edge)
            area.largestHole = std::max(area.largestHole, size);
    }
    return area;
}

// Builds both tables on every call; CheckFoodPictures keeps its Looks and calls Distance directly
// instead.
float LookDistance(const FoodPicture& a, const FoodPicture& b)
{
    return static_cast<float>(Distance(LookOf(a), LookOf(b)));
}

float DifferingShare(const FoodPicture& a, const FoodPicture& b)
{
    // Passing Looks selects the overload above that compares cells, so this does not call itself.
    return static_cast<float>(DifferingShare(LookOf(a), LookOf(b)));
}

// Compares pictures while letting rows move, so that an extra layer costs its own rows and not
// everything it displaces. Pairing every row with its counterpart costs at most the food count, so
// the result stays within 0..1. The work grows with width x height x height.
float StackedDifference(const FoodPicture& a, const FoodPicture& b)
{
    const int32_t w = std::max(a.width, b.width);
    const int32_t h = std::max(a.height, b.height);
    const GlanceField first = GlanceFieldOf(LookOf(a), (w - a.width) / 2, (h - a.height) / 2, w, h);
    const GlanceField second = GlanceFieldOf(LookOf(b), (w - b.width) / 2, (h - b.height) / 2, w, h);
    std::vector<int32_t> firstFood(static_cast<size_t>(h), 0);
    std::vector<int32_t> secondFood(static_cast<size_t>(h), 0);
    int32_t food = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const bool inFirst = ShowsFood(first, x, y);
            const bool inSecond = ShowsFood(second, x, y);
            // A row's food count is the price of leaving it unpaired.
            firstFood[static_cast<size_t>(y)] += inFirst ? 1 : 0;
            secondFood[static_cast<size_t>(y)] += inSecond ? 1 : 0;
            food += inFirst || inSecond ? 1 : 0;
        }
    }
    if (food == 0)
        return 0.0f;
    // The least cost of pairing the first i rows of one with the first j of the other, a row of
    // costs at a time (edit distance over rows).
    const auto rowCost = [&](int32_t i, int32_t j) {
        int32_t cost = 0;
        for (int32_t x = 0; x < w; ++x) {
            if ((ShowsFood(first, x, i) || ShowsFood(second, x, j)) && ClearlyApart(first, x, i, second, x, j))
                ++cost;
        }
        return cost;
    };
    const size_t n = static_cast<size_t>(h) + 1;
    std::vector<int64_t> previous(n, 0);
    std::vector<int64_t> current(n, 0);
    // With no rows of the first picture used, the only choice is to leave out the second's rows
    // one after another.
    for (size_t j = 1; j < n; ++j)
        previous[j] = previous[j - 1] + secondFood[j - 1];
    for (size_t i = 1; i < n; ++i) {
        current[0] = previous[0] + firstFood[i - 1];
        for (size_t j = 1; j < n; ++j) {
            const int64_t paired = previous[j - 1] + rowCost(static_cast<int32_t>(i - 1), static_cast<int32_t>(j - 1));
            // Pair both rows, leave out the first's row, or leave out the second's. For single
            // rows with 10 and 8 food points that differ at 3, the choices cost 3, 18 and 18, so
            // they are paired.
            current[j] = std::min({ paired, previous[j] + firstFood[i - 1], current[j - 1] + secondFood[j - 1] });
        }
        // The finished row becomes previous, which is why the result is read from there after the
        // loop. The old values left in current are overwritten on the next turn.
        std::swap(previous, current);
    }
    return static_cast<float>(static_cast<double>(previous[n - 1]) / static_cast<double>(food));
}

// Messages about single pictures come first, in input order, followed by those about pairs.
std::vector<std::string> CheckFoodPictures(const std::vector<FoodPicture>& pictures)
{
    std::vector<std::string> faults;
    std::vector<Look> looks;
    looks.reserve(pictures.size());
    for (const FoodPicture& picture : pictures) {
        const ClickArea area = MeasureClickArea(picture);
        if (area.share < LeastClickableShare)
            faults.push_back(picture.name + ": only " + Percent(area.share) + " of its bounding box can be clicked (alpha above 32); it needs " +
                             Percent(LeastClickableShare));
        if (area.largestHole > LargestHole)
            faults.push_back(picture.name + ": a hole of " + std::to_string(area.largestHole) + " pixels that a click falls through");
        // Pictures with faults are added too: looks[i] must belong to pictures[i] for the pair
        // loop.
        looks.push_back(LookOf(picture));
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            if (SharesLook(pictures[i].name, pictures[j].name))
                continue;
            const double distance = Distance(looks[i], looks[j]);
            if (distance < static_cast<double>(LeastLookDistance)) {
                char text[32];
                std::snprintf(text, sizeof text, "%.3f", static_cast<double>(distance));
                faults.push_back(pictures[i].name + " and " + pictures[j].name + " look near-identical (distance " + text + ")");
                // A near-identical pair gets this one message and skips the family test.
                continue;
            }
            // Pictures of one size are of one family (one cup, mug, bowl or box with different
            // contents): what differs must be large enough to see.
            if (pictures[i].width != pictures[j].width || pictures[i].height != pictures[j].height)
                continue;
            // Distance alone can be lifted by a small, strong spot: one cell in 25 differing by
            // 0.5 gives 0.1, yet only 4 % of the food differs. The share catches that.
            const double differing = DifferingShare(looks[i], looks[j]);
            if (differing < static_cast<double>(LeastFamilyDifference))
                faults.push_back(pictures[i].name + " and " + pictures[j].name + " differ in only " + Percent(static_cast<float>(differing)) +
                                 " of what shows; foods of one family need " + Percent(LeastFamilyDifference));
        }
    }
    return faults;
}

// Pictures that have no pixels are passed over without a message, so an empty result may also mean
// that nothing was loaded.
std::vector<std::string> CheckLoadedFoodPictures()
{
    const std::string prefix = "IMAGE_FOOD_";
    std::vector<FoodPicture> pictures;
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
        const std::string name = ResourceNames[id];
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // The static_cast is not checked at run time and relies on the name prefix to pick out
        // images. The dynamic_cast then yields null for a missing image or another kind of image.
        auto* image = dynamic_cast<MemoryImage*>(static_cast<Image*>(GetResourceById(id)));
        if (image == nullptr || image->GetBits() == nullptr)
            continue;
        // Animated ones (the steam) are effects drawn over food, not items.
        if (image->GetAnimCelCount() > 1)
            continue;
        FoodPicture picture;
        picture.name = name;
        picture.width = image->GetWidth();
        picture.height = image->GetHeight();
        // Copies width x height pixels as one unbroken block, the layout that the checks index.
        picture.argb.assign(image->GetBits(), image->GetBits() + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
        pictures.push_back(std::move(picture));
    }
    return CheckFoodPictures(pictures);
}

} // namespace Vorn::datagen
