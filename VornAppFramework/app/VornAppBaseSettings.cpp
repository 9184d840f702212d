#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/CommandLine.h"
#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/Registry.h"
#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/Paths.h"
#include "host/settings/Settings.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// Room the typed string reads give a value, as the stored settings have always been read.
constexpr uint32_t NarrowStringRoom = 1023;
constexpr uint32_t DualStringRoom = 2046;

// The program's key and the value name, with a "sub\name" value name moved into the key.
struct RegistryPlace {
    std::string keyPath;
    std::string valueName;
};

RegistryPlace PlaceOf(const std::string& registryKey, const std::string& valueName)
{
    RegistryPlace place { "SOFTWARE\\" + registryKey, valueName };
    if (const size_t slash = valueName.rfind('\\'); slash != std::string::npos) {
        place.keyPath += "\\" + valueName.substr(0, slash);
        place.valueName = valueName.substr(slash + 1);
    }
    return place;
}

// Volumes are stored as whole percent. A hair is added before truncating so that a stored value
// survives its own round trip (29 reads as 0.29, and 0.29 * 100 is 28.999...); anything outside
// 0..1, NaN included, is clamped so that the conversion stays defined.
int32_t VolumeToStored(double volume)
{
    if (!(volume > 0.0))
        return 0;
    if (volume >= 1.0)
        return 100;
    return static_cast<int32_t>(volume * 100.0 + 1e-9);
}

double VolumeFromStored(int32_t stored)
{
    return std::clamp(stored / 100.0, 0.0, 1.0);
}

// Leading decimal digits after an optional sign, as the command line has always read numbers;
// no digits give 0, and values beyond 32 bits saturate instead of wrapping.
int32_t LeadingDecimal(const std::string& text)
{
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t { 1 } << 32);
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// One argument is one option: the key up to the first "=", the value after it (later "=" signs
// belong to the value). An argument without a key, such as "" or "=x", is no option.
void HandleCommandArgument(VornAppBase& app, const std::string& argument)
{
    const size_t equals = argument.find('=');
    if (argument.empty() || equals == 0)
        return;
    if (equals == std::string::npos)
        app.HandleCommandOption(argument, std::string());
    else
        app.HandleCommandOption(argument.substr(0, equals), argument.substr(equals + 1));
}

// A numbered demo choice: the option's number less one, never below 0.
int32_t DemoNumber(const std::string& value)
{
    return static_cast<int32_t>(std::max<int64_t>(int64_t { LeadingDecimal(value) } - 1, 0));
}

// Record types of the demo stream for registry results.
constexpr int32_t RegistryReadRecord = 11;
constexpr int32_t RegistryWriteRecord = 12;

// Value names compare without case in the registry, so "FB_AuthToken" is the same value.
bool IsSocialLoginValue(const std::string& valueName)
{
    static const char* const names[] = { "fb_authexp", "fb_authtoken", "fb_firstname", "fb_logincount" };
    return std::any_of(std::begin(names), std::end(names), [&valueName](const char* name) {
        return std::equal(valueName.begin(), valueName.end(), name, name + std::char_traits<char>::length(name),
                          [](char a, char b) {
                              return LowerAscii(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
                          });
    });
}

} // namespace

// A played demo sees the registry as it was recorded and never changes it.
bool VornAppBase::RegistryWrite(const std::string& valueName, uint32_t type, const void* data, uint32_t length)
{
    if (registryKey.empty())
        return false;
    if (playingDemo) {
        if (demoClosed || !ReadDemoRecordOfType(RegistryWriteRecord))
            return true;
        return demoBuffer.ReadNumBits(1, false) != 0;
    }
    const RegistryPlace place = PlaceOf(registryKey, valueName);
    const bool written = RegistryWriteValue(place.keyPath, place.valueName, type, data, length, useLocalMachine);
    if (recordingDemo) {
        WriteDemoTimingBlock(RegistryWriteRecord, false);
        demoBuffer.WriteNumBits(written ? 1 : 0, 1);
    }
    if (!written)
        SettingsWriteFailed();
    return written;
}

void VornAppBase::SettingsWriteFailed()
{
    const std::string path =
        host::SettingsFilePath(useLocalMachine ? host::SettingsHive::LocalMachine : host::SettingsHive::CurrentUser);
    if (path.empty())
        return;
    OutputDebug("%s not saved: the settings could not be written there; what changed in this run is lost when the "
                "game ends",
                path.c_str());
    UserDataWriteFailed(path);
}

bool VornAppBase::RegistryRead(const std::string& valueName, uint32_t& type, void* data, uint32_t& length)
{
    if (registryKey.empty())
        return false;
    if (playingDemo) {
        if (demoClosed || !ReadDemoRecordOfType(RegistryReadRecord) || demoBuffer.ReadNumBits(1, false) == 0)
            return false;
        const int32_t recordedType = demoBuffer.ReadLong();
        const int32_t recordedLength = demoBuffer.ReadLong();
        const int32_t bytesLeft = (demoBuffer.GetBitLength() - demoBuffer.GetReadPosition()) / 8;
        if (recordedLength < 0 || recordedLength > bytesLeft) {
            StopDemoPlayback("a registry record runs past the end of the demo");
            return false;
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(recordedLength));
        if (recordedLength > 0)
            demoBuffer.ReadBytes(bytes.data(), recordedLength);
        // The caller's room is what the recording program had, so a longer value means the demo
        // was not made by this program: refuse it rather than write past the room.
        if (static_cast<uint32_t>(recordedLength) > length)
            return false;
        std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(data));
        type = static_cast<uint32_t>(recordedType);
        length = static_cast<uint32_t>(recordedLength);
        return true;
    }
    const RegistryPlace place = PlaceOf(registryKey, valueName);
    const bool found = RegistryReadValue(place.keyPath, place.valueName, type, data, length, useLocalMachine);
    if (recordingDemo) {
        WriteDemoTimingBlock(RegistryReadRecord, false);
        demoBuffer.WriteNumBits(found ? 1 : 0, 1);
        if (found) {
            // The social login values identify the player; a demo file may be sent with a crash
            // report, so they are kept out of it as empty values of their type.
            const bool privateValue = IsSocialLoginValue(place.valueName);
            demoBuffer.WriteLong(static_cast<int32_t>(type));
            const int32_t recordedLength = privateValue ? 0 : static_cast<int32_t>(length);
            demoBuffer.WriteLong(recordedLength);
            demoBuffer.WriteBytes(static_cast<const uint8_t*>(data), recordedLength);
        }
    }
    return found;
}

bool VornAppBase::RegistryWriteString(const std::string& valueName, const std::string& value)
{
    if (value.size() > std::numeric_limits<uint32_t>::max())
        return false;
    return RegistryWrite(valueName, RegistryTypeString, value.data(), static_cast<uint32_t>(value.size()));
}

bool VornAppBase::RegistryWriteDualString(const std::string& valueName, const DualString& value)
{
    if (!value.IsWide() || value.Empty())
        return RegistryWriteString(valueName, value.ToNarrowString());
    const std::string& units = value.Bytes();
    if (units.size() > std::numeric_limits<uint32_t>::max())
        return false;
    const uint32_t length = static_cast<uint32_t>(units.size()) & ~uint32_t { 1 };
    return RegistryWrite(valueName, RegistryTypeBinary, units.data(), length);
}

bool VornAppBase::RegistryWriteInteger(const std::string& valueName, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = { static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                               static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24) };
    return RegistryWrite(valueName, RegistryTypeNumber, bytes, sizeof bytes);
}

bool VornAppBase::RegistryWriteBoolean(const std::string& valueName, bool value)
{
    return RegistryWriteInteger(valueName, value ? 1 : 0);
}

bool VornAppBase::RegistryReadString(const std::string& valueName, std::string& value)
{
    char buffer[NarrowStringRoom] = {};
    uint32_t type = 0;
    uint32_t length = sizeof buffer;
    if (!RegistryRead(valueName, type, buffer, length) || type != RegistryTypeString || length > sizeof buffer)
        return false;
    value.assign(buffer, length);
    return true;
}

bool VornAppBase::RegistryReadDualString(const std::string& valueName, DualString& value)
{
    uint8_t buffer[DualStringRoom] = {};
    uint32_t type = 0;
    uint32_t length = sizeof buffer;
    if (!RegistryRead(valueName, type, buffer, length) || length > sizeof buffer)
        return false;
    if (type == RegistryTypeBinary)
        value = DualString(buffer, static_cast<int>(length), true);
    else if (type == RegistryTypeString)
        value = DualString(buffer, static_cast<int>(length), false);
    else
        return false;
    return true;
}

bool VornAppBase::RegistryReadInteger(const std::string& valueName, int32_t& value)
{
    uint8_t bytes[4] = {};
    uint32_t type = 0;
    uint32_t length = sizeof bytes;
    if (!RegistryRead(valueName, type, bytes, length) || type != RegistryTypeNumber || length != sizeof bytes)
        return false;
    value = static_cast<int32_t>(uint32_t { bytes[0] } | uint32_t { bytes[1] } << 8 | uint32_t { bytes[2] } << 16 |
                                 uint32_t { bytes[3] } << 24);
    return true;
}

bool VornAppBase::RegistryReadBoolean(const std::string& valueName, bool& value)
{
    int32_t number = 0;
    if (!RegistryReadInteger(valueName, number))
        return false;
    value = number != 0;
    return true;
}

// Erasing is not demo-synced: a played demo never needs the answer, and never changes the registry.
bool VornAppBase::RegistryEraseValue(const std::string& valueName)
{
    if (registryKey.empty())
        return false;
    if (playingDemo)
        return true;
    const RegistryPlace place = PlaceOf(registryKey, valueName);
    return Vorn::RegistryEraseValue(place.keyPath, place.valueName, useLocalMachine);
}

void VornAppBase::ReadFromRegistry()
{
    registryRead = true;
    registryKey = GetNarrowString("RegistryKey", registryKey);
    if (registryKey.empty())
        return;

    // A value that is missing or of another type leaves its field as it was.
    int32_t number = 0;
    bool flag = false;
    if (RegistryReadInteger("MusicVolume", number))
        musicVolume = VolumeFromStored(number);
    if (RegistryReadInteger("SfxVolume", number))
        sfxVolume = VolumeFromStored(number);
    // A negative count would count as unmuted while Unmute could never bring it back to 0.
    if (storeMuted && RegistryReadInteger("Muted", number))
        muteCount = std::max(number, 0);
    if (RegistryReadInteger("ScreenMode", number))
        windowed = number == 0;
    if (RegistryReadBoolean("WSStretch", flag))
        wsStretch = flag;
    RegistryReadInteger("PreferredX", preferredX);
    RegistryReadInteger("PreferredY", preferredY);
    RegistryReadInteger("PreferredWidth", preferredWidth);
    RegistryReadInteger("PreferredHeight", preferredHeight);
    if (RegistryReadBoolean("CustomCursors", flag))
        SetCustomCursors(flag);
    if (RegistryReadBoolean("WaitForVSync", flag))
        waitForVSync = flag;
    if (RegistryReadInteger("InProgress", number))
        lastRunClean = number == 0;

    // A run that crashes leaves the marker set, so the next run knows it did not end cleanly.
    if (!IsScreenSaver())
        RegistryWriteInteger("InProgress", 1);
}

void VornAppBase::WriteToRegistry()
{
    // Whatever changed reaches the settings file in one write.
    host::SettingsBatchScope batch;
    RegistryWriteInteger("MusicVolume", VolumeToStored(musicVolume));
    RegistryWriteInteger("SfxVolume", VolumeToStored(sfxVolume));
    if (storeMuted)
        RegistryWriteBoolean("Muted", int64_t { muteCount } - int64_t { autoMuteCount } > 0);
    RegistryWriteInteger("ScreenMode", windowed ? 0 : 1);
    RegistryWriteBoolean("WSStretch", wsStretch);
    RegistryWriteInteger("PreferredX", preferredX);
    RegistryWriteInteger("PreferredY", preferredY);
    RegistryWriteInteger("PreferredWidth", preferredWidth);
    RegistryWriteInteger("PreferredHeight", preferredHeight);
    RegistryWriteBoolean("CustomCursors", customCursors);
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteBoolean("WaitForVSync", waitForVSync);
    if (!batch.End())
        SettingsWriteFailed();
}

void VornAppBase::ParseCommandLine()
{
    std::vector<std::string> arguments;
    // Starting with only some of the options the player gave would be a silent surprise.
    if (!platform->GetCommandLineArguments(arguments)) {
        Popup(DualString("The command line could not be read whole."), false);
        DoExit(1);
    }
    // The first argument is the program itself.
    for (size_t i = 1; i < arguments.size(); ++i)
        HandleCommandArgument(*this, arguments[i]);
    cmdLineParsed = true;
}

void VornAppBase::ParseCommandLineArgs(const std::string& text)
{
    for (const std::string& argument : SplitCommandArguments(text))
        HandleCommandArgument(*this, argument);
}

void VornAppBase::HandleCommandOption(const std::string& key, const std::string& value)
{
    if (key == "-play") {
        playingDemo = true;
        recordingDemo = false;
    } else if (key == "-playnum") {
        playingDemo = true;
        recordingDemo = false;
        playNum = DemoNumber(value);
    } else if (key == "-record") {
        recordingDemo = true;
        playingDemo = false;
    } else if (key == "-recnum") {
        recordingDemo = true;
        playingDemo = false;
        recordNum = DemoNumber(value);
    } else if (key == "-demofile") {
        // Kept as given: where it lies is decided when the demo is opened (GetDemoFilePath).
        demoFileName = value;
    } else if (key == "-crash") {
        // The fault comes once the main loop runs, so a recording demo holds the session.
        crashRequested = true;
    } else if (key == "-screensaver") {
        screenSaver = true;
    } else if (key == "-changedir") {
        changeDir = value;
    } else {
        Popup(GetString("INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: ") + DualString(key), false);
        DoExit(1);
    }
}

} // namespace Vorn
