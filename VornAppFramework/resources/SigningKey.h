#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vorn {

constexpr size_t SigningKeyLength = 64;

// The HMAC key that signs properties files and player files.
using SigningKey = std::array<uint8_t, SigningKeyLength>;

// Where an override of the key lives in the settings store: the current user's hive, this key,
// a binary value of exactly 64 bytes. The data tools read the same place, so files they sign
// match what the program checks.
constexpr const char* DataKeysSettingsPath = "SOFTWARE\\Vorn\\DataKeys";
constexpr const char* SigningKeySettingName = "SigningKey";

// The key from the settings when a valid override is there, else the built-in default. Read
// afresh on every call, so a changed setting takes effect at once. The key is never written to
// any log or message; callers should wipe their copy (SecureZero) when done with it.
SigningKey GetSigningKey();

// The built-in key used when the settings hold no valid override.
SigningKey DefaultSigningKey();

} // namespace Vorn
