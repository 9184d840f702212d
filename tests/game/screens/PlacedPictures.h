// Placed pictures of a screen, recorded without a window: a screen drawn, with its child widgets,
// into a destination that keeps no pixels but records every picture drawn and where. Where a
// picture shows is what its pixels cover there, not its whole rectangle: a frame may keep clear
// rows round its edge so that its neighbour may stand close.
#pragma once

#include "VornAppFramework/graphics/CalcBoundsImage.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/Matrix3.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/Widget.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn::test {

// A picture as it shows on the screen: the part of the destination its pixels cover.
struct Placed {
    Image* picture = nullptr;
    Rect shown;
};

inline bool Intersects(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

inline bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

inline Rect Union(const Rect& a, const Rect& b)
{
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return Rect(left, top, right - left, bottom - top);
}

inline std::string Describe(const Rect& r)
{
    std::ostringstream text;
    text << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return text.str();
}

// The rows and columns of the source part whose pixels are not wholly transparent; false when
// there are none. Pictures without pixels of their own count as covering all of the part.
inline bool OpaquePart(Image* picture, const Rect& part, Rect& opaque)
{
    auto* memory = dynamic_cast<MemoryImage*>(picture);
    const std::optional<Rect> bounds = memory != nullptr ? GetOpaqueBounds(*memory, part) : std::nullopt;
    if (!bounds.has_value()) {
        opaque = part;
        return true;
    }
    if (bounds->width <= 0)
        return false;
    opaque = *bounds;
    return true;
}

// A screen-sized destination that draws nothing and keeps each picture drawn into it; the blits
// of one picture that follow each other (the nine parts of a box) make one placed picture.
class PlacementRecorder : public CalcBoundsImage {
public:
    PlacementRecorder()
    {
        width = 800;
        height = 600;
    }

    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override
    {
        CalcBoundsImage::Blt(image, x, y, srcRect, color, drawMode);
        Add(image, srcRect, Rect(x, y, srcRect.width, srcRect.height));
    }
    void BltParts(Image* image, const BlitPart* parts, size_t count, const Color& color, int drawMode) override
    {
        for (size_t i = 0; i < count; ++i)
            Blt(image, parts[i].x, parts[i].y, parts[i].srcRect, color, drawMode);
    }
    void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode) override
    {
        CalcBoundsImage::BltAtFloat(image, x, y, srcRect, clipRect, color, drawMode);
        Add(image, srcRect, Rect(static_cast<int32_t>(x), static_cast<int32_t>(y), srcRect.width, srcRect.height));
    }
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect, const Color& color,
                    int drawMode, bool fastStretch) override
    {
        CalcBoundsImage::StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, fastStretch);
        Add(image, srcRect, destRect);
    }

    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
                   int drawMode, const Rect& srcRect, bool linearBlend) override
    {
        CalcBoundsImage::BltMatrix(image, x, y, matrix, clipRect, color, drawMode, srcRect, linearBlend);
        Rect opaque;
        if (image == nullptr || srcRect.width <= 0 || srcRect.height <= 0 || !OpaquePart(image, srcRect, opaque))
            return;
        // The source part centred on (x, y) and turned by the matrix, as the blit places it.
        const auto w = static_cast<float>(srcRect.width);
        const auto h = static_cast<float>(srcRect.height);
        Matrix3 placedBy;
        placedBy.Translate(-w / 2.0f, -h / 2.0f);
        placedBy = matrix * placedBy;
        placedBy.Translate(x, y);
        float left = 1e9f;
        float top = 1e9f;
        float right = -1e9f;
        float bottom = -1e9f;
        const auto ox = static_cast<float>(opaque.x - srcRect.x);
        const auto oy = static_cast<float>(opaque.y - srcRect.y);
        const auto ow = static_cast<float>(opaque.width);
        const auto oh = static_cast<float>(opaque.height);
        for (const FPoint corner : { FPoint(ox, oy), FPoint(ox + ow, oy), FPoint(ox, oy + oh), FPoint(ox + ow, oy + oh) }) {
            const FPoint mapped = placedBy.TransformPoint(corner);
            left = std::min(left, mapped.x);
            right = std::max(right, mapped.x);
            top = std::min(top, mapped.y);
            bottom = std::max(bottom, mapped.y);
        }
        // Cut to the clip, as the blit cuts what it draws.
        left = std::max(left, static_cast<float>(clipRect.x));
        top = std::max(top, static_cast<float>(clipRect.y));
        right = std::min(right, static_cast<float>(clipRect.x + clipRect.width));
        bottom = std::min(bottom, static_cast<float>(clipRect.y + clipRect.height));
        if (right <= left || bottom <= top)
            return;
        const auto x0 = static_cast<int32_t>(std::floor(left));
        const auto y0 = static_cast<int32_t>(std::floor(top));
        placed.push_back({ image, Rect(x0, y0, static_cast<int32_t>(std::ceil(right)) - x0,
                                        static_cast<int32_t>(std::ceil(bottom)) - y0) });
        lastWasBox = false;
    }

    std::vector<Placed> placed;

private:
    void Add(Image* image, const Rect& srcRect, const Rect& destRect)
    {
        Rect opaque;
        if (image == nullptr || srcRect.width <= 0 || srcRect.height <= 0 || !OpaquePart(image, srcRect, opaque))
            return;
        // The covered part of the source mapped to the destination (stretched parts scale).
        const Rect shown(destRect.x + (opaque.x - srcRect.x) * destRect.width / srcRect.width,
                         destRect.y + (opaque.y - srcRect.y) * destRect.height / srcRect.height,
                         std::max(opaque.width * destRect.width / srcRect.width, 1),
                         std::max(opaque.height * destRect.height / srcRect.height, 1));
        if (!placed.empty() && placed.back().picture == image && lastWasBox) {
            placed.back().shown = Union(placed.back().shown, shown);
        } else {
            placed.push_back({ image, shown });
        }
        lastWasBox = srcRect.width < image->GetWidth() || srcRect.height < image->GetHeight();
    }

    bool lastWasBox = false;
};

// The widget and its visible children, back to front, as the manager draws them.
inline void DrawTree(Widget& widget, Graphics& g)
{
    widget.Draw(g);
    for (Widget* child : widget.widgets) {
        if (child == nullptr || !child->visible)
            continue;
        Graphics inner(g);
        inner.Translate(child->x, child->y);
        DrawTree(*child, inner);
    }
}

inline std::vector<Placed> DrawnPictures(Widget& widget)
{
    PlacementRecorder recorder;
    Graphics g(&recorder);
    g.Translate(widget.x, widget.y);
    DrawTree(widget, g);
    return recorder.placed;
}

// What the drawing's pixels cover, as one rectangle; empty when it draws nothing.
template <typename Drawing>
Rect CoveredBy(Drawing draw)
{
    PlacementRecorder recorder;
    Graphics g(&recorder);
    draw(g);
    Rect covered(0, 0, 0, 0);
    for (size_t i = 0; i < recorder.placed.size(); ++i)
        covered = i == 0 ? recorder.placed[i].shown : Union(covered, recorder.placed[i].shown);
    return covered;
}

inline std::vector<Placed> OfPictures(const std::vector<Placed>& placed, const std::set<Image*>& pictures)
{
    std::vector<Placed> chosen;
    for (const Placed& picture : placed) {
        if (pictures.count(picture.picture) != 0)
            chosen.push_back(picture);
    }
    return chosen;
}

// Every pair of the pictures that overlaps, one line each, named by the given names.
inline std::vector<std::string> Overlaps(const std::vector<Placed>& placed, const std::map<Image*, std::string>& names)
{
    std::vector<std::string> found;
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            if (!Intersects(placed[i].shown, placed[j].shown))
                continue;
            found.push_back(names.at(placed[i].picture) + " " + Describe(placed[i].shown) + " overlaps " +
                            names.at(placed[j].picture) + " " + Describe(placed[j].shown));
        }
    }
    return found;
}

inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace Vorn::test
