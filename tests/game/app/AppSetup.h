#pragma once

// The game's application over a fresh user data folder and settings in memory, for tests that
// run it without a window.
#include "game/app/MyApp.h"

#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/support/TestFolders.h"

namespace Vorn::test {

struct AppSetup {
    TempFolder folder { "vorn-app" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    UserDataFolderScope folders { folder.path };
    MyApp app;
};

} // namespace Vorn::test
