#pragma once

#include "VornAppFramework/base/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
class Font;
class Graphics;
class Widget;
}

namespace Vorn::datagen {

// A picture or a text as a screen drew it, in the order of drawing: what its pixels cover on the
// screen (the nine parts of a box count as one picture; a text is one line as one string drawn).
struct DrawnPart {
    // The picture's resource name, or the text's words.
    std::string what;
    Rect shown;
    bool text = false;
    // A text: the widget that drew it, on the screen (empty for a drawing without widgets).
    Rect owner;
    // A picture: how thick its outline is, the dark rim at its edges that a text keeps clear of.
    int32_t outline = 0;
};

struct DrawnScreen {
    std::string where;
    std::vector<DrawnPart> parts;
};

// While it lives, every font of the resource globals draws through a stand-in that lets a
// recording tell a text's pixels from a picture's. Skins and widgets made while it lives take the
// stand-ins; they must be gone before it ends. One at a time.
class RecordingFonts {
public:
    RecordingFonts();
    ~RecordingFonts();
    RecordingFonts(const RecordingFonts&) = delete;
    RecordingFonts& operator=(const RecordingFonts&) = delete;

private:
    struct Swap {
        int32_t id;
        Font* real;
        std::unique_ptr<Font> standIn;
    };
    std::vector<Swap> swaps;
};

// What the widget and its visible children draw, back to front as the widget manager draws them,
// on an 800 x 600 screen. The texts are told apart only while RecordingFonts lives.
DrawnScreen RecordDrawing(const std::string& where, Widget& widget);
// What the drawing draws, from the screen's origin.
DrawnScreen RecordDrawing(const std::string& where, const std::function<void(Graphics&)>& draw);

// The room a text keeps to the edges of what it is drawn on and to every other picture.
constexpr int32_t TextEdgeMargin = 4;

// Every text stands inside the widget that draws it and on its ground, the smallest picture
// drawn before it that holds the middle of the text (the screen without one), with the margin to
// their edges (inside the ground's outline); every other picture drawn before it that does not hold its middle stays the margin
// clear of it, and no picture drawn after it meets it. One message per fault, naming the screen,
// the text and what it meets.
std::vector<std::string> CheckDrawnTexts(const DrawnScreen& screen, int32_t margin = TextEdgeMargin);

} // namespace Vorn::datagen
