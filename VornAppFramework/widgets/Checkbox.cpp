/*
 * Keeps a checked flag, flips it on a mouse press and draws the matching look. SetChecked and
 * MouseDown both store the new state before calling the listener, so a listener that asks the box
 * sees the new value. Both then repaint only if the box was not released during the call.
 */
#include "VornAppFramework/widgets/Checkbox.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/widgets/CheckboxListener.h"
#include "VornAppFramework/widgets/WidgetManager.h"

namespace Vorn {

Checkbox::Checkbox(Image* uncheckedImg, Image* checkedImg, int checkboxId, CheckboxListener* checkboxListener)
    : listener(checkboxListener), id(checkboxId), uncheckedImage(uncheckedImg), checkedImage(checkedImg)
{
    doFinger = true;
}

// The listener is told even when check equals the current state. Passing notify as false changes
// the state silently.
void Checkbox::SetChecked(bool check, bool notify)
{
    checked = check;
    ReleaseWatch watch(this);
    if (notify && listener != nullptr)
        listener->CheckboxChecked(id, checked);
    if (!watch.Released())
        MarkDirty();
}

bool Checkbox::IsChecked()
{
    return checked;
}

void Checkbox::Draw(Graphics& g)
{
    // The width of checkedRect alone chooses between two whole images and two cells of
    // uncheckedImage.
    if (checkedRect.width == 0 && uncheckedImage != nullptr && checkedImage != nullptr) {
        g.DrawImage(checked ? checkedImage : uncheckedImage, 0, 0);
    } else if (checkedRect.width != 0 && uncheckedImage != nullptr) {
        g.DrawImage(uncheckedImage, 0, 0, checked ? checkedRect : uncheckedRect);
    } else if (uncheckedImage == nullptr && checkedImage == nullptr) {
        g.SetColor(outlineColor);
        g.FillRect(0, 0, width, height);
        g.SetColor(insideColor);
        g.FillRect(1, 1, width - 2, height - 2);
        if (checked) {
            g.SetColor(checkColor);
            g.DrawLine(1, 1, width - 2, height - 2);
            g.DrawLine(width - 1, 1, 1, height - 2);
        }
    }
    // A single image without cells has nothing to show for the other state: nothing is drawn.
}

void Checkbox::MouseDown(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    if (clickSoundId >= 0 && manager != nullptr && manager->app != nullptr)
        manager->app->PlaySample(clickSoundId);
    // Flips the flag directly, so an override of SetChecked does not see clicks.
    checked = !checked;
    ReleaseWatch watch(this);
    if (listener != nullptr)
        listener->CheckboxChecked(id, checked);
    // The listener may take the box out of the tree, or destroy it.
    if (!watch.Released())
        MarkDirty();
}

} // namespace Vorn
