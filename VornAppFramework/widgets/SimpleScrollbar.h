#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"

namespace Vorn {

class Graphics;
class Image;
class ScrollListener;

// A scrollbar drawn from pictures: a track box and a thumb with normal, dragged and hovered
// pictures, with configurable arrow placements and ends of the thumb's run. The skinned drawing
// lays the thumb out along y (skinned bars are vertical). Pictures are not owned.
class SimpleScrollbar : public ScrollbarWidget {
public:
    SimpleScrollbar(int scrollbarId, ScrollListener* scrollListener);

    void Draw(Graphics& g) override;
    void MouseLeave() override;
    void MouseMove(int mouseX, int mouseY) override;
    using ScrollbarWidget::MouseUp;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    // The arrows take upButtonRect and downButtonRect (its y counted from the bar's bottom).
    void ResizeScrollbar(int barX, int barY, int barWidth, int barHeight) override;
    void DrawThumb(Graphics& g, int thumbX, int thumbY, int thumbW, int thumbH) override;
    // The length less both end insets; at least 10.
    int GetTrackSize() override;
    int GetThumbPosition() override;
    // A thumb that fills its run has nowhere to go: the value stays.
    void SetThumbPosition(int position) override;

    Rect upButtonRect;
    Rect downButtonRect;
    Image* trackImage = nullptr;
    Insets trackInsets;
    bool thumbHover = false;
    Image* thumbImage = nullptr;
    Image* thumbDownImage = nullptr;
    Image* thumbOverImage = nullptr;
    int thumbOffsetX = 0;
    // Split lines of the thumb's box; all 0: an even split.
    Insets thumbSplit;
    // Where the thumb's run begins and ends along the bar.
    Insets endInsets;

private:
    int RunStart() const { return horizontal ? endInsets.left : endInsets.top; }
};

} // namespace Vorn
