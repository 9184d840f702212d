// Hostile properties files loaded by the application with their signature check: the file, its
// ".sig" beside it, and the signing-key setting, each as the fuzzer gives them. A false answer with
// one popup is the expected failure. A crash, a sanitizer report, a failure without a popup (or a
// success with one), or a file whose ".sig" is not its signing digest changing the property tables
// is a bug.
//
// Input: parts divided by PartSeparator: the control bytes, the properties file, the ".sig" file
// and the signing-key setting. Control byte 0: bits 0-1 where the ".sig" comes from (0 the third
// part as it stands, 1 the file's own signing digest, 2 that digest with the bit of control byte 1
// flipped, 3 none); bit 2 the file is required; bit 3 the file is missing; bit 4 the fourth part
// is stored as the key setting, with bit 5 as a string instead of binary data; bit 6 the check is
// off. Files are served from memory.

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/MD5.h"
#include "VornAppFramework/resources/SigningKey.h"
#include "host/settings/Settings.h"

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PropertyTablesApp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Vorn::fuzz::Check;
using Vorn::fuzz::StartsWith;

class PropertiesFileApp : public Vorn::fuzz::PropertyTablesApp {
public:
    void Popup(const Vorn::DualString& text, bool) override { popups.push_back(text.ToNarrowString()); }

    std::vector<std::string> popups;
};

// Made once: the application object is the process's one global and is costly to build.
PropertiesFileApp& ThePropertiesFileApp()
{
    static PropertiesFileApp app;
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A properties file is a few kilobytes; longer inputs only slow every run.
    if (size > (1u << 16))
        return 0;
    const std::vector<std::string> parts = Vorn::fuzz::SplitParts(data, size, 4);
    const std::string& control = parts[0];
    const uint8_t mode = control.empty() ? 0 : static_cast<uint8_t>(control[0]);
    const uint8_t flipBit = control.size() < 2 ? 0 : static_cast<uint8_t>(control[1]);
    const std::string file = parts.size() > 1 ? parts[1] : std::string();
    const bool required = (mode & 0x04) != 0;
    const bool missing = (mode & 0x08) != 0;
    const bool checkSignature = (mode & 0x40) == 0;

    // The key setting lives in a store of this run only, never in the user's settings.
    Vorn::host::MemorySettingsStore store;
    const Vorn::host::SettingsStoreScope storeScope = Vorn::host::InstallSettingsStore(store);
    if ((mode & 0x10) != 0 && parts.size() > 3) {
        const std::string& key = parts[3];
        const uint32_t type = (mode & 0x20) != 0 ? Vorn::host::SettingTypeString : Vorn::host::SettingTypeBinary;
        Check(store.WriteValue(Vorn::host::SettingsHive::CurrentUser, Vorn::DataKeysSettingsPath,
                               Vorn::SigningKeySettingName, type, key.data(), static_cast<uint32_t>(key.size())));
    }

    Vorn::MD5Digest digest {};
    Vorn::SignData(reinterpret_cast<const uint8_t*>(file.data()), static_cast<int64_t>(file.size()), digest);
    const std::string ownDigest(reinterpret_cast<const char*>(digest.data()), digest.size());
    std::string signature;
    bool hasSignature = true;
    switch (mode & 3) {
    case 0:
        hasSignature = parts.size() > 2;
        signature = hasSignature ? parts[2] : std::string();
        break;
    case 1:
        signature = ownDigest;
        break;
    case 2:
        signature = ownDigest;
        signature[(flipBit >> 3) % signature.size()] ^= static_cast<char>(1 << (flipBit & 7));
        break;
    default:
        hasSignature = false;
        break;
    }

    const std::string path = "properties/game.xml";
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    if (!missing)
        pak.files[path] = file;
    if (hasSignature)
        pak.files[path + ".sig"] = signature;

    PropertiesFileApp& app = ThePropertiesFileApp();
    app.ClearTables();
    app.popups.clear();
    const bool ok = app.LoadProperties(path, required, checkSignature, true);

    Check(app.popups.size() == (ok ? 0u : 1u));
    if (missing) {
        Check(ok == !required && app.TablesEmpty());
        if (!ok)
            Check(StartsWith(app.popups[0], "Unable to open properties file "));
        return 0;
    }
    const bool signedRight = hasSignature && signature == ownDigest;
    if (checkSignature && !signedRight) {
        Check(!ok && app.TablesEmpty());
        Check(StartsWith(app.popups[0], "Signature check failed on "));
        return 0;
    }
    if (!ok)
        Check(!StartsWith(app.popups[0], "Signature check failed on ") && !app.popups[0].empty());
    return 0;
}
