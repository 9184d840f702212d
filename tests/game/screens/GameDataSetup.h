#pragma once

// The generated data set read as the game reads it at start-up, without a window: the texts, the
// item coordinates and complex items, the item catalogue, the main campaign's level file, the
// resource manifest with the groups the menu screens stand on, and the game's dialog skin. For
// tests and benchmarks of screens; the working folder becomes the data folder.
#include "game/app/MyApp.h"
#include "game/items/core/ItemCoords.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/GameStrings.h"
#include "game/items/menu/MenuCatalog.h"
#include "game/levels/CoordParser.h"
#include "game/levels/LevelParser.h"
#include "game/levels/MenuPrototypes.h"
#include "game/resources/ResourceGroups.h"
#include "game/screens/MyDialogSkin.h"

#include "VornAppFramework/loading/ResourceManager.h"
#include "VornAppFramework/widgets/DialogSkin.h"
#include "host/settings/Settings.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace Vorn::test {

// False with the reason when any part fails to load.
inline bool LoadGameData(MyApp& app, const std::string& dataFolder, std::initializer_list<const char*> groups,
                         std::string& error)
{
    std::error_code changeError;
    std::filesystem::current_path(dataFolder, changeError);
    if (changeError) {
        error = "cannot work in " + dataFolder;
        return false;
    }
    if (!LoadLocStrings(MyApp::StringsFile)) {
        error = "the string table does not load";
        return false;
    }
    if (!app.GetCoordParser().LoadFile(MyApp::CoordsFile, false)) {
        error = "the coordinates do not load: " + app.GetCoordParser().GetErrorText().ToNarrowString();
        return false;
    }
    SetItemCoordsTable(&app.GetCoordParser().GetTable());
    if (GetItemCombiner().prototypes.empty())
        GetItemCombiner().Init();
    if (!ReadComplexItemDefinitions(app.GetComplexItemParser(), MyApp::ComplexItemsFile)) {
        error = "the complex items do not load: " + app.GetComplexItemParser().GetErrorText().ToNarrowString();
        return false;
    }
    // The level file names its mode menus by the catalogue's names.
    BuildItemCatalog(&app.GetComplexItemParser());
    app.GetMainLevelParser().SetMenu(&GetItemCatalog());
    if (!app.GetMainLevelParser().LoadGameFile(MyApp::GameFile)) {
        error = "the level file does not load: " + app.GetMainLevelParser().GetErrorText().ToNarrowString();
        return false;
    }
    // Silent: the groups' sounds load into the plain sound manager.
    app.noSound = true;
    app.InitSound();
    ResourceManager& resources = *app.resourceManager;
    if (!resources.LoadResourcesFile("properties/resources.xml")) {
        error = "no manifest in " + dataFolder;
        return false;
    }
    for (const char* group : groups) {
        if (!resources.LoadResources(group) || !ExtractResourcesByName(resources, group)) {
            error = std::string("the group ") + group + " does not load: " + resources.GetErrorText().ToNarrowString();
            return false;
        }
    }
    SetCurrentDialogSkin(new MyDialogSkin());
    return true;
}

// The data set loaded once into an application that a suite's tests share, in memory settings,
// for the suite's SetUpTestSuite: the groups take most of a screen test's time. Each test resets
// what it changes of the application. `prepare` runs on the application before the data loads.
// Ended with the object: the dialog skin, the application and the working folder before.
class SharedGameData {
public:
    SharedGameData(const std::string& dataFolder, std::initializer_list<const char*> groups,
                   const std::function<bool(MyApp&, std::string&)>& prepare = {})
    {
        loaded = (!prepare || prepare(*app, error)) && LoadGameData(*app, dataFolder, groups, error);
    }
    ~SharedGameData()
    {
        SetCurrentDialogSkin(nullptr);
        app.reset();
        std::filesystem::current_path(previousFolder);
    }
    SharedGameData(const SharedGameData&) = delete;
    SharedGameData& operator=(const SharedGameData&) = delete;

    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    std::filesystem::path previousFolder = std::filesystem::current_path();
    std::unique_ptr<MyApp> app = std::make_unique<MyApp>();
    // Why the data did not load, when it did not.
    std::string error;
    bool loaded = false;
};

} // namespace Vorn::test
