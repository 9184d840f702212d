// Recording what a screen draws: the game's fonts are swapped for stand-ins that tell the
// recording destination when a string is being drawn, so that every pixel drawn in between is a
// text's ink and every other drawing is a picture. What the pixels cover is taken from the
// pictures themselves (their opaque bounds), not from the rectangles they were asked to fill.

#include "tools/datagen/DrawnTexts.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/Widget.h"

#include <algorithm>
#include <optional>

namespace Vorn::datagen {

namespace {

// The recorder takes its size from these, and CheckDrawnTexts measures the screen's edges with
// them, so both sides work on the same screen.
constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;

Rect Union(const Rect& a, const Rect& b)
{
    // An empty a is the start value of a growing union. Without this test a first piece at (100,
    // 50) would be joined to the point (0, 0) and the result would reach back to the screen's
    // corner. Callers pass a b of at least one pixel each way.
    if (a.width <= 0 || a.height <= 0)
        return b;
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return Rect(left, top, right - left, bottom - top);
}

bool Meet(const Rect& a, const Rect& b)
{
    // The comparisons are strict, so rectangles that merely touch do not meet: one that covers x 0
    // to 9 and one that starts at x 10 stay apart.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

int32_t Lightness(uint32_t argb)
{
    // The weights add up to 1000, so the result stays within 0 to 255: pure red gives 255 * 299 /
    // 1000 = 76, white gives 255. The alpha byte is ignored, so a caller has to deal with
    // transparent pixels itself.
    return static_cast<int32_t>((((argb >> 16) & 0xFF) * 299 + ((argb >> 8) & 0xFF) * 587 + (argb & 0xFF) * 114) / 1000);
}

// How thick the dark rim of the picture's part is: along its middle row and column, from each
// edge inward past the transparent pixels, the pixels clearly darker than the part's middle. The
// thickest side counts; 0 for a picture without pixels of its own.
int32_t Outline(Image* image, const Rect& part)
{
    auto* memory = dynamic_cast<MemoryImage*>(image);
    const uint32_t* bits = memory != nullptr ? memory->GetBits() : nullptr;
    // The probes below index the pixels without a check of their own, so a part that reaches
    // outside the picture has to be turned away here.
    if (bits == nullptr || part.width <= 0 || part.height <= 0 || part.x < 0 || part.y < 0 ||
        part.x + part.width > memory->GetWidth() || part.y + part.height > memory->GetHeight())
        return 0;
    // A rim pixel has to be more than this much darker than the middle: with a middle of 200,
    // pixels below 150 count. A middle of 50 or less leaves no room for anything darker, and the
    // outline comes out as 0.
    constexpr int32_t Darker = 50;
    const auto at = [&](int32_t px, int32_t py) {
        return bits[static_cast<size_t>(py) * static_cast<size_t>(memory->GetWidth()) + static_cast<size_t>(px)];
    };
    const int32_t middleX = part.x + part.width / 2;
    const int32_t middleY = part.y + part.height / 2;
    const int32_t fill = Lightness(at(middleX, middleY));
    // Both loops share one step count, so transparent pixels use up part of the allowance and the
    // walk ends before the part's middle. On a part 40 wide, 20 steps are allowed; 2 transparent
    // pixels followed by 3 dark ones give 3.
    const auto rim = [&](int32_t px, int32_t py, int32_t dx, int32_t dy, int32_t steps) {
        int32_t step = 0;
        // A fully transparent pixel can still carry a dark colour, and would be counted as rim if
        // it were not passed over first.
        while (step < steps && (at(px, py) >> 24) == 0) {
            px += dx;
            py += dy;
            ++step;
        }
        int32_t thick = 0;
        // The count ends at the first pixel that is not dark, so dark detail further inside the
        // part does not thicken the rim.
        while (step < steps && Lightness(at(px, py)) < fill - Darker) {
            px += dx;
            py += dy;
            ++step;
            ++thick;
        }
        return thick;
    };
    return std::max({ rim(part.x, middleY, 1, 0, part.width / 2), rim(part.x + part.width - 1, middleY, -1, 0, part.width / 2),
                      rim(middleX, part.y, 0, 1, part.height / 2), rim(middleX, part.y + part.height - 1, 0, -1, part.height / 2) });
}

// A destination that keeps no pixels: it keeps each picture drawn into it, and the ink of each
// text while a stand-in font draws one.
class DrawRecorder : public CalcBoundsImage {
public:
    DrawRecorder()
    {
        width = ScreenWidth;
        height = ScreenHeight;
    }

    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override
    {
        CalcBoundsImage::Blt(image, x, y, srcRect, color, drawMode);
        // An unscaled draw covers as much of the screen as it takes from the source, hence the
        // source's size at the destination's place.
        Add(image, srcRect, Rect(x, y, srcRect.width, srcRect.height));
    }
    void BltParts(Image* image, const BlitPart* blits, size_t count, const Color& color, int drawMode) override
    {
        // Each piece goes through this class's own Blt, so a string or box drawn as one batch is
        // recorded piece by piece like separate draws.
        for (size_t i = 0; i < count; ++i)
            Blt(image, blits[i].x, blits[i].y, blits[i].srcRect, color, drawMode);
    }
    void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode) override
    {
        CalcBoundsImage::BltAtFloat(image, x, y, srcRect, clipRect, color, drawMode);
        // The cast drops the fraction, so a picture drawn at x 10.7 is recorded at 10. The clip
        // rectangle does not shorten the recorded rectangle.
        Add(image, srcRect, Rect(static_cast<int32_t>(x), static_cast<int32_t>(y), srcRect.width, srcRect.height));
    }
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, bool fastStretch) override
    {
        CalcBoundsImage::StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, fastStretch);
        Add(image, srcRect, destRect);
    }

    // The ink starts empty for each string; otherwise the rectangle of the previous one would be
    // joined to it.
    void BeginText() { inText = true; ink = Rect(); }
    void EndText(const DualString& words)
    {
        inText = false;
        // A string that left no visible pixels, such as an empty one, adds no part.
        if (ink.width > 0 && ink.height > 0)
            parts.push_back({ words.ToNarrowString(), ink, true, owner });
        // This ends a run of box pieces even when the string added no part, so that pieces of the
        // same picture drawn after it start a part of their own.
        lastWasBox = false;
    }

    // The widget drawing now, on the screen.
    Rect owner;

    // The index is the drawing order, which CheckDrawnTexts relies on to tell what lies under a
    // text from what covers it.
    std::vector<DrawnPart> parts;

private:
    void Add(Image* image, const Rect& srcRect, const Rect& destRect)
    {
        // The mapping below divides by the source's width and height, so an empty source has to
        // leave here.
        if (image == nullptr || srcRect.width <= 0 || srcRect.height <= 0)
            return;
        Rect opaque = srcRect;
        if (auto* memory = dynamic_cast<MemoryImage*>(image)) {
            // No value means the bounds are not known, and the whole source then counts as
            // covered. Known but empty bounds mean nothing is visible: the draw is dropped, and a
            // run of box pieces goes on as if it had not happened.
            const std::optional<Rect> bounds = GetOpaqueBounds(*memory, srcRect);
            if (bounds.has_value()) {
                if (bounds->width <= 0)
                    return;
                // Opaque columns 2 to 7 of a source 10 wide, stretched to 30, land 6 pixels in and
                // 18 wide. A sliver that would shrink to nothing is kept at one pixel, so what is
                // recorded is never empty.
                opaque = *bounds;
            }
        }
        // The covered part of the source mapped to the destination (stretched parts scale).
        const Rect shown(destRect.x + (opaque.x - srcRect.x) * destRect.width / srcRect.width,
                         destRect.y + (opaque.y - srcRect.y) * destRect.height / srcRect.height,
                         std::max(opaque.width * destRect.width / srcRect.width, 1),
                         std::max(opaque.height * destRect.height / srcRect.height, 1));
        // While a font draws, its glyph pictures grow the ink and return here, so they do not turn
        // up as pictures of their own.
        if (inText) {
            ink = Union(ink, shown);
            return;
        }
        // The pieces of a box (of a cel, for a strip of boxes) follow each other; a whole cel of a
        // strip is a picture of its own.
        const bool piece = srcRect.width < image->GetCelWidth() || srcRect.height < image->GetCelHeight();
        // A piece joins the last part when that part is a picture and the draw recorded before was
        // also a piece of the same image. The joined part keeps the name and outline found for its
        // first piece.
        if (piece && !parts.empty() && !parts.back().text && lastImage == image && lastWasBox) {
            parts.back().shown = Union(parts.back().shown, shown);
        } else {
            // The search walks the whole resource table, but runs once for each new part and not
            // for every piece of a box.
            const ResourceId id = FindResourceId(image);
            // A box's outline is the outline of the cel its pieces come from.
            int32_t cel = 0;
            // The search stops at the first cel the piece touches, or at the last cel when none of
            // the earlier ones does. A whole cel skips it, since its own source rectangle already
            // is the cel.
            while (piece && cel + 1 < image->GetAnimCelCount() && !Meet(image->GetCelRect(cel), srcRect))
                ++cel;
            parts.push_back({ id != RESOURCE_ID_COUNT ? GetResourceNameById(id) : "a picture", shown, false, Rect(),
                              Outline(image, piece ? image->GetCelRect(cel) : srcRect) });
        }
        lastImage = image;
        lastWasBox = piece;
    }

    static ResourceId FindResourceId(Image* image)
    {
        for (int32_t i = 0; i < RESOURCE_ID_COUNT; ++i) {
            const auto id = static_cast<ResourceId>(i);
            // The kind is tested first, so that the pointer is compared with pictures alone. Where
            // several ids hold the same picture, the lowest one gives the name.
            if (GetResourceKind(id) == ResourceKind::Image && GetResourceById(id) == image)
                return id;
        }
        return RESOURCE_ID_COUNT;
    }

    bool inText = false;
    Rect ink;
    Image* lastImage = nullptr;
    bool lastWasBox = false;
};

// The recording the stand-ins report to while one draws.
DrawRecorder* ActiveRecorder = nullptr;

// A font that draws as the one it stands in for and marks its strings for the recording.
class StandInFont : public Font {
public:
    explicit StandInFont(Font& real) : Font(real), inner(&real) {}
    // The order matters: the base copies from the font and inner takes its address before owned
    // takes it over. Members are initialised in the order they are declared, so inner has to stay
    // declared above owned. The copy must not be null.
    explicit StandInFont(std::unique_ptr<Font> copy) : Font(*copy), inner(copy.get()), owned(std::move(copy)) {}

    int GetAscent() const override { return inner->GetAscent(); }
    int GetAscentPadding() const override { return inner->GetAscentPadding(); }
    int GetDescent() const override { return inner->GetDescent(); }
    int GetHeight() const override { return inner->GetHeight(); }
    int GetLineSpacingOffset() const override { return inner->GetLineSpacingOffset(); }
    int GetLineSpacing() const override { return inner->GetLineSpacing(); }
    int GetSpacing() override { return inner->GetSpacing(); }
    int StringWidth(const DualString& string) override { return inner->StringWidth(string); }
    int CharWidth(int ch) override { return inner->CharWidth(ch); }
    int CharAdvance(int ch, int previous) override { return inner->CharAdvance(ch, previous); }
    void DrawString(Graphics* graphics, int x, int y, const DualString& string, const Color& color,
                    const Rect& clipRect) override
    {
        // The pointer is read once, so the start and the end of a string reach the same recorder.
        // With no recording running, the string is simply drawn.
        DrawRecorder* recorder = ActiveRecorder;
        if (recorder != nullptr)
            recorder->BeginText();
        inner->DrawString(graphics, x, y, string, color, clipRect);
        if (recorder != nullptr)
            recorder->EndText(string);
    }
    void SetLayerColor(const DualString& layerName, const Color& color) override { inner->SetLayerColor(layerName, color); }
    void SetLayerColor2(const DualString& layerName, const Color& color) override
    {
        inner->SetLayerColor2(layerName, color);
    }
    void SetTextureGroup(int group) override { inner->SetTextureGroup(group); }
    void SetSpacing(int spacing) override { inner->SetSpacing(spacing); }
    void PrecacheImages(bool flag) override { inner->PrecacheImages(flag); }
    void CommitImages() override { inner->CommitImages(); }
    bool StringIsDrawable(const DualString& string) override { return inner->StringIsDrawable(string); }
    void ReplaceMissingChars(DualString& string, int replacement) override { inner->ReplaceMissingChars(string, replacement); }
    DualString GetFilteredString(const DualString& string, int replacement) override
    {
        return inner->GetFilteredString(string, replacement);
    }
    std::unique_ptr<Font> Duplicate() const override
    {
        std::unique_ptr<Font> copy = inner->Duplicate();
        if (!copy)
            return nullptr;
        // The copy is wrapped again; a bare duplicate would draw its strings unmarked, and their
        // glyphs would be recorded as pictures.
        return std::make_unique<StandInFont>(std::move(copy));
    }
    bool SharesDataWith(const Font* font) const override
    {
        const auto* standIn = dynamic_cast<const StandInFont*>(font);
        return inner->SharesDataWith(standIn != nullptr ? standIn->inner : font);
    }

private:
    Font* inner = nullptr;
    std::unique_ptr<Font> owned;
};

// The widget and its visible children, back to front, as the manager draws them; (left, top) is
// the widget's place on the screen.
void DrawTree(Widget& widget, Graphics& g, DrawRecorder& recorder, int32_t left, int32_t top)
{
    // The owner is set before the widget draws and is replaced by each child in turn. It is not
    // set back afterwards, which works because a widget draws nothing more once its children have
    // begun.
    recorder.owner = Rect(left, top, widget.width, widget.height);
    widget.Draw(g);
    for (Widget* child : widget.widgets) {
        // A hidden child takes its whole subtree with it. The widget passed in at the top is drawn
        // without this test.
        if (child == nullptr || !child->visible)
            continue;
        // Each child gets its own copy of the graphics, so its offset does not carry over to its
        // siblings. The same offset is added to left and top, because the owner is kept in screen
        // coordinates: a child at (10, 5) in a widget at (100, 50) is owned at (110, 55).
        Graphics inner(g);
        inner.Translate(child->x, child->y);
        DrawTree(*child, inner, recorder, left + child->x, top + child->y);
    }
}

Rect Inset(const Rect& r, int32_t by)
{
    // A rectangle narrower than twice the inset gets a negative size: 6 wide with an inset of 4
    // gives -2. Outside still reports a positive overrun for any text measured against it.
    return Rect(r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by);
}

bool Holds(const Rect& outer, int32_t px, int32_t py)
{
    return px >= outer.x && py >= outer.y && px < outer.x + outer.width && py < outer.y + outer.height;
}

// How far the part runs out of the room on its worst side; 0 inside.
int32_t Outside(const Rect& part, const Rect& room)
{
    // A part at x 5, 20 wide, in a room at x 10, 30 wide, is 5 out on the left and -15 on the
    // right, so the result is 5 if it fits in height.
    return std::max({ room.x - part.x, room.y - part.y, part.x + part.width - room.x - room.width,
                      part.y + part.height - room.y - room.height, 0 });
}

std::string Place(const Rect& r)
{
    return std::to_string(r.width) + " x " + std::to_string(r.height) + " at (" + std::to_string(r.x) + ", " +
           std::to_string(r.y) + ")";
}

} // namespace

RecordingFonts::RecordingFonts()
{
    for (int32_t i = 0; i < RESOURCE_ID_COUNT; ++i) {
        const auto id = static_cast<ResourceId>(i);
        auto* real = GetResourceKind(id) == ResourceKind::Font ? static_cast<Font*>(GetResourceById(id)) : nullptr;
        // A font that is not loaded has nothing to stand in for and keeps its empty global.
        if (real == nullptr)
            continue;
        Swap swap { i, real, std::make_unique<StandInFont>(*real) };
        SetResourceGlobal(id, swap.standIn.get());
        swaps.push_back(std::move(swap));
    }
}

RecordingFonts::~RecordingFonts()
{
    for (Swap& swap : swaps)
        SetResourceGlobal(static_cast<ResourceId>(swap.id), swap.real);
}

DrawnScreen RecordDrawing(const std::string& where, const std::function<void(Graphics&)>& draw)
{
    DrawRecorder recorder;
    // The recorder in use is kept and put back afterwards, so a recording started inside another
    // one does not end the outer one's marking of texts.
    DrawRecorder* previous = ActiveRecorder;
    ActiveRecorder = &recorder;
    Graphics g(&recorder);
    draw(g);
    ActiveRecorder = previous;
    return DrawnScreen { where, std::move(recorder.parts) };
}

DrawnScreen RecordDrawing(const std::string& where, Widget& widget)
{
    return RecordDrawing(where, [&widget](Graphics& g) {
        // The drawing offset and the place given to DrawTree have to agree, or the recorded owners
        // would not match where the texts land. ActiveRecorder is already set here, since the
        // other overload runs this function after setting it.
        g.Translate(widget.x, widget.y);
        DrawTree(widget, g, *ActiveRecorder, widget.x, widget.y);
    });
}

std::vector<std::string> CheckDrawnTexts(const DrawnScreen& screen, int32_t margin)
{
    std::vector<std::string> faults;
    const Rect whole(0, 0, ScreenWidth, ScreenHeight);
    for (size_t i = 0; i < screen.parts.size(); ++i) {
        const DrawnPart& text = screen.parts[i];
        if (!text.text)
            continue;
        const std::string name = screen.where + ": \"" + text.what + "\" (" + Place(text.shown) + ")";
        const int32_t middleX = text.shown.x + text.shown.width / 2;
        const int32_t middleY = text.shown.y + text.shown.height / 2;
        // Its ground: the smallest picture under it that holds its middle; the screen without one.
        const DrawnPart* ground = nullptr;
        // Parts drawn after the text cannot be its ground, so the search ends at the text's own
        // index.
        for (size_t j = 0; j < i; ++j) {
            const DrawnPart& picture = screen.parts[j];
            if (picture.text || !Holds(picture.shown, middleX, middleY))
                continue;
            // The areas are multiplied in 64 bits. Of two grounds with equal area the one drawn
            // first stays.
            if (ground == nullptr ||
                int64_t { picture.shown.width } * picture.shown.height < int64_t { ground->shown.width } * ground->shown.height)
                ground = &picture;
        }
        const int32_t rim = ground != nullptr ? ground->outline : 0;
        const Rect room = Inset(ground != nullptr ? ground->shown : whole, rim + margin);
        if (const int32_t over = Outside(text.shown, room); over > 0) {
            const std::string edge =
                ground != nullptr ? ground->what + " (" + Place(ground->shown) + ")" : std::string("the screen");
            // With a margin of 4 and an outline of 2, the room starts 6 px inside the ground. A
            // text 3 px from the edge is 3 px over and is said to keep 3 px; one that starts 5 px
            // before the edge is 11 px over and is said to run 5 px out.
            faults.push_back(name + (over > margin + rim ? " runs " + std::to_string(over - margin - rim) + " px out of "
                                                         : " keeps " + std::to_string(margin + rim - over) + " px to the edge of ") +
                             edge + (rim > 0 ? " (its outline " + std::to_string(rim) + " px)" : std::string()) + "; a text keeps " +
                             std::to_string(margin) + " px clear of it");
        }
        // Without a ground, the check above has already measured the text against the screen, so
        // this one would report the same fault twice.
        if (const int32_t over = Outside(text.shown, Inset(whole, margin)); over > 0 && ground != nullptr)
            faults.push_back(name + " runs " + std::to_string(over) + " px into the screen's edge");
        // Drawings recorded without widgets leave the owner empty, and there is no widget edge to
        // measure against.
        if (text.owner.width > 0) {
            if (const int32_t over = Outside(text.shown, Inset(text.owner, margin)); over > 0)
                faults.push_back(name + (over > margin ? " runs " + std::to_string(over - margin) + " px out of"
                                                       : " keeps " + std::to_string(margin - over) + " px to the edge of") +
                                 " the widget that draws it (" + Place(text.owner) + "); a text keeps " +
                                 std::to_string(margin) + " px");
        }
        // The text grown by the margin on each side: meeting this rectangle means coming closer
        // than the margin.
        const Rect clear(text.shown.x - margin, text.shown.y - margin, text.shown.width + 2 * margin,
                         text.shown.height + 2 * margin);
        for (size_t j = 0; j < screen.parts.size(); ++j) {
            const DrawnPart& picture = screen.parts[j];
            // Texts are not compared with each other, and the ground has had its own check above.
            if (picture.text || &picture == ground)
                continue;
            // Pictures under it that hold its middle are grounds further down.
            if (j < i && Holds(picture.shown, middleX, middleY))
                continue;
            const bool over = j > i;
            // A later picture has to touch the text itself, an earlier one just its margin. With a
            // margin of 4 and a text over x 100 to 149, an earlier picture that starts at 153 on
            // the same rows is a fault and one at 154 is not; a later picture at 153 is none
            // either.
            if (!Meet(over ? text.shown : clear, picture.shown))
                continue;
            faults.push_back(name + (over ? " is covered by " : " has less than " + std::to_string(margin) + " px to ") +
                             picture.what + " (" + Place(picture.shown) + ")");
        }
    }
    return faults;
}

} // namespace Vorn::datagen
