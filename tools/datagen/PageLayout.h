#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// A rectangle of a page, in its pixels.
struct PageRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A text or a picture where a page draws it.
struct PagePart {
    // The text, or the picture's name, for the messages.
    std::string what;
    // What the part covers: a text from the top of its first line to the descenders of its last,
    // as wide as its widest line.
    PageRect covers;
    // A text: the width of the column it is wrapped in, which no line may pass (a word wider
    // than the column would); 0 for a text of one line that is never wrapped.
    int32_t column = 0;
    bool text = false;
};

// A page of texts among pictures (a help page, a recipe page), with the room its texts must stay
// in; the pictures may reach outside it.
struct PageLayout {
    std::string where;
    PageRect room;
    std::vector<PagePart> parts;
};

} // namespace Vorn::datagen
