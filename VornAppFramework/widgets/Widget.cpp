#include "VornAppFramework/widgets/Widget.h"

namespace Vorn {

Widget::~Widget() = default;

void Widget::Resize(int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    dirty = true;
}

// TODO: the placement flags are not applied yet; the widget only keeps its rectangle.
void Widget::Layout(int /*flags*/, Widget* /*reference*/, int /*offsetX*/, int /*offsetY*/, int /*offsetWidth*/,
                    int /*offsetHeight*/)
{
    Resize(x, y, width, height);
}

} // namespace Vorn
