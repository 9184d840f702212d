/*
 * Passes reads, writes and erasures of single registry values on to the host layer's settings
 * store, with a flag choosing the machine-wide or the current user's hive. Nothing is kept between
 * calls, and the host's answer is returned unchanged.
 */
#include "VornAppFramework/app/Registry.h"

#include "host/settings/Settings.h"

namespace Vorn {

// The type codes reach the host without translation, so a mismatch has to stop the build.
static_assert(RegistryTypeString == host::SettingTypeString);
static_assert(RegistryTypeBinary == host::SettingTypeBinary);
static_assert(RegistryTypeNumber == host::SettingTypeNumber);

namespace {

host::SettingsHive Hive(bool machineWide)
{
    return machineWide ? host::SettingsHive::LocalMachine : host::SettingsHive::CurrentUser;
}

} // namespace

bool RegistryWriteValue(const std::string& keyPath, const std::string& valueName, uint32_t type, const void* data,
                        uint32_t size, bool machineWide)
{
    return host::WriteSetting(Hive(machineWide), keyPath, valueName, type, data, size);
}

bool RegistryReadValue(const std::string& keyPath, const std::string& valueName, uint32_t& type, void* buffer,
                       uint32_t& size, bool machineWide)
{
    return host::ReadSetting(Hive(machineWide), keyPath, valueName, type, buffer, size);
}

bool RegistryEraseValue(const std::string& keyPath, const std::string& valueName, bool machineWide)
{
    return host::EraseSetting(Hive(machineWide), keyPath, valueName);
}

} // namespace Vorn
