/*
 * Stores item placements in records indexed by type, with maps for named placements and display
 * types, and one program-wide pointer to the current table. Lookups fall back instead of failing:
 * an unknown name to its type's record, an out-of-range type to default coordinates, an unknown
 * display type to the kind passed in.
 */
#include "game/levels/ItemCoords.h"

namespace Vorn {

namespace {

const ItemCoordsTable* currentTable = nullptr;

} // namespace

const ItemCoords& ItemCoordsTable::Get(int32_t type) const
{
    static const ItemCoords defaults;
    if (type < 0 || type >= RecordCount)
        return defaults;
    return records[static_cast<size_t>(type)];
}

ItemCoords* ItemCoordsTable::Edit(int32_t type)
{
    if (type < 0 || type >= RecordCount)
        return nullptr;
    return &records[static_cast<size_t>(type)];
}

void ItemCoordsTable::SetSubItem(int32_t type, const std::string& name, const ItemCoords& coords)
{
    subItems[{type, name}] = coords;
}

const ItemCoords& ItemCoordsTable::GetSubItem(int32_t type, const std::string& name) const
{
    const auto found = subItems.find({type, name});
    return found != subItems.end() ? found->second : Get(type);
}

void ItemCoordsTable::SetDisplayType(const std::string& name, int32_t kind, int32_t value)
{
    displayTypes[{name, kind}] = value;
}

int32_t ItemCoordsTable::GetDisplayType(const std::string& name, int32_t kind) const
{
    const auto found = displayTypes.find({name, kind});
    return found != displayTypes.end() ? found->second : kind;
}

// Keeps just the pointer, so the table must outlive its use here; null clears it.
void SetItemCoordsTable(const ItemCoordsTable* table)
{
    currentTable = table;
}

const ItemCoordsTable* GetItemCoordsTable()
{
    return currentTable;
}

} // namespace Vorn
