#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/widgets/SimpleDialog.h"

#include <cstdint>
#include <memory>

namespace Vorn {

class BeginLevelCharWidget;
class CustomerAnim;
class Image;

// One kind of customer presented: its picture, name, two texts and a closing line. A modal dialog
// (id 14) when a kind is met for the first time, or a panel the begin-level screen draws itself
// under its portraits without ever adding it to the manager.
class CustomerIntroDialog : public SimpleDialog {
public:
    static constexpr int32_t DialogId = 14;
    // The texts' column starts this far in and ends TextRightMargin short of the panel's right
    // edge; the closing line follows its label ClosingGap pixels after it, on one line.
    static constexpr int32_t TextColumnX = 247;
    static constexpr int32_t TextRightMargin = 20;
    static constexpr int32_t ClosingGap = 9;

    // kind -1: none yet.
    explicit CustomerIntroDialog(int32_t kind);
    ~CustomerIntroDialog() override;

    void Update() override;
    void Draw(Graphics& g) override;
    void KeyChar(char16_t character) override;

    // Clamped to 0..20; sizes the dialog to its texts.
    void SetCustomer(int32_t kind);
    // Not owned; null: no source (no "new" mark).
    void SetSource(BeginLevelCharWidget* portrait);
    BeginLevelCharWidget* GetSource() const { return source; }
    // Returns the height the content needs, at least the given one.
    int32_t DrawPanel(Graphics& g, int32_t panelX, int32_t panelY, int32_t panelWidth, int32_t panelHeight);

    int32_t GetKind() const { return kind; }
    int32_t GetNeededHeight() const { return neededHeight; }

private:
    bool SourceIsNew() const;

    BeginLevelCharWidget* source = nullptr;
    int32_t shownKind = 0;
    Image* portrait = nullptr;
    Rect portraitCel;
    DualString firstText;
    DualString secondText;
    int32_t kind = 0;
    DualString name;
    DualString closingLine;
    int32_t neededHeight = 0;
    int32_t portraitOffsetX = 0;
    // The dog of the dog-bag customer, drawn beside its owner as the board shows it.
    std::unique_ptr<CustomerAnim> companion;
};

} // namespace Vorn
