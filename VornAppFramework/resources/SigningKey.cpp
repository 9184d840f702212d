#include "VornAppFramework/resources/SigningKey.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/resources/MD5.h"
#include "host/settings/Settings.h"

namespace Vorn {

namespace {

// The default key: 64 bytes drawn once from a cryptographic random source when the signing
// scheme was set up. Changing it invalidates every signature made before, so it stays fixed;
// an installation that wants its own key sets the "SigningKey" setting instead.
constexpr SigningKey BuiltInKey = {
    0xa1, 0xe2, 0xd2, 0x85, 0x39, 0x66, 0xe6, 0x9e, 0x3b, 0x8d, 0x32, 0xd6, 0x86, 0xc5, 0x98, 0x95,
    0x34, 0x98, 0x8c, 0x81, 0x02, 0xe8, 0x68, 0xe4, 0xd6, 0x73, 0xfd, 0x3c, 0x52, 0x80, 0x57, 0xcb,
    0x56, 0xc6, 0x27, 0x19, 0x57, 0xaf, 0xed, 0x2d, 0x87, 0x28, 0xa7, 0x62, 0x48, 0x3f, 0x5c, 0xb8,
    0xf9, 0x3c, 0xd4, 0x25, 0xfe, 0xe9, 0xa9, 0x48, 0xbf, 0xd5, 0x0c, 0xf1, 0x6e, 0x7d, 0xd0, 0xd7,
};

} // namespace

SigningKey DefaultSigningKey()
{
    return BuiltInKey;
}

SigningKey GetSigningKey()
{
    // Ask for the type and size first, so that a value of any length is told apart from a
    // missing one.
    uint32_t type = 0;
    uint32_t size = 0;
    if (!host::ReadSetting(host::SettingsHive::CurrentUser, DataKeysSettingsPath, SigningKeySettingName, type,
                           nullptr, size))
        return BuiltInKey;
    SigningKey key {};
    bool valid = type == host::SettingTypeBinary && size == key.size();
    if (valid) {
        // The value may have changed between the two reads; the second one is what counts.
        valid = host::ReadSetting(host::SettingsHive::CurrentUser, DataKeysSettingsPath, SigningKeySettingName,
                                  type, key.data(), size)
            && type == host::SettingTypeBinary && size == key.size();
    }
    if (!valid) {
        SecureZero(key.data(), key.size());
        // Only the shape is reported: the value itself never goes to a log.
        OutputDebug("The %s setting is not %u bytes of binary data; the built-in signing key is used",
                    SigningKeySettingName, static_cast<unsigned>(SigningKeyLength));
        return BuiltInKey;
    }
    return key;
}

} // namespace Vorn
