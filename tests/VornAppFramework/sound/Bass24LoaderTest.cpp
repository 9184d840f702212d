/*
 * Tests how the users of the BASS 2.4 library share one loaded copy. The first user loads the
 * module and opens the device, later users only raise a count, and the last release stops and
 * frees the library. The other tests cover a library that cannot be used, pause and stall requests
 * that repeat, and a missing device. The fixture's log shows which library calls were made and in
 * what order, and scoped replacements stand in for the module, the message box and the process
 * exit.
 */
#include "VornAppFramework/sound/Bass24Loader.h"

#include "VornAppFramework/sound/Bass24MusicInterface.h"
#include "VornAppFramework/sound/Bass24SoundManager.h"
#include "host/msgbox/MsgBox.h"

#include "tests/VornAppFramework/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {
namespace {

using Bass24Loader = test::RecordedBass24;

TEST_F(Bass24Loader, TwoUsersLoadTheLibraryOnceAndTheLastReleaseClosesItOnce)
{
    // The test holds a reference of its own, so the module's count can still be read after the
    // last user has gone. It is given back at the end.
    const host::ModuleHandle module = host::LoadModule(host::Bass24ModuleName);
    ASSERT_NE(module, nullptr);
    const int32_t referencesBefore = host::ModuleReferenceCount(module);

    auto sounds = std::make_unique<Bass24SoundManager>();
    auto music = std::make_unique<Bass24MusicInterface>();
    EXPECT_TRUE(sounds->Initialized());
    EXPECT_EQ(Bass24UserCount(), 2);
    EXPECT_EQ(host::ModuleReferenceCount(module), referencesBefore + 1);
    EXPECT_EQ(log.Of("BASS_SetConfig").at(0), (std::vector<double> { 0, 2000 })) << "a 2000 ms buffer";
    // Sequence keeps just the named calls, in the order they were made, so BASS_Init at index 1
    // means that one configuration call came before it.
    EXPECT_EQ(log.Sequence({ "BASS_SetConfig", "BASS_Init" }).at(1), "BASS_Init") << "set before the device opens";
    const auto inits = log.Of("BASS_Init");
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0][0], 1) << "the first device";
    EXPECT_EQ(inits[0][1], 44100);
    EXPECT_EQ(inits[0][2], 0) << "flags";

    sounds.reset();
    // The music interface still uses the library, so the first release must leave it running.
    EXPECT_EQ(log.Sequence({ "BASS_Stop", "BASS_Free" }), std::vector<std::string> {});
    EXPECT_NE(GetBass24(), nullptr);
    music.reset();
    EXPECT_EQ(log.Sequence({ "BASS_Stop", "BASS_Free" }), (std::vector<std::string> { "BASS_Stop", "BASS_Free" }));
    EXPECT_EQ(GetBass24(), nullptr);
    EXPECT_EQ(Bass24UserCount(), 0);
    EXPECT_FALSE(IsBass24Initialized());
    EXPECT_EQ(host::ModuleReferenceCount(module), referencesBefore);
    host::FreeModule(module);
}

// The library's function is a plain pointer, so the lambda cannot capture the version and reads it
// from a static variable. A later call therefore changes the answer of tables made earlier too:
// use one table at a time.
host::ModuleExports WithVersion(uint32_t version)
{
    host::ModuleExports exports = test::RecordingBass24Exports();
    static uint32_t answer = 0;
    answer = version;
    // The unary plus turns the lambda into a function pointer, which reinterpret_cast needs.
    exports["BASS_GetVersion"] = reinterpret_cast<host::ModuleFunction>(+[]() -> uint32_t { return answer; });
    return exports;
}

// Takes one function out of a complete table, so the error message has to name exactly that
// function.
host::ModuleExports Without(const std::string& name)
{
    host::ModuleExports exports = test::RecordingBass24Exports();
    exports.erase(name);
    return exports;
}

TEST_F(Bass24Loader, AMissingOrWrongLibraryIsFatalWithExitCodeOne)
{
    struct Row {
        const char* name;
        std::function<std::optional<host::ModuleExports>()> library;
        const char* message; // null: the library loads
    };
    // Only the high word of the version decides. 0x0203FFFF lies just below 2.4 and 0x02050000
    // just above, and both are refused, while 0x0204ABCD loads.
    const Row rows[] = {
        { "no library", [] { return std::nullopt; }, "Can't find bass24.dll." },
        { "version 2.3", [] { return WithVersion(0x0203FFFF); }, "Invalid bass.dll version" },
        { "version 2.5", [] { return WithVersion(0x02050000); }, "Invalid bass.dll version" },
        { "2.4 with any low word", [] { return WithVersion(0x0204ABCD); }, nullptr },
        { "no version function", [] { return Without("BASS_GetVersion"); },
          "BASS_GetVersion function not found in bass.dll" },
        { "the first function missing", [] { return Without("BASS_ChannelGetData"); },
          "BASS_ChannelGetData function not found in bass.dll" },
        { "the last function missing", [] { return Without("BASS_Update"); },
          "BASS_Update function not found in bass.dll" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The replaced library, the message box answers and the exit hook last for one row, so no
        // row sees the state of another.
        const auto library = host::OverrideModule(host::Bass24ModuleName, row.library());
        host::MessageBoxAnswerer answerer;
        const auto answererScope = host::InstallMessageBoxAnswerer(answerer);
        std::vector<int> exitCodes;
        // The hook records the exit code and returns, so LoadBass24 comes back with false and the
        // checks below can run.
        const auto exitScope = InstallBassFatalExit([&](int code) { exitCodes.push_back(code); });
        log.Clear();

        const bool initialised = LoadBass24();
        if (row.message == nullptr) {
            EXPECT_TRUE(initialised);
            EXPECT_TRUE(answerer.calls.empty());
            EXPECT_TRUE(exitCodes.empty());
            EXPECT_NE(GetBass24(), nullptr);
        } else {
            EXPECT_FALSE(initialised);
            ASSERT_EQ(answerer.calls.size(), 1u);
            EXPECT_EQ(answerer.calls[0].caption, "Error");
            EXPECT_EQ(answerer.calls[0].text, row.message);
            EXPECT_EQ(answerer.calls[0].flags, host::MB_OK | host::MB_ICONERROR);
            EXPECT_EQ(exitCodes, std::vector<int> { 1 });
            EXPECT_EQ(GetBass24(), nullptr);
            EXPECT_EQ(log.Count("BASS_Init"), 0u) << "nothing is called after a fatal error";
        }
        // Each load is paired with a release, whether it succeeded or not. The count has to be
        // back at 0 so that the next row is a first user again.
        ReleaseBass24();
        EXPECT_EQ(Bass24UserCount(), 0);
    }
}

TEST_F(Bass24Loader, PauseAndStallReachTheLibraryOnlyWhenTheyChange)
{
    ASSERT_TRUE(LoadBass24());
    SetBass24Paused(true);
    SetBass24Paused(true);
    EXPECT_EQ(log.Count("BASS_Pause"), 1u);
    SetBass24Paused(false);
    SetBass24Paused(false);
    EXPECT_EQ(log.Count("BASS_Start"), 1u);

    // Stall starts out off, so this call changes nothing. Each change from off to on then asks for
    // one update of 200 ms: the calls false, true, true, false, true give two updates.
    SetBass24StallExpected(false);
    EXPECT_EQ(log.Count("BASS_Update"), 0u);
    SetBass24StallExpected(true);
    SetBass24StallExpected(true);
    EXPECT_EQ(log.Of("BASS_Update"), (std::vector<std::vector<double>> { { 200 } }));
    SetBass24StallExpected(false);
    SetBass24StallExpected(true);
    EXPECT_EQ(log.Count("BASS_Update"), 2u);

    // Paused when the last user went: the next user's library plays, and a pause reaches it.
    SetBass24Paused(true);
    ReleaseBass24();
    ASSERT_TRUE(LoadBass24());
    // The three pauses are the one at the top, the one before the release and this one. If the
    // paused mark outlived the library, this call would look like no change and the count would
    // stay at 2.
    SetBass24Paused(true);
    EXPECT_EQ(log.Count("BASS_Pause"), 3u);
    ReleaseBass24();
}

// The only test of this program that finds no device: the notice is once per process.
TEST_F(Bass24Loader, WithoutADeviceTheUsersCarryOnSilentlyAndSaySoOnce)
{
    device.SetAvailable(false);
    ::testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        auto sounds = std::make_unique<Bass24SoundManager>();
        EXPECT_FALSE(sounds->Initialized());
        EXPECT_EQ(sounds->FindOrLoadSound("sounds/any.wav"), -1);
        EXPECT_EQ(sounds->GetSoundInstance(0), nullptr);
        // Released before the music interface is made, so that each of the two is a first user.
        // Two rounds with two first users give the four attempts counted below.
        sounds.reset();
        Bass24MusicInterface music;
        EXPECT_FALSE(music.LoadMusic(0, "music/any.ogg"));
        // Volume and update calls must also get by without a device, because the game makes them
        // without asking.
        music.SetVolume(0.5);
        music.Update();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "No sound card (audio error 3): sound effects and music stay silent.\n");
    EXPECT_EQ(log.Count("BASS_Init"), 4u) << "each first user tries the device again";
    EXPECT_EQ(log.Count("BASS_Free"), 0u);
    EXPECT_EQ(Bass24UserCount(), 0);
}

} // namespace
} // namespace Vorn
