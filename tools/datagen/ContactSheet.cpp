#include "tools/datagen/ContactSheet.h"

#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Output.h"

#include "game/resources/ResourceTable.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <map>
#include <thread>

namespace Vorn::datagen {

namespace {

// Reduced pictures and strips stay within these: one cel in a box, all cels of a picture in an
// area (the 24 poses of a customer come out at a little over half size).
constexpr float LargestShownWidth = 400.0f;
constexpr float LargestShownHeight = 300.0f;
// Bounds the summed area of a picture's cels, not counting the gaps between them.
constexpr float LargestShownArea = 240000.0f;

constexpr int32_t SheetWidth = 1600;
// A limit for breaking pages, not the size of the file: a page is written as high as its entries
// need, and a single entry taller than this still gets drawn whole.
constexpr int32_t PageHeight = 3600;
constexpr int32_t Margin = 12;
constexpr int32_t TitleHeight = 40;
// Holds the two text lines that DrawEntry sets with baselines 12 and 24 below the entry's top.
constexpr int32_t LabelHeight = 30;
constexpr int32_t CelGap = 6;
// Room for a cel's number below it, added only when a picture has more than one cel.
constexpr int32_t IndexHeight = 13;
constexpr int32_t EntryGap = 18;

// Adds a straight ARGB pixel to alpha-weighted sums of red, green and blue, and of alpha.
void AddWeighted(uint64_t sum[4], uint32_t v)
{
    // One opaque pixel can add 255 * 255 = 65025 to a colour sum, so 32 bits would overflow after
    // about 66,000 pixels; hence the 64-bit sums.
    const uint64_t a = v >> 24;
    sum[0] += ((v >> 16) & 0xFFu) * a;
    sum[1] += ((v >> 8) & 0xFFu) * a;
    sum[2] += (v & 0xFFu) * a;
    sum[3] += a;
}

// One cel of w x h at (x0, y0) of a picture pitch pixels wide, scaled to sw x sh: averaged over
// the covered box (weighted by alpha) when reduced, nearest when enlarged.
std::vector<uint32_t> ScaledCel(const std::vector<uint32_t>& argb, int32_t pitch, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                int32_t sw, int32_t sh)
{
    std::vector<uint32_t> out(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0);
    for (int32_t oy = 0; oy < sh; ++oy) {
        // Integer bounds make neighbouring boxes meet without gap or overlap: 5 rows reduced to 2
        // give rows 0-1 and 2-4. When enlarging, the box could be empty, so it is held to at least
        // one row: 2 rows shown as 6 read row 0 three times, then row 1 three times.
        const int32_t top = oy * h / sh;
        const int32_t bottom = std::max(top + 1, (oy + 1) * h / sh);
        for (int32_t ox = 0; ox < sw; ++ox) {
            const int32_t left = ox * w / sw;
            const int32_t right = std::max(left + 1, (ox + 1) * w / sw);
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int32_t y = top; y < bottom; ++y) {
                for (int32_t x = left; x < right; ++x)
                    AddWeighted(sum, argb[static_cast<size_t>(y0 + y) * static_cast<size_t>(pitch) + static_cast<size_t>(x0 + x)]);
            }
            // A fully transparent box keeps the zero it was initialised with, and the division by
            // the alpha sum below is avoided.
            if (sum[3] == 0)
                continue;
            const uint64_t count = static_cast<uint64_t>((bottom - top) * (right - left));
            // Alpha is averaged over all pixels of the box, colour only by alpha weight, so that
            // transparent pixels don't darken the edges. One opaque red and one clear pixel give
            // alpha (255 + 1) / 2 = 128 and a red of still 255. Adding half the divisor rounds to
            // nearest.
            const uint64_t alpha = (sum[3] + count / 2) / count;
            const auto channel = [&](int k) { return (sum[k] + sum[3] / 2) / sum[3]; };
            out[static_cast<size_t>(oy) * static_cast<size_t>(sw) + static_cast<size_t>(ox)] =
                static_cast<uint32_t>(alpha << 24 | channel(0) << 16 | channel(1) << 8 | channel(2));
        }
    }
    return out;
}

// A sheet page: opaque ARGB, drawn on directly, as a page holds millions of pixels.
struct Page {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;

    // The colour must be opaque, because Paste blends as if whatever lies below has full alpha.
    Page(int32_t w, int32_t h, uint32_t colour) : width(w), height(h), argb(static_cast<size_t>(w) * static_cast<size_t>(h), colour) {}

    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
    {
        for (int32_t py = std::max(0, y); py < std::min(height, y + h); ++py) {
            uint32_t* row = &argb[static_cast<size_t>(py) * static_cast<size_t>(width)];
            // The end is held at or after the start, so a rectangle wholly to the left or right of
            // the page fills nothing instead of giving std::fill a reversed range.
            std::fill(row + std::max(0, x), row + std::max(std::max(0, x), std::min(width, x + w)), colour);
        }
    }

    // Straight ARGB pixels of w x h composited over the page with their top-left at (x, y).
    void Paste(const std::vector<uint32_t>& pixels, int32_t w, int32_t h, int32_t x, int32_t y)
    {
        for (int32_t py = 0; py < h; ++py) {
            if (y + py < 0 || y + py >= height)
                continue;
            for (int32_t px = 0; px < w; ++px) {
                if (x + px < 0 || x + px >= width)
                    continue;
                const uint32_t v = pixels[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)];
                const uint32_t a = v >> 24;
                if (a == 0)
                    continue;
                uint32_t& d = argb[static_cast<size_t>(y + py) * static_cast<size_t>(width) + static_cast<size_t>(x + px)];
                // Source over an opaque ground, rounded by the 127: a channel of 255 at alpha 128
                // over 100 gives (32640 + 12700 + 127) / 255 = 178. The page's own alpha stays
                // 255.
                const auto mix = [&](int shift) { return ((((v >> shift) & 0xFFu) * a + ((d >> shift) & 0xFFu) * (255 - a) + 127) / 255) << shift; };
                d = 0xFF000000u | mix(16) | mix(8) | mix(0);
            }
        }
    }

    // Text with its left at x and its baseline at y.
    void Text(const std::string& text, int32_t x, int32_t y, const TextStyle& style)
    {
        // The text is drawn on a small canvas of its own and then pasted. The 4 extra pixels leave
        // 2 on each side for glyphs that reach past their advance width, and the paste at x - 2
        // takes the left margin back out. The baseline is likewise subtracted from y, so the
        // caller's point is the text's origin.
        const int32_t w = static_cast<int32_t>(std::ceil(Canvas::TextWidth(text, style))) + 4;
        const int32_t h = static_cast<int32_t>(std::ceil(style.pixelSize * 1.6f));
        const int32_t baseline = static_cast<int32_t>(std::ceil(style.pixelSize * 1.2f));
        Canvas canvas(w, h);
        canvas.Text(text, 2, static_cast<float>(baseline), style);
        Paste(canvas.ToArgb(), w, h, x - 2, y - baseline);
    }
};

// A checked ground in two shades behind a cel, with a thin frame that shows the cel's bounds.
void DrawGround(Page& page, int32_t x, int32_t y, int32_t w, int32_t h, bool dark)
{
    const uint32_t first = (dark ? Palette::FloorDark : Palette::White).ToArgb();
    const uint32_t second = (dark ? Palette::FloorDark.Lighter(0.07f) : Palette::SteelLight.Lighter(0.1f)).ToArgb();
    // The frame is a filled rectangle one pixel larger on each side; the checks then cover all but
    // its rim, which falls into the gap around the cel.
    page.Fill(x - 1, y - 1, w + 2, h + 2, Palette::SteelMid.ToArgb());
    for (int32_t cy = 0; cy < h; cy += 8) {
        // The last check of a row or column is cut to fit: a cel 20 wide gets checks of 8, 8 and
        // 4, and the frame stays visible.
        for (int32_t cx = 0; cx < w; cx += 8)
            page.Fill(x + cx, y + cy, std::min(8, w - cx), std::min(8, h - cy), ((cx + cy) / 8) % 2 == 0 ? first : second);
    }
}

TextStyle LabelStyle()
{
    TextStyle style;
    style.pixelSize = 12;
    style.fill = Palette::Ink;
    return style;
}

TextStyle NoteStyle()
{
    TextStyle style;
    style.pixelSize = 10;
    style.bold = false;
    style.fill = Palette::SteelDark;
    return style;
}

std::string ShortName(ResourceId id)
{
    const std::string name = ResourceNames[id];
    return name.compare(0, 6, "IMAGE_") == 0 ? name.substr(6) : name;
}

// The caption under a picture's name. A 64 x 16 strip of four cels shown three times as large
// reads "64 x 16, 4 cels (4 x 1), shown at 3 x". The scale is taken from the widths and left out
// when the shown width equals the cel's.
std::string Note(const SheetPicture& picture)
{
    std::string note = std::to_string(picture.width) + " x " + std::to_string(picture.height);
    const int32_t cels = picture.rows * picture.cols;
    if (cels > 1)
        note += ", " + std::to_string(cels) + " cels (" + std::to_string(picture.cols) + " x " + std::to_string(picture.rows) + ")";
    const int32_t celWidth = picture.width / picture.cols;
    if (picture.shownWidth != celWidth) {
        char scale[32];
        std::snprintf(scale, sizeof scale, ", shown at %.2g x", static_cast<double>(picture.shownWidth) / celWidth);
        note += scale;
    }
    return note;
}

// Where a picture's cels go within its entry: so many to a row.
struct Entry {
    const SheetPicture* picture = nullptr;
    int32_t columns = 1;
    int32_t width = 0;
    int32_t height = 0;
    // The position runs down one long strip that all pages of the folder share; DrawEntry turns y
    // into a page position.
    int32_t x = 0;
    int32_t y = 0;
};

Entry Measure(const SheetPicture& picture)
{
    Entry entry;
    entry.picture = &picture;
    const int32_t cels = static_cast<int32_t>(picture.cels.size());
    const int32_t step = picture.shownWidth + CelGap;
    // The gap is added to the usable width because the last cel in a row needs none after it: cels
    // shown 100 wide give 1582 / 106 = 14 columns. The clamp needs at least one cel, as its upper
    // bound may not be below 1.
    entry.columns = std::clamp((SheetWidth - 2 * Margin + CelGap) / step, 1, cels);
    // A grid of cels keeps its own columns, so that cel n stands where the picture has it.
    if (picture.rows > 1 && picture.cols > 1)
        entry.columns = std::min(entry.columns, picture.cols);
    // Rounded up, so a part-filled last row counts: 24 cels in 14 columns take 2 rows.
    const int32_t rows = (cels + entry.columns - 1) / entry.columns;
    // DrawEntry works out the same row height; change both together, or cels will run out of the
    // space reserved for them.
    const int32_t rowHeight = picture.shownHeight + (cels > 1 ? IndexHeight : 0) + CelGap;
    const int32_t label = static_cast<int32_t>(std::ceil(std::max(Canvas::TextWidth(ShortName(picture.id), LabelStyle()),
                                                                  Canvas::TextWidth(Note(picture), NoteStyle()))));
    // A name or note wider than the cels widens the entry, so the next one on the shelf doesn't
    // start on top of it. The cap keeps the entry's width within the margins.
    entry.width = std::min(SheetWidth - 2 * Margin, std::max(entry.columns * step - CelGap, label));
    entry.height = LabelHeight + rows * rowHeight - CelGap;
    return entry;
}

void DrawEntry(Page& sheet, const Entry& entry, int32_t top)
{
    const SheetPicture& picture = *entry.picture;
    const int32_t x = entry.x;
    // Takes the page's top off the running position, so a later page starts at its own row 0.
    const int32_t y = entry.y - top;
    sheet.Text(ShortName(picture.id), x, y + 12, LabelStyle());
    sheet.Text(Note(picture), x, y + 24, NoteStyle());
    const int32_t cels = static_cast<int32_t>(picture.cels.size());
    const int32_t rowHeight = picture.shownHeight + (cels > 1 ? IndexHeight : 0) + CelGap;
    for (int32_t cel = 0; cel < cels; ++cel) {
        const int32_t cx = x + (cel % entry.columns) * (picture.shownWidth + CelGap);
        const int32_t cy = y + LabelHeight + (cel / entry.columns) * rowHeight;
        DrawGround(sheet, cx, cy, picture.shownWidth, picture.shownHeight, picture.darkGround);
        sheet.Paste(picture.cels[static_cast<size_t>(cel)], picture.shownWidth, picture.shownHeight, cx, cy);
        if (cels > 1)
            sheet.Text(std::to_string(cel), cx, cy + picture.shownHeight + 11, NoteStyle());
    }
}

// The pictures of one folder laid out on pages: entries left to right in shelves.
std::vector<std::vector<Entry>> LayOut(const std::vector<const SheetPicture*>& pictures)
{
    std::vector<std::vector<Entry>> pages(1);
    int32_t x = Margin;
    int32_t y = TitleHeight;
    int32_t shelf = 0;
    int32_t pageTop = 0;
    for (const SheetPicture* picture : pictures) {
        Entry entry = Measure(*picture);
        // The first test lets an entry that fills the whole width stand at the start of a shelf
        // instead of wrapping again.
        if (x > Margin && x + entry.width > SheetWidth - Margin) {
            x = Margin;
            y += shelf + EntryGap;
            shelf = 0;
        }
        // An empty page takes its entry whatever the height, so no page is left blank and a very
        // tall entry still finds a place.
        if (!pages.back().empty() && y + entry.height - pageTop > PageHeight) {
            pages.emplace_back();
            // Leaves the title's height above the first entry; the drawing threads derive the same
            // top from that entry's y.
            pageTop = y - TitleHeight;
        }
        entry.x = x;
        entry.y = y;
        pages.back().push_back(entry);
        x += entry.width + EntryGap;
        shelf = std::max(shelf, entry.height);
    }
    return pages;
}

} // namespace

// Small cels are enlarged by whole factors and skip the limits; larger ones are never enlarged.
// Scale acts on both sides, so the area correction is a square root: 24 cels of 200 x 150 cover
// 720000, three times the limit, and are shown at about 0.58.
float ShownScale(int32_t celWidth, int32_t celHeight, int32_t cels)
{
    const int32_t longest = std::max(celWidth, celHeight);
    if (longest <= 16)
        return 3.0f;
    if (longest <= 32)
        return 2.0f;
    float scale = std::min({1.0f, LargestShownWidth / static_cast<float>(celWidth), LargestShownHeight / static_cast<float>(celHeight)});
    const float area = static_cast<float>(cels) * static_cast<float>(celWidth) * static_cast<float>(celHeight) * scale * scale;
    if (area > LargestShownArea)
        scale *= std::sqrt(LargestShownArea / area);
    return scale;
}

// Judges the alpha-weighted mean colour, so clear pixels don't count and a fully clear picture
// stays on the light ground. The mean must be both light and weakly coloured: (255, 240, 180) has
// a lightness of about 0.85 and a spread of 0.29, so it gets the dark ground.
bool WantsDarkGround(const std::vector<uint32_t>& argb)
{
    uint64_t sum[4] = {0, 0, 0, 0};
    for (const uint32_t v : argb)
        AddWeighted(sum, v);
    if (sum[3] == 0)
        return false;
    const double r = static_cast<double>(sum[0]) / static_cast<double>(sum[3]) / 255.0;
    const double g = static_cast<double>(sum[1]) / static_cast<double>(sum[3]) / 255.0;
    const double b = static_cast<double>(sum[2]) / static_cast<double>(sum[3]) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    return (high + low) / 2.0 >= 0.82 && high - low <= 0.35;
}

SheetPicture MakeSheetPicture(ResourceId id, const ImageRecipe& recipe, const std::vector<uint32_t>& argb)
{
    SheetPicture picture;
    picture.id = id;
    picture.folder = recipe.folder;
    picture.width = recipe.width;
    picture.height = recipe.height;
    picture.rows = recipe.rows;
    picture.cols = recipe.cols;
    const int32_t celWidth = recipe.CelWidth();
    const int32_t celHeight = recipe.CelHeight();
    const float scale = ShownScale(celWidth, celHeight, recipe.CelCount());
    // Rounding can reach zero for thin cels: 1000 x 1 scales by 0.4 to 400 x 0, and the floor of 1
    // keeps a row to show.
    picture.shownWidth = std::max(1, static_cast<int32_t>(std::lround(static_cast<float>(celWidth) * scale)));
    picture.shownHeight = std::max(1, static_cast<int32_t>(std::lround(static_cast<float>(celHeight) * scale)));
    // A picture checked as grey gets the dark ground whatever its mean colour.
    picture.darkGround = (recipe.checks & CheckGrey) != 0 || WantsDarkGround(argb);
    // Cels are cut row by row: with 4 columns, cel 5 starts one cel width in and one cel height
    // down. The pixels must have the recipe's width as their row length.
    for (int32_t cel = 0; cel < recipe.CelCount(); ++cel)
        picture.cels.push_back(ScaledCel(argb, recipe.width, cel % recipe.cols * celWidth, cel / recipe.cols * celHeight, celWidth,
                                         celHeight, picture.shownWidth, picture.shownHeight));
    return picture;
}

bool WritePictureSheets(const std::string& folder, std::vector<SheetPicture> pictures, std::string& error)
{
    // Sorting comes first because the lists and entries below keep pointers to these elements. It
    // also fixes the order within a folder, whatever order the pictures arrived in.
    std::sort(pictures.begin(), pictures.end(), [](const SheetPicture& a, const SheetPicture& b) { return a.id < b.id; });
    std::map<std::string, std::vector<const SheetPicture*>> byFolder;
    for (const SheetPicture& picture : pictures)
        byFolder[picture.folder].push_back(&picture);
    struct Job {
        std::string file;
        std::string heading;
        std::vector<Entry> entries;
    };
    std::vector<Job> jobs;
    for (const auto& [name, list] : byFolder) {
        std::vector<std::vector<Entry>> pages = LayOut(list);
        for (size_t page = 0; page < pages.size(); ++page) {
            Job job;
            // The names are simply joined, so the folder must end in a separator. The first page
            // has no number: "icons.png", then "icons-2.png".
            job.file = folder + name + (page == 0 ? "" : "-" + std::to_string(page + 1)) + ".png";
            job.heading = name + ": " + std::to_string(list.size()) + " pictures";
            if (pages.size() > 1)
                job.heading += ", page " + std::to_string(page + 1) + " of " + std::to_string(pages.size());
            job.entries = std::move(pages[page]);
            jobs.push_back(std::move(job));
        }
    }
    // The pages are independent: each thread draws and writes whole pages.
    std::atomic<size_t> next {0};
    // One slot per page, sized before the threads start: no two threads write the same string, and
    // no lock is needed.
    std::vector<std::string> errors(jobs.size());
    const auto work = [&] {
        TextStyle title = LabelStyle();
        title.pixelSize = 20;
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            // A job has at least one entry, since LayOut adds a page only to put an entry on it.
            // The first has the smallest y, as positions only grow downwards.
            const int32_t top = job.entries.front().y - TitleHeight;
            int32_t bottom = 0;
            for (const Entry& entry : job.entries)
                bottom = std::max(bottom, entry.y + entry.height - top);
            Page sheet(SheetWidth, bottom + Margin, Palette::PanelFill.ToArgb());
            sheet.Text(job.heading, Margin, 26, title);
            for (const Entry& entry : job.entries)
                DrawEntry(sheet, entry, top);
            // Runs on several threads at once, so whatever it shares between calls must allow for
            // that.
            WritePicture(job.file, sheet.argb, sheet.width, sheet.height, errors[i]);
        }
    };
    // The library may answer 0 when the number of processors is unknown; at least one thread must
    // run, or no page would be written.
    const unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
    // Read only after the joins. One failed page doesn't stop the others, and the failure reported
    // is the first in page order, not the first to happen.
    for (const std::string& message : errors) {
        if (!message.empty()) {
            error = message;
            return false;
        }
    }
    return true;
}

namespace {

// Draws one cel of a named picture with its top-left at (x, y) of the board.
void Place(Canvas& board, const std::string& name, int32_t cel, float x, float y)
{
    ImageRecipe recipe;
    // A name without a recipe leaves the board as it was.
    if (!FindImageRecipe(name, recipe))
        return;
    Canvas picture(recipe.CelWidth(), recipe.CelHeight());
    picture.SetView(0, 0, recipe.CelWidth(), recipe.CelHeight());
    // A cel number past the end draws the last cel. The canvas is just one cel in size, so the
    // view starts at (0, 0) whichever cel is asked for.
    recipe.draw(picture, std::min(cel, recipe.CelCount() - 1));
    picture.ResetView();
    board.Draw(picture, static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
}

// Draws a food with its anchor, the picture's centre, at (x, y); answers its height.
float PlaceFood(Canvas& board, const std::string& name, float x, float y)
{
    ImageRecipe recipe;
    if (!FindImageRecipe("IMAGE_FOOD_" + name, recipe))
        return 0.0f;
    // Place wants the top-left corner, so half the size is taken off, in whole pixels: a height of
    // 25 moves it up by 12.
    Place(board, "IMAGE_FOOD_" + name, 0, x - static_cast<float>(recipe.width / 2), y - static_cast<float>(recipe.height / 2));
    return static_cast<float>(recipe.height);
}

// A stand-in room: sky above the top 80 rows, a tiled wall, the counter's front edge at y 470 and
// a checked floor.
void StandInRoom(Canvas& board)
{
    board.Fill(Box(0, 0, 800, 80), Palette::Sky);
    board.Fill(Box(0, 80, 800, 390), Palette::PanelFill);
    // Thirteen courses of 30 rows fill the wall exactly from 80 to 470.
    for (int32_t row = 0; row < 13; ++row)
        board.Fill(Box(0, 80.0f + static_cast<float>(row) * 30.0f, 800, 1), Palette::FloorLight.Darker(0.06f));
    board.Fill(Box(0, 220, 800, 8), Palette::Teal);
    board.Fill(Box(0, 440, 800, 30), Palette::CounterRed);
    board.Fill(Box(0, 440, 800, 5), Palette::CounterRed.Lighter(0.15f));
    board.Fill(Box(0, 466, 800, 4), Palette::TrimRed);
    // The tiles run to 810 x 620, a little past the 800 x 600 board, so that no strip at the right
    // or bottom stays bare.
    for (int32_t col = 0; col < 27; ++col) {
        for (int32_t row = 0; row < 5; ++row)
            board.Fill(Box(static_cast<float>(col) * 30.0f, 470.0f + static_cast<float>(row) * 30.0f, 30, 30),
                       (col + row) % 2 == 0 ? Palette::FloorLight : Palette::FloorDark);
    }
}

} // namespace

Canvas BoardMockUp()
{
    Canvas board(800, 600);
    StandInRoom(board);

    // The robot and its belt along the top left; its eyes at rest.
    Place(board, "IMAGE_CHEFTRON_SHADOW", 0, 0, 180);
    // Nothing here has a depth, so later calls cover earlier ones: the foods come after this part
    // and before the mask and the right part, which can then hide them where they overlap.
    Place(board, "IMAGE_CHEFTRON_LEFT", 0, 0, 0);
    Place(board, "IMAGE_CHEFTRONEYES", 4, 65, 32);
    PlaceFood(board, "TomatoConveyor", 250, 120);
    PlaceFood(board, "PizzaDoughConveyor", 330, 122);
    PlaceFood(board, "PlateEntreeConveyor", 430, 124);
    Place(board, "IMAGE_CHEFTRON_MASK", 0, 0, 59);
    Place(board, "IMAGE_CHEFTRON_RIGHT", 0, 227, 149);

    // Machines in the top band, each with the product it made standing on its platform.
    const struct {
        const char* machine;
        const char* platform;
        const char* product;
        float x;
    } drinks[] = {
        {"IMAGE_COLA_MACHINE", "IMAGE_PLATFORM_COLA", "SmallCola", 480},
        {"IMAGE_ORANGE_MACHINE", "IMAGE_PLATFORM_ORANGE", "LargeOrangeSoda", 555},
        {"IMAGE_LEMONLIME_MACHINE", "IMAGE_PLATFORM_LIME", "SmallLemonLimeSoda", 630},
    };
    for (const auto& drink : drinks) {
        Place(board, "IMAGE_COLA_MACHINE_SHADOW", 0, drink.x - 5, 176);
        Place(board, drink.machine, 0, drink.x, 62);
        Place(board, drink.platform, 2, drink.x + 5, 166);
        PlaceFood(board, drink.product, drink.x + 35, 140);
    }
    Place(board, "IMAGE_FRENCHFRY_MACHINE_SHADOW", 0, 700, 196);
    Place(board, "IMAGE_FRENCHFRY_MACHINE", 0, 695, 100);
    PlaceFood(board, "LargeFries", 740, 176);

    // The shake and fudge stand, reaching down the left side.
    Place(board, "IMAGE_SHAKEANDHOTFUDGEBASE", 0, 300, 320);
    Place(board, "IMAGE_VANILLA_MACHINE", 0, 305, 225);
    Place(board, "IMAGE_HOTFUDGEMACHINE", 0, 395, 215);
    PlaceFood(board, "SmallVanillaShake", 340, 330);
    PlaceFood(board, "LargeChocolateSundae", 432, 334);

    // The work table with a burger being built and a side beside it.
    Place(board, "IMAGE_WORKSTATION_SHADOW", 0, 497, 455);
    Place(board, "IMAGE_CONVEYOR_WORKTABLE", 0, 504, 350);
    // The row on which the next layer's bottom edge rests; it moves up as the stack grows.
    float base = 430;
    for (const char* layer : {"BottomBun", "BeefPatty", "Cheese", "Lettuce", "Tomato", "TopBun"}) {
        ImageRecipe recipe;
        FindImageRecipe(std::string("IMAGE_FOOD_") + layer, recipe);
        // The anchor is the centre, so half the height lifts the layer onto the base. A layer 40
        // high at base 430 is centred on 410, and the next base is 420: layers overlap by all but
        // a quarter of their height, with a step of at least 3.
        PlaceFood(board, layer, 560, base - static_cast<float>(recipe.height) / 2);
        base -= std::max(3.0f, static_cast<float>(recipe.height / 4));
    }
    PlaceFood(board, "SmallOnionRings", 640, 410);
    PlaceFood(board, "Coffee", 666, 440);

    // Customers at four seats, one thinking of the order.
    const struct {
        const char* picture;
        float x;
    } seats[] = {
        {"IMAGE_CUSTOMER_RED", 120}, {"IMAGE_CUSTOMER_BIZCHICK", 320}, {"IMAGE_CUSTOMER_COWBOY", 520}, {"IMAGE_CUSTOMER_PUNK", 720}};
    for (const auto& seat : seats)
        Place(board, seat.picture, 0, seat.x - 100, 452);
    Place(board, "IMAGE_THOUGHTBUBBLE", 0, 332, 386);
    // Both foods share one anchor, so the second lies exactly centred on the first.
    PlaceFood(board, "Donut", 384, 414);
    PlaceFood(board, "DonutSprinkles", 384, 414);
    Place(board, "IMAGE_PATIENCE_WIDGET", 0, 78, 574);

    // The HUD corners and the frame with the menu button.
    Place(board, "IMAGE_INTERFACE_NORMAL_LEFT", 0, 0, 0);
    Place(board, "IMAGE_INTERFACE_NORMAL_RIGHT", 0, 620, 0);
    Place(board, "IMAGE_DIALOG_BUTTON_SMALL", 0, 708, 559);
    // Drawn last, over everything that reaches the edges of the board.
    DrawScreenFrame(board);
    return board;
}

bool WriteBoardMockUp(const std::string& folder, std::string& error)
{
    // The board is drawn once and its own size passed on, so pixels and dimensions agree; as
    // above, the folder needs its closing separator.
    const Canvas board = BoardMockUp();
    return WritePicture(folder + "board.png", board.ToArgb(), board.Width(), board.Height(), error);
}

} // namespace Vorn::datagen
