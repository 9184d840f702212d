/*
 * Translates between resource ids, names, kinds and id blocks, and reads or writes the global that
 * belongs to an id. A resource's kind is taken from the prefix of its name, and that kind decides
 * the type through which its global is accessed. The name lookup answers RESOURCE_ID_COUNT for an
 * unknown name, a value that IsResourceId rejects.
 */
#include "game/resources/ResourceTable.h"

#include <cassert>
#include <cstring>
#include <map>

namespace Vorn {

namespace {

// The table holds untyped addresses of the globals, so T must be the global's real type: Image*,
// Font* or int32_t. Nothing here checks it; callers pick T from GetResourceKind.
template <typename T>
T* GlobalAs(ResourceId id)
{
    return static_cast<T*>(ResourceGlobalTable[id]);
}

} // namespace

bool IsResourceId(int32_t id)
{
    // One unsigned comparison keeps negative ids out as well.
    return static_cast<uint32_t>(id) < static_cast<uint32_t>(RESOURCE_ID_COUNT);
}

ResourceKind GetResourceKind(ResourceId id)
{
    // Gone in builds with NDEBUG, so an id from outside must pass IsResourceId before it gets
    // here.
    assert(IsResourceId(id));
    const char* name = ResourceNames[id];
    if (std::strncmp(name, "FONT_", 5) == 0)
        return ResourceKind::Font;
    if (std::strncmp(name, "IMAGE_", 6) == 0)
        return ResourceKind::Image;
    // Whatever lacks both prefixes counts as a sound, so a new image or font must be named
    // accordingly.
    return ResourceKind::Sound;
}

void* GetResourceById(int32_t id)
{
    // Null is not proof of a bad id: an image or font that is not loaded, or a sound id of 0,
    // gives null as well.
    if (!IsResourceId(id))
        return nullptr;
    const auto resourceId = static_cast<ResourceId>(id);
    switch (GetResourceKind(resourceId)) {
    case ResourceKind::Font:
        return *GlobalAs<Font*>(resourceId);
    case ResourceKind::Image:
        return *GlobalAs<Image*>(resourceId);
    case ResourceKind::Sound:
        break;
    }
    // The sound id travels in the pointer's bits, as callers convert it back to an int.
    return reinterpret_cast<void*>(static_cast<intptr_t>(*GlobalAs<int32_t>(resourceId)));
}

const char* GetResourceNameById(int32_t id)
{
    return IsResourceId(id) ? ResourceNames[id] : "";
}

ResourceId GetResourceIdByName(const std::string& name)
{
    // Built on the first call; the names are distinct, so it holds every id.
    static const std::map<std::string, ResourceId> ids = [] {
        std::map<std::string, ResourceId> byName;
        for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
            byName[GetResourceNameById(id)] = static_cast<ResourceId>(id);
        return byName;
    }();
    const auto found = ids.find(name);
    return found != ids.end() ? found->second : RESOURCE_ID_COUNT;
}

const ResourceBlock* FindResourceBlock(int32_t id)
{
    for (const ResourceBlock& block : ResourceBlocks) {
        // The end is exclusive: a block with firstId 10 and count 3 holds 10, 11 and 12.
        if (id >= block.firstId && id < block.firstId + block.count)
            return &block;
    }
    return nullptr;
}

const ResourceBlock* FindResourceBlockByName(const std::string& group)
{
    for (const ResourceBlock& block : ResourceBlocks) {
        // An exact comparison, in which upper and lower case differ.
        if (group == block.group)
            return &block;
    }
    return nullptr;
}

void SetResourceGlobal(ResourceId id, Image* image)
{
    assert(GetResourceKind(id) == ResourceKind::Image);
    *GlobalAs<Image*>(id) = image;
}

void SetResourceGlobal(ResourceId id, Font* font)
{
    assert(GetResourceKind(id) == ResourceKind::Font);
    *GlobalAs<Font*>(id) = font;
}

void SetResourceGlobal(ResourceId id, int32_t soundId)
{
    assert(GetResourceKind(id) == ResourceKind::Sound);
    *GlobalAs<int32_t>(id) = soundId;
}

void ClearResourceGlobal(ResourceId id)
{
    switch (GetResourceKind(id)) {
    case ResourceKind::Font:
        // The cast chooses the overload; a bare nullptr would fit both the Font and the Image
        // version. The plain 0 in the sound case selects the int32_t one.
        SetResourceGlobal(id, static_cast<Font*>(nullptr));
        break;
    case ResourceKind::Image:
        SetResourceGlobal(id, static_cast<Image*>(nullptr));
        break;
    case ResourceKind::Sound:
        SetResourceGlobal(id, 0);
        break;
    }
}

} // namespace Vorn
