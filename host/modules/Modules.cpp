/*
 * Keeps a process-wide table of modules by normalised file name and answers loads and function
 * lookups from it. RegisterModule fills an entry's own table, OverrideModule lays a temporary one
 * over it, and readers go through Module::Exports, which picks the one in force. A handle is a
 * pointer to the entry itself, so a lookup sees the table of that moment, not that of the load.
 * The registry's mutex guards the map and the entries' contents.
 */
#include "host/modules/Modules.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <utility>

namespace Vorn::host {

struct Module {
    // What the facade registered, and what a test put in its place for a while.
    std::optional<ModuleExports> registered;
    // Kept apart from replacement because an empty replacement has a meaning: overridden with no
    // table makes the module fail to load, instead of falling back to registered.
    bool overridden = false;
    std::optional<ModuleExports> replacement;
    int32_t references = 0;

    // Returns a reference into the entry, so hold the registry's mutex for as long as the result
    // is used.
    const std::optional<ModuleExports>& Exports() const { return overridden ? replacement : registered; }
};

namespace {

struct ModuleRegistry {
    std::mutex mutex;
    // Entries are never removed, so a handle stays valid for the life of the process.
    std::map<std::string, std::unique_ptr<Module>> modules;
};

// Built on first use, so a registration made during another file's static initialisation still
// finds a constructed registry.
ModuleRegistry& Registry()
{
    static ModuleRegistry registry;
    return registry;
}

// The system's loader finds "C:\Game\DDRAW.DLL" and "ddraw.dll" alike.
std::string ModuleKey(const std::string& fileName)
{
    // In "C:\Game\DDRAW.DLL" the last separator is at index 7, so the key starts at 8 and becomes
    // "ddraw.dll". No extension is added: "ddraw" is a different key.
    size_t start = fileName.find_last_of("/\\");
    std::string key = start == std::string::npos ? fileName : fileName.substr(start + 1);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return key;
}

// The caller must hold the mutex. A new entry has no table and so does not load yet; the
// unique_ptr keeps its address fixed as the map changes.
Module& EntryLocked(ModuleRegistry& registry, const std::string& fileName)
{
    std::unique_ptr<Module>& entry = registry.modules[ModuleKey(fileName)];
    if (!entry)
        entry = std::make_unique<Module>();
    return *entry;
}

} // namespace

ModuleHandle LoadModule(const std::string& fileName)
{
    ModuleRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Uses find rather than EntryLocked, so asking for an unknown name leaves no empty entry
    // behind.
    auto found = registry.modules.find(ModuleKey(fileName));
    if (found == registry.modules.end() || !found->second->Exports())
        return nullptr;
    found->second->references += 1;
    return found->second.get();
}

ModuleFunction GetModuleFunction(ModuleHandle module, const std::string& functionName)
{
    if (module == nullptr)
        return nullptr;
    ModuleRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const std::optional<ModuleExports>& exports = module->Exports();
    if (!exports)
        return nullptr;
    auto found = exports->find(functionName);
    return found == exports->end() ? nullptr : found->second;
}

void FreeModule(ModuleHandle module)
{
    if (module == nullptr)
        return;
    ModuleRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Extra calls stop at zero. The count releases nothing; the entry and its table stay.
    if (module->references > 0)
        module->references -= 1;
}

int32_t ModuleReferenceCount(ModuleHandle module)
{
    if (module == nullptr)
        return 0;
    ModuleRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return module->references;
}

void RegisterModule(const std::string& fileName, ModuleExports exports)
{
    ModuleRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    EntryLocked(registry, fileName).registered = std::move(exports);
}

bool IsModuleRegistered(const std::string& fileName)
{
    ModuleRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.modules.find(ModuleKey(fileName));
    // Answers for the table in force: an override with std::nullopt gives false even for a
    // registered name.
    return found != registry.modules.end() && found->second->Exports().has_value();
}

ModuleOverrideScope OverrideModule(const std::string& fileName, std::optional<ModuleExports> exports)
{
    bool wasOverridden = false;
    std::optional<ModuleExports> previous;
    {
        ModuleRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        Module& entry = EntryLocked(registry, fileName);
        wasOverridden = entry.overridden;
        // Saves what this override hides. With table A overridden by nothing, the inner scope
        // keeps (true, A) and the outer one (false, empty), so scopes on one name must end in
        // reverse order.
        previous = std::move(entry.replacement);
        entry.overridden = true;
        entry.replacement = std::move(exports);
    }
    return ModuleOverrideScope(fileName, wasOverridden, std::move(previous));
}

ModuleOverrideScope::ModuleOverrideScope(std::string name, bool wasOverridden,
                                         std::optional<ModuleExports> previousReplacement)
    : fileName(std::move(name))
    , previousOverridden(wasOverridden)
    , previous(std::move(previousReplacement))
{
}

ModuleOverrideScope::~ModuleOverrideScope()
{
    ModuleRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Only the override fields are put back, so a table registered during the scope shows once the
    // outermost one ends.
    Module& entry = EntryLocked(registry, fileName);
    entry.overridden = previousOverridden;
    entry.replacement = std::move(previous);
}

} // namespace Vorn::host
