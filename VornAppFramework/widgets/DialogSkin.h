#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Vorn {

class ButtonListener;
class CheckboxListener;
class ComboBox;
class DialogButton;
class EditListener;
class EditWidget;
class Font;
class Graphics;
class Image;
class ListListener;
class ListWidget;
class Listbox;
class ScrollListener;
class ScrollbarWidget;
class SimpleCheckbox;
class SimpleDialog;
class SimpleLabel;
class Slider;
class SliderListener;

// One resource slot of a skin: the object and whether the skin owns (and deletes) it.
template <typename T>
struct SkinSlot {
    T* object = nullptr;
    bool owned = false;
};

// A per-dialog companion a skin may attach to each skinned dialog: it updates with the dialog,
// draws before and after it and follows its layout.
class DialogSkinInst : public RefCount {
public:
    ~DialogSkinInst() override;
    virtual void Update() = 0;
    virtual void DrawBefore(Graphics& g) = 0;
    virtual void DrawAfter(Graphics& g) = 0;
    virtual void Resize(int x, int y, int width, int height) = 0;
};

// The look of the skinned dialogs and widgets: their pictures, fonts and click sound, and the
// factory that makes their controls. An application changes the whole look by installing a
// subclass (SetCurrentDialogSkin) once its resources are loaded; every skinned dialog keeps a
// reference to the skin that was current when it was built.
//
// Every factory result is a new object owned by the caller. The widgets keep plain pointers to
// the skin's pictures (and copies of its fonts), so the pictures must outlive them.
class DialogSkin : public RefCount {
public:
    DialogSkin() = default;
    ~DialogSkin() override;
    DialogSkin(const DialogSkin&) = delete;
    DialogSkin& operator=(const DialogSkin&) = delete;

    // A dialog button with dialogButtonImage and its cells (three stacked states for a picture of
    // one or three rows, normal and over from cell 0 and down from cell 1 for two rows, the whole
    // picture as a box otherwise), sized to a cell; font null: widgetFont (the button keeps a
    // copy).
    virtual DialogButton* MakeButton(int id, ButtonListener* listener, const DualString& label, const Font* font);
    virtual SimpleCheckbox* MakeCheckbox(const DualString& label, int id, CheckboxListener* listener);
    // As MakeCheckbox; the plain look's mark is a filled square.
    virtual SimpleCheckbox* MakeFilledCheckbox(const DualString& label, int id, CheckboxListener* listener);
    virtual ComboBox* MakeComboBox(int id, ListListener* listener);
    // With widgetFont, one line high (font height + 4).
    virtual EditWidget* MakeEditWidget(int id, EditListener* listener);
    virtual Slider* MakeSlider(int id, SliderListener* listener);
    // font null: widgetFont.
    virtual SimpleLabel* MakeLabel(const DualString& text, const Font* font);
    virtual Listbox* MakeListbox(int id, ListListener* listener);
    virtual ListWidget* MakeListWidget(int id, ListListener* listener);
    // A plain scrollbar, 16 pixels wide.
    virtual ScrollbarWidget* MakeScrollbar(int id, ScrollListener* listener);
    virtual DialogButton* MakeDialogButton(Image* picture, int id, ButtonListener* listener);
    // Called at the end of every skinned dialog's construction; nothing here.
    virtual void InitDialog(SimpleDialog* dialog);
    // A second per-dialog hook for subclasses; nothing here and never called by the framework.
    virtual void AdjustDialog(SimpleDialog* dialog);

    // MakeButton with picture standing in for dialogButtonImage during the call.
    DialogButton* MakeButtonWithImage(int id, ButtonListener* listener, Image* picture, const DualString& label,
                                      const Font* font);

    // Deletes what the slot owns, then stores the object.
    template <typename T>
    static void Fill(SkinSlot<T>& slot, T* object, bool owned)
    {
        if (slot.owned && slot.object != object)
            delete slot.object;
        slot.object = object;
        slot.owned = owned;
    }

    SkinSlot<Image> dialogImage;
    SkinSlot<Image> dialogButtonImage;
    SkinSlot<Image> sliderTrackImage;
    SkinSlot<Image> sliderThumbImage;
    // Checked state in the top half, unchecked in the bottom half.
    SkinSlot<Image> checkboxImage;
    SkinSlot<Image> listboxImage;
    SkinSlot<Font> bodyFont;
    SkinSlot<Font> widgetFont;
    SkinSlot<Font> titleFont;
    // -1: none.
    int32_t buttonClickSoundId = -1;
};

// The process-wide current skin; null until one is installed.
DialogSkin* GetCurrentDialogSkin();
// The current skin, or a DialogSkinMissing naming what needed it.
DialogSkin& RequireCurrentDialogSkin(const char* whatNeedsIt);
// The new skin gains a reference, the old one loses one.
void SetCurrentDialogSkin(DialogSkin* skin);
// Drops the reference; the skin goes when no dialog holds it any more.
void ReleaseDialogSkin();

// Thrown when a skinned dialog or widget is built while no skin is installed.
class DialogSkinMissing : public std::runtime_error {
public:
    explicit DialogSkinMissing(const std::string& text) : std::runtime_error(text) {}
};

} // namespace Vorn
