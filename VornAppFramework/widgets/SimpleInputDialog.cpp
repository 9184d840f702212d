/*
 * Adds a text field to SimpleDialog, with a blocking helper around it and conversions between
 * DualString and UTF-8. Ok and Enter both pass through ButtonDepress, which stores the text when a
 * key is set and then lets the base handle the press. ShowInputDialog reads the answer from a
 * listener that copied it at that moment, so it never needs the dialog after the wait unless it is
 * still registered.
 */
#include "VornAppFramework/widgets/SimpleInputDialog.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/DialogListener.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/RememberedFocus.h"
#include "VornAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdint>

namespace Vorn {

namespace {

const char* const RememberPrefix = "SimpleInputDialog_";

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Writes the lead byte with the length mark, then six bits per following byte: 0xE9 becomes C3 A9.
// The code is not checked, so callers must not pass half a surrogate pair.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Reads one UTF-8 sequence at text[pos]; 0 for a malformed, overlong or surrogate one.
uint32_t DecodeAt(const std::string& text, size_t& pos)
{
    const auto byteAt = [&text](size_t i) { return static_cast<uint8_t>(text[i]); };
    // The caller must make sure that pos is inside the text.
    const uint8_t lead = byteAt(pos);
    int extra = 0;
    uint32_t code = 0;
    // The smallest code that needs this many bytes; anything below it is overlong, such as C0 80,
    // which would decode to 0.
    uint32_t least = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1Fu;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0Fu;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07u;
        least = 0x10000;
    } else {
        ++pos;
        return 0;
    }
    size_t next = pos + 1;
    for (int i = 0; i < extra; ++i, ++next) {
        if (next >= text.size() || (byteAt(next) & 0xC0) != 0x80) {
            // The offending byte is not consumed, so the next call starts with it: E2 41 gives one
            // failure and then "A". pos still moves past the lead byte, so a caller's loop always
            // ends.
            pos = next;
            return 0;
        }
        code = (code << 6) | (byteAt(next) & 0x3Fu);
    }
    pos = next;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return code;
}

// The input dialog's owner waits for the result itself; the listener only keeps the confirmed
// text, taken while the dialog surely exists.
class InputAnswer final : public DialogListener {
public:
    explicit InputAnswer(SimpleInputDialog* asked) : dialog(asked) {}
    void DialogButtonPress(int /*dialogId*/, int /*buttonId*/) override {}
    void DialogButtonDepress(int /*dialogId*/, int buttonId) override
    {
        if (buttonId == 1000) {
            confirmed = true;
            // Copied here because the dialog may be gone by the time the wait returns.
            text = dialog->GetText();
        }
    }

    // Not owned, and followed only inside the callback.
    SimpleInputDialog* dialog;
    bool confirmed = false;
    DualString text;
};

} // namespace

std::string TextToUtf8(const DualString& text)
{
    std::string out;
    const int length = text.Length();
    for (int i = 0; i < length; ++i) {
        const int unit = text.CharAt(i);
        if (IsHighSurrogate(unit) && IsLowSurrogate(text.CharAt(i + 1))) {
            const int low = text.CharAt(++i);
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // low half was consumed by the ++i above.
            AppendUtf8(out, 0x10000u + ((static_cast<uint32_t>(unit) - 0xD800u) << 10) + (static_cast<uint32_t>(low) - 0xDC00u));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // Half a pair on its own has no valid UTF-8 form.
            out += '?';
        } else {
            AppendUtf8(out, static_cast<uint32_t>(unit));
        }
    }
    return out;
}

DualString Utf8ToText(const std::string& utf8)
{
    DualString text;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const uint8_t lead = static_cast<uint8_t>(utf8[pos]);
        const uint32_t code = DecodeAt(utf8, pos);
        // DecodeAt returns 0 for malformed input and for a genuine zero byte; the lead byte tells
        // them apart.
        if (code == 0 && lead != 0) {
            text.AppendChar('?');
        } else if (code >= 0x10000) {
            // The reverse split: 0x1F600 leaves 0xF600, giving D83D and DE00.
            const uint32_t offset = code - 0x10000;
            text.AppendChar(static_cast<int>(0xD800 + (offset >> 10)));
            text.AppendChar(static_cast<int>(0xDC00 + (offset & 0x3FF)));
        } else {
            text.AppendChar(static_cast<int>(code));
        }
    }
    return text;
}

SimpleInputDialog::SimpleInputDialog(int id, bool isModal, const DualString& header, const DualString& lines,
                                     const DualString& footer, int mode)
    : SimpleDialog(id, isModal, header, lines, footer, mode)
{
    // Made after the base constructor has finished, so editField is still null while the skin's
    // InitDialog runs. The dialog owns the field and also holds it as a child widget.
    editField.reset(skin->MakeEditWidget(0, this));
    AddWidget(editField.get());
}

SimpleInputDialog::~SimpleInputDialog()
{
    // Taken off the child list before the unique_ptr deletes it, so the base destructors do not
    // meet a dangling child.
    RemoveWidget(editField.get());
}

void SimpleInputDialog::AddedToManager(WidgetManager* newManager)
{
    SimpleDialog::AddedToManager(newManager);
    newManager->SetFocus(editField.get());
}

int SimpleInputDialog::GetPreferredHeight(int forWidth)
{
    return SimpleDialog::GetPreferredHeight(forWidth) + 40;
}

void SimpleInputDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    SimpleDialog::Resize(newX, newY, newWidth, newHeight);
    // The base call above has placed the buttons, whose positions the field depends on.
    const int left = frameInsets.left + innerInsets.left;
    const int right = frameInsets.right + innerInsets.right;
    const int bottom = frameInsets.bottom + innerInsets.bottom;
    // The row the buttons take, in the dialog's coordinates.
    const int buttonTop = yesButton != nullptr ? yesButton->y - y : height - bottom - buttonHeight;
    const int fieldHeight = editField->height;
    // The field keeps its height and ends 24 pixels above the buttons: with buttonTop 200 and
    // height 20 it starts at 156.
    editField->Resize(left, buttonTop - 24 - fieldHeight, width - left - right, fieldHeight);
}

void SimpleInputDialog::ButtonDepress(int id)
{
    VornAppBase* app = App();
    // Other buttons, Cancel included, leave the stored text as it was.
    if (id == 1000 && !rememberKey.empty() && app != nullptr)
        app->RegistryWriteString(rememberKey, TextToUtf8(GetText()));
    SimpleDialog::ButtonDepress(id);
}

void SimpleInputDialog::EditWidgetText(int /*id*/, const DualString& /*text*/)
{
    ButtonDepress(1000);
}

DualString SimpleInputDialog::GetText()
{
    return editField->text;
}

bool SimpleInputDialog::LoadRememberedText(const std::string& name)
{
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameChar))
        return false;
    // Set even when nothing is stored yet, so the first Ok creates the entry. True therefore means
    // that the name was accepted, not that a text was found.
    rememberKey = RememberPrefix + name;
    std::string stored;
    if (VornAppBase* app = App(); app != nullptr && app->RegistryReadString(rememberKey, stored)) {
        editField->SetText(Utf8ToText(stored), true, true);
        editField->SelectAll();
    }
    return true;
}

bool ShowInputDialog(DualString& text, const DualString& header, const DualString& body, int justification,
                     const std::string& name, int minWidth)
{
    VornAppBase* app = gVornApp;
    if (app == nullptr)
        return false;
    RememberedFocus focus;
    // Must come before AddDialog, because the dialog's field takes the focus once it has a
    // manager.
    focus.Remember(app->widgetManager.get());
    auto* dialog = new SimpleInputDialog(0, true, header, body, DualString(), 2);
    InputAnswer answer(dialog);
    // The listener lives on this stack frame, so the dialog must not call it after this function
    // returns.
    dialog->dialogListener = &answer;
    dialog->linesJustify = justification;
    const int w = std::max(dialog->width, minWidth);
    // On an 800-pixel screen a 300-pixel dialog starts at x = 250.
    dialog->Resize((app->width - w) / 2, 50, w, dialog->GetPreferredHeight(w));
    if (!name.empty())
        dialog->LoadRememberedText(name);
    // Comes after the remembered text so that the caller's text wins; the remember key stays set
    // either way.
    if (!text.Empty()) {
        dialog->editField->SetText(text, true, true);
        dialog->editField->SelectAll();
    }
    app->AddDialog(dialog);
    const int result = dialog->WaitForResult(false);
    // Whoever closed the dialog meanwhile also deleted it; only a dialog still registered is ours
    // to close.
    if (app->GetDialog(0) == dialog)
        app->KillDialog(0);
    focus.Restore();
    // Both must agree: the wait ended with Ok, and the listener saw that press and took the text.
    if (result != 1000 || !answer.confirmed)
        return false;
    text = answer.text;
    return true;
}

} // namespace Vorn
