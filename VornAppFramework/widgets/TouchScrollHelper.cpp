/*
 * Turns a sideways drag into a pixel offset of the current page and, after the release, changes
 * that offset by speed on each Update until the page has left or come back. Touch and mouse share
 * one path: the start sets dragOrigin, moves derive offset and targetPage, the end chooses the
 * state, and Finish commits the page. ScrollBy joins that path at the Update stage. A negative
 * offset brings in the next page from the right, a positive one the previous page from the left.
 */
#include "VornAppFramework/widgets/TouchScrollHelper.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Vorn {

TouchScrollHelper::TouchScrollHelper() = default;

int TouchScrollHelper::Wrapped(int value) const
{
    if (pageCount <= 0)
        return 0;
    // The remainder keeps the sign of value: with 5 pages, -1 gives -1 and becomes 4.
    const int rest = value % pageCount;
    return rest < 0 ? rest + pageCount : rest;
}

void TouchScrollHelper::TouchBegan(int touchIndex, int touchX, int /*touchY*/)
{
    if (!enabled || (manager != nullptr && manager->RejectSecondTouch(touchIndex, this)))
        return;
    // A running slide keeps its offset: a touch at 300 with offset -120 sets the origin to 420, so
    // the page does not jump. A fade has no position to pick up and is dropped.
    if (offset == 0 || style != SlideStyle) {
        offset = 0;
        targetPage = NoPage;
        dragOrigin = touchX;
    } else {
        // The finger picks up the page where the slide has brought it.
        dragOrigin = touchX - offset;
    }
    dragging = true;
    state = 0;
    style = SlideStyle;
    speed = 40;
}

void TouchScrollHelper::TouchMoved(int /*touchIndex*/, int touchX, int /*touchY*/)
{
    if (!dragging || !enabled)
        return;
    int lower = -width;
    int upper = width;
    if (!wrap && page >= pageCount - 1)
        lower = -100;
    else if (!wrap && page == 0)
        upper = 100;
    // The inner maximum keeps the bounds in order, which std::clamp requires, even for a negative
    // width.
    offset = std::clamp(touchX - dragOrigin, lower, std::max(lower, upper));
    // Without wrap this can be -1 or pageCount at the ends, and DrawSlide passes it on to the
    // drawer as it is.
    targetPage = offset <= 0 ? page + 1 : page - 1;
    if (wrap)
        targetPage = Wrapped(targetPage);
    MarkDirty();
}

void TouchScrollHelper::TouchEnded(int /*touchIndex*/, int /*touchX*/, int /*touchY*/)
{
    if (!dragging || !enabled)
        return;
    dragging = false;
    if (offset == 0)
        return;
    style = SlideStyle;
    const bool atFirst = !wrap && page == 0;
    const bool atLast = !wrap && page >= pageCount - 1;
    // A pull of 39 pixels returns to the page, one of 40 turns it.
    if (std::abs(offset) < 40 || (offset > 0 && atFirst) || (offset < 0 && atLast))
        state = -1;
    else
        state = 1;
}

void TouchScrollHelper::Update()
{
    Widget::Update();
    if (state == 0)
        return;
    bool done = false;
    if (state == 1) {
        // With width 320, offset -100 and speed 40, the turn ends on the sixth update, at -340.
        if (offset < 1) {
            offset -= speed;
            done = offset <= -width;
        } else {
            offset += speed;
            done = offset >= width;
        }
    } else {
        // An offset that lands exactly on 0 is not done yet and takes one more update.
        if (offset < 1) {
            offset += speed;
            done = offset > 0;
        } else {
            offset -= speed;
            done = offset < 0;
        }
    }
    if (done)
        Finish();
    MarkDirty();
}

void TouchScrollHelper::Finish()
{
    // State 0 commits too, so a call in the middle of a drag turns the page. The limit matters
    // when the page count shrank during the turn.
    if (state != -1 && targetPage != NoPage)
        page = targetPage < 0 ? 0 : std::min(targetPage, pageCount - 1);
    dragging = false;
    offset = 0;
    state = 0;
    targetPage = NoPage;
}

void TouchScrollHelper::ScrollBy(int pages)
{
    // Commits a running turn first, so two quick calls with 1 advance two pages.
    Finish();
    const int next = Wrapped(page + pages);
    if (!animateTurns) {
        page = next;
    } else {
        targetPage = next;
        dragging = false;
        state = 1;
        style = turnStyle;
        // One pixel is enough to give Update and the drawing their direction. It follows the sign
        // of pages, so wrapping from the last page to the first still moves forward.
        offset = pages <= 0 ? 1 : -1;
        speed = turnSpeed;
    }
    MarkDirty();
}

void TouchScrollHelper::SetPageCount(int count)
{
    pageCount = count;
    // The upper limit comes first: a count of 0 makes page -1, which the next test lifts to 0.
    if (page > count - 1)
        page = count - 1;
    if (page < 0)
        page = 0;
}

void TouchScrollHelper::Draw(Graphics& /*g*/) {}

void TouchScrollHelper::DrawPages(Graphics& g, Widget& drawer)
{
    g.PushState();
    if (pageRect.width > 0)
        g.ClipRect(pageRect.x + x, pageRect.y + y, pageRect.width, pageRect.height);
    else
        g.ClipRect(x, y, width, height);
    g.Translate(x, y);
    if (offset == 0)
        drawer.DrawTouchPage(g, pageValue, page);
    else if (style != FadeStyle || dragging)
        DrawSlide(g, drawer);
    else
        DrawFade(g, drawer);
    g.PopState();
}

void TouchScrollHelper::DrawSlide(Graphics& g, Widget& drawer)
{
    // The two pages stay edge to edge: at width 320 and offset -100 the target is drawn at 220.
    const int targetX = offset <= 0 ? offset + width : offset - width;
    g.Translate(targetX, 0);
    drawer.DrawTouchPage(g, pageValue, targetPage);
    g.Translate(-targetX, 0);
    g.Translate(offset, 0);
    drawer.DrawTouchPage(g, pageValue, page);
    g.Translate(-offset, 0);
}

void TouchScrollHelper::DrawFade(Graphics& g, Widget& drawer)
{
    drawer.DrawTouchPage(g, pageValue, page);
    if (width <= 0)
        return;
    // Offset 80 of width 320 gives alpha 63, so the target gradually covers the opaque current
    // page.
    const int alpha = std::clamp(std::abs(offset) * 255 / width, 0, 255);
    const bool wasColorizing = g.GetColorizeImages();
    const Color savedColor = g.GetColor();
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 255, 255, alpha));
    drawer.DrawTouchPage(g, pageValue, targetPage);
    g.SetColorizeImages(wasColorizing);
    g.SetColor(savedColor);
}

void TouchScrollHelper::MouseDownClicks(int mouseX, int mouseY, int clicks)
{
    if (clicks == 1)
        TouchBegan(0, mouseX, mouseY);
}

void TouchScrollHelper::MouseUpClicks(int mouseX, int mouseY, int clicks)
{
    Widget::MouseUpClicks(mouseX, mouseY, clicks);
    if (clicks == 1)
        TouchEnded(0, mouseX, mouseY);
}

void TouchScrollHelper::MouseDrag(int mouseX, int mouseY)
{
    if (manager != nullptr && manager->IsLeftButtonDown())
        TouchMoved(0, mouseX, mouseY);
}

} // namespace Vorn
