#pragma once

#include "VornAppFramework/base/DualString.h"

#include <cstdint>

namespace Vorn {

class ButtonListener;
class DialogButton;
class Font;
class SimpleDialog;
class SimpleLabelButton;

// The game's standard buttons, all in the current dialog skin's look (a DialogSkinMissing is
// thrown without one) or as label buttons. Labels come from the string table. The caller owns
// the new widget and adds it to its screen or dialog.

// The small font the game picks for its language once loading ends; null means FONT_SMALL.
extern Font* SmallButtonFont;

// The skin's button in the skin's own font.
DialogButton* MakeSkinButton(int32_t id, ButtonListener* listener, const DualString& label);
// The small menu button in the lower right corner of the 800 x 600 screen.
DialogButton* MakeLowerRightButton(int32_t id, ButtonListener* listener);
// The tiny options button in the upper right corner.
DialogButton* MakeTopRightButton(int32_t id, ButtonListener* listener);
// A back (left) or next (right) arrow button, widened to fit a long label.
DialogButton* MakeArrowButton(int32_t id, ButtonListener* listener, bool left);
// A label button with a dark outline that turns red under the pointer, widened by extraWidth.
SimpleLabelButton* CreateLabelButton(const Font* font, int32_t id, ButtonListener* listener, const DualString& label,
                                     int32_t extraWidth);
// CreateLabelButton with a white shadow of that alpha.
SimpleLabelButton* CreateShadowLabelButton(const Font* font, int32_t id, ButtonListener* listener,
                                           const DualString& label, int32_t extraWidth, int32_t shadowAlpha);
// Red text that turns white under the pointer; the disabled look is kept.
void SetRedButtonColours(SimpleLabelButton& button);
// The social-network icon and label for the trophy dialog's post button.
void StyleSocialButton(DialogButton& button);
// Slides the dialog in from above the screen, unless a screen transition is running.
void SlideInDialog(SimpleDialog& dialog);

} // namespace Vorn
