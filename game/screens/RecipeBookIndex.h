#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/widgets/ButtonListener.h"
#include "VornAppFramework/widgets/Widget.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Vorn {

class HyperlinkWidget;
class TutorialDialog;

// One line of the recipe book's list: the name shown and the catalogue entry it opens.
struct RecipeEntry {
    DualString name;
    int32_t catalogueIndex = 0;
};

// One index page of the recipe book: its title and the names of a run of the book's list as links
// in two sub-columns, the left one on the page's left margin and the right one right-aligned on
// its widest link; names the player was already given at a level carry a small check mark. A link
// opens its recipe in the owning dialog. The page itself lets the mouse through to its links.
class RecipeIndex : public Widget, public ButtonListener {
public:
    explicit RecipeIndex(TutorialDialog& owner);
    ~RecipeIndex() override;

    // The links of list entries from to to - 1 (link id = list index) on page number page;
    // chosen holds the catalogue indices that get a check mark.
    void SetEntries(const std::vector<RecipeEntry>& list, int32_t page, int32_t from, int32_t to,
                    const std::set<int32_t>& chosen);
    void Clear();
    void MeasureColumns();
    bool HasLink(int32_t id) const;

    void Draw(Graphics& g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void ButtonDepress(int id) override;

    const std::vector<std::unique_ptr<HyperlinkWidget>>& GetLinks() const { return links; }
    const std::vector<uint8_t>& GetCheckFlags() const { return checkFlags; }
    int32_t GetPageNumber() const { return pageNumber; }

private:
    TutorialDialog& dialog;
    std::vector<uint8_t> checkFlags;
    int32_t pageNumber = 1;
    std::vector<std::unique_ptr<HyperlinkWidget>> links;
    int32_t leftWidth = 0;
    int32_t rightWidth = 0;
};

} // namespace Vorn
