/*
 * Copies images, sounds and fonts held by a ResourceManager into the global of each resource id,
 * and resets those globals when the manager frees the objects. What a group copies is a fixed
 * list, built once from the id blocks and the two small tables below; GetManifestGroup searches
 * the same lists the other way round. The globals hold plain pointers that keep nothing alive, so
 * each path that fills them installs the deletion hook first. Reloading goes through the manager's
 * records instead of the lists, because any record may have received a new object.
 */
#include "game/resources/ResourceGroups.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/loading/ResourceManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace Vorn {

namespace {

// What a group's extract list holds beyond its own block: a resource by name, or a whole block
// by its group's name.
struct ExtraEntry {
    const char* group;
    // Tried as a block's group name first, and as a resource name only when no block is called
    // that.
    const char* resourceOrBlock;
};

// The order of the rows does not matter, since BuildExtractList groups and sorts what they add.
// Naming a block brings in that block's own ids but not its extras: "LoadingThread" lists "Mode"
// itself even though it also lists "Map", which has "Mode" as an extra.
constexpr ExtraEntry ExtraEntries[] = {
    {"Fame", "FONT_EU_ARIAL_LARGE"},
    {"Fame", "FONT_EU_ARIAL_MEDIUM"},
    {"Help", "FONT_TITLE"},
    {"Init", "IMAGE_LS_BACKGROUND1A"},
    {"LoadingThread", "Map"},
    {"LoadingThread", "Mode"},
    {"LoadingThread", "Story"},
    {"LoadingThread", "StoryEnd"},
    {"LoadingThread", "Touch"},
    {"LoadingThread", "Trophy"},
    {"Map", "Mode"},
    {"Mode", "IMAGE_STORY_CLOCK_HOUR"},
    {"StoryEnd", "FONT_LABEL_BIG"},
    {"Touch", "IMAGE_TROPHY_BADGE1"},
};

// Resources of a whole extra block that the group's list leaves out.
constexpr ExtraEntry LeftOutEntries[] = {
    {"Map", "IMAGE_MODE_SERVED_ICON_BIG"},
};

// Applies only to ids that arrive with a whole extra block, and only for the group in the row. The
// "Mode" group keeps the icon that "Map" leaves out, and so does "LoadingThread". An unknown name
// in a row resolves to RESOURCE_ID_COUNT and so matches no real id.
bool IsLeftOut(const char* group, ResourceId id)
{
    for (const ExtraEntry& entry : LeftOutEntries) {
        if (std::strcmp(entry.group, group) == 0 && GetResourceIdByName(entry.resourceOrBlock) == id)
            return true;
    }
    return false;
}

void SortByName(std::vector<ResourceId>& ids)
{
    // strcmp compares as unsigned bytes: "..._BADGE1" < "..._BADGE10" < "..._BADGE2".
    std::sort(ids.begin(), ids.end(),
              [](ResourceId a, ResourceId b) { return std::strcmp(ResourceNames[a], ResourceNames[b]) < 0; });
}

// Puts the group's own ids first and the extras after them, one sorted run per foreign block. For
// "Map" this gives the sorted Map ids, followed by the sorted Mode ids without the icon left out
// above.
std::vector<ResourceId> BuildExtractList(const ResourceBlock& block)
{
    std::vector<ResourceId> list;
    for (int32_t id = block.firstId; id < block.firstId + block.count; ++id)
        list.push_back(static_cast<ResourceId>(id));
    SortByName(list);

    // Keyed by the other block's group name, so the runs come in that name's byte order.
    std::map<std::string, std::vector<ResourceId>> runs;
    for (const ExtraEntry& entry : ExtraEntries) {
        if (std::strcmp(entry.group, block.group) != 0)
            continue;
        if (const ResourceBlock* whole = FindResourceBlockByName(entry.resourceOrBlock)) {
            for (int32_t id = whole->firstId; id < whole->firstId + whole->count; ++id) {
                if (!IsLeftOut(block.group, static_cast<ResourceId>(id)))
                    runs[whole->group].push_back(static_cast<ResourceId>(id));
            }
            continue;
        }
        const ResourceId id = GetResourceIdByName(entry.resourceOrBlock);
        // A single resource joins the run of the block that owns it, not a run of its own. An id
        // that lies in no block adds nothing.
        if (const ResourceBlock* owner = FindResourceBlock(id))
            runs[owner->group].push_back(id);
    }
    // Each run is sorted separately, so the whole list is not in name order; only its parts are.
    for (auto& [group, run] : runs) {
        SortByName(run);
        list.insert(list.end(), run.begin(), run.end());
    }
    return list;
}

const std::array<std::vector<ResourceId>, ResourceBlockCount>& ExtractLists()
{
    // Built on the first call and never changed afterwards, so references to the lists stay valid
    // while the program runs. Entry i belongs to ResourceBlocks[i], and GetGroupExtractList
    // depends on that match.
    static const std::array<std::vector<ResourceId>, ResourceBlockCount> lists = [] {
        std::array<std::vector<ResourceId>, ResourceBlockCount> built;
        for (int32_t i = 0; i < ResourceBlockCount; ++i)
            built[static_cast<size_t>(i)] = BuildExtractList(ResourceBlocks[i]);
        return built;
    }();
    return lists;
}

// The manager's records in definition order. The manager keeps them to itself; a derived class
// may name the member, and the pointer it forms reads the list of any manager.
class RecordList : public ResourceManager {
public:
    // The result refers to the manager's live list and is no copy, so it must not be used after
    // the manager is gone.
    static const ResList& Of(const ResourceManager& manager) { return manager.*(&RecordList::allResources); }
};

// The id of a record whose name has a resource id of the record's own kind; RESOURCE_ID_COUNT
// otherwise, so that no global is written through the wrong type.
ResourceId MatchingId(const ResourceManager::BaseRes& record)
{
    const ResourceId id = GetResourceIdByName(record.id);
    if (id == RESOURCE_ID_COUNT)
        return id;
    const ResourceKind kind = GetResourceKind(id);
    // A sound record named like an image id, for instance, fails all three tests and is treated as
    // having no id.
    const bool same = (kind == ResourceKind::Image && record.kind == ResourceManager::ResKind::Image) ||
                      (kind == ResourceKind::Sound && record.kind == ResourceManager::ResKind::Sound) ||
                      (kind == ResourceKind::Font && record.kind == ResourceManager::ResKind::Font);
    return same ? id : RESOURCE_ID_COUNT;
}

// Expects an id from MatchingId: the switch follows the record's kind, while SetResourceGlobal
// writes through a pointer typed for the id's kind, and the two must agree.
void StoreRecord(ResourceId id, const ResourceManager::BaseRes& record)
{
    switch (record.kind) {
    case ResourceManager::ResKind::Image:
        SetResourceGlobal(id, static_cast<Image*>(static_cast<const ResourceManager::ImageRes&>(record).image.GetImage()));
        break;
    case ResourceManager::ResKind::Sound:
        SetResourceGlobal(id, static_cast<const ResourceManager::SoundRes&>(record).soundId);
        break;
    case ResourceManager::ResKind::Font:
        // Only the plain pointer is handed over; the record remains the owner of the font.
        SetResourceGlobal(id, static_cast<const ResourceManager::FontRes&>(record).font.get());
        break;
    }
}

// A record the manager freed takes its global back to the start value, so that no global
// points at a freed object.
void ForgetDeletedRecord(ResourceManager&, const ResourceManager::BaseRes& record)
{
    // Uses the same match as the reload path, so a record whose name or kind does not fit cannot
    // clear a global that belongs to something else.
    const ResourceId id = MatchingId(record);
    if (id != RESOURCE_ID_COUNT)
        ClearResourceGlobal(id);
}

// Whatever copies a manager's objects into the globals hooks that manager first: the screens
// free their groups through the manager itself, and those deletions must reach the globals.
void HookGlobals(ResourceManager& manager)
{
    manager.SetDeletionHook(ForgetDeletedRecord);
}

bool ExtractGroup(ResourceManager& manager, const char* group)
{
    // Has to come before the first store: extraction can stop halfway, and the globals filled up
    // to then still need resetting when their objects are freed.
    HookGlobals(manager);
    try {
        // An unknown group gives an empty list and therefore true. Callers must pass a real group
        // name, which the wrappers below do and ExtractResourcesByName checks.
        for (const ResourceId id : GetGroupExtractList(group)) {
            const std::string name = ResourceNames[id];
            switch (GetResourceKind(id)) {
            case ResourceKind::Image: {
                // The manager keeps its own reference, so the image outlives this temporary.
                const SharedImageRef image = manager.GetImageThrow(name);
                SetResourceGlobal(id, static_cast<Image*>(image.GetImage()));
                break;
            }
            case ResourceKind::Sound:
                SetResourceGlobal(id, manager.GetSoundThrow(name));
                break;
            case ResourceKind::Font:
                SetResourceGlobal(id, manager.GetFontThrow(name));
                break;
            }
        }
    } catch (const ResourceManagerException&) {
        // The manager has recorded which entry was missing.
        return false;
    }
    return true;
}

} // namespace

const std::vector<ResourceId>& GetGroupExtractList(const std::string& group)
{
    // Static, so that the reference returned for an unknown name stays valid.
    static const std::vector<ResourceId> none;
    const ResourceBlock* block = FindResourceBlockByName(group);
    if (block == nullptr)
        return none;
    // block points into ResourceBlocks, so the pointer difference is its index.
    return ExtractLists()[static_cast<size_t>(block - ResourceBlocks)];
}

const char* GetManifestGroup(int32_t id)
{
    if (!IsResourceId(id))
        return nullptr;
    for (const ResourceBlock& block : ResourceBlocks) {
        const std::vector<ResourceId>& list = GetGroupExtractList(block.group);
        // An id can be in several lists. A Trophy id, for example, is in those of both "Trophy"
        // and "LoadingThread", and whichever block stands earlier in ResourceBlocks gives the
        // answer.
        if (std::find(list.begin(), list.end(), id) != list.end())
            return block.group;
    }
    // Every id is in its own block's list, so the loop always returns.
    return FindResourceBlock(id)->group;
}

// The names in these wrappers must equal the group names in ResourceBlocks exactly. A misspelt one
// would find no block, copy nothing and still report success.
bool ExtractFameResources(ResourceManager& manager) { return ExtractGroup(manager, "Fame"); }
bool ExtractFontsEuResources(ResourceManager& manager) { return ExtractGroup(manager, "Fonts_eu"); }
bool ExtractFontsJaResources(ResourceManager& manager) { return ExtractGroup(manager, "Fonts_ja"); }
bool ExtractFontsKoResources(ResourceManager& manager) { return ExtractGroup(manager, "Fonts_ko"); }
bool ExtractFontsRuResources(ResourceManager& manager) { return ExtractGroup(manager, "Fonts_ru"); }
bool ExtractFontsZhResources(ResourceManager& manager) { return ExtractGroup(manager, "Fonts_zh"); }
bool ExtractHelpResources(ResourceManager& manager) { return ExtractGroup(manager, "Help"); }
bool ExtractInitResources(ResourceManager& manager) { return ExtractGroup(manager, "Init"); }
bool ExtractLSBackResources(ResourceManager& manager) { return ExtractGroup(manager, "LSBack"); }
bool ExtractLoadingScreenResources(ResourceManager& manager) { return ExtractGroup(manager, "LoadingScreen"); }
bool ExtractLoadingThreadResources(ResourceManager& manager) { return ExtractGroup(manager, "LoadingThread"); }
bool ExtractMapResources(ResourceManager& manager) { return ExtractGroup(manager, "Map"); }
bool ExtractModeResources(ResourceManager& manager) { return ExtractGroup(manager, "Mode"); }
bool ExtractStoryResources(ResourceManager& manager) { return ExtractGroup(manager, "Story"); }
bool ExtractStoryEndResources(ResourceManager& manager) { return ExtractGroup(manager, "StoryEnd"); }
bool ExtractTouchResources(ResourceManager& manager) { return ExtractGroup(manager, "Touch"); }
bool ExtractTrophyResources(ResourceManager& manager) { return ExtractGroup(manager, "Trophy"); }

bool ExtractResourcesByName(ResourceManager& manager, const char* group)
{
    struct Extractor {
        const char* group;
        bool (*extract)(ResourceManager&);
    };
    // A new group needs a row here as well as its wrapper, or it cannot be extracted by name.
    static constexpr Extractor Extractors[] = {
        {"Fame", ExtractFameResources},
        {"Fonts_eu", ExtractFontsEuResources},
        {"Fonts_ja", ExtractFontsJaResources},
        {"Fonts_ko", ExtractFontsKoResources},
        {"Fonts_ru", ExtractFontsRuResources},
        {"Fonts_zh", ExtractFontsZhResources},
        {"Help", ExtractHelpResources},
        {"Init", ExtractInitResources},
        {"LSBack", ExtractLSBackResources},
        {"LoadingScreen", ExtractLoadingScreenResources},
        {"LoadingThread", ExtractLoadingThreadResources},
        {"Map", ExtractMapResources},
        {"Mode", ExtractModeResources},
        {"Story", ExtractStoryResources},
        {"StoryEnd", ExtractStoryEndResources},
        {"Touch", ExtractTouchResources},
        {"Trophy", ExtractTrophyResources},
    };
    // strcmp must not be given a null pointer.
    if (group == nullptr)
        return false;
    for (const Extractor& extractor : Extractors) {
        if (std::strcmp(extractor.group, group) == 0)
            return extractor.extract(manager);
    }
    // An unknown name fails here and never reaches ExtractGroup, which would answer true for it.
    return false;
}

Image* LoadImageById(ResourceManager& manager, int32_t id)
{
    // The range test has to run first, because GetResourceKind uses the id as an index into the
    // name table.
    if (!IsResourceId(id) || GetResourceKind(static_cast<ResourceId>(id)) != ResourceKind::Image)
        return nullptr;
    HookGlobals(manager);
    const auto resourceId = static_cast<ResourceId>(id);
    const SharedImageRef image = manager.GetImage(ResourceNames[resourceId]);
    Image* stored = image.GetImage();
    SetResourceGlobal(resourceId, stored);
    // The manager owns the image. When it is freed, the hook resets the global but not a copy of
    // this pointer that the caller has kept.
    return stored;
}

void ReassignResourceGlobals(ResourceManager& manager, bool all)
{
    HookGlobals(manager);
    // A failed reload does not end the function: the loop below still copies whatever the records
    // now hold, so the globals match the manager again.
    if (!manager.ReloadResources(all) && gVornApp != nullptr)
        gVornApp->ShowResourceError(true);
    for (const RefPtr<ResourceManager::BaseRes>& record : RecordList::Of(manager)) {
        // The marks are read after the reload, so this relies on ReloadResources leaving them set.
        if (!record->reload && !all)
            continue;
        const ResourceId id = MatchingId(*record);
        if (id != RESOURCE_ID_COUNT)
            StoreRecord(id, *record);
    }
    // Asked only after the globals are written, so they are already up to date when the message is
    // shown.
    if (manager.HadError() && gVornApp != nullptr)
        gVornApp->ShowResourceError(false);
}

void DeleteResourceGroup(ResourceManager& manager, const std::string& group)
{
    // Installed ahead of the deletion because the globals are reset from inside DeleteResources,
    // one record at a time.
    HookGlobals(manager);
    manager.DeleteResources(group);
}

} // namespace Vorn
