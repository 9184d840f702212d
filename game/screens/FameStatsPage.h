#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/widgets/ListListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

class Graphics;
class Listbox;
class QuorvaneProfile;

// A heading of the statistics list with its entries (text, value).
class StatsGroup : public RefCount {
public:
    DualString title;
    std::vector<std::pair<DualString, int32_t>> entries;
};

// One line of the statistics list: its label, its value text (empty for a line without one) and
// how it is laid out.
struct StatsLine {
    // Plain lines centre a label without a value; group lines move the split 30 pixels right and
    // right-align a lone label.
    static constexpr int32_t Plain = 0;
    static constexpr int32_t Group = 2;

    DualString label;
    DualString value;
    int32_t kind = Plain;
};

// The fame screen's statistics page: one scrolling list of what the player has served, grouped
// and ordered from most to least, then how each kind of customer left. Which lines exist and
// which served item types each adds up is the string table's business (entries 1456 to 1621 and
// their "type", "plus" and "minus" attributes); the counts are the profile's. Main thread only.
class FameStatsPage final : public ListListener {
public:
    static constexpr int32_t ListId = 300;
    static constexpr int32_t ListX = 40;
    static constexpr int32_t ListY = 190;
    static constexpr int32_t ListWidth = 720;
    static constexpr int32_t ListHeight = 340;

    // Every line of the list for the player, in order.
    static std::vector<StatsLine> BuildLines(const QuorvaneProfile& profile);
    // The count an entry's "type" attribute names: a served item type, or "@cups", "@frypacks"
    // and "@bowls" (any case) for the game's sums of containers; 0 for a name nobody knows and -1
    // for an entry without the attribute (a group heading).
    static int32_t GetStatValue(const QuorvaneProfile& profile, int32_t stringId);
    // The served counts of the item types the attribute names, separated by commas and blanks;
    // unknown names count 0.
    static int32_t GetItemSetSum(const QuorvaneProfile& profile, const std::string& attribute, int32_t stringId);

    // A new list box of the skin holding the player's lines, placed on the screen and scrolled
    // to the position; this page draws its lines and must outlive it. The caller owns the box.
    std::unique_ptr<Listbox> MakeList(const QuorvaneProfile& profile, double scrollPosition);
    void ListDrawLine(Graphics& g, int id, int line, int y, const DualString& text, int x, int baseline) override;
    // The lines and the list are forgotten (the screen deletes the list).
    void Clear();

    std::vector<StatsLine> lines;

private:
    // Not owned.
    Listbox* box = nullptr;
};

} // namespace Vorn
