#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Matrix3.h"

#include <cstdint>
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

} // namespace Vorn
