/*
 * Records a run of the program as a bit stream of input events and results from outside, such as
 * file reads, and plays it back so that the same events arrive at the same update. While
 * recording, RecordInputEvent and the synced operations put a timing header before their payload
 * in demoBuffer, and WriteDemoFile wraps that stream with the seed, version text and markers. For
 * playback, OpenDemo checks the file and loads the stream, then ProcessDemo dispatches input
 * records when their update comes. Records of synced operations are left for the operation itself
 * to take, so the program must ask for them in the recorded order. Both directions share
 * demoBuffer, lastDemoUpdate and the last mouse position, and the first mismatch ends playback for
 * good.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/userdata/UserDataMgr.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/fs/Fs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

namespace Vorn {

namespace {

// The trailing slash matters: GetDemoFilePath appends a file name directly after this text and
// strips exactly this many characters from names that already begin with it.
constexpr std::string_view DemoFolderName = "demos/";
constexpr uint32_t DemoMagic = 0x42BEEF78;
// Written to new files. OpenDemo expects the marker block from version 2 on and skips that step
// for lower numbers.
constexpr uint32_t DemoVersion = 2;
// A demo file larger than this is not a demo: one hour of play takes well under a megabyte.
constexpr size_t MaxDemoFileSize = 64u * 1024u * 1024u;
constexpr size_t MaxVersionStringKept = 255;
// The largest update gap that fits the 4-bit delta of a record header; longer gaps are bridged
// with filler records.
constexpr int32_t MaxDelta = 15;
// Every record takes at least 10 bits (a 6-bit short header with a 4-bit payload, or a 10-bit
// long header), so fewer bits left are the padding of the last byte.
constexpr int32_t MinRecordBits = 10;
// Mouse moves below this on both axes are recorded as short deltas of 6 signed bits.
constexpr int32_t ShortMoveLimit = 32;

// Record types of the long form (short-form types 0 and 1 are the relative move and the button).
enum DemoRecord : int32_t {
    // These values are stored in the stream as 5 bits, so they must stay within 0..31, and
    // renumbering one would make existing demos unreadable. The short form reuses 0 and 1 with
    // other meanings, so a type can only be judged together with demoShortForm.
    RecordMouseAt = 0,
    RecordFocus = 1,
    RecordMinimized = 2,
    RecordKeyDown = 3,
    RecordKeyUp = 4,
    RecordChar = 5,
    RecordClose = 6,
    RecordMouseEnter = 7,
    RecordMouseLeave = 8,
    RecordLoadingDone = 9,
    RecordRegistryRead = 11,
    RecordRegistryWrite = 12,
    RecordFileExists = 14,
    RecordFileRead = 15,
    RecordFileWrite = 16,
    RecordHttpResult = 17,
    RecordBuffer = 18,
    RecordWheel = 21,
    RecordDisplayHeader = 23,
    // Carries no payload; it exists only for the time delta in its header.
    RecordFiller = 31,
};

// Tells the records that the asking operation consumes from those ProcessDemo dispatches. The
// range test takes in every number from 14 to 18, so a new type placed there counts as synced too.
bool IsSyncedRecord(int32_t type)
{
    return type == RecordRegistryRead || type == RecordRegistryWrite || (type >= RecordFileExists && type <= RecordBuffer);
}

// Little-endian fields of the file, read with bounds checks.
class FieldReader {
public:
    // Keeps a reference, not a copy, so the string must outlive the reader and stay unchanged
    // while it is in use.
    explicit FieldReader(const std::string& bytes) : data(bytes) {}

    // A failed read leaves both the position and value as they were. The bytes go through uint8_t
    // first because a negative char would otherwise spread its sign over the higher bits. For
    // example, 02 00 00 00 gives 2.
    bool ReadU32(uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        value = 0;
        for (size_t i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(data[position + i])) << (8 * i);
        position += 4;
        return true;
    }

    bool ReadU16(uint16_t& value)
    {
        if (Remaining() < 2)
            return false;
        value = static_cast<uint16_t>(static_cast<uint8_t>(data[position]) |
                                      (static_cast<uint8_t>(data[position + 1]) << 8));
        position += 2;
        return true;
    }

    bool ReadBytes(size_t count, std::string& out)
    {
        // Comparing against what is left, instead of adding count to position, cannot overflow
        // whatever length the file claims.
        if (Remaining() < count)
            return false;
        out.assign(data, position, count);
        position += count;
        return true;
    }

    // Cannot wrap below zero, because the read methods move position only after checking that
    // enough bytes remain.
    size_t Remaining() const { return data.size() - position; }
    size_t Position() const { return position; }

private:
    const std::string& data;
    size_t position = 0;
};

void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// "<prefix><number>.dmo" with only decimal digits between; false for any other name.
bool ParseDemoNumber(const std::string& name, const std::string& prefix, int32_t& number)
{
    static const std::string extension = ".dmo";
    // The size test demands at least one character between prefix and extension, which also keeps
    // the subtraction below from wrapping. With prefix "run", "run12.dmo" yields 12, while
    // "run.dmo" is refused because its 7 characters do not exceed 3 + 4.
    if (name.size() <= prefix.size() + extension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    // Nine digits give at most 999999999, which fits int32_t and leaves room for the next number;
    // ten digits could overflow it. On refusal number is left untouched.
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return false;
    number = static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
    return true;
}

// Counted in bits because records are not byte aligned.
int32_t RemainingBits(const Buffer& buffer)
{
    return buffer.GetBitLength() - buffer.GetReadPosition();
}

// The bytes of a synced payload; false when the stream holds fewer than length.
bool ReadDemoBytes(Buffer& stream, int32_t length, std::string& out)
{
    // The length comes from the file, so it is checked before the resize; a damaged value then
    // cannot cause a huge allocation. Dividing the remaining bits by 8 also avoids the overflow
    // that multiplying length could bring.
    if (length < 0 || length > RemainingBits(stream) / 8)
        return false;
    out.resize(static_cast<size_t>(length));
    if (length > 0)
        stream.ReadBytes(reinterpret_cast<uint8_t*>(out.data()), length);
    return true;
}

} // namespace

// Returns the folder with a trailing slash, or an empty string when there is none, which callers
// must test for before appending a name.
std::string VornAppBase::GetDemoFolder()
{
    std::string folder = GetAppDataFolder();
    if (folder.empty())
        folder = host::UserDataFolder();
    // Without a user data folder there is no place for demos; the working folder is not one.
    if (folder.empty())
        return {};
    return AddTrailingSlash(folder) + std::string(DemoFolderName);
}

std::string VornAppBase::GetDemoFilePath()
{
    // SetupRecordFile and SetupPlayFile store a name that already includes the demo folder, so an
    // absolute path is taken as it is.
    if (host::IsAbsolutePath(demoFileName))
        return demoFileName;
    const std::string folder = GetDemoFolder();
    if (folder.empty())
        return {};
    // A name made from the demo prefix ("demos/" and the product word) names the demo folder
    // already: the fixed file lies beside the numbered ones, which lie directly in it.
    const std::string name = host::ToDiskPath(demoFileName);
    // Without stripping, "demos/x.dmo" would end up in a second demos folder inside the first.
    const bool inDemoFolder = name.compare(0, DemoFolderName.size(), DemoFolderName) == 0;
    return folder + (inDemoFolder ? name.substr(DemoFolderName.size()) : name);
}

// Writes the header that must come directly before a record's payload: 4 bits of updates since the
// previous header, 1 bit for the form, then 1 or 5 bits of type. That makes 6 bits for the short
// form and 10 for the long one.
void VornAppBase::WriteDemoTimingBlock(int32_t type, bool shortForm)
{
    if (!recordingDemo)
        return;
    // A gap of 40 updates becomes two fillers of 15 and a final delta of 10, while a gap of
    // exactly 15 needs no filler. Advancing lastDemoUpdate with each filler mirrors what the
    // reader does when it adds up the deltas.
    while (updateCount - lastDemoUpdate > MaxDelta) {
        demoBuffer.WriteNumBits(MaxDelta, 4);
        demoBuffer.WriteNumBits(0, 1);
        demoBuffer.WriteNumBits(RecordFiller, 5);
        lastDemoUpdate += MaxDelta;
        ++demoRecordCount;
    }
    demoBuffer.WriteNumBits(updateCount - lastDemoUpdate, 4);
    demoBuffer.WriteNumBits(shortForm ? 1 : 0, 1);
    demoBuffer.WriteNumBits(type, shortForm ? 1 : 5);
    lastDemoUpdate = updateCount;
    ++demoRecordCount;
}

// Reads one header and moves lastDemoUpdate to the update at which that record is due, which may
// lie ahead of updateCount. False means the stream has ended, and nothing is consumed then.
bool VornAppBase::ReadDemoTimingBlock()
{
    if (RemainingBits(demoBuffer) < MinRecordBits)
        return false;
    demoMarkPos = demoBuffer.GetReadPosition();
    lastDemoUpdate += demoBuffer.ReadNumBits(4, false);
    demoShortForm = demoBuffer.ReadNumBits(1, false) != 0;
    demoNextType = demoBuffer.ReadNumBits(demoShortForm ? 1 : 5, false);
    ++demoRecordCount;
    return true;
}

// Used by synced operations during playback: it makes sure the next record is theirs and leaves
// the stream at its payload, which the caller must read in full. A missing or different record
// stops playback and gives false.
bool VornAppBase::ReadDemoRecordOfType(int32_t type)
{
    if (demoBroken)
        return false;
    // A header read ahead by the replay belongs to this record.
    const bool haveHeader = !demoNeedHeader || ReadDemoTimingBlock();
    // The header is now spent, so the next reader has to fetch a new one.
    demoNeedHeader = true;
    if (haveHeader && !demoShortForm && demoNextType == type)
        return true;
    // The program asked for something other than what it asked for while recording; reading on
    // would take one record's bytes for another's, so playback stops here.
    const std::string found = haveHeader ? "record type " + std::to_string(demoNextType) : "the end of the demo";
    StopDemoPlayback("expected record type " + std::to_string(type) + " but found " + found);
    return false;
}

void VornAppBase::StopDemoPlayback(const std::string& reason)
{
    // Only the first reason is reported; later failures are mostly consequences of it.
    if (demoBroken)
        return;
    // Both flags are set before the message is shown, so a synced call made meanwhile finds
    // playback closed and does not touch the stream.
    demoBroken = true;
    demoClosed = true;
    DemoPlaybackStopped(DualString("Demo playback stopped at update " + std::to_string(updateCount) + " of " +
                                   demoFileName + ": " + reason + "."));
}

void VornAppBase::DemoPlaybackStopped(const DualString& message)
{
    Popup(message, false);
}

// With sync set, playback answers from the recorded bit without looking at the disk, and recording
// stores the real answer. Once playback has closed or failed, the answer is true.
bool VornAppBase::FileExistsSynced(const std::string& path, bool sync)
{
    if (playingDemo && sync) {
        if (demoClosed)
            return true;
        if (!ReadDemoRecordOfType(RecordFileExists))
            return true;
        return demoBuffer.ReadNumBits(1, false) != 0;
    }
    const bool exists = FindFileExists(path);
    if (recordingDemo && sync) {
        WriteDemoTimingBlock(RecordFileExists, false);
        demoBuffer.WriteNumBits(exists ? 1 : 0, 1);
    }
    return exists;
}

// The record is a found bit, followed only when set by a 32-bit length and the bytes. Playback
// hands over the recorded contents, so the run does not depend on the file as it is now. When
// playback returns false, out is not changed.
bool VornAppBase::ReadBufferFromFile(const std::string& path, Buffer& out, bool noSync)
{
    if (playingDemo && !noSync) {
        if (demoClosed || !ReadDemoRecordOfType(RecordFileRead))
            return false;
        if (demoBuffer.ReadNumBits(1, false) == 0)
            return false;
        std::string bytes;
        // ReadLong is evaluated before the call starts, so the bounds check inside counts only the
        // bits after the length field.
        if (!ReadDemoBytes(demoBuffer, demoBuffer.ReadLong(), bytes)) {
            StopDemoPlayback("a file record runs past the end of the demo");
            return false;
        }
        out.Clear();
        out.FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
        return true;
    }
    const bool found = ReadFileToBuffer(path, out);
    if (recordingDemo && !noSync) {
        WriteDemoTimingBlock(RecordFileRead, false);
        demoBuffer.WriteNumBits(found ? 1 : 0, 1);
        if (found) {
            demoBuffer.WriteLong(out.GetDataLen());
            demoBuffer.WriteBytes(out.GetDataPtr(), out.GetDataLen());
        }
    }
    return found;
}

bool VornAppBase::WriteBytesToFile(const std::string& path, const uint8_t* bytes, int32_t length, bool noSync)
{
    // A played demo never changes the disk.
    if (playingDemo) {
        // An unsynced write has no record to take, so reading one here would steal the record of
        // another operation. It reports success instead.
        if (noSync || demoClosed)
            return true;
        if (!ReadDemoRecordOfType(RecordFileWrite))
            return true;
        return demoBuffer.ReadNumBits(1, false) != 0;
    }
    // What stands in the file's place and was never read (a FIFO, a folder, an unreadable file put
    // there while the game ran) is not saved over unseen; the demo records the refusal as a failure.
    const host::WriteObstacle obstacle = host::FindWriteObstacle(path);
    const bool blocked = obstacle == host::WriteObstacle::NotAFile || obstacle == host::WriteObstacle::UnreadableFile;
    // The obstacle test comes before the write and short-circuits it. A negative length is refused
    // here too, before the cast would turn it into a huge size.
    const bool written = length >= 0 && !blocked && WriteBytesToDiskFile(path, bytes, static_cast<size_t>(length));
    if (recordingDemo && !noSync) {
        WriteDemoTimingBlock(RecordFileWrite, false);
        demoBuffer.WriteNumBits(written ? 1 : 0, 1);
    }
    return written;
}

// During playback this reports success and leaves the disk alone. No record is written for an
// erase, so none may be read here.
bool VornAppBase::EraseFile(const std::string& path)
{
    if (playingDemo)
        return true;
    return EraseDiskFile(path);
}

bool VornAppBase::ReadUserData(const std::string& name, Buffer& out)
{
    return userData->ReadFile(name, out, nullptr, true);
}

bool VornAppBase::WriteUserData(const std::string& name, const uint8_t* bytes, int32_t length)
{
    return userData->WriteFile(name, bytes, length, true);
}

// Recording stores the buffer's contents; playback replaces them with the recorded ones. In a
// normal run, after playback has closed, or when the record is bad, the caller's contents stay as
// they were.
void VornAppBase::DemoSyncBuffer(Buffer& buffer)
{
    if (recordingDemo) {
        WriteDemoTimingBlock(RecordBuffer, false);
        demoBuffer.WriteLong(buffer.GetDataLen());
        demoBuffer.WriteBytes(buffer.GetDataPtr(), buffer.GetDataLen());
        return;
    }
    if (!playingDemo || demoClosed || !ReadDemoRecordOfType(RecordBuffer))
        return;
    std::string bytes;
    if (!ReadDemoBytes(demoBuffer, demoBuffer.ReadLong(), bytes)) {
        StopDemoPlayback("a buffer record runs past the end of the demo");
        return;
    }
    buffer.Clear();
    buffer.FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Sends the text through DemoSyncBuffer as a serialized copy. Writing the live value first is
// needed for recording; in playback the recorded bytes replace it.
void VornAppBase::DemoSyncString(std::string& text)
{
    if (!recordingDemo && !playingDemo)
        return;
    Buffer buffer;
    buffer.WriteString(text);
    DemoSyncBuffer(buffer);
    // Tested after the sync because a mismatch closes playback during that call; text then keeps
    // its live value.
    if (playingDemo && !demoClosed) {
        buffer.SeekFront();
        text = buffer.ReadString();
    }
}

void VornAppBase::DemoSyncDualString(DualString& text)
{
    if (!recordingDemo && !playingDemo)
        return;
    Buffer buffer;
    // The width flag goes first so that playback can choose the matching decoder. It must come
    // from the recorded buffer, since the live text may be of the other kind.
    buffer.WriteBoolean(text.IsWide());
    if (text.IsWide())
        buffer.WriteUTF8String(text);
    else
        buffer.WriteString(text.ToNarrowString());
    DemoSyncBuffer(buffer);
    if (playingDemo && !demoClosed) {
        buffer.SeekFront();
        text = buffer.ReadBoolean() ? buffer.ReadUTF8String() : DualString(buffer.ReadString());
    }
}

void VornAppBase::DemoSyncBool(bool& value)
{
    if (!recordingDemo && !playingDemo)
        return;
    Buffer buffer;
    buffer.WriteBoolean(value);
    DemoSyncBuffer(buffer);
    if (playingDemo && !demoClosed) {
        buffer.SeekFront();
        value = buffer.ReadBoolean();
    }
}

// Markers are kept beside the stream, not in it, and reach the file through WriteDemoFile. In
// playback, arriving at a marker ends the fast forward whatever the marker's name.
void VornAppBase::DemoAddMarker(const std::string& name)
{
    if (recordingDemo)
        demoMarkers.emplace_back(name, updateCount);
    else if (playingDemo)
        fastForwardToMarker = false;
}

// Encodes one input event for ProcessDemo to decode; the field widths and their order must match
// there. Event types without a case write nothing.
void VornAppBase::RecordInputEvent(int32_t type, int32_t param, int32_t x, int32_t y)
{
    // Event 22 is recorded as the mouse move it is dispatched as: left out, a demo holding one would
    // play back with the pointer somewhere else than where the recorded run had it.
    const bool mouseEvent = (type >= InputEventType::LeftDown && type <= InputEventType::MouseMove) ||
                            type == InputEventType::MouseMoveOther;
    if (mouseEvent) {
        // The positions are clamped to 0..4095 by the dispatch before they get here.
        const int32_t dx = x - demoMouseX;
        const int32_t dy = y - demoMouseY;
        // From (100, 200), a move to (110, 180) is stored as the deltas 10 and -20 in 18 bits with
        // its header. A move to (140, 200) has a delta of 40, too large for 6 signed bits, and
        // takes the absolute form of 34 bits.
        if (std::abs(dx) >= ShortMoveLimit || std::abs(dy) >= ShortMoveLimit) {
            WriteDemoTimingBlock(RecordMouseAt, false);
            demoBuffer.WriteNumBits(x, 12);
            demoBuffer.WriteNumBits(y, 12);
        } else if (dx != 0 || dy != 0) {
            WriteDemoTimingBlock(0, true);
            demoBuffer.WriteNumBits(dx, 6);
            demoBuffer.WriteNumBits(dy, 6);
        }
        struct Button {
            int32_t type;
            int32_t down;
            int32_t code;
        };
        static constexpr Button Buttons[] = {
            { InputEventType::LeftDown, 1, 1 },         { InputEventType::RightDown, 1, -1 },
            { InputEventType::MiddleDown, 1, 3 },       { InputEventType::LeftDoubleClick, 1, 2 },
            { InputEventType::RightDoubleClick, 1, -2 }, { InputEventType::LeftUp, 0, 1 },
            { InputEventType::RightUp, 0, -1 },         { InputEventType::MiddleUp, 0, 3 },
        };
        // A button record holds no position: playback uses the last one, so the move has to be
        // written first. Plain moves match no row and add nothing. The codes -2..3 fit the 3
        // signed bits, with 2 and -2 for double clicks.
        for (const Button& button : Buttons) {
            if (button.type != type)
                continue;
            WriteDemoTimingBlock(1, true);
            demoBuffer.WriteNumBits(button.down, 1);
            demoBuffer.WriteNumBits(button.code, 3);
        }
        // Updated even when no move was written, because the next delta is measured from here,
        // just as playback adds it to its own last position.
        demoMouseX = x;
        demoMouseY = y;
        return;
    }
    switch (type) {
    case InputEventType::ShowState:
        WriteDemoTimingBlock(RecordMinimized, false);
        // A param of zero is what playback passes on as SetMinimized(true). WriteBoolean must stay
        // paired with ReadBoolean on the other side.
        demoBuffer.WriteBoolean(param == 0);
        break;
    case InputEventType::KeyDown:
    case InputEventType::SysKeyDown:
        WriteDemoTimingBlock(RecordKeyDown, false);
        demoBuffer.WriteNumBits(param & 0xFF, 8);
        break;
    case InputEventType::KeyUp:
    case InputEventType::SysKeyUp:
        WriteDemoTimingBlock(RecordKeyUp, false);
        demoBuffer.WriteNumBits(param & 0xFF, 8);
        break;
    case InputEventType::Char:
        WriteDemoTimingBlock(RecordChar, false);
        // This bit announces a 16-bit character; the reader also accepts 0, followed by 8 bits.
        demoBuffer.WriteNumBits(1, 1);
        demoBuffer.WriteNumBits(param & 0xFFFF, 16);
        break;
    case InputEventType::Close:
        WriteDemoTimingBlock(RecordClose, false);
        break;
    case InputEventType::Wheel:
        WriteDemoTimingBlock(RecordWheel, false);
        // Stored as whole steps of 120, so a param of 240 becomes 2 and -120 becomes -1; the
        // reader takes the 8 bits as signed.
        demoBuffer.WriteNumBits(param / 120, 8);
        break;
    case InputEventType::Activate:
        WriteDemoTimingBlock(RecordFocus, false);
        demoBuffer.WriteNumBits(param != 0 ? 1 : 0, 1);
        break;
    default:
        break;
    }
}

// Dispatches the input records due at the current update, then returns. It can be called several
// times within one update, since the header it has read ahead is kept in the members between
// calls.
void VornAppBase::ProcessDemo()
{
    if (!playingDemo || demoBroken)
        return;
    // Stores the position before mapping, because the recorded deltas are relative to raw
    // coordinates; only the widgets get the mapped ones.
    const auto mouseAt = [this](int32_t x, int32_t y) {
        demoMouseX = x;
        demoMouseY = y;
        widgetManager->SetRawMousePos(x, y);
        int mouseX = x;
        int mouseY = y;
        widgetManager->MapMouse(mouseX, mouseY);
        widgetManager->SetMousePosF(static_cast<float>(mouseX), static_cast<float>(mouseY));
        widgetManager->MouseMove(mouseX, mouseY);
    };
    const auto mappedLast = [this](int& mouseX, int& mouseY) {
        mouseX = demoMouseX;
        mouseY = demoMouseY;
        widgetManager->MapMouse(mouseX, mouseY);
    };
    while (!shutdown && !demoBroken) {
        // The test is for equality, so if updateCount ran past a record that is still waiting, the
        // replay would never reach it.
        if (updateCount != lastDemoUpdate)
            return;
        if (demoNeedHeader) {
            if (!ReadDemoTimingBlock())
                return;
            // Reading the header may have moved lastDemoUpdate ahead, so the loop goes round to
            // test the time again before the payload is touched.
            demoNeedHeader = false;
            continue;
        }
        // A synced operation's record is consumed by that operation, which may come later in this
        // update (from the message pump, between two events); its header stays read for it, and
        // the update does not move on until it has been taken (UpdateApp holds while it is due).
        if (!demoShortForm && IsSyncedRecord(demoNextType))
            return;
        demoNeedHeader = true;
        // The form decides first, since type 0 is a relative move here but an absolute one in the
        // long form, and type 1 is a button here but a focus change there.
        if (demoShortForm) {
            if (demoNextType == 0) {
                const int32_t dx = demoBuffer.ReadNumBits(6, true);
                const int32_t dy = demoBuffer.ReadNumBits(6, true);
                mouseAt(demoMouseX + dx, demoMouseY + dy);
                cursorDirty = true;
            } else {
                const bool down = demoBuffer.ReadNumBits(1, false) != 0;
                const int code = demoBuffer.ReadNumBits(3, true);
                int mouseX = 0;
                int mouseY = 0;
                mappedLast(mouseX, mouseY);
                if (down)
                    widgetManager->MouseDown(mouseX, mouseY, code);
                else
                    widgetManager->MouseUp(mouseX, mouseY, code);
            }
            continue;
        }
        switch (demoNextType) {
        case RecordMouseAt: {
            const int32_t x = demoBuffer.ReadNumBits(12, false);
            const int32_t y = demoBuffer.ReadNumBits(12, false);
            mouseAt(x, y);
            break;
        }
        case RecordFocus:
            hasFocus = demoBuffer.ReadNumBits(1, false) != 0;
            UpdateActive();
            if (hasFocus && !windowed)
                widgetManager->MarkAllDirty();
            if (urlPending && !hasFocus)
                UrlOpened(pendingUrl);
            break;
        case RecordMinimized:
            SetMinimized(demoBuffer.ReadBoolean());
            break;
        case RecordKeyDown:
            widgetManager->KeyDown(demoBuffer.ReadNumBits(8, false));
            break;
        case RecordKeyUp:
            widgetManager->KeyUp(demoBuffer.ReadNumBits(8, false));
            break;
        case RecordChar: {
            const bool wide = demoBuffer.ReadNumBits(1, false) != 0;
            widgetManager->KeyChar(static_cast<char16_t>(demoBuffer.ReadNumBits(wide ? 16 : 8, false)));
            break;
        }
        case RecordClose:
            Shutdown();
            break;
        case RecordMouseEnter:
            mouseIn = true;
            ApplyCursor();
            break;
        case RecordMouseLeave: {
            int mouseX = 0;
            int mouseY = 0;
            mappedLast(mouseX, mouseY);
            widgetManager->MouseExit(mouseX, mouseY);
            mouseIn = false;
            ApplyCursor();
            break;
        }
        case RecordLoadingDone:
            demoLoadingDone = true;
            break;
        case RecordWheel:
            widgetManager->MouseWheel(demoBuffer.ReadNumBits(8, true));
            break;
        case RecordDisplayHeader:
            windowed = demoBuffer.ReadBoolean();
            refreshRate = demoBuffer.ReadByte();
            break;
        // Its delta was already added when the header was read, so nothing is left to do.
        case RecordFiller:
            break;
        default:
            // Types no writer produces: the stream cannot be read on.
            StopDemoPlayback("unknown record type " + std::to_string(demoNextType));
            break;
        }
    }
}

// Writes the fixed fields in the order OpenDemo reads them, little-endian, with the bit stream
// last and without a length of its own: it runs to the end of the file.
void VornAppBase::WriteDemoFile()
{
    if (!recordingDemo)
        return;
    // The markers are built in a separate buffer because their byte length has to be written ahead
    // of them.
    Buffer markers;
    markers.WriteLong(static_cast<int32_t>(demoMarkers.size()));
    for (const auto& [name, update] : demoMarkers) {
        markers.WriteString(name);
        markers.WriteLong(update);
    }
    // The length field has 16 bits, so the text is cut at 65535 bytes to keep the stored length
    // and the stored bytes in agreement.
    const size_t versionLength = std::min<size_t>(versionString.size(), std::numeric_limits<uint16_t>::max());
    std::vector<uint8_t> bytes;
    AppendU32(bytes, DemoMagic);
    AppendU32(bytes, DemoVersion);
    AppendU32(bytes, randomSeed);
    bytes.push_back(static_cast<uint8_t>(versionLength & 0xFF));
    bytes.push_back(static_cast<uint8_t>(versionLength >> 8));
    bytes.insert(bytes.end(), versionString.begin(), versionString.begin() + static_cast<std::ptrdiff_t>(versionLength));
    AppendU32(bytes, static_cast<uint32_t>(markers.GetDataLen()));
    bytes.insert(bytes.end(), markers.GetDataPtr(), markers.GetDataPtr() + markers.GetDataLen());
    // The final update count comes back as demoLength when the demo is opened.
    AppendU32(bytes, static_cast<uint32_t>(updateCount));
    bytes.insert(bytes.end(), demoBuffer.GetDataPtr(), demoBuffer.GetDataPtr() + demoBuffer.GetDataLen());
    const std::string path = GetDemoFilePath();
    // The recording is the only copy of the run; losing it silently would hide the failure.
    if (path.empty() || !WriteBytesToDiskFile(path, bytes.data(), bytes.size()))
        std::fprintf(stderr, "Could not write the demo file %s\n", (path.empty() ? demoFileName : path).c_str());
}

// Checks the whole wrapper before changing any member, so a false return leaves the current demo
// state as it was and gives the cause in error. The records themselves are not checked here; that
// happens during playback.
bool VornAppBase::OpenDemo(std::string& error)
{
    const std::string path = GetDemoFilePath();
    std::string contents;
    if (path.empty() || host::ReadWholeFile(path, contents, MaxDemoFileSize) != host::ReadStatus::Read) {
        error = "Demo file not found: " + (path.empty() ? demoFileName : path);
        return false;
    }
    const std::string invalid = "Invalid demo file.";
    FieldReader reader(contents);
    uint32_t magic = 0;
    uint32_t version = 0;
    uint32_t seed = 0;
    uint16_t versionLength = 0;
    std::string fileVersion;
    if (!reader.ReadU32(magic) || magic != DemoMagic || !reader.ReadU32(version) || !reader.ReadU32(seed) ||
        !reader.ReadU16(versionLength) || !reader.ReadBytes(versionLength, fileVersion)) {
        error = invalid;
        return false;
    }
    if (fileVersion.size() > MaxVersionStringKept)
        fileVersion.resize(MaxVersionStringKept);
    if (fileVersion != versionString) {
        error = "This demo file appears to be for '" + fileVersion + "'";
        return false;
    }
    std::list<std::pair<std::string, int32_t>> markers;
    if (version >= 2) {
        uint32_t blockLength = 0;
        std::string block;
        // The block must be strictly shorter than what remains, because the demo length and the
        // stream still have to follow it.
        if (!reader.ReadU32(blockLength) || blockLength >= reader.Remaining() ||
            !reader.ReadBytes(blockLength, block)) {
            error = invalid;
            return false;
        }
        Buffer blockBuffer;
        blockBuffer.FromBytes(reinterpret_cast<const uint8_t*>(block.data()), static_cast<int>(block.size()));
        // A block too short for its 32-bit count gives -1, which is refused below just like a
        // negative count in the file.
        const int32_t count = RemainingBits(blockBuffer) >= 32 ? blockBuffer.ReadLong() : -1;
        // Limited by the data as well as by count, so a false count cannot keep the loop running.
        // If 3 markers are claimed and the block ends after 2, the file is refused.
        while (count >= 0 && static_cast<int64_t>(markers.size()) < count && !blockBuffer.AtEnd()) {
            std::string name = blockBuffer.ReadString();
            if (RemainingBits(blockBuffer) < 32)
                break;
            markers.emplace_back(std::move(name), blockBuffer.ReadLong());
        }
        if (count < 0 || static_cast<int64_t>(markers.size()) < count) {
            error = invalid;
            return false;
        }
    }
    uint32_t length = 0;
    if (!reader.ReadU32(length) || reader.Remaining() == 0) {
        error = invalid;
        return false;
    }
    // From here on nothing can fail. Seeding with the recorded value comes first in restoring the
    // run, as playback depends on the same random numbers.
    randomSeed = seed;
    SRand(seed);
    demoMarkers.splice(demoMarkers.end(), markers);
    demoLength = static_cast<int32_t>(length);
    demoBuffer.Clear();
    demoBuffer.FromBytes(reinterpret_cast<const uint8_t*>(contents.data()) + reader.Position(),
                         static_cast<int>(reader.Remaining()));
    demoBuffer.SeekFront();
    return true;
}

// Returns the highest number among the prefix's demo files, or 0 when there are none or the folder
// cannot be listed. With deleteOld it removes at most one file per call, the one with the lowest
// number.
int32_t VornAppBase::ListDemoFiles(const std::string& prefix, int32_t keep, bool deleteOld)
{
    const std::string folder = GetDemoFolder();
    const std::string namePrefix = GetFileName(prefix);
    std::vector<host::FolderEntry> entries;
    if (folder.empty() || !host::ListFolder(folder, entries))
        return 0;
    std::vector<int32_t> numbers;
    for (const host::FolderEntry& entry : entries) {
        int32_t number = 0;
        if (!entry.isFolder && ParseDemoNumber(entry.name, namePrefix, number))
            numbers.push_back(number);
    }
    if (numbers.empty())
        return 0;
    const auto [lowest, highest] = std::minmax_element(numbers.begin(), numbers.end());
    // Deleting at keep, not above it, makes room for the file about to be recorded. With files 3
    // to 7 and keep 5, number 3 goes and 7 is returned, so the count is 5 again after recording.
    if (deleteOld && static_cast<int64_t>(numbers.size()) >= keep)
        EraseDiskFile(folder + namePrefix + std::to_string(*lowest) + ".dmo");
    return *highest;
}

// Picks the number after the highest one, so a new recording does not reuse the name of a listed
// file. A count of zero or less means 5 are kept.
void VornAppBase::SetupRecordFile(int32_t count)
{
    const int32_t highest = ListDemoFiles(demoPrefix, count > 0 ? count : 5, true);
    demoFileName = GetDemoFolder() + GetFileName(demoPrefix) + std::to_string(int64_t { highest } + 1) + ".dmo";
}

// Counts back from the newest recording: with 7 as the highest number, index 0 names 7 and index 2
// names 5. It goes by number only, so a gap is noticed when OpenDemo fails to find the file.
void VornAppBase::SetupPlayFile(int32_t index)
{
    const int32_t highest = ListDemoFiles(demoPrefix, std::max(index, 0), false);
    demoFileName = GetDemoFolder() + GetFileName(demoPrefix) + std::to_string(int64_t { highest } - index) + ".dmo";
}

void VornAppBase::WriteDemoHeader()
{
    // The rate is taken from the display in a normal run and in playback as well; a display record
    // in the demo later replaces it.
    if (display != nullptr)
        refreshRate = display->refreshRate;
    if (!recordingDemo)
        return;
    WriteDemoTimingBlock(RecordDisplayHeader, false);
    demoBuffer.WriteBoolean(windowed);
    // Clamped because the field is one byte: a rate of 300 is stored as 255 instead of wrapping to
    // 44.
    demoBuffer.WriteByte(static_cast<uint8_t>(std::clamp(refreshRate, 0, 255)));
}

} // namespace Vorn
