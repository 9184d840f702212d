#pragma once

#include "game/items/core/ItemCoords.h"

#include "KelLib/KelParser.h"

#include <cstdint>
#include <string>

namespace Vorn {

// Reads the item coordinates file ("levels/Coords.xml"): one record per item type with named
// placements, and the display types of the coordinate sets. A failed read leaves the records
// as far as they were filled.
class CoordParser : public KelParser {
public:
    void ParseDocument() override;

    // The display type stored for (set, type), else the type itself.
    int32_t GetDisplayType(const std::string& set, int32_t type) const { return table.GetDisplayType(set, type); }
    const ItemCoordsTable& GetTable() const { return table; }

private:
    void ReadItem();
    void ReadSubItem();
    void ReadDisplayType();
    // The attributes shared by records and named placements.
    void ReadPlacement(ItemCoords& coords);
    void ReadRecordAttributes(ItemCoords& coords);
    int32_t RequiredType(const char* attribute);

    ItemCoordsTable table;
};

} // namespace Vorn
