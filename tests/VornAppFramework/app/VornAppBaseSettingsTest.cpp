/*
 * Checks what the application keeps between runs and what it takes from its command line. The
 * registry tests write values through helpers that work below the application, call its read or
 * write operations and look at the store again, so they see real keys, types and bytes. Demo tests
 * make the same calls on a recorder and on a player, which must answer from the recorded stream.
 * The settings file tests use the file store with failures injected, and the command line tests
 * supply a platform that answers a fixed text or argument list. Popups are echoed to stderr, where
 * death tests can match them.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/Registry.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "host/fs/Fs.h"
#include "host/settings/Settings.h"
#include "AppTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {
namespace {

// The application is given the key without its root and puts SOFTWARE in front itself. The store
// helpers work below that step and need the full form.
const std::string GameKey = "Zumel\\Quorvane2";
const std::string FullKey = "SOFTWARE\\Zumel\\Quorvane2";

// Popups are recorded and echoed to stderr, where a death test can match them.
class PopupEchoingApp : public VornAppBase {
public:
    // The base class is not called, so no real popup appears. The vector serves checks in the same
    // process; the stderr line is needed because a death test runs its statement in a child
    // process whose vector the parent cannot see.
    void Popup(const DualString& text, bool fatal) override
    {
        popups.push_back(text.ToNarrowString());
        std::fprintf(stderr, "popup(fatal=%d): %s\n", fatal ? 1 : 0, text.ToNarrowString().c_str());
    }

    std::vector<std::string> popups;
};

using test::OptionRecordingApp;
using test::Options;

// Answers the process command line it was given.
class CommandLinePlatform : public Platform {
public:
    // Supplies the command line as one text, so that quotes and blanks have to be interpreted by
    // the framework's splitting.
    CommandLinePlatform(VornAppBase* application, std::string line)
        : Platform(application), commandLine(std::move(line))
    {
    }
    std::string GetCommandLine() override { return commandLine; }

    std::string commandLine;
};

void SetCommandLine(VornAppBase& app, const std::string& line)
{
    // Replaces the platform the application had, so it must be called before ParseCommandLine.
    app.platform = std::make_unique<CommandLinePlatform>(&app, line);
}

// Answers the argument vector it was given, as a system that hands them over one by one; without
// one it answers that the command line could not be read whole.
class ArgumentsPlatform : public Platform {
public:
    ArgumentsPlatform(VornAppBase* application, std::optional<std::vector<std::string>> given)
        : Platform(application), arguments(std::move(given))
    {
    }
    // An argument list that was given, even an empty one, is success. An absent one answers false
    // and leaves the output alone, which the parser has to treat as an error and not as "no
    // options".
    bool GetCommandLineArguments(std::vector<std::string>& out) override
    {
        if (!arguments)
            return false;
        out = *arguments;
        return true;
    }

    std::optional<std::vector<std::string>> arguments;
};

uint32_t Size(const std::string& bytes)
{
    return static_cast<uint32_t>(bytes.size());
}

// Writes and reads the store directly, below the application's operations, so that the tests
// see where values really go.
bool StoreNumber(const std::string& key, const std::string& name, int32_t number, bool machineWide = false)
{
    // Numbers are stored as four bytes, lowest first. The step to unsigned keeps the bit pattern
    // of negative numbers: -20 becomes 0xFFFFFFEC and is stored as EC FF FF FF.
    const uint32_t bits = static_cast<uint32_t>(number);
    const uint8_t bytes[4] = { static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                               static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24) };
    return RegistryWriteValue(key, name, RegistryTypeNumber, bytes, 4, machineWide);
}

struct StoredValue {
    uint32_t type = 0;
    std::string bytes;
};

// Gives the raw type and bytes, or nothing when the read fails, so a test can tell an absent value
// from a stored zero.
std::optional<StoredValue> Stored(const std::string& key, const std::string& name, bool machineWide = false)
{
    std::string buffer(4096, '\0');
    StoredValue value;
    // Goes in as the room in the buffer and comes back as the number of bytes read, which is why
    // the buffer is cut to it afterwards.
    uint32_t size = Size(buffer);
    if (!RegistryReadValue(key, name, value.type, buffer.data(), size, machineWide))
        return std::nullopt;
    value.bytes = buffer.substr(0, size);
    return value;
}

// Accepts a value only if it has the number type and exactly four bytes. A number stored in any
// other form comes back as nothing and fails a comparison with the expected value.
std::optional<int32_t> StoredNumber(const std::string& key, const std::string& name, bool machineWide = false)
{
    const std::optional<StoredValue> value = Stored(key, name, machineWide);
    if (!value || value->type != RegistryTypeNumber || value->bytes.size() != 4)
        return std::nullopt;
    uint32_t bits = 0;
    // Rebuilds the number lowest byte first, the reverse of StoreNumber. The cast to uint8_t keeps
    // a byte such as 0xEC from being widened as a negative char.
    for (size_t i = 0; i < 4; ++i)
        bits |= uint32_t { static_cast<uint8_t>(value->bytes[i]) } << (8 * i);
    return static_cast<int32_t>(bits);
}

class RegistrySettings : public ::testing::Test {
protected:
    // The key is relative to SOFTWARE, so what this application stores appears under FullKey.
    RegistrySettings() { app.registryKey = GameKey; }

    host::MemorySettingsStore store;
    // Installed before the application is created and ended after it is destroyed, so the
    // application works on the memory store for its whole life. Other applications made in a test
    // share that store.
    host::SettingsStoreScope scope = host::InstallSettingsStore(store);
    PopupEchoingApp app;
};

TEST_F(RegistrySettings, WriteToRegistryStoresEveryValue)
{
    app.musicVolume = 0.857;
    app.sfxVolume = 0.29;
    app.storeMuted = true;
    // Two mutes of which one is automatic leave one of the player's own, so Muted is stored as 1.
    app.muteCount = 2;
    app.autoMuteCount = 1;
    app.windowed = false;
    app.wsStretch = true;
    app.preferredX = 10;
    app.preferredY = -20;
    app.preferredWidth = 1024;
    app.preferredHeight = 768;
    app.customCursors = true;
    app.waitForVSync = true;

    app.WriteToRegistry();

    const std::pair<const char*, int32_t> expected[] = {
        { "MusicVolume", 85 }, // truncated
        { "SfxVolume", 29 },   // 0.29 * 100 is 28.999...; the stored 29 must survive its round trip
        { "Muted", 1 },
        { "ScreenMode", 1 }, // full screen
        { "WSStretch", 1 },
        { "PreferredX", 10 },
        { "PreferredY", -20 },
        { "PreferredWidth", 1024 },
        { "PreferredHeight", 768 },
        { "CustomCursors", 1 },
        { "InProgress", 0 },
        { "WaitForVSync", 1 },
    };
    // A missing value or one of another type yields an empty optional, which is not equal to the
    // number, so the check covers presence and type too.
    for (const auto& [name, number] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(StoredNumber(FullKey, name), number);
    }
}

TEST_F(RegistrySettings, MutedIsStoredOnlyWhenAskedAndCountsOnlyThePlayersOwnMutes)
{
    // storeMuted is off by default, so the value is not written at all, not even as 0.
    app.muteCount = 1;
    app.WriteToRegistry();
    EXPECT_FALSE(Stored(FullKey, "Muted"));

    app.storeMuted = true;
    app.autoMuteCount = 1; // muted only because the window lost the focus
    // The one mute is automatic: 1 - 1 leaves none of the player's own, so 0 is stored although
    // the application is muted at this moment.
    app.WriteToRegistry();
    EXPECT_EQ(StoredNumber(FullKey, "Muted"), 0);
}

TEST_F(RegistrySettings, ReadFromRegistryReadsEveryValue)
{
    // The values differ from the defaults, so a field that was not read shows up. WSStretch is 7
    // to show that any number other than 0 counts as true, and Muted is 3 because the count itself
    // is restored.
    const std::pair<const char*, int32_t> stored[] = {
        { "MusicVolume", 85 },    { "SfxVolume", 40 },        { "Muted", 3 },
        { "ScreenMode", 1 },      { "WSStretch", 7 },         { "PreferredX", 12 },
        { "PreferredY", 34 },     { "PreferredWidth", 800 },  { "PreferredHeight", 600 },
        { "CustomCursors", 1 },   { "WaitForVSync", 1 },      { "InProgress", 1 },
    };
    for (const auto& [name, number] : stored)
        ASSERT_TRUE(StoreNumber(FullKey, name, number));
    // Must be set before the read; without it the stored Muted is ignored.
    app.storeMuted = true;

    app.ReadFromRegistry();

    EXPECT_TRUE(app.registryRead);
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.85);
    EXPECT_DOUBLE_EQ(app.sfxVolume, 0.40);
    EXPECT_EQ(app.muteCount, 3);
    EXPECT_FALSE(app.windowed);
    EXPECT_TRUE(app.wsStretch);
    EXPECT_EQ(app.preferredX, 12);
    EXPECT_EQ(app.preferredY, 34);
    EXPECT_EQ(app.preferredWidth, 800);
    EXPECT_EQ(app.preferredHeight, 600);
    EXPECT_TRUE(app.customCursors);
    EXPECT_TRUE(app.waitForVSync);
    // The stored InProgress of 1 means that the run before did not reach its final write.
    EXPECT_FALSE(app.lastRunClean);
}

TEST_F(RegistrySettings, AStoredMuteCountIsNeverNegativeAndNeverWraps)
{
    struct Row {
        const char* name;
        int32_t stored;
        int32_t count;
    };
    // A count of -1 taken as it stands would become 0 after one mute, so the application would
    // stay audible. At the largest value one more mute would overflow, yet it must still be muted
    // and remain so after the unmute.
    static const Row rows[] = {
        { "one below zero", -1, 0 },
        { "smallest", std::numeric_limits<int32_t>::min(), 0 },
        { "zero", 0, 0 },
        { "one", 1, 1 },
        { "largest", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() },
    };
    app.storeMuted = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(StoreNumber(FullKey, "Muted", row.stored));
        app.ReadFromRegistry();
        EXPECT_EQ(app.muteCount, row.count);
        // A mute mutes and an unmute takes back exactly that one.
        app.Mute(false);
        EXPECT_TRUE(app.IsMuted());
        app.Unmute(false);
        // After the pair the state is that of the stored count: muted for 1 and for the largest
        // value, audible for 0 and for the negative ones.
        EXPECT_EQ(app.IsMuted(), row.count > 0);
    }
}

TEST_F(RegistrySettings, MissingValuesLeaveTheDefaultsAndMutedNeedsTheSwitch)
{
    // Muted is stored but storeMuted is off, so the count must stay 0. Nothing else is stored, and
    // the other fields show their initial values.
    ASSERT_TRUE(StoreNumber(FullKey, "Muted", 1));
    app.ReadFromRegistry();

    EXPECT_DOUBLE_EQ(app.musicVolume, 0.85);
    EXPECT_DOUBLE_EQ(app.sfxVolume, 0.85);
    EXPECT_EQ(app.muteCount, 0);
    EXPECT_TRUE(app.windowed);
    EXPECT_EQ(app.preferredX, -1);
    EXPECT_EQ(app.preferredWidth, 0);
    EXPECT_FALSE(app.customCursors);
    // An absent InProgress, as on a first run, counts as a clean end.
    EXPECT_TRUE(app.lastRunClean);
}

TEST_F(RegistrySettings, VolumesAreClampedWhenRead)
{
    struct Row {
        const char* name;
        int32_t stored;
        double volume;
    };
    // The stored percentage becomes a fraction limited to the range 0.0 to 1.0, so 101 reads as
    // 1.0 and -5 as 0.0.
    static const Row rows[] = {
        { "zero", 0, 0.0 },
        { "full", 100, 1.0 },
        { "one past full", 101, 1.0 },
        { "negative", -5, 0.0 },
        { "largest", std::numeric_limits<int32_t>::max(), 1.0 },
        { "smallest", std::numeric_limits<int32_t>::min(), 0.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(StoreNumber(FullKey, "MusicVolume", row.stored));
        ASSERT_TRUE(StoreNumber(FullKey, "SfxVolume", row.stored));
        app.ReadFromRegistry();
        EXPECT_DOUBLE_EQ(app.musicVolume, row.volume);
        EXPECT_DOUBLE_EQ(app.sfxVolume, row.volume);
    }
}

TEST_F(RegistrySettings, EveryStoredVolumeSurvivesARun)
{
    // Reading divides by 100 and writing multiplies again, and some fractions fall just below the
    // whole number: 0.57 * 100 is slightly less than 57, so a plain cut would store 56. The loop
    // covers all 101 percentages, so a volume nobody touched does not drift from run to run.
    for (int32_t percent = 0; percent <= 100; ++percent) {
        SCOPED_TRACE(percent);
        ASSERT_TRUE(StoreNumber(FullKey, "MusicVolume", percent));
        app.ReadFromRegistry();
        app.WriteToRegistry();
        EXPECT_EQ(StoredNumber(FullKey, "MusicVolume"), percent);
    }
}

TEST_F(RegistrySettings, VolumesOutsideTheRangeAreStoredClamped)
{
    // The limits must be applied before the conversion to an integer, since converting 1e300 or
    // NaN is undefined. NaN compares false with everything, so it needs a defined result of its
    // own, 0.
    const std::pair<double, int32_t> rows[] = {
        { -0.5, 0 }, { 1.5, 100 }, { 1e300, 100 }, { std::numeric_limits<double>::quiet_NaN(), 0 }
    };
    for (const auto& [volume, stored] : rows) {
        SCOPED_TRACE(volume);
        app.musicVolume = volume;
        app.WriteToRegistry();
        EXPECT_EQ(StoredNumber(FullKey, "MusicVolume"), stored);
    }
}

TEST_F(RegistrySettings, InProgressMarksARunThatHasNotEndedCleanly)
{
    // The read does two things in order: it takes the old mark to set lastRunClean, then stores 1
    // for the run now starting. The other way round each run would find its own mark.
    app.ReadFromRegistry();
    EXPECT_TRUE(app.lastRunClean);
    EXPECT_EQ(StoredNumber(FullKey, "InProgress"), 1) << "while running";

    app.WriteToRegistry();
    EXPECT_EQ(StoredNumber(FullKey, "InProgress"), 0) << "after a normal exit";

    // Starts from the 0 of the clean exit, sets the mark to 1 and is not written back. That
    // leftover 1 is what runAfterCrash finds.
    PopupEchoingApp nextRun;
    nextRun.registryKey = GameKey;
    nextRun.ReadFromRegistry();
    EXPECT_TRUE(nextRun.lastRunClean);

    // This run never writes its settings back, as after a crash.
    PopupEchoingApp runAfterCrash;
    runAfterCrash.registryKey = GameKey;
    runAfterCrash.ReadFromRegistry();
    EXPECT_FALSE(runAfterCrash.lastRunClean);
}

TEST_F(RegistrySettings, AScreenSaverRunLeavesInProgressAlone)
{
    // Has to be set before the read, which would otherwise store the mark.
    app.screenSaver = true;
    app.ReadFromRegistry();
    EXPECT_FALSE(Stored(FullKey, "InProgress"));
}

TEST_F(RegistrySettings, ValuesOfAnotherTypeAreIgnored)
{
    // Each of the three values would change its field if it were converted: the text 1 would mean
    // full screen, the two bytes a volume of 10 percent, the binary an X position of 1. The
    // defaults seen below show that type and length are both checked.
    const std::string fullScreen = "1";
    ASSERT_TRUE(RegistryWriteValue(FullKey, "ScreenMode", RegistryTypeString, fullScreen.data(), Size(fullScreen),
                                   false));
    const uint8_t twoBytes[2] = { 10, 0 };
    ASSERT_TRUE(RegistryWriteValue(FullKey, "MusicVolume", RegistryTypeNumber, twoBytes, 2, false));
    const uint8_t binary[4] = { 1, 0, 0, 0 };
    ASSERT_TRUE(RegistryWriteValue(FullKey, "PreferredX", RegistryTypeBinary, binary, 4, false));

    app.ReadFromRegistry();

    EXPECT_TRUE(app.windowed);
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.85);
    EXPECT_EQ(app.preferredX, -1);
}

TEST_F(RegistrySettings, AnEmptyKeyTouchesNothing)
{
    app.registryKey.clear();
    // Differs from the default of 0.85, so the check below shows that the read neither loaded nor
    // reset the volume.
    app.musicVolume = 0.5;

    app.ReadFromRegistry();
    app.WriteToRegistry();
    EXPECT_FALSE(app.RegistryWriteInteger("Value", 1));
    EXPECT_FALSE(app.RegistryWriteString("Sub\\Value", "text"));
    EXPECT_FALSE(app.RegistryEraseValue("Value"));
    // A failed read has to leave the caller's variable as it was, so the 7 must still be there
    // afterwards.
    int32_t number = 7;
    EXPECT_FALSE(app.RegistryReadInteger("Value", number));
    EXPECT_EQ(number, 7);

    // The read counts as done even without a key.
    EXPECT_TRUE(app.registryRead);
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.5);
    EXPECT_TRUE(app.lastRunClean);
    // Looks into both hives, so a write that went to the wrong one would be found too.
    for (const bool machineWide : { false, true }) {
        EXPECT_FALSE(store.HasKey(machineWide ? host::SettingsHive::LocalMachine : host::SettingsHive::CurrentUser,
                                  "SOFTWARE"));
        for (const char* name : { "InProgress", "MusicVolume", "Value" })
            EXPECT_FALSE(Stored("", name, machineWide)) << name;
    }
}

TEST_F(RegistrySettings, TheRegistryKeyPropertyReplacesTheKey)
{
    // The property must be set before the read, which takes it over as the key and then uses it
    // for reading and for the InProgress mark, leaving the former key untouched.
    app.stringProps["RegistryKey"] = "Other\\Game";
    ASSERT_TRUE(StoreNumber("SOFTWARE\\Other\\Game", "PreferredX", 5));

    app.ReadFromRegistry();

    EXPECT_EQ(app.registryKey, "Other\\Game");
    EXPECT_EQ(app.preferredX, 5);
    EXPECT_EQ(StoredNumber("SOFTWARE\\Other\\Game", "InProgress"), 1);
    EXPECT_FALSE(store.HasKey(host::SettingsHive::CurrentUser, FullKey));
}

TEST_F(RegistrySettings, AValueNameCanNameASubKey)
{
    // The part up to the last backslash is added to the key and the rest is the value's name:
    // "A\\B\\C" stores C under the sub key A\B. Writing, reading and erasing split the name in the
    // same way.
    EXPECT_TRUE(app.RegistryWriteInteger("Profiles\\Count", 3));
    EXPECT_EQ(StoredNumber(FullKey + "\\Profiles", "Count"), 3);
    EXPECT_TRUE(app.RegistryWriteInteger("A\\B\\C", 4));
    EXPECT_EQ(StoredNumber(FullKey + "\\A\\B", "C"), 4);

    ASSERT_TRUE(StoreNumber(FullKey + "\\Social", "Logins", 9));
    int32_t number = 0;
    EXPECT_TRUE(app.RegistryReadInteger("Social\\Logins", number));
    EXPECT_EQ(number, 9);

    EXPECT_TRUE(app.RegistryEraseValue("Social\\Logins"));
    EXPECT_FALSE(Stored(FullKey + "\\Social", "Logins"));
    EXPECT_FALSE(app.RegistryEraseValue("Missing\\Logins")) << "no such key";
}

TEST_F(RegistrySettings, TheMachineWideHiveIsUsedOnlyWhenAsked)
{
    // Selects the hive for the application's own operations. The other hive must stay empty, so
    // the value is not stored twice.
    app.useLocalMachine = true;
    app.WriteToRegistry();
    EXPECT_TRUE(store.HasKey(host::SettingsHive::LocalMachine, FullKey));
    EXPECT_FALSE(store.HasKey(host::SettingsHive::CurrentUser, "SOFTWARE"));
    EXPECT_EQ(StoredNumber(FullKey, "InProgress", true), 0);
}

TEST_F(RegistrySettings, TypedValuesKeepTheirTypeAndBytes)
{
    EXPECT_TRUE(app.RegistryWriteString("Name", "Zo\xEB"));
    EXPECT_EQ(Stored(FullKey, "Name")->type, RegistryTypeString);
    EXPECT_EQ(Stored(FullKey, "Name")->bytes, "Zo\xEB") << "no terminator";
    std::string text;
    EXPECT_TRUE(app.RegistryReadString("Name", text));
    EXPECT_EQ(text, "Zo\xEB");

    // A wide text is stored as binary, two bytes per character with the low byte first: A gives 41
    // 00 and 0x263A gives 3A 26.
    DualString wide("A");
    wide.AppendChar(0x263A);
    EXPECT_TRUE(app.RegistryWriteDualString("Wide", wide));
    EXPECT_EQ(Stored(FullKey, "Wide")->type, RegistryTypeBinary);
    // The length of 4 is passed because the second byte is zero; without it the expected text
    // would end after the A.
    EXPECT_EQ(Stored(FullKey, "Wide")->bytes, std::string("A\0\x3A\x26", 4));
    DualString readBack;
    EXPECT_TRUE(app.RegistryReadDualString("Wide", readBack));
    EXPECT_TRUE(readBack.IsWide());
    EXPECT_EQ(readBack, wide);

    // A narrow text keeps the string type. Reading picks the form by the stored type, so readBack,
    // wide from the step before, has to become narrow again.
    EXPECT_TRUE(app.RegistryWriteDualString("Narrow", DualString("plain")));
    EXPECT_EQ(Stored(FullKey, "Narrow")->type, RegistryTypeString);
    EXPECT_TRUE(app.RegistryReadDualString("Narrow", readBack));
    EXPECT_FALSE(readBack.IsWide());
    EXPECT_EQ(readBack, "plain");

    // Wide by its form but without characters. It is stored with the string type, not as an empty
    // binary value.
    DualString emptyWide;
    emptyWide.Widen();
    EXPECT_TRUE(app.RegistryWriteDualString("Empty", emptyWide));
    EXPECT_EQ(Stored(FullKey, "Empty")->type, RegistryTypeString);

    EXPECT_TRUE(app.RegistryWriteBoolean("Flag", true));
    EXPECT_EQ(StoredNumber(FullKey, "Flag"), 1);
    bool flag = false;
    EXPECT_TRUE(app.RegistryReadBoolean("Flag", flag));
    EXPECT_TRUE(flag);

    EXPECT_TRUE(app.RegistryWriteInteger("Negative", -2));
    int32_t number = 0;
    EXPECT_TRUE(app.RegistryReadInteger("Negative", number));
    EXPECT_EQ(number, -2);
}

TEST_F(RegistrySettings, ReadsOfTheWrongTypeOrTooLongFailAndLeaveTheOutput)
{
    ASSERT_TRUE(StoreNumber(FullKey, "Number", 5));
    // The limit for a text is 1023 bytes: this one is read back whole, and the one with 1024 is
    // refused rather than cut short.
    const std::string longest(1023, 'x');
    const std::string tooLong(1024, 'x');
    ASSERT_TRUE(RegistryWriteValue(FullKey, "Longest", RegistryTypeString, longest.data(), Size(longest), false));
    ASSERT_TRUE(RegistryWriteValue(FullKey, "TooLong", RegistryTypeString, tooLong.data(), Size(tooLong), false));
    // 2048 bytes would be 1024 wide characters, one past the same limit.
    const std::string tooLongWide(2048, 'x');
    ASSERT_TRUE(RegistryWriteValue(FullKey, "TooLongWide", RegistryTypeBinary, tooLongWide.data(),
                                   Size(tooLongWide), false));

    // Three failures of different kinds, a wrong type, too long a text and a missing value, must
    // leave this text as it is. The successful read comes after that check.
    std::string text = "unchanged";
    EXPECT_FALSE(app.RegistryReadString("Number", text));
    EXPECT_FALSE(app.RegistryReadString("TooLong", text));
    EXPECT_FALSE(app.RegistryReadString("Missing", text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(app.RegistryReadString("Longest", text));
    EXPECT_EQ(text, longest);

    DualString dual = "unchanged";
    EXPECT_FALSE(app.RegistryReadDualString("Number", dual));
    EXPECT_FALSE(app.RegistryReadDualString("TooLongWide", dual));
    EXPECT_EQ(dual, "unchanged");

    // A text is no number and no boolean. Both variables start with a value other than 0 or false,
    // so a read that clears them would be noticed.
    int32_t number = 7;
    bool flag = true;
    EXPECT_FALSE(app.RegistryReadInteger("Longest", number));
    EXPECT_FALSE(app.RegistryReadBoolean("Longest", flag));
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(flag);
}

// The splitting of the process command line into options.
// Answers a fixed clipboard text.
class ClipboardPlatform : public Platform {
public:
    ClipboardPlatform(VornAppBase* application, std::string text) : Platform(application), clipboard(std::move(text)) {}
    DualString GetClipboard() override { return DualString(clipboard); }

    std::string clipboard;
};

// What one run saw of the registry and the clipboard; the same calls while recording and playing.
struct OutsideReads {
    // The defaults of fields such as musicVolume and missingRead differ from what the tests
    // expect, so a read that was left out does not look like a correct one.
    double musicVolume = 0.0;
    bool lastRunClean = true;
    bool nameRead = false;
    std::string name;
    bool missingRead = true;
    bool firstNameRead = false;
    DualString firstName;
    bool tokenRead = false;
    uint32_t tokenType = 0;
    uint32_t tokenLength = 0;
    bool expiryRead = false;
    bool countRead = false;
    bool written = false;
    DualString clipboard;
};

// Whether text lies in the record stream at any bit offset: payload bytes follow the bit-sized
// record headers, so they are rarely aligned to the stream's bytes.
bool StreamHolds(const Buffer& stream, const std::string& text)
{
    for (int shift = 0; shift < 8; ++shift) {
        // Works on a copy, so the read position of the caller's stream does not move.
        Buffer shifted = stream;
        // One byte fewer than the stream holds, because from an offset of 1 to 7 bits the last
        // byte is no longer complete. The maximum with 0 keeps an empty stream from giving a
        // negative size.
        std::string bytes(static_cast<size_t>(std::max(stream.GetDataLen() - 1, 0)), '\0');
        if (!shifted.SeekTo(shift))
            return false;
        shifted.ReadBytes(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
        if (bytes.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Makes a fixed series of calls. A demo hands its records back in the order they were made, so
// recorder and player must run exactly this series; a call added or moved here changes it for
// both.
OutsideReads ReadTheOutside(PopupEchoingApp& app)
{
    OutsideReads reads;
    app.ReadFromRegistry();
    reads.musicVolume = app.musicVolume;
    reads.lastRunClean = app.lastRunClean;
    reads.nameRead = app.RegistryReadString("Sub\\Name", reads.name);
    std::string missing;
    reads.missingRead = app.RegistryReadString("Missing", missing);
    reads.firstNameRead = app.RegistryReadDualString("fb_firstname", reads.firstName);
    char token[64] = {};
    // The room in the buffer on the way in, the length of the value on the way out.
    reads.tokenLength = sizeof token;
    reads.tokenRead = app.RegistryRead("fb_authtoken", reads.tokenType, token, reads.tokenLength);
    int32_t number = 0;
    reads.expiryRead = app.RegistryReadInteger("fb_authexp", number);
    // Value names compare without case: this is the stored "fb_logincount".
    reads.countRead = app.RegistryReadInteger("FB_LoginCount", number);
    // Comes after the read of the same name, so the recorder still reads the old text. The result
    // of the write is part of the demo as well.
    reads.written = app.RegistryWriteString("Sub\\Name", "Zed");
    reads.clipboard = app.GetClipboard();
    return reads;
}

TEST_F(RegistrySettings, APlayedDemoReadsTheRecordedRegistryWithoutTouchingIt)
{
    const std::string firstName = "Zo\xEB";
    const std::string token = "secret-token";
    // The values under fb_ names are the private ones, whose contents must stay out of the stream.
    // The others are ordinary settings that the demo has to reproduce.
    ASSERT_TRUE(StoreNumber(FullKey, "MusicVolume", 40));
    ASSERT_TRUE(StoreNumber(FullKey, "InProgress", 1));
    ASSERT_TRUE(RegistryWriteValue(FullKey + "\\Sub", "Name", RegistryTypeString, "Zoe", 3, false));
    ASSERT_TRUE(RegistryWriteValue(FullKey, "fb_firstname", RegistryTypeString, firstName.data(), Size(firstName),
                                   false));
    ASSERT_TRUE(RegistryWriteValue(FullKey, "fb_authtoken", RegistryTypeBinary, token.data(), Size(token), false));
    ASSERT_TRUE(StoreNumber(FullKey, "fb_authexp", 1234567));
    ASSERT_TRUE(StoreNumber(FullKey, "fb_logincount", 9));

    // The live run reads the true values, private ones included; only what goes into demoBuffer is
    // held back.
    app.recordingDemo = true;
    app.platform = std::make_unique<ClipboardPlatform>(&app, "copied secret");
    const OutsideReads recorded = ReadTheOutside(app);
    EXPECT_DOUBLE_EQ(recorded.musicVolume, 0.40);
    EXPECT_FALSE(recorded.lastRunClean);
    EXPECT_EQ(recorded.name, "Zoe");
    EXPECT_FALSE(recorded.missingRead);
    EXPECT_EQ(recorded.firstName, DualString(firstName));
    EXPECT_EQ(recorded.tokenLength, Size(token));
    EXPECT_TRUE(recorded.expiryRead);
    EXPECT_TRUE(recorded.countRead);
    EXPECT_EQ(recorded.clipboard, "copied secret");
    // The player's private values and clipboard never reach the file.
    EXPECT_TRUE(StreamHolds(app.demoBuffer, "Zoe")) << "the search finds what is recorded";
    // The last pattern is the stored expiry number: 1234567 is 0x12D687, so its low bytes in the
    // stream would be 87 D6 12. The length of 3 is given because the pattern is raw bytes and not
    // text.
    for (const std::string& secret : { firstName, token, std::string("copied"), std::string("\x87\xD6\x12", 3) })
        EXPECT_FALSE(StreamHolds(app.demoBuffer, secret)) << secret;

    // An empty store takes the place of the filled one, so anything the player reports correctly
    // must come from the demo, and anything it writes can be seen.
    host::MemorySettingsStore emptied;
    const host::SettingsStoreScope emptiedScope = host::InstallSettingsStore(emptied);
    PopupEchoingApp player;
    player.registryKey = GameKey;
    player.playingDemo = true;
    // Holds a text that was not recorded. The player must give the empty recorded clipboard and
    // not this one.
    player.platform = std::make_unique<ClipboardPlatform>(&player, "live text");
    player.demoBuffer = app.demoBuffer;
    player.demoBuffer.SeekFront();
    const OutsideReads played = ReadTheOutside(player);
    EXPECT_EQ(player.popups, std::vector<std::string> {});
    // Fewer than 8 bits may remain, less than a whole byte. More would mean that the player made
    // fewer reads than the recorder.
    EXPECT_TRUE(player.demoBuffer.GetBitLength() - player.demoBuffer.GetReadPosition() < 8) << "all consumed";

    EXPECT_DOUBLE_EQ(played.musicVolume, 0.40);
    EXPECT_FALSE(played.lastRunClean);
    EXPECT_TRUE(played.nameRead);
    EXPECT_EQ(played.name, "Zoe");
    // A failed read is recorded as a failure and fails again when played.
    EXPECT_FALSE(played.missingRead);
    // The write reports its recorded success although nothing is stored, as the check for the
    // SOFTWARE key further down shows.
    EXPECT_TRUE(played.written);
    // Empty values of their types: the texts are empty, an empty number is no number.
    EXPECT_TRUE(played.firstNameRead);
    EXPECT_TRUE(played.firstName.Empty());
    EXPECT_TRUE(played.tokenRead);
    EXPECT_EQ(played.tokenType, RegistryTypeBinary);
    EXPECT_EQ(played.tokenLength, 0u);
    EXPECT_FALSE(played.expiryRead);
    EXPECT_FALSE(played.countRead);
    EXPECT_TRUE(played.clipboard.Empty());

    for (const bool machineWide : { false, true })
        EXPECT_FALSE(emptied.HasKey(machineWide ? host::SettingsHive::LocalMachine : host::SettingsHive::CurrentUser,
                                    "SOFTWARE"));
    // Erasing is not in the demo, and a played demo still leaves the registry alone.
    ASSERT_TRUE(StoreNumber(FullKey, "Is3D", 1));
    // Reports success without a record in the demo, yet the value stored just before must still be
    // there. It was stored after the check for an empty store, which it would have upset.
    EXPECT_TRUE(player.RegistryEraseValue("Is3D"));
    EXPECT_EQ(StoredNumber(FullKey, "Is3D"), 1);
}

TEST_F(RegistrySettings, APlayedDemoThatIsClosedOrMeetsAnotherRecordGivesDefaults)
{
    app.recordingDemo = true;
    ASSERT_TRUE(StoreNumber(FullKey, "Number", 5));
    int32_t number = 0;
    // Leaves a single read record in the stream, for the player to meet with a call of another
    // kind.
    ASSERT_TRUE(app.RegistryReadInteger("Number", number));

    PopupEchoingApp player;
    player.registryKey = GameKey;
    player.playingDemo = true;
    player.demoBuffer = app.demoBuffer;
    player.demoBuffer.SeekFront();
    // The recording holds a read; a write finds it and stops playback instead of misreading.
    EXPECT_TRUE(player.RegistryWriteInteger("Number", 6));
    ASSERT_EQ(player.popups.size(), 1u);
    EXPECT_NE(player.popups[0].find("expected record type 12 but found record type 11"), std::string::npos);
    number = 7;
    // Playback has stopped, so the read fails and leaves the 7 alone. It does not turn to the live
    // store, where the 5 could be read.
    EXPECT_FALSE(player.RegistryReadInteger("Number", number));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(StoredNumber(FullKey, "Number"), 5);
}

// A config folder that takes no writes (read-only, or its disk full): the settings are not kept,
// and the player hears of it on standard error and, once, in the game.
TEST(SettingsFile, SettingsThatCannotBeWrittenAreToldOnStandardErrorAndInTheGame)
{
    test::TempFolder temp { "vorn-settings-unwritable" };
    // Set before the settings path is asked for, so the path lies in the temp folder and the
    // user's own settings are not touched.
    const test::ScopedEnvironment config { "XDG_CONFIG_HOME", temp.path + "config" };
    ASSERT_TRUE(host::SetProgramIdentity("Zumel", "Quorvane2"));
    const std::string file = host::SettingsFilePath(host::SettingsHive::CurrentUser);
    ASSERT_FALSE(file.empty());
    host::WriteFailures failures;
    // Failures are chosen by file name without the folder, so the part after the last slash is
    // taken.
    failures.failingNames = { file.substr(file.find_last_of('/') + 1) };
    const host::WriteFailuresScope failing = host::InstallWriteFailures(failures);
    PopupEchoingApp app;
    app.registryKey = GameKey;

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // Three ways to reach the same file. Each has to log its own failure, while the notice in the
    // game is looked for once, after the three.
    const Step steps[] = {
        { "the start marks the run", [&app] { app.ReadFromRegistry(); } },
        { "a setting changed", [&app] { app.RegistryWriteInteger("MusicVolume", 40); } },
        { "the settings kept at the end", [&app] { app.WriteToRegistry(); } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Captured anew for each step, so a message from an earlier step cannot satisfy a later
        // one.
        testing::internal::CaptureStderr();
        step.run();
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(file + " not saved"), std::string::npos) << logged;
    }
    // Shows that writes were tried and met the injected failure; otherwise the missing file below
    // would prove nothing.
    EXPECT_FALSE(failures.attempts.empty());
    EXPECT_FALSE(std::filesystem::exists(file));

    // The failures are noted while the settings are written, and the dialog is made in the frame
    // update, so it cannot be looked up before this call.
    app.UpdateFrames();
    const Dialog* told = app.GetDialog(VornAppBase::SaveFailedDialogId);
    ASSERT_NE(told, nullptr);
    // A search backwards from position 0 can match only at the start, so this tests the beginning
    // of the text and leaves the advice after the blank line open.
    EXPECT_EQ(told->bodyText.ToNarrowString().rfind("Unable to save file " + file + "\n\n", 0), 0u)
        << told->bodyText.ToNarrowString();
}

// An application whose dialogs cannot be made until it says so, as a game's before its skin has
// loaded.
class LateDialogsApp : public PopupEchoingApp {
public:
    // While this is false a pending notice has to be kept, not dropped.
    bool CanMakeDialogs() override { return dialogsReady; }
    bool dialogsReady = false;
};

// The settings cannot be written from the start: the notice waits until dialogs can be made, then
// names the file and gives the advice that fits what is in its way.
TEST(SettingsFile, TheNoticeWaitsForDialogsAndFitsWhatIsInTheWay)
{
    struct Row {
        const char* name;
        bool fifo;       // a FIFO in the file's place
        bool folder;     // a folder in the file's place
        bool diskFull;   // every write fails as on a full disk
        const char* advice;
        const char* notAdvice;
    };
    // What stands in the file's place decides the advice. Freeing space would not help against a
    // FIFO or a folder, so each row also names the words that must not appear.
    const Row rows[] = {
        { "a FIFO", true, false, false, "is not a file", "free some space" },
        { "a folder", false, true, false, "is not a file", "free some space" },
        { "writes failing", false, false, true, "Make that folder writable, or free some space on its disk.",
          "is not a file" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder temp { "vorn-settings-blocked" };
        const test::ScopedEnvironment config { "XDG_CONFIG_HOME", temp.path + "config" };
        ASSERT_TRUE(host::SetProgramIdentity("Zumel", "Quorvane2"));
        const std::string file = host::SettingsFilePath(host::SettingsHive::CurrentUser);
        ASSERT_FALSE(file.empty());
        // The folder must exist before the FIFO or folder that blocks the file can be put into it.
        std::filesystem::create_directories(host::ConfigFolderPath());
        if (row.fifo) {
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        }
        if (row.folder) {
            ASSERT_TRUE(std::filesystem::create_directory(file));
        }
        host::WriteFailures failures;
        if (row.diskFull)
            failures.failingNames = { "user.settings" };
        const host::WriteFailuresScope failing = host::InstallWriteFailures(failures);
        LateDialogsApp app;
        app.registryKey = GameKey;

        testing::internal::CaptureStderr();
        // Marks the run as started and so makes the first write, which fails. Its message is
        // captured and dropped, because this test is about the dialog.
        app.ReadFromRegistry();
        static_cast<void>(testing::internal::GetCapturedStderr());
        // The first update finds the notice pending but cannot show it. The second, with dialogs
        // ready, must still have it.
        app.UpdateFrames();
        EXPECT_EQ(app.GetDialog(VornAppBase::SaveFailedDialogId), nullptr) << "no dialog can be made yet";
        app.dialogsReady = true;
        app.UpdateFrames();
        const Dialog* told = app.GetDialog(VornAppBase::SaveFailedDialogId);
        ASSERT_NE(told, nullptr);
        const std::string body = told->bodyText.ToNarrowString();
        EXPECT_EQ(body.rfind("Unable to save file " + file + "\n\n", 0), 0u) << body;
        EXPECT_NE(body.find(row.advice), std::string::npos) << body;
        EXPECT_EQ(body.find(row.notAdvice), std::string::npos) << body;
    }
}

TEST(CommandLine, TheProgramPathAndTheOptionsAreSplitOff)
{
    struct Row {
        const char* name;
        std::string line;
        Options options;
    };
    // The program path ends at its closing quote, or at the first blank if it has none. Text glued
    // to that quote is dropped, so "-x" vanishes while "-play" remains. Among the options a
    // closing quote ends one and starts the next, as in -demofile="a"-play, and a part without a
    // name, such as =x, is skipped alone.
    const Row rows[] = {
        { "empty", "", {} },
        { "program only", "q2", {} },
        { "quoted program path only", "\"C:\\Program Files\\Q2\\q2.exe\"", {} },
        { "quoted program path with a blank after it", "\"C:\\Program Files\\Q2\\q2.exe\" ", {} },
        { "quoted program path, no closing quote", "\"C:\\Program Files\\q2.exe -play", {} },
        { "quoted program path and options", "\"C:\\Program Files\\Q2\\q2.exe\" -play -record",
          { { "-play", "" }, { "-record", "" } } },
        { "text glued to the quoted path is not an option", "\"C:\\Q2\\q2.exe\"-x -play", { { "-play", "" } } },
        { "unquoted program path", "q2 -playnum=3", { { "-playnum", "3" } } },
        { "quoted value with a blank", "q2 -demofile=\"a b.dmo\" -play",
          { { "-demofile", "a b.dmo" }, { "-play", "" } } },
        { "equals sign inside the value", "q2 -demofile=x=y.dmo", { { "-demofile", "x=y.dmo" } } },
        { "whole option quoted", "q2 \"-changedir=C:\\My Games\"", { { "-changedir", "C:\\My Games" } } },
        { "runs of blanks and tabs", "q2   -play \t -record  ", { { "-play", "" }, { "-record", "" } } },
        { "an unclosed quote runs to the end", "q2 -demofile=\"a b", { { "-demofile", "a b" } } },
        { "a closing quote ends the option", "q2 -demofile=\"a\"-play", { { "-demofile", "a" }, { "-play", "" } } },
        { "a stray equals sign does not swallow what follows", "q2 =x -play", { { "-play", "" } } },
        { "an empty quoted argument is no option", "q2 \"\" -play \"\"", { { "-play", "" } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new application for each row, since the recorded options would otherwise pile up.
        OptionRecordingApp app;
        SetCommandLine(app, row.line);
        app.ParseCommandLine();
        EXPECT_TRUE(app.cmdLineParsed);
        EXPECT_EQ(app.options, row.options);
    }
}

TEST(CommandLine, EveryArgumentTheProgramWasGivenIsOneOptionAsItStands)
{
    using Arguments = std::vector<std::string>;
    struct Row {
        const char* name;
        Arguments arguments;
        Options options;
    };
    // Arguments that arrive separately are not split at blanks or quotes. The first is the
    // program, and of the others only the first equals sign divides name from value:
    // "-demofile==x=y" has the value "=x=y". An argument without a name, such as "=value" or an
    // empty one, gives no option, and "-record=" has an empty value.
    const Row rows[] = {
        { "nothing at all", {}, {} },
        { "the program itself is no option", { "-play" }, {} },
        { "quotes inside a value", { "q2", "-demofile=my \"best\" run.dmo", "-play" },
          { { "-demofile", "my \"best\" run.dmo" }, { "-play", "" } } },
        // Rebuilt into one text, the quotes would close and reopen quoting and make two options.
        { "quotes cannot make a second option", { "q2", "-play\" -changedir=/somewhere \"" },
          { { "-play\" -changedir", "/somewhere \"" } } },
        { "backslashes stay, before a quote too", { "q2", "-demofile=C:\\runs\\", "-changedir=a\\\"b\\\\" },
          { { "-demofile", "C:\\runs\\" }, { "-changedir", "a\\\"b\\\\" } } },
        { "blanks and tabs stay", { "q2", " -play", "-demofile= two  blanks\t.dmo " },
          { { " -play", "" }, { "-demofile", " two  blanks\t.dmo " } } },
        { "only the first equals sign splits", { "q2", "-demofile==x=y", "=", "=value", "-record=" },
          { { "-demofile", "=x=y" }, { "-record", "" } } },
        { "empty arguments", { "q2", "", "-play", "" }, { { "-play", "" } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OptionRecordingApp app;
        app.platform = std::make_unique<ArgumentsPlatform>(&app, row.arguments);
        app.ParseCommandLine();
        EXPECT_TRUE(app.cmdLineParsed);
        EXPECT_EQ(app.options, row.options);
    }
}

TEST(CommandLineDeathTest, ACommandLineThatCannotBeReadWholeIsReportedAndExitsWithCodeOne)
{
    PopupEchoingApp app;
    // An absent list makes the platform answer false. The statement below runs in a child process,
    // so the text is matched on its stderr, where the popup was echoed; fatal=0 shows that the
    // exit does not come from a fatal popup.
    app.platform = std::make_unique<ArgumentsPlatform>(&app, std::nullopt);
    EXPECT_EXIT(app.ParseCommandLine(), ::testing::ExitedWithCode(1),
                "popup\\(fatal=0\\): The command line could not be read whole\\.");
}

TEST(CommandLine, TheFrameworksOptionsSetTheirFields)
{
    struct Row {
        const char* name;
        std::string line;
        bool playing;
        bool recording;
        int32_t playNum;
        int32_t recordNum;
        std::string demoFile;
    };
    // Numbers on the command line count from 1 and the fields from 0, so 3 becomes 2. Results
    // below 0 are raised to 0, which keeps them apart from -1, the mark for no number given. A
    // number beyond 32 bits is first limited to the largest int32 and then lowered by one. Of play
    // and record the later option wins and switches the other off.
    const Row rows[] = {
        { "nothing", "q2", false, false, -1, -1, "vornapp.dmo" },
        // The name is kept as given, never put in the program folder: a relative one lies in the
        // demo folder (GetDemoFilePath).
        { "demo file with a blank, then play", "\"/opt/quorvane2/Quorvane 2\" -demofile=\"a b.dmo\" -play", true, false,
          -1, -1, "a b.dmo" },
        { "demo file with an equals sign", "q2 -demofile=x=y.dmo", false, false, -1, -1, "x=y.dmo" },
        { "drive path", "q2 -demofile=C:\\demos\\a.dmo", false, false, -1, -1, "C:\\demos\\a.dmo" },
        { "rooted path", "q2 -demofile=/home/p/a.dmo", false, false, -1, -1, "/home/p/a.dmo" },
        { "single character", "q2 -demofile=a", false, false, -1, -1, "a" },
        { "relative path", "q2 -demofile=runs/a.dmo", false, false, -1, -1, "runs/a.dmo" },
        { "-playnum 0", "q2 -playnum=0", true, false, 0, -1, "vornapp.dmo" },
        { "-playnum 1", "q2 -playnum=1", true, false, 0, -1, "vornapp.dmo" },
        { "-playnum 3", "q2 -playnum=3", true, false, 2, -1, "vornapp.dmo" },
        { "-playnum not a number", "q2 -playnum=abc", true, false, 0, -1, "vornapp.dmo" },
        { "-playnum beyond 32 bits", "q2 -playnum=99999999999", true, false, std::numeric_limits<int32_t>::max() - 1,
          -1, "vornapp.dmo" },
        { "-playnum far below 0", "q2 -playnum=-99999999999", true, false, 0, -1, "vornapp.dmo" },
        { "-recnum 1", "q2 -recnum=1", false, true, -1, 0, "vornapp.dmo" },
        { "-recnum 3", "q2 -recnum=3", false, true, -1, 2, "vornapp.dmo" },
        { "record after play", "q2 -play -record", false, true, -1, -1, "vornapp.dmo" },
        { "play after record, value ignored", "q2 -record -play=0", true, false, -1, -1, "vornapp.dmo" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PopupEchoingApp app;
        // Set to a real folder so that a file name joined with it would show in the demo file
        // check.
        ProgramFolder = "/opt/quorvane2/";
        SetCommandLine(app, row.line);
        app.ParseCommandLine();
        EXPECT_EQ(app.playingDemo, row.playing);
        EXPECT_EQ(app.recordingDemo, row.recording);
        EXPECT_EQ(app.playNum, row.playNum);
        EXPECT_EQ(app.recordNum, row.recordNum);
        EXPECT_EQ(app.demoFileName, row.demoFile);
        EXPECT_TRUE(app.popups.empty());
    }
}

TEST(CommandLine, ScreenSaverChangeDirAndCrashAreAccepted)
{
    PopupEchoingApp app;
    // Takes the options alone, without a program path in front, so the first word is already an
    // option.
    app.ParseCommandLineArgs("-screensaver -changedir=\"/srv/my games\" -crash");
    EXPECT_TRUE(app.screenSaver);
    EXPECT_EQ(app.changeDir, "/srv/my games");
    EXPECT_TRUE(app.popups.empty());
}

TEST(CommandLineDeathTest, AnInvalidOptionIsReportedAndExitsWithCodeOne)
{
    PopupEchoingApp app;
    // The first option is valid and the second differs from it in case alone, so the names are
    // compared with their case.
    SetCommandLine(app, "q2 -play -Play");
    EXPECT_EXIT(app.ParseCommandLine(), ::testing::ExitedWithCode(1),
                "popup\\(fatal=0\\): Invalid command line parameter: -Play");

    // The child process of the check above did the exiting, so this application is still usable.
    // The replacement from the string table is followed directly by the option's name, and the
    // value "1" is not part of the expected text.
    app.stringProps["INVALID_COMMANDLINE_PARAM"] = "Unknown option: ";
    EXPECT_EXIT(app.HandleCommandOption("-x", "1"), ::testing::ExitedWithCode(1), "Unknown option: -x");
}

} // namespace
} // namespace Vorn
