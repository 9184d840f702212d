#pragma once

#include "game/resources/ResourceIds.h"

#include <cstdint>
#include <string>

namespace Vorn {

// The kind of a resource, told by its name's prefix alone.
enum class ResourceKind : int32_t {
    Font,
    Image,
    Sound,
};

// The contiguous run of ids that one resource group owns.
struct ResourceBlock {
    const char* group = "";
    int32_t firstId = 0;
    int32_t count = 0;
};

// The constant tables the build makes from the resource list (index = id).
extern const char* const ResourceNames[RESOURCE_ID_COUNT];
// Entry i holds the address of id i's global: a Font**, Image** or int32_t* by the id's kind.
extern void* const ResourceGlobalTable[RESOURCE_ID_COUNT];
// In id order; together they cover every id once.
extern const ResourceBlock ResourceBlocks[ResourceBlockCount];

// The global of the id as an untyped value: the image or font pointer, or the sound id converted
// to a pointer-sized value (the caller converts it back). Null before the id's group has been
// extracted, and for an id outside the table, which callers take as "no resource".
void* GetResourceById(int32_t id);
// The id's name as a static string; the empty string for an id outside the table.
const char* GetResourceNameById(int32_t id);
// The id whose name equals the text byte for byte; RESOURCE_ID_COUNT for any other text.
ResourceId GetResourceIdByName(const std::string& name);

// True for 0 to RESOURCE_ID_COUNT - 1.
bool IsResourceId(int32_t id);
// The kind of a valid id (by its name's prefix).
ResourceKind GetResourceKind(ResourceId id);
// The block that holds the id, or null for an id outside the table.
const ResourceBlock* FindResourceBlock(int32_t id);
// The block of the group with exactly this name, or null.
const ResourceBlock* FindResourceBlockByName(const std::string& group);

// Writes the loaded object of a record into the id's global by the id's kind. The sound form
// takes the manager's sound id; the others a pointer that may be null.
void SetResourceGlobal(ResourceId id, Image* image);
void SetResourceGlobal(ResourceId id, Font* font);
void SetResourceGlobal(ResourceId id, int32_t soundId);
// Puts the id's global back to its start value (null, or sound id 0).
void ClearResourceGlobal(ResourceId id);

} // namespace Vorn
