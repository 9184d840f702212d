#pragma once

#include <cstdint>
#include <string>

// One value under a key of the current user's registry or, with machineWide, the machine-wide
// one. The key path is relative to the hive ("SOFTWARE\Zumel\Quorvane2"); a value name "sub\name"
// names the value "name" of the sub-key "sub". Names compare without case; types and bytes are
// passed through unchanged.
namespace Vorn {

constexpr uint32_t RegistryTypeString = 1;
constexpr uint32_t RegistryTypeBinary = 3;
constexpr uint32_t RegistryTypeNumber = 4; // 32-bit, little-endian

// Creates the key when it is missing. False when the value could not be stored.
bool RegistryWriteValue(const std::string& keyPath, const std::string& valueName, uint32_t type, const void* data,
                        uint32_t size, bool machineWide);
// size: in, the buffer's room; out, the value's length. False when the key or value is missing
// (nothing is created) or the buffer is too small (type and size then tell what is needed).
bool RegistryReadValue(const std::string& keyPath, const std::string& valueName, uint32_t& type, void* buffer,
                       uint32_t& size, bool machineWide);
// False when the key is missing or the change could not be stored; true when the key exists,
// whether or not it held the value.
bool RegistryEraseValue(const std::string& keyPath, const std::string& valueName, bool machineWide);

} // namespace Vorn
