#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// Libraries loaded by file name and functions looked up by name. Nothing is loaded from disk: the
// host facades (DirectDraw and the others) register a table of their entry points under the
// library's file name, and loading that name hands the table out. A test replaces a table (one
// with a function missing, or none at all) for the life of a scope.
namespace Vorn::host {

// Any entry point, as a table stores it. The caller casts it back to the entry point's own type
// with reinterpret_cast (GetModuleFunctionAs does that), which is well defined for a pointer that
// was stored from that type.
using ModuleFunction = void (*)();

// Function name -> entry point. Function names are compared exactly, as the system's loader does.
using ModuleExports = std::map<std::string, ModuleFunction>;

// A loaded module. Opaque; valid for the life of the process (a handle never dangles, even after
// FreeModule or after its table was unregistered: lookups through it then find nothing).
struct Module;
using ModuleHandle = Module*;

// Loads a library by file name ("ddraw.dll"; compared without case, folders in front ignored):
// the handle of its registered table, or null when no table of that name is registered. Each
// successful load counts one reference for FreeModule. Any thread.
[[nodiscard]] ModuleHandle LoadModule(const std::string& fileName);

// The entry point registered under functionName, or null when the module has none (or the handle
// is null).
[[nodiscard]] ModuleFunction GetModuleFunction(ModuleHandle module, const std::string& functionName);

template <typename Function>
[[nodiscard]] Function GetModuleFunctionAs(ModuleHandle module, const std::string& functionName)
{
    return reinterpret_cast<Function>(GetModuleFunction(module, functionName));
}

// Drops one reference taken by LoadModule. The table stays registered; a null handle is ignored.
void FreeModule(ModuleHandle module);

// The number of LoadModule references not yet freed (for tests).
int32_t ModuleReferenceCount(ModuleHandle module);

// Registers the table of a library under its file name, replacing one registered before.
// Called by the host facades themselves (RegisterDDrawModule in host/ddraw/DDraw.h). While a
// test's override lasts, loading sees the override; the registration shows again after it.
void RegisterModule(const std::string& fileName, ModuleExports exports);
// True when a table of that name is registered.
bool IsModuleRegistered(const std::string& fileName);

class ModuleOverrideScope;

// Test double: makes fileName load as exports (or, with std::nullopt, not load at all) until the
// returned scope ends, whatever is registered meanwhile; the registered table comes back then.
// Handles taken before see the replacement while it lasts. Scopes nest.
[[nodiscard]] ModuleOverrideScope OverrideModule(const std::string& fileName,
                                                 std::optional<ModuleExports> exports);

class ModuleOverrideScope {
public:
    ~ModuleOverrideScope();
    ModuleOverrideScope(const ModuleOverrideScope&) = delete;
    ModuleOverrideScope& operator=(const ModuleOverrideScope&) = delete;

private:
    friend ModuleOverrideScope OverrideModule(const std::string& fileName,
                                              std::optional<ModuleExports> exports);
    ModuleOverrideScope(std::string fileName, bool previousOverridden, std::optional<ModuleExports> previous);

    std::string fileName;
    bool previousOverridden = false;
    std::optional<ModuleExports> previous;
};

} // namespace Vorn::host
