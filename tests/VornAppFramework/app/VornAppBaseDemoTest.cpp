/*
 * Records scripted sessions to demo files and plays them back, comparing the widget state after
 * each update and the results of outside reads. Recording posts events and lets the app write them
 * with their update numbers, while playback posts nothing and lets ProcessDemo deliver them from
 * the stream. Synced calls share that stream, so they must come in the same order on both sides.
 * Other tests pin the file's byte layout, damaged input, what happens when playback diverges from
 * the recording, and how demo files are named and placed. The fixture points the app data folder
 * at a temporary one, where the demos folder is made.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace Vorn {
namespace {

class DemoApp : public VornAppBase {
public:
    // The version goes into the demo header, and OpenDemo refuses a file that carries another one.
    DemoApp() { versionString = "1.0.7"; }
    void Shutdown() override { shutdown = true; }
};

// A file that cannot be opened gives an empty string, which the size check in the layout test then
// catches.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// Reads the low byte first, so 78 EF BE 42 gives 0x42BEEF78. The cast through uint8_t keeps bytes
// of 0x80 and above from being sign-extended over the higher ones. The caller must make sure that
// four bytes follow the offset.
uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return value;
}

// The counterpart of U32At, used to build headers by hand.
void AppendU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

// What the widget manager showed after an update, for comparing a session with its replay.
struct Snapshot {
    int update = 0;
    int mouseX = 0;
    int mouseY = 0;
    bool keyA = false;
    bool focus = false;
    // Comparing two snapshot lists goes through this operator, so a new field counts only once it
    // is added here and filled in Take.
    bool operator==(const Snapshot& other) const
    {
        return update == other.update && mouseX == other.mouseX && mouseY == other.mouseY && keyA == other.keyA &&
               focus == other.focus;
    }
};

Snapshot Take(const VornAppBase& app)
{
    // The values follow the order of the fields in Snapshot. 0x41 is the key that PostAt presses
    // at update 5 and releases at update 45.
    return { app.updateCount, app.widgetManager->lastMouseX, app.widgetManager->lastMouseY,
             app.widgetManager->keyDown[0x41], app.widgetManager->appHasFocus };
}

// The outside-world reads of the session, the same calls while recording and playing.
struct SyncedResults {
    // The starting values are the opposite of what the tests expect for the two file reads, so a
    // true dataRead or a false missingRead must come from the calls.
    bool dataRead = false;
    std::string data;
    bool missingRead = true;
    bool exists = false;
    bool flag = false;
    int randomDraw = 0;
};

// In playback these calls take their answers from the next records of the stream. Adding, dropping
// or reordering one therefore has to happen for both sides at once, which is why both sessions
// share this function.
SyncedResults SyncedReads(VornAppBase& app, const std::string& dataPath)
{
    SyncedResults results;
    Buffer buffer;
    results.dataRead = app.ReadBufferFromFile(dataPath, buffer, false);
    results.data.assign(reinterpret_cast<const char*>(buffer.GetDataPtr()), static_cast<size_t>(buffer.GetDataLen()));
    Buffer missing;
    results.missingRead = app.ReadBufferFromFile(dataPath + ".missing", missing, false);
    results.exists = app.FileExistsSynced(dataPath, true);
    results.flag = true;
    app.DemoSyncBool(results.flag);
    // PlaySession does not seed the generator, so an equal draw in playback relies on opening the
    // demo having restored the recorded seed.
    results.randomDraw = Rand();
    return results;
}

// One scripted session: events posted at given updates, the synced reads during update 3 and a
// marker at update 45. The snapshot list holds the widget state after each update.
struct Session {
    std::vector<Snapshot> snapshots;
    SyncedResults synced;
};

// The last scripted events come at update 45, so a few quiet updates follow them before the end.
constexpr int SessionLength = 50;

// Posts the scripted events of one update and does nothing for the others. The recorded bits
// checked in the layout test follow from updates 1 and 2, so changing those breaks that test.
void PostAt(VornAppBase& app, int update)
{
    switch (update) {
    case 1:
        app.PostInputEvent(InputEventType::Activate, 1, 0, 0, nullptr);
        app.PostInputEvent(InputEventType::MouseMove, 0, 100, 200, nullptr);
        break;
    case 2:
        // From (100, 200) this is a move of 31 in both directions, the largest that the short move
        // record can hold.
        app.PostInputEvent(InputEventType::MouseMove, 0, 131, 231, nullptr);
        app.PostInputEvent(InputEventType::RightDoubleClick, 0, 131, 231, nullptr);
        app.PostInputEvent(InputEventType::RightUp, 0, 131, 231, nullptr);
        break;
    case 5:
        // The key stays down until update 45, so the snapshots in between show whether playback
        // restores a held key at the right update.
        app.PostInputEvent(InputEventType::KeyDown, 0x41, 0, 0, nullptr);
        app.PostInputEvent(InputEventType::Char, 'a', 0, 0, nullptr);
        app.PostInputEvent(InputEventType::Wheel, -360, 0, 0, nullptr);
        break;
    // A delta has four bits and so reaches 15 at most: 40 updates are split into 15 + 15 + 10. The
    // x of 9000 lies beyond the 12 bits of a position and comes out as 4095.
    case 45:
        // 40 updates after the last event: two fillers, then a delta of 10.
        app.PostInputEvent(InputEventType::MouseMove, 0, 9000, 162, nullptr);
        app.PostInputEvent(InputEventType::KeyUp, 0x41, 0, 0, nullptr);
        break;
    default:
        break;
    }
}

Session RecordSession(const std::string& dataPath)
{
    Session session;
    DemoApp app;
    app.recordingDemo = true;
    app.randomSeed = 777;
    // The seed is set twice: in the app, from where it reaches the file header, and in the
    // generator that the session draws from.
    SRand(app.randomSeed);
    for (int update = 0; update < SessionLength; ++update) {
        // As in the main loop: the update's game logic first, then the window events.
        app.updateCount = update;
        if (update == 3)
            session.synced = SyncedReads(app, dataPath);
        PostAt(app, update);
        app.ProcessInputQueue(false);
        if (update == 45)
            app.DemoAddMarker("dinner rush");
        // Taken after the queue has been processed, so the snapshot shows the events of this same
        // update.
        session.snapshots.push_back(Take(app));
    }
    // The loop leaves the count at 49. The file stores the count as the session's length, which
    // the tests expect to be 50.
    app.updateCount = SessionLength;
    app.WriteDemoFile();
    return session;
}

// Mirrors RecordSession without PostAt. The synced reads come before ProcessDemo because the
// recording made them before its events, and the stream holds the records in that order. The app
// must already have its demo open.
Session PlaySession(const std::string& dataPath, DemoApp& app)
{
    Session session;
    for (int update = 0; update < SessionLength; ++update) {
        app.updateCount = update;
        if (update == 3)
            session.synced = SyncedReads(app, dataPath);
        app.ProcessDemo();
        session.snapshots.push_back(Take(app));
    }
    return session;
}

class VornAppBaseDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppDataFolder(folder.path);
        dataPath = folder.Write("level.dat", "tables and chairs");
    }
    // Runs before the members are destroyed, so the app data folder no longer points at the
    // temporary folder when that is removed.
    void TearDown() override { SetAppDataFolder(""); }

    test::TempFolder folder { "vorn-demo" };
    std::string dataPath;
};

TEST_F(VornAppBaseDemo, RecordedFileFollowsTheLayout)
{
    RecordSession(dataPath);
    const std::string bytes = ReadAll(folder.path + "demos/vornapp.dmo");
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_EQ(U32At(bytes, 0), 0x42BEEF78u); // magic
    EXPECT_EQ(U32At(bytes, 4), 2u);          // version
    EXPECT_EQ(U32At(bytes, 8), 777u);        // seed
    // The length of the version text takes two bytes, low byte first, and the text follows at
    // offset 14. With its 5 characters, the marker block's length lands at 19.
    EXPECT_EQ(static_cast<uint8_t>(bytes[12]) | static_cast<uint8_t>(bytes[13]) << 8, 5);
    EXPECT_EQ(bytes.substr(14, 5), "1.0.7");
    const uint32_t blockLength = U32At(bytes, 19);
    Buffer block;
    // The block starts after its own four-byte length, at 19 + 4 = 23. It holds the number of
    // markers, then a name and an update for each.
    block.FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()) + 23, static_cast<int>(blockLength));
    EXPECT_EQ(block.ReadLong(), 1);
    EXPECT_EQ(block.ReadString(), "dinner rush");
    EXPECT_EQ(block.ReadLong(), 45);
    // The session length sits right behind the marker block, which puts the start of the record
    // stream at 23 + 4 + blockLength.
    EXPECT_EQ(U32At(bytes, 23 + blockLength), static_cast<uint32_t>(SessionLength));

    // The record stream: focus at update 1, then the first mouse position as a long record.
    Buffer stream;
    stream.FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()) + 27 + blockLength,
                     static_cast<int>(bytes.size() - 27 - blockLength));
    // A record starts with four bits for the updates passed since the record before it and one bit
    // for its form. A long record then names its kind in five bits. The focus change came at
    // update 1, so the first delta is 1.
    EXPECT_EQ(stream.ReadNumBits(4, false), 1);  // delta
    EXPECT_EQ(stream.ReadNumBits(1, false), 0);  // long form
    EXPECT_EQ(stream.ReadNumBits(5, false), 1);  // focus
    EXPECT_EQ(stream.ReadNumBits(1, false), 1);  // focused
    EXPECT_EQ(stream.ReadNumBits(4, false), 0);
    EXPECT_EQ(stream.ReadNumBits(1, false), 0);
    EXPECT_EQ(stream.ReadNumBits(5, false), 0);  // absolute mouse position
    // Twelve bits hold 0 to 4095, the range that positions are clamped to.
    EXPECT_EQ(stream.ReadNumBits(12, false), 100);
    EXPECT_EQ(stream.ReadNumBits(12, false), 200);
    // No time has passed since the move, so the delta is 0: entering the window is a record of its
    // own, written behind the move that caused it.
    EXPECT_EQ(stream.ReadNumBits(4, false), 0);
    EXPECT_EQ(stream.ReadNumBits(1, false), 0);
    EXPECT_EQ(stream.ReadNumBits(5, false), 7);  // the mouse entered the window
    // (31, 31) from there is a short move.
    EXPECT_EQ(stream.ReadNumBits(4, false), 1);
    EXPECT_EQ(stream.ReadNumBits(1, false), 1);  // short form
    EXPECT_EQ(stream.ReadNumBits(1, false), 0);  // relative move
    // Six signed bits hold -32 to 31, so this move of 31 just fits the short form.
    EXPECT_EQ(stream.ReadNumBits(6, true), 31);
    EXPECT_EQ(stream.ReadNumBits(6, true), 31);
    EXPECT_EQ(stream.ReadNumBits(4, false), 0);
    EXPECT_EQ(stream.ReadNumBits(1, false), 1);
    EXPECT_EQ(stream.ReadNumBits(1, false), 1);  // button
    EXPECT_EQ(stream.ReadNumBits(1, false), 1);  // down
    // The sign tells the button and the size tells the clicks: the double click of the right
    // button is -2, and its release below is -1.
    EXPECT_EQ(stream.ReadNumBits(3, true), -2);  // right double click
    EXPECT_EQ(stream.ReadNumBits(4, false), 0);
    EXPECT_EQ(stream.ReadNumBits(1, false), 1);
    EXPECT_EQ(stream.ReadNumBits(1, false), 1);
    EXPECT_EQ(stream.ReadNumBits(1, false), 0);  // up
    EXPECT_EQ(stream.ReadNumBits(3, true), -1);
}

// The data file is deleted between recording and playback, so a result that still matches must
// have come from the demo.
TEST_F(VornAppBaseDemo, PlaybackReproducesTheSessionWithoutTouchingFiles)
{
    const Session recorded = RecordSession(dataPath);
    ASSERT_TRUE(recorded.synced.dataRead);
    ASSERT_EQ(recorded.synced.data, "tables and chairs");
    EXPECT_EQ(recorded.snapshots.back().mouseX, 4095); // clamped live as well

    // Playback must take every outside result from the demo.
    std::remove(dataPath.c_str());
    DemoApp app;
    app.playingDemo = true;
    std::string error;
    ASSERT_TRUE(app.OpenDemo(error)) << error;
    EXPECT_EQ(app.randomSeed, 777u);
    EXPECT_EQ(app.demoLength, SessionLength);
    ASSERT_EQ(app.demoMarkers.size(), 1u);
    EXPECT_EQ(app.demoMarkers.front().first, "dinner rush");

    // The played list is compared with the recorded one as a whole, so a key or mouse change that
    // arrives one update late already fails.
    const Session played = PlaySession(dataPath, app);
    EXPECT_FALSE(app.demoBroken);
    EXPECT_TRUE(played.snapshots == recorded.snapshots);
    EXPECT_TRUE(played.synced.dataRead);
    EXPECT_EQ(played.synced.data, recorded.synced.data);
    EXPECT_FALSE(played.synced.missingRead);
    EXPECT_EQ(played.synced.exists, recorded.synced.exists);
    EXPECT_EQ(played.synced.randomDraw, recorded.synced.randomDraw);

    // Both file calls answer as if they had worked, but the disk stays as it was: the demo file is
    // still there afterwards and written.dat does not appear.
    EXPECT_TRUE(app.EraseFile(folder.path + "demos/vornapp.dmo"));
    const uint8_t bytes[] = { 1, 2 };
    EXPECT_TRUE(app.WriteBytesToFile(folder.path + "written.dat", bytes, 2, true));
    EXPECT_FALSE(FindFileExists(folder.path + "written.dat"));
    EXPECT_TRUE(FindFileExists(folder.path + "demos/vornapp.dmo"));
}

TEST_F(VornAppBaseDemo, ASyncedReadMeetingAnotherRecordStopsPlayback)
{
    RecordSession(dataPath);
    DemoApp app;
    app.playingDemo = true;
    std::string error;
    ASSERT_TRUE(app.OpenDemo(error)) << error;
    // The focus record belongs to update 1, so from this count on it is due and is what the read
    // meets.
    app.updateCount = 1;
    // The first record is the focus change, not a file read.
    Buffer buffer;
    EXPECT_FALSE(app.ReadBufferFromFile(dataPath, buffer, false));
    EXPECT_TRUE(app.demoBroken);
    // Once the demo is broken, its records are no longer applied, so the focus change that is
    // still in the stream has no effect.
    app.ProcessDemo();
    EXPECT_FALSE(app.widgetManager->appHasFocus);
}

TEST_F(VornAppBaseDemo, ASyncedRecordAfterTheEventsOfItsUpdateWaitsForItsOperation)
{
    // A synced call after an event of its update, as one from the message pump would be.
    DemoApp recorder;
    recorder.recordingDemo = true;
    std::string text = "recorded text";
    for (int update = 0; update < 8; ++update) {
        recorder.updateCount = update;
        if (update == 5)
            recorder.PostInputEvent(InputEventType::KeyDown, 0x41, 0, 0, nullptr);
        if (update == 7)
            recorder.PostInputEvent(InputEventType::KeyUp, 0x41, 0, 0, nullptr);
        recorder.ProcessInputQueue(false);
        // The text is synced after the queue, so its record follows the key-down of update 5.
        // RecordSession has the opposite order, with its synced reads before the events.
        if (update == 5)
            recorder.DemoSyncString(text);
    }

    DemoApp app;
    app.playingDemo = true;
    // The stream is handed over in memory without a file. The copy has to be rewound before it can
    // be read from the start.
    app.demoBuffer = recorder.demoBuffer;
    app.demoBuffer.SeekFront();
    // Differs from the recorded text, so a sync call that changes nothing cannot pass.
    std::string played = "live text";
    for (int update = 0; update < 8; ++update) {
        app.updateCount = update;
        app.ProcessDemo();
        if (update == 5) {
            EXPECT_TRUE(app.widgetManager->keyDown[0x41]);
            // The replay holds the record for its operation: the update may not pass it yet.
            EXPECT_FALSE(app.UpdateApp());
            // Takes the waiting record, which frees the stream for the records behind it, such as
            // the key-up of update 7.
            app.DemoSyncString(played);
            // The next pass of the loop replays on, and the update may then move on.
            app.ProcessDemo();
            EXPECT_TRUE(app.UpdateApp());
        }
    }
    EXPECT_FALSE(app.demoBroken);
    EXPECT_EQ(played, "recorded text");
    EXPECT_FALSE(app.widgetManager->keyDown[0x41]) << "the key-up after the synced record replays";
}

TEST_F(VornAppBaseDemo, ASyncedRecordThatNoOperationTakesStopsPlaybackInsteadOfHoldingForever)
{
    DemoApp recorder;
    recorder.recordingDemo = true;
    std::string text = "recorded text";
    for (int update = 0; update < 4; ++update) {
        recorder.updateCount = update;
        if (update == 2)
            recorder.DemoSyncString(text);
    }

    // The replay has gone another way and never makes the synced call.
    DemoApp app;
    app.playingDemo = true;
    app.demoBuffer = recorder.demoBuffer;
    app.demoBuffer.SeekFront();
    // A short limit keeps the test quick. The sleep below is real time and twice as long, so the
    // limit has surely passed by then.
    app.demoHoldLimitMs = 30;
    // Stops at update 2, where the text was recorded, so the record is due while nothing asks for
    // it.
    for (int update = 0; update <= 2; ++update) {
        app.updateCount = update;
        app.ProcessDemo();
    }
    // The first refusal falls within the limit, so the update is held back but the demo stays
    // whole.
    EXPECT_FALSE(app.UpdateApp());
    EXPECT_FALSE(app.demoBroken) << "a record is held for its operation for a while";
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_FALSE(app.UpdateApp());
    EXPECT_TRUE(app.demoBroken);
    EXPECT_TRUE(app.UpdateApp()) << "the game goes on without the demo";
}

TEST_F(VornAppBaseDemo, OpenRefusesOtherProgramsAndDamagedFiles)
{
    std::string header;
    AppendU32(header, 0x42BEEF78);
    // Builds a file in the order that the layout test checks: magic, version, seed, text length
    // and text. The length's high byte is fixed at 0, so the text must stay under 256 characters.
    const auto fileWith = [](uint32_t version, const std::string& versionText, const std::string& rest) {
        std::string bytes;
        AppendU32(bytes, 0x42BEEF78);
        AppendU32(bytes, version);
        AppendU32(bytes, 99);
        bytes.push_back(static_cast<char>(versionText.size()));
        bytes.push_back(0);
        return bytes + versionText + rest;
    };
    // A block of four bytes that holds just a count of 0. Version 1 files go without it and have
    // the session length directly after the version text.
    std::string emptyMarkers;
    AppendU32(emptyMarkers, 4);
    AppendU32(emptyMarkers, 0);
    std::string lengthAndStream;
    AppendU32(lengthAndStream, 10);
    lengthAndStream += std::string(2, '\0');

    struct Row {
        const char* name;
        std::string bytes;
        bool opens;
        std::string error;
    };
    // The damaged rows each break one length. FF FF FF 7F claims a marker block of 2,147,483,647
    // bytes, the block of 4 bytes counts 3 markers but has no room for one, and the last row
    // promises 64 characters of version text and has 2. Strings with zero bytes need their length
    // given, or they would end at the first zero.
    const Row rows[] = {
        { "current", fileWith(2, "1.0.7", emptyMarkers + lengthAndStream), true, "" },
        { "version 1 without markers", fileWith(1, "1.0.7", lengthAndStream), true, "" },
        { "other program version", fileWith(2, "1.0.8", emptyMarkers + lengthAndStream), false,
          "This demo file appears to be for '1.0.8'" },
        { "wrong magic", std::string(30, 'x'), false, "Invalid demo file." },
        { "empty", "", false, "Invalid demo file." },
        { "no record stream", fileWith(2, "1.0.7", emptyMarkers + lengthAndStream.substr(0, 4)), false,
          "Invalid demo file." },
        { "marker block past the end", fileWith(2, "1.0.7", std::string("\xff\xff\xff\x7f", 4) + lengthAndStream),
          false, "Invalid demo file." },
        { "fewer markers than counted", fileWith(2, "1.0.7", std::string("\x04\0\0\0\x03\0\0\0", 8) + lengthAndStream),
          false, "Invalid demo file." },
        { "version string cut short", header + std::string("\x02\0\0\0\0\0\0\0\x40\0ab", 12), false,
          "Invalid demo file." },
    };
    std::filesystem::create_directories(folder.path + "demos");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        folder.Write("demos/vornapp.dmo", row.bytes);
        DemoApp app;
        app.playingDemo = true;
        std::string error;
        // The error text is compared for the rows that open as well, so success must leave it
        // empty.
        EXPECT_EQ(app.OpenDemo(error), row.opens);
        EXPECT_EQ(error, row.error);
    }
    std::filesystem::remove(folder.path + "demos/vornapp.dmo");
    DemoApp app;
    std::string error;
    EXPECT_FALSE(app.OpenDemo(error));
    // Checks just the start of the message, as the path behind it depends on the temporary folder.
    EXPECT_EQ(error.rfind("Demo file not found: ", 0), 0u);
}

TEST_F(VornAppBaseDemo, NumberedFilesCountUpAndTheOldestGoes)
{
    std::filesystem::create_directories(folder.path + "demos");
    // The last two names do not have a plain number after the prefix. They must neither raise the
    // next number nor count towards the limit.
    for (const char* name : { "vornapp1.dmo", "vornapp2.dmo", "vornapp3.dmo", "vornappx.dmo", "vornapp-4.dmo" })
        folder.Write(std::string("demos/") + name, "x");
    DemoApp app;
    // With a limit of 3 and files 1 to 3 present, the new recording becomes 4 and file 1 is
    // removed to make room.
    app.SetupRecordFile(3);
    EXPECT_EQ(app.demoFileName, folder.path + "demos/vornapp4.dmo");
    EXPECT_FALSE(FindFileExists(folder.path + "demos/vornapp1.dmo"));
    // The index counts back from the newest file on disk. File 4 has been named but not written,
    // so 0 would be file 3 and 1 is file 2.
    app.SetupPlayFile(1);
    EXPECT_EQ(app.demoFileName, folder.path + "demos/vornapp2.dmo");
}

TEST_F(VornAppBaseDemo, AnAbsoluteDemoFileStaysWhereItIsAndAnyOtherLiesInTheDemoFolder)
{
    test::TempFolder elsewhere { "vorn-demo-elsewhere" };
    struct Row {
        const char* name;
        std::string demoFile;
        std::string path;
    };
    // One leading demos folder in the name is taken as the demo folder itself and is not added
    // again. A second one is a real subfolder, so demos/demos/best.dmo keeps both.
    const Row rows[] = {
        { "absolute", elsewhere.path + "runs/best.dmo", elsewhere.path + "runs/best.dmo" },
        { "bare name", "best.dmo", folder.path + "demos/best.dmo" },
        { "relative path", "runs/best.dmo", folder.path + "demos/runs/best.dmo" },
        // The name may come from a prefix that names the demo folder itself.
        { "in the demo folder", "demos/best.dmo", folder.path + "demos/best.dmo" },
        { "in the demo folder, Windows separator", "demos\\best.dmo", folder.path + "demos/best.dmo" },
        { "in a folder of the demo folder", "demos/demos/best.dmo", folder.path + "demos/demos/best.dmo" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DemoApp recorder;
        recorder.recordingDemo = true;
        recorder.demoFileName = row.demoFile;
        // One event is enough to give the file a record stream, without which OpenDemo would
        // refuse it.
        recorder.PostInputEvent(InputEventType::KeyDown, 0x41, 0, 0, nullptr);
        recorder.ProcessInputQueue(false);
        recorder.WriteDemoFile();
        EXPECT_TRUE(std::filesystem::is_regular_file(row.path));

        DemoApp player;
        player.playingDemo = true;
        player.demoFileName = row.demoFile;
        std::string error;
        EXPECT_TRUE(player.OpenDemo(error)) << error;
        // With the file gone, the error message shows which path the player resolved, and it must
        // be the one the recorder wrote.
        std::filesystem::remove(row.path);
        EXPECT_FALSE(player.OpenDemo(error));
        EXPECT_EQ(error, "Demo file not found: " + row.path);
    }
}

// The game's prefix names the demo folder and the product word; its fixed demo and its numbered
// ones lie side by side.
TEST_F(VornAppBaseDemo, TheFixedAndTheNumberedDemosShareTheDemoFolder)
{
    DemoApp app;
    app.demoPrefix = "demos/quorvane-";
    // The fixed demo has the bare prefix as its name. It carries no number, so the first numbered
    // recording below still gets 1.
    app.demoFileName = app.demoPrefix + ".dmo";
    app.recordingDemo = true;
    app.WriteDemoFile();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path + "demos/quorvane-.dmo"));
    EXPECT_FALSE(std::filesystem::exists(folder.path + "demos/demos"));

    app.SetupRecordFile(5);
    app.WriteDemoFile();
    EXPECT_EQ(app.demoFileName, folder.path + "demos/quorvane-1.dmo");
    EXPECT_TRUE(std::filesystem::is_regular_file(app.demoFileName));
    // Index 0 is the newest numbered file, here the only one, and the fixed demo beside it is not
    // chosen.
    app.SetupPlayFile(0);
    EXPECT_EQ(app.demoFileName, folder.path + "demos/quorvane-1.dmo");
}

TEST_F(VornAppBaseDemo, AnUnwritableRecordingIsReportedOnStandardError)
{
    // A plain file where the demo folder should be.
    folder.Write("demos", "not a folder");
    DemoApp app;
    app.recordingDemo = true;
    // Capturing has to start before the write, since the message is looked for in what was
    // captured.
    testing::internal::CaptureStderr();
    app.WriteDemoFile();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not write the demo file"), std::string::npos);
}

} // namespace
} // namespace Vorn
