/*
 * Builds widgets dressed in the skin's fonts, pictures and click sound, and holds the currently
 * installed skin in one shared counted reference. The Make functions return objects created with
 * new and keep no pointer to them, so the caller has to take them over. MakeButton reads its
 * picture from the dialogButtonImage slot, which is why MakeButtonWithImage can reuse it by
 * changing that slot for the length of one call.
 */
#include "VornAppFramework/widgets/DialogSkin.h"

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/widgets/ComboBox.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/ScrollbarWidget.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleLabel.h"
#include "VornAppFramework/widgets/Slider.h"

namespace Vorn {

namespace {

RefPtr<DialogSkin>& CurrentSkinReference()
{
    static RefPtr<DialogSkin> current;
    return current;
}

template <typename T>
void Empty(SkinSlot<T>& slot)
{
    DialogSkin::Fill<T>(slot, nullptr, false);
}

} // namespace

DialogSkinInst::~DialogSkinInst() = default;

DialogSkin::~DialogSkin()
{
    // Slots are emptied by hand, so a slot added to the skin needs its own line here.
    Empty(titleFont);
    Empty(widgetFont);
    Empty(bodyFont);
    Empty(listboxImage);
    Empty(checkboxImage);
    Empty(sliderThumbImage);
    Empty(sliderTrackImage);
    Empty(dialogButtonImage);
    Empty(dialogImage);
}

DialogButton* DialogSkin::MakeButton(int id, ButtonListener* listener, const DualString& label, const Font* font)
{
    Image* picture = dialogButtonImage.object;
    DialogButton* button = MakeDialogButton(picture, id, listener);
    // The caller's font wins; otherwise the skin's widget font is used, which may be null.
    button->SetFont(font != nullptr ? font : widgetFont.object);
    button->label = label;
    button->clickSoundId = buttonClickSoundId;
    // Without a picture the button gets no size here, so the caller has to set one.
    if (picture == nullptr)
        return button;
    const int rows = picture->GetRows();
    if (rows == 1 || rows == 3) {
        // Three stacked states, whatever rows the picture declares.
        const int w = picture->GetWidth();
        // A picture 92 high gives cells of 30 at 0, 30 and 60; the 2 rows of pixels left over are
        // not used.
        const int cell = picture->GetHeight() / 3;
        button->normalRect = Rect(0, 0, w, cell);
        button->overRect = Rect(0, cell, w, cell);
        button->downRect = Rect(0, 2 * cell, w, cell);
        button->Resize(0, 0, w, cell);
    } else if (rows == 2) {
        const Rect first = picture->GetCelRect(0);
        button->normalRect = first;
        // Two cells leave no separate hover look, so normal and over share the first. Row counts
        // other than 1, 2 and 3 set neither cells nor size.
        button->overRect = first;
        button->downRect = picture->GetCelRect(1);
        button->Resize(0, 0, first.width, first.height);
    }
    return button;
}

SimpleCheckbox* DialogSkin::MakeCheckbox(const DualString& label, int id, CheckboxListener* listener)
{
    auto* checkbox = new SimpleCheckbox(label, id, listener, checkboxImage.object);
    checkbox->clickSoundId = buttonClickSoundId;
    return checkbox;
}

SimpleCheckbox* DialogSkin::MakeFilledCheckbox(const DualString& label, int id, CheckboxListener* listener)
{
    SimpleCheckbox* checkbox = MakeCheckbox(label, id, listener);
    checkbox->fillCheck = true;
    return checkbox;
}

ComboBox* DialogSkin::MakeComboBox(int id, ListListener* listener)
{
    // The box doesn't own the skin it is given, so the skin has to outlive it.
    return new ComboBox(id, listener, this);
}

EditWidget* DialogSkin::MakeEditWidget(int id, EditListener* listener)
{
    auto* edit = new EditWidget(id, listener);
    edit->SetFont(widgetFont.object);
    // Without a font the field is just 4 high. The width stays 0 until the caller lays it out.
    const int fontHeight = widgetFont.object != nullptr ? widgetFont.object->GetHeight() : 0;
    edit->Resize(0, 0, 0, fontHeight + 4);
    return edit;
}

Slider* DialogSkin::MakeSlider(int id, SliderListener* listener)
{
    auto* slider = new Slider(sliderTrackImage.object, sliderThumbImage.object, id, listener);
    // The slider takes its height from the thumb and keeps its width.
    if (slider->thumbImage != nullptr)
        slider->Resize(0, 0, slider->width, slider->thumbImage->GetHeight());
    return slider;
}

SimpleLabel* DialogSkin::MakeLabel(const DualString& text, const Font* font)
{
    return new SimpleLabel(font != nullptr ? font : widgetFont.object, text);
}

Listbox* DialogSkin::MakeListbox(int id, ListListener* listener)
{
    return new Listbox(id, listener, this);
}

ListWidget* DialogSkin::MakeListWidget(int id, ListListener* listener)
{
    return new ListWidget(id, widgetFont.object, listener);
}

ScrollbarWidget* DialogSkin::MakeScrollbar(int id, ScrollListener* listener)
{
    auto* scrollbar = new ScrollbarWidget(id, listener);
    // Only the thickness is fixed here; the length is left to whoever places the bar.
    scrollbar->Resize(0, 0, 16, 0);
    return scrollbar;
}

DialogButton* DialogSkin::MakeDialogButton(Image* picture, int id, ButtonListener* listener)
{
    return new DialogButton(picture, id, listener);
}

void DialogSkin::InitDialog(SimpleDialog* /*dialog*/) {}

void DialogSkin::AdjustDialog(SimpleDialog* /*dialog*/) {}

DialogButton* DialogSkin::MakeButtonWithImage(int id, ButtonListener* listener, Image* picture,
                                              const DualString& label, const Font* font)
{
    // The slot is copied and assigned directly rather than through Fill, so the skin's own picture
    // is merely set aside and can be put back unchanged.
    const SkinSlot<Image> saved = dialogButtonImage;
    dialogButtonImage = SkinSlot<Image> { picture, false };
    DialogButton* button = nullptr;
    try {
        button = MakeButton(id, listener, label, font);
    } catch (...) {
        // Without this, a failure in MakeButton would leave the skin holding the caller's picture
        // for later buttons.
        dialogButtonImage = saved;
        throw;
    }
    dialogButtonImage = saved;
    return button;
}

DialogSkin* GetCurrentDialogSkin()
{
    // A plain pointer that adds no reference; it may be null, and a caller who keeps it must make
    // sure the skin stays alive.
    return CurrentSkinReference().Get();
}

DialogSkin& RequireCurrentDialogSkin(const char* whatNeedsIt)
{
    DialogSkin* skin = GetCurrentDialogSkin();
    // Meant for callers that can't work without a skin. whatNeedsIt must not be null, as it is
    // appended to the message as a C string.
    if (skin == nullptr)
        throw DialogSkinMissing(std::string("No dialog skin is installed; ") + whatNeedsIt +
                                " needs one (install it with SetCurrentDialogSkin first)");
    return *skin;
}

void SetCurrentDialogSkin(DialogSkin* skin)
{
    // Replaces the reference to the earlier skin. Passing null leaves none installed, and
    // RequireCurrentDialogSkin then throws.
    CurrentSkinReference() = skin;
}

void ReleaseDialogSkin()
{
    // Otherwise the static reference would hold the skin until the program exits, so this lets it
    // go while the rest of the application still exists.
    CurrentSkinReference() = nullptr;
}

} // namespace Vorn
