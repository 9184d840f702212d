#pragma once

#include "game/items/core/ItemTypeIds.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

// The placement values of one item type, as the item-coordinates file gives them. A type the
// file does not mention keeps these defaults.
struct ItemCoords {
    // The anchor: offset from the picture's top-left corner to the item's position.
    int32_t ox = 0;
    int32_t oy = 0;
    int32_t height = 0;
    int32_t layer = 0;
    int32_t adjustX = 0;
    int32_t adjustY = 0;
    // Where a dish of this type shows its row of dip cups, relative to the position.
    int32_t condimentIconX = 0;
    int32_t condimentIconY = -20;
    // Whether the item may ride a conveyor; a shared conveyor item links dish classes.
    bool conveyor = true;
    // A place relative to the dish the item sits in; -1000 when the file gives none.
    int32_t absX = -1000;
    int32_t absY = -1000;
    // A small marker shown beside a dish rather than stacked in it.
    bool icon = false;
    // A named placement's name (sub-records only).
    std::string id {};
    bool allowPowerup = true;
    bool allowRightClick = true;
    float angerDecMult = 1.0f;
    int32_t availPri = 0;
    int32_t brightness = 64;
    int32_t condimentX = 0;
    int32_t condimentY = -3;
    int32_t dupExtraHeight = 0;
    // The origin of the record this one was copied from (along chains of copies) minus its own.
    int32_t copyOriginOffsetX = 0;
    int32_t copyOriginOffsetY = 0;
    int32_t idX = 0;
    int32_t idY = 0;
    int32_t maskDx = 0;
    int32_t maskDy = 0;
    // Set when the file has a record for the type.
    bool defined = false;
    int32_t puX = 0;
    int32_t puY = 0;
    int32_t price = 0;
    // Named placements in file order, looked up without regard to ASCII case.
    std::vector<ItemCoords> subItems {};

    // The first sub-record of that name; on a miss null with nullOnMiss, else this record.
    const ItemCoords* FindSubItem(const std::string& name, bool nullOnMiss) const;
};

// One record per item type 0 to 263, and the display values the file assigns to (name, kind)
// pairs. Filled by the coordinates reader.
class ItemCoordsTable {
public:
    static constexpr int32_t RecordCount = ItemTypeCount;

    // The type's record; a record of defaults for a value outside 0 to 263.
    const ItemCoords& Get(int32_t type) const;
    // The type's record for the reader to fill; null outside 0 to 263.
    ItemCoords* Edit(int32_t type);

    // A named sub-record of a type (where a topping sits on a small or a large dish); replaces
    // the first of the same name.
    void SetSubItem(int32_t type, const std::string& name, const ItemCoords& coords);
    // The sub-record, or the type's own record when it has none of that name.
    const ItemCoords& GetSubItem(int32_t type, const std::string& name) const;

    void SetDisplayType(const std::string& name, int32_t kind, int32_t value);
    // Like SetDisplayType, but an existing pair keeps its value; false then.
    bool AddDisplayType(const std::string& name, int32_t kind, int32_t value);
    // Every record back to its defaults and no display types.
    void Reset();
    // The value set for the pair, or kind when none was.
    int32_t GetDisplayType(const std::string& name, int32_t kind) const;

private:
    std::array<ItemCoords, RecordCount> records {};
    std::map<std::pair<std::string, int32_t>, int32_t> displayTypes;
};

// The table the application points to once the coordinates file is read (null before); the
// pointer is not owned and must stay valid until it is replaced.
void SetItemCoordsTable(const ItemCoordsTable* table);
const ItemCoordsTable* GetItemCoordsTable();

} // namespace Vorn
