#pragma once

#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/widgets/Widget.h"

#include <memory>

namespace Vorn {

class Font;
class Graphics;
class Image;
class SliderListener;

// A value from 0 to 1 shown as a thumb on a track, horizontal or vertical. A press on the thumb
// drags it; a press elsewhere on the track jumps there. The listener hears each change while
// dragging and the value on every release. Images and listener belong to the creator and must
// outlive the slider; valueFont is the slider's own.
class Slider : public Widget {
public:
    Slider(Image* track, Image* thumb, int sliderId, SliderListener* sliderListener);
    ~Slider() override;

    // Clamps to 0 to 1 and stores without telling the listener.
    virtual void SetValue(double newValue);

    // The track's length along the slider, less textReserve; at least 1.
    int GetTrackWidth();
    int GetTrackHeight();

    void Draw(Graphics& g) override;
    void MouseDownClicks(int mouseX, int mouseY, int clicks) override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseDrag(int mouseX, int mouseY) override;
    using Widget::MouseUp;
    void MouseUp(int mouseX, int mouseY) override;
    void MouseLeave() override;

    // Not owned.
    SliderListener* listener = nullptr;
    double value = 0.0;
    int id = 0;
    // Not owned.
    Image* trackImage = nullptr;
    Image* thumbImage = nullptr;
    // Extra pixels on each side of the thumb that still grab it.
    int thumbGrabMargin = 0;
    // Draws the value as a percentage in the reserved end of the track.
    std::unique_ptr<Font> valueFont;
    bool dragging = false;
    // Where within the thumb it was grabbed.
    int dragOffsetX = 0;
    int dragOffsetY = 0;
    // Pixels at the end of the track kept free for the percentage.
    int textReserve = 0;
    Color textColor = Color(255, 255, 255);
    bool horizontal = true;

private:
    int ThumbWidth() const;
    int ThumbHeight() const;
    // The thumb's offset along the slider.
    int ThumbPos();
    void SetCursor(int kind);
};

} // namespace Vorn
