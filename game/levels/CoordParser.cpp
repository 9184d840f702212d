/*
 * Reads the item coordinate document into table, one top-level element at a time: Item fills a
 * type's record, SubItem appends to one, and DisplayType registers a display type under named
 * sets. Elements apply in document order, so a copy sees only what its source holds at that point.
 * Copy origins are kept as absolute values during reading and become offsets in a final pass over
 * all records.
 */
#include "game/levels/CoordParser.h"

#include "game/items/core/ItemTypes.h"
#include "game/levels/TextScanner.h"

#include "VornAppFramework/resources/XMLElement.h"

#include <utility>

namespace Vorn {

namespace {

// Marks an origin not yet recorded, so no real origin may have this value.
constexpr int32_t NotSet = -1000;

} // namespace

void CoordParser::ParseDocument()
{
    table.Reset();
    for (int32_t type = 0; type < ItemCoordsTable::RecordCount; ++type) {
        ItemCoords* record = table.Edit(type);
        record->copyOriginOffsetX = NotSet;
        record->copyOriginOffsetY = NotSet;
    }
    while (NextElement(true)) {
        if (element.type != XMLElement::TypeStart)
            FailText(DualString("Unexpected element: ") + element.value);
        if (element.value == "Item")
            ReadItem();
        else if (element.value == "SubItem")
            ReadSubItem();
        else if (element.value == "DisplayType")
            ReadDisplayType();
        else
            FailText(DualString("Unexpected element: ") + element.value);
    }
    // Has to wait until all elements are read, since a later Item can still change ox and oy. A
    // source at ox 10 copied to a type with ox 25 gives 10 - 25 = -15; a type that was never read
    // gets 0.
    for (int32_t type = 0; type < ItemCoordsTable::RecordCount; ++type) {
        ItemCoords* record = table.Edit(type);
        record->copyOriginOffsetX = record->copyOriginOffsetX == NotSet ? 0 : record->copyOriginOffsetX - record->ox;
        record->copyOriginOffsetY = record->copyOriginOffsetY == NotSet ? 0 : record->copyOriginOffsetY - record->oy;
    }
}

int32_t CoordParser::RequiredType(const char* attribute)
{
    const std::string name = element.GetStringRequired(attribute);
    const int32_t type = GetItemTypeByName(name);
    if (type == ItemTypeNone)
        Fail("Unknown type: %s", name.c_str());
    return type;
}

// Holds the attributes that items and sub-items have in common; ReadRecordAttributes adds those
// only a full record has.
void CoordParser::ReadPlacement(ItemCoords& coords)
{
    element.TryGetInt("absx", coords.absX);
    element.TryGetInt("absy", coords.absY);
    element.TryGetInt("height", coords.height);
    element.TryGetString("id", coords.id);
    element.TryGetInt("adjustx", coords.adjustX);
    element.TryGetInt("adjusty", coords.adjustY);
    element.TryGetInt("layer", coords.layer);
}

void CoordParser::ReadRecordAttributes(ItemCoords& coords)
{
    ReadPlacement(coords);
    element.TryGetBool("allowpowerup", coords.allowPowerup);
    element.TryGetBool("allowrightclick", coords.allowRightClick);
    element.TryGetFloat("angerdecmult", coords.angerDecMult);
    element.TryGetInt("availpri", coords.availPri);
    element.TryGetInt("brightness", coords.brightness);
    element.TryGetInt("condimentx", coords.condimentX);
    element.TryGetInt("condimenty", coords.condimentY);
    element.TryGetInt("condimenticonx", coords.condimentIconX);
    element.TryGetInt("condimenticony", coords.condimentIconY);
    element.TryGetBool("conveyor", coords.conveyor);
    element.TryGetInt("dupextraheight", coords.dupExtraHeight);
    element.TryGetBool("icon", coords.icon);
    element.TryGetInt("idx", coords.idX);
    element.TryGetInt("idy", coords.idY);
    element.TryGetInt("maskdx", coords.maskDx);
    element.TryGetInt("maskdy", coords.maskDy);
    element.TryGetInt("ox", coords.ox);
    element.TryGetInt("oy", coords.oy);
    element.TryGetInt("pux", coords.puX);
    element.TryGetInt("puy", coords.puY);
    element.TryGetInt("price", coords.price);
}

void CoordParser::ReadItem()
{
    const int32_t type = RequiredType("type");
    ItemCoords* record = table.Edit(type);
    const std::string copyName = element.GetString("copy");
    // The presence of the attribute decides, not its text, so an empty copy name is looked up too
    // and reported if unknown.
    if (element.HasAttribute("copy")) {
        const int32_t source = GetItemTypeByName(copyName);
        if (source == ItemTypeNone)
            Fail("Unknown copy type: %s", copyName.c_str());
        // Works on its own copy, so clearing the sub-items leaves the source's list intact.
        // Sub-items are inherited only when subcopy is set.
        ItemCoords copied = table.Get(source);
        if (!element.GetBool("subcopy", false))
            copied.subItems.clear();
        *record = std::move(copied);
    }
    // Must follow the copy, which replaces the whole record, this flag and any sub-items added
    // earlier included. The attributes come next so that the element's own values are written over
    // the copied ones.
    record->defined = true;
    ReadRecordAttributes(*record);
    // A copy keeps its source's origin until the end of the file turns it into an offset.
    if (record->copyOriginOffsetX == NotSet)
        record->copyOriginOffsetX = record->ox;
    // A copy of a copy therefore still carries the origin of the first item in the chain.
    if (record->copyOriginOffsetY == NotSet)
        record->copyOriginOffsetY = record->oy;

    while (NextElement(true)) {
        if (element.type == XMLElement::TypeEnd)
            return;
        // The names in the text are only checked against the known types, not stored. Text also
        // closes the item: after it only the end element is accepted, so nested sub-items have to
        // come before it.
        if (element.type == XMLElement::TypeText) {
            const std::string text = element.value.ToNarrowString();
            TextScanner scanner;
            scanner.text = text.c_str();
            for (std::string name = scanner.ReadToken(", \t\r\n", true); !name.empty();
                 name = scanner.ReadToken(", \t\r\n", true)) {
                if (GetItemTypeByName(name) == ItemTypeNone)
                    Fail("Unknown item type: %s", name.c_str());
            }
            ExpectEnd(true);
            return;
        }
        if (element.type != XMLElement::TypeStart || !(element.value == "SubItem"))
            FailText(DualString("Unexpected element: ") + element.value);
        ItemCoords sub;
        ReadPlacement(sub);
        ExpectEnd(true);
        table.Edit(type)->subItems.push_back(std::move(sub));
    }
    Fail("Expecting end element");
}

// Top-level form of the nested SubItem, naming its owner by type. It should follow that type's
// Item if the Item is a copy, because copying replaces the list.
void CoordParser::ReadSubItem()
{
    const int32_t type = RequiredType("type");
    ItemCoords sub;
    ReadPlacement(sub);
    ExpectEnd(true);
    table.Edit(type)->subItems.push_back(std::move(sub));
}

void CoordParser::ReadDisplayType()
{
    const int32_t type = RequiredType("type");
    const int32_t display = RequiredType("display");
    ExpectElement(XMLElement::TypeText, true);
    const std::string text = element.value.ToNarrowString();
    TextScanner scanner;
    scanner.text = text.c_str();
    // Each name in the text is a set that receives the same type and display pair; an empty token
    // ends the list.
    for (std::string set = scanner.ReadToken(", \t\r\n", true); !set.empty(); set = scanner.ReadToken(", \t\r\n", true))
        table.AddDisplayType(set, type, display);
    ExpectEnd(true);
}

} // namespace Vorn
