/*
 * Stores one placement record per item type, with named sub-records, plus display values keyed by
 * name and kind. A reader fills the table through Edit, SetSubItem and the display-type setters,
 * then callers reach it through the file-wide pointer. Misses fall back to defaults, the parent
 * record or the kind itself.
 */
#include "game/items/core/ItemCoords.h"

#include "VornAppFramework/base/Formatting.h"

namespace Vorn {

namespace {

const ItemCoordsTable* currentTable = nullptr;

// The size test turns the prefix comparison into full equality: "Bun" and "BunTop" differ at once.
bool SameNameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && StrPrefixNoCase(a.c_str(), b.c_str(), static_cast<int>(a.size()));
}

} // namespace

const ItemCoords* ItemCoords::FindSubItem(const std::string& name, bool nullOnMiss) const
{
    for (const ItemCoords& sub : subItems) {
        if (SameNameNoCase(sub.id, name))
            return &sub;
    }
    return nullOnMiss ? nullptr : this;
}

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
    ItemCoords* record = Edit(type);
    if (record == nullptr)
        return;
    // Working on a copy lets its name change and its own sub-records go, so nesting stays one
    // level deep.
    ItemCoords sub = coords;
    sub.id = name;
    sub.subItems.clear();
    for (ItemCoords& existing : record->subItems) {
        if (SameNameNoCase(existing.id, name)) {
            existing = std::move(sub);
            return;
        }
    }
    record->subItems.push_back(std::move(sub));
}

const ItemCoords& ItemCoordsTable::GetSubItem(int32_t type, const std::string& name) const
{
    // With false, a miss yields the type's own record, so the result is not null here.
    return *Get(type).FindSubItem(name, false);
}

bool ItemCoordsTable::AddDisplayType(const std::string& name, int32_t kind, int32_t value)
{
    return displayTypes.emplace(std::make_pair(name, kind), value).second;
}

void ItemCoordsTable::Reset()
{
    records.fill(ItemCoords());
    displayTypes.clear();
}

void ItemCoordsTable::SetDisplayType(const std::string& name, int32_t kind, int32_t value)
{
    // Unlike emplace in AddDisplayType, assignment replaces an earlier value.
    displayTypes[{name, kind}] = value;
}

int32_t ItemCoordsTable::GetDisplayType(const std::string& name, int32_t kind) const
{
    const auto found = displayTypes.find({name, kind});
    return found != displayTypes.end() ? found->second : kind;
}

void SetItemCoordsTable(const ItemCoordsTable* table)
{
    currentTable = table;
}

const ItemCoordsTable* GetItemCoordsTable()
{
    return currentTable;
}

} // namespace Vorn
