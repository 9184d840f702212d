#pragma once

#include "game/items/drawing/StringIds.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/widgets/SimpleDialog.h"
#include "VornAppFramework/widgets/TouchScrollHelper.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class DialogButton;

// The game's help (id 10): one page at a time with arrows that leaf through the pages in a ring
// and a page counter between them. Normally each of the ten pages is a prepared picture; the
// developer key "n" switches to text pages composed from the string table's help markup, where
// each entry is a block of word-wrapped text placed by its attributes, optionally with a picture.
// Button 1000 reports to the dialog listener.
class HelpDialog : public SimpleDialog {
public:
    static constexpr int32_t DialogId = 10;
    static constexpr int32_t LeftArrowId = 0;
    static constexpr int32_t RightArrowId = 1;
    static constexpr int32_t PicturePageCount = 10;
    static constexpr int32_t FirstMarkupEntry = StringId::Page1;
    static constexpr int32_t LastMarkupEntry = StringId::HelpBlank1815;

    HelpDialog();
    ~HelpDialog() override;

    // A new pager (keeping the current page), new arrows and the page list.
    void CreatePager();
    // Text mode: one page per markup section; a table without sections gives no pages.
    void BuildPages();

    void Update() override;
    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyChar(char16_t character) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void DrawTouchPage(Graphics& g, int pageValue, int page) override;
    void ButtonDepress(int id) override;

    // Markup: g stands at the page area's top-left corner.
    void DrawPage(Graphics& g, int32_t page);
    // The blocks from entry first up to the next entry whose key is empty or starts a section.
    void DrawTextBlocks(Graphics& g, int32_t first, int32_t page);
    // The attribute read as a number relative to the bases; the default when it is absent.
    static int32_t GetRelativeInt(int32_t entry, const char* name, int32_t defaultValue, int32_t base,
                                  int32_t secondBase);
    // The attribute's list of numbers appended to list; false when it is absent.
    static bool ParseIntList(int32_t entry, const char* name, std::vector<int32_t>& list);
    // A named picture of the markup at (x, y); an unknown name draws nothing.
    void DrawPicture(Graphics& g, const std::string& name, int32_t x, int32_t y);

    int32_t GetPage() const { return pager != nullptr ? pager->page : 0; }
    int32_t GetPageCount() const { return pager != nullptr ? pager->pageCount : 0; }
    const std::vector<int32_t>& GetPageSections() const { return pageSections; }

    bool textMode = false;
    Rect pageArea { 50, 110, 500, 283 };

private:
    void DrawPicturePage(Graphics& g);
    void DrawTextPages(Graphics& g);
    void DrawFrame(Graphics& g, const Rect& around);
    void DrawAnimatedIcon(Graphics& g, Image* image, int32_t x, int32_t y);
    void DrawTreatTray(Graphics& g, int32_t x, int32_t y);
    // The robot awake on its jet, and the item chooser's two offers, their top-left at (x, y).
    void DrawAwakeRobot(Graphics& g, int32_t x, int32_t y);
    void DrawMenuChoice(Graphics& g, int32_t x, int32_t y);
    void DrawMainMenuPicture(Graphics& g);
    void DrawMachinePicture(Graphics& g);
    void DrawOrderBubble(Graphics& g);
    void RemovePager();

    std::unique_ptr<DialogButton> rightArrow;
    std::vector<int32_t> pageSections;
    std::vector<int32_t> pageSubPages;
    std::unique_ptr<DialogButton> leftArrow;
    std::unique_ptr<TouchScrollHelper> pager;
};

// The help markup's number forms, for any text. A relative number: "+" and a number adds base,
// "+b" and a number adds base and secondBase, anything else is the number itself; empty text
// gives the default. Numbers are an optional sign and leading decimal digits (0 without any),
// held at the int32 range.
int32_t ReadHelpRelativeInt(const std::string& text, int32_t defaultValue, int32_t base, int32_t secondBase);
// A list of numbers separated by ",", each decimal or 0x hexadecimal, optionally negative, held
// at the int32 range; appended to list. False for empty text.
bool ReadHelpIntList(const std::string& text, std::vector<int32_t>& list);

} // namespace Vorn
