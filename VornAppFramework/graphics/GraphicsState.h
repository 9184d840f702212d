#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Matrix3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Vorn {

class Font;
class Image;

// The part of a Graphics that copies and the saved-state stack carry. Copying copies every
// field, the transform stack included. Neither pointer is owned.
class GraphicsState {
public:
    GraphicsState();
    GraphicsState(const GraphicsState& other);
    GraphicsState& operator=(const GraphicsState& other);
    ~GraphicsState();

    // Every primitive is forwarded to it; never null once a Graphics is built.
    Image* destImage = nullptr;
    // Multiplies the alpha of every colour set while it is below 1.
    float alphaScale = 1.0f;
    // Added to every coordinate.
    float transX = 0.0f;
    float transY = 0.0f;
    // In destination pixels; nothing is drawn outside it.
    Rect clipRect;
    // The working colour: the colour as set, with the alpha scale applied.
    Color color;
    // The colour as last set.
    Color unscaledColor;
    // Used by text drawing.
    Font* font = nullptr;
    // 0 normal (alpha blending), 1 additive.
    int32_t drawMode = 0;
    // Drawn images are tinted with the working colour instead of opaque white.
    bool colorizeImages = false;
    // Stretched images use nearest-pixel sampling instead of smooth filtering.
    bool fastStretch = false;
    // Text drawing interprets caret colour codes.
    bool colorCodes = true;
    // Matrix image drawing filters bilinearly.
    bool linearBlend = false;
    // The destination lives on the 3D device.
    bool is3D = false;
    // The top (back) matrix applies to coordinates after the translation is added.
    std::vector<Matrix3> transformStack;
};

// The saved states of one Graphics, last in first out. The first few live inside the object, so
// that the pushes of the short-lived copies a frame's widgets draw through never reach the heap;
// deeper ones go to a vector. A popped place keeps its state, and with it the storage of its
// transform stack, for the next push to overwrite.
class GraphicsStateStack {
public:
    bool Empty() const { return depth == 0; }
    void Push(const GraphicsState& state);
    // The last state pushed; the stack must not be empty.
    const GraphicsState& Top() const;
    // Drops the last state pushed; nothing when the stack is empty.
    void Pop();

private:
    // Widgets and the board nest a few saves at most within one Graphics.
    static constexpr size_t InlineDepth = 4;

    std::array<std::optional<GraphicsState>, InlineDepth> inlineStates {};
    std::vector<GraphicsState> deeperStates;
    size_t depth = 0;
};

} // namespace Vorn
