#pragma once

#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/StdioFile.h"
#include "host/audio/Audio.h"
#include "host/bass24/Bass24.h"
#include "host/modules/Modules.h"
#include "tests/support/SourceRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

// The audio library as the sound code sees it in tests: the real host library on a manual device,
// behind a "bass24.dll" table that records every call the code makes.
namespace Vorn::test {

// One library call: its function's name and its arguments as numbers (pointers as 1 when set).
struct BassCall {
    std::string name;
    std::vector<double> arguments;
};

class BassCallLog {
public:
    static BassCallLog& Get()
    {
        static BassCallLog log;
        return log;
    }

    void Add(host::ModuleFunction function, std::vector<double> arguments)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(BassCall { names.at(function), std::move(arguments) });
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
    }
    // The arguments of each call of the function, in order.
    std::vector<std::vector<double>> Of(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::vector<double>> found;
        for (const BassCall& call : calls) {
            if (call.name == name)
                found.push_back(call.arguments);
        }
        return found;
    }
    size_t Count(const std::string& name) { return Of(name).size(); }
    // The names of the calls made, in order, among those given.
    std::vector<std::string> Sequence(const std::vector<std::string>& among)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> found;
        for (const BassCall& call : calls) {
            for (const std::string& name : among) {
                if (call.name == name)
                    found.push_back(name);
            }
        }
        return found;
    }

    std::map<host::ModuleFunction, std::string> names;

private:
    std::mutex mutex;
    std::vector<BassCall> calls;
};

template <typename Value>
double AsNumber(Value value)
{
    if constexpr (std::is_pointer_v<Value>)
        return value != nullptr ? 1.0 : 0.0;
    else
        return static_cast<double>(value);
}

template <auto Function>
struct Recorded;

template <typename Result, typename... Arguments, Result (*Function)(Arguments...)>
struct Recorded<Function> {
    static Result Call(Arguments... arguments)
    {
        BassCallLog::Get().Add(reinterpret_cast<host::ModuleFunction>(Function), { AsNumber(arguments)... });
        return Function(arguments...);
    }
};

template <auto Function>
void AddRecorded(host::ModuleExports& exports, const char* name)
{
    BassCallLog::Get().names[reinterpret_cast<host::ModuleFunction>(Function)] = name;
    exports[name] = reinterpret_cast<host::ModuleFunction>(&Recorded<Function>::Call);
}

// The 31 functions of the real library, each call recorded.
inline host::ModuleExports RecordingBass24Exports()
{
    using namespace host;
    ModuleExports exports;
    AddRecorded<&BASS_ChannelGetData>(exports, "BASS_ChannelGetData");
    AddRecorded<&BASS_ChannelGetInfo>(exports, "BASS_ChannelGetInfo");
    AddRecorded<&BASS_ChannelGetLength>(exports, "BASS_ChannelGetLength");
    AddRecorded<&BASS_ChannelGetPosition>(exports, "BASS_ChannelGetPosition");
    AddRecorded<&BASS_ChannelFlags>(exports, "BASS_ChannelFlags");
    AddRecorded<&BASS_ChannelIsActive>(exports, "BASS_ChannelIsActive");
    AddRecorded<&BASS_ChannelPause>(exports, "BASS_ChannelPause");
    AddRecorded<&BASS_ChannelPlay>(exports, "BASS_ChannelPlay");
    AddRecorded<&BASS_ChannelSetAttribute>(exports, "BASS_ChannelSetAttribute");
    AddRecorded<&BASS_ChannelSetPosition>(exports, "BASS_ChannelSetPosition");
    AddRecorded<&BASS_ChannelSetSync>(exports, "BASS_ChannelSetSync");
    AddRecorded<&BASS_ChannelStop>(exports, "BASS_ChannelStop");
    AddRecorded<&BASS_ChannelUpdate>(exports, "BASS_ChannelUpdate");
    AddRecorded<&BASS_ErrorGetCode>(exports, "BASS_ErrorGetCode");
    AddRecorded<&BASS_Free>(exports, "BASS_Free");
    AddRecorded<&BASS_GetVersion>(exports, "BASS_GetVersion");
    AddRecorded<&BASS_Init>(exports, "BASS_Init");
    AddRecorded<&BASS_MusicFree>(exports, "BASS_MusicFree");
    AddRecorded<&BASS_Pause>(exports, "BASS_Pause");
    AddRecorded<&BASS_SampleFree>(exports, "BASS_SampleFree");
    AddRecorded<&BASS_SampleGetData>(exports, "BASS_SampleGetData");
    AddRecorded<&BASS_SampleGetInfo>(exports, "BASS_SampleGetInfo");
    AddRecorded<&BASS_SampleGetChannel>(exports, "BASS_SampleGetChannel");
    AddRecorded<&BASS_SampleLoad>(exports, "BASS_SampleLoad");
    AddRecorded<&BASS_SetConfig>(exports, "BASS_SetConfig");
    AddRecorded<&BASS_Start>(exports, "BASS_Start");
    AddRecorded<&BASS_Stop>(exports, "BASS_Stop");
    AddRecorded<&BASS_StreamCreateFile>(exports, "BASS_StreamCreateFile");
    AddRecorded<&BASS_StreamCreateFileUser>(exports, "BASS_StreamCreateFileUser");
    AddRecorded<&BASS_StreamFree>(exports, "BASS_StreamFree");
    AddRecorded<&BASS_Update>(exports, "BASS_Update");
    return exports;
}

using Bytes = std::vector<uint8_t>;

inline void PutTag(Bytes& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}
inline void Put16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}
inline void Put32(Bytes& bytes, uint32_t value)
{
    Put16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    Put16(bytes, static_cast<uint16_t>(value >> 16));
}
inline uint32_t Get32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(at + i))) << (8 * i);
    return value;
}
inline uint16_t Get16(const std::string& bytes, size_t at)
{
    return static_cast<uint16_t>(Get32(bytes.substr(at, 2) + std::string(2, '\0'), 0));
}

// A 16-bit mono PCM WAVE file of the given levels.
inline std::string MonoWave(const std::vector<int16_t>& levels, uint32_t rate = 44100)
{
    Bytes data;
    for (int16_t level : levels)
        Put16(data, static_cast<uint16_t>(level));
    Bytes file;
    PutTag(file, "RIFF");
    Put32(file, static_cast<uint32_t>(36 + data.size()));
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    Put32(file, 16);
    Put16(file, 1);        // PCM
    Put16(file, 1);        // channels
    Put32(file, rate);
    Put32(file, rate * 2); // bytes per second
    Put16(file, 2);        // block size
    Put16(file, 16);       // bits
    PutTag(file, "data");
    Put32(file, static_cast<uint32_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    return std::string(file.begin(), file.end());
}

// The Ogg Vorbis fixture of the library's own tests: 2205 mono frames at 22050 Hz.
inline std::string OggTone()
{
    std::ifstream file(test::SourceRoot() + "/tests/host/bass24/tone-mono-22050.ogg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Output samples (left and right of each frame) all at one level.
inline std::vector<int16_t> Levels(size_t samples, int16_t level)
{
    return std::vector<int16_t>(samples, level);
}

// Files in memory with their times; names it lacks go to the disk, as a real pak does.
class MemoryPak : public PakInterface {
public:
    struct Entry {
        std::string bytes;
        int64_t seconds = 0;
    };

    std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool pakOnly) override
    {
        const auto found = files.find(fileName);
        if (found == files.end())
            return pakOnly ? nullptr : StdioFile::Open(fileName, mode);
        opened.push_back(fileName);
        // An owning memory file, as a pak hands out a decrypted entry.
        auto block = std::make_unique<uint8_t[]>(found->second.bytes.size());
        std::memcpy(block.get(), found->second.bytes.data(), found->second.bytes.size());
        return MemFile::Create(block.release(), static_cast<int32_t>(found->second.bytes.size()), mode, true);
    }
    int64_t GetFileTimeUnix(const std::string& fileName) override
    {
        const auto found = files.find(fileName);
        return found != files.end() ? found->second.seconds : GetDiskFileDate(fileName);
    }
    uint64_t GetFileTime(const std::string& fileName) override
    {
        return static_cast<uint64_t>(GetFileTimeUnix(fileName)) * 10'000'000ULL + 116'444'736'000'000'000ULL;
    }
    bool LocatePiece(const std::string&, std::string&, int32_t&, int32_t&) override { return false; }

    std::map<std::string, Entry> files;
    std::vector<std::string> opened;
};

// When the sounds a test puts in a MemoryPak were last written, as Unix seconds.
constexpr int64_t SourceSeconds = 1'600'000'000;

// Installs a MemoryPak for the life of the object.
class MemoryPakScope {
public:
    MemoryPakScope()
    {
        auto made = std::make_unique<MemoryPak>();
        pak = made.get();
        SetPakInterface(std::move(made));
    }
    ~MemoryPakScope() { SetPakInterface(nullptr); }
    MemoryPakScope(const MemoryPakScope&) = delete;
    MemoryPakScope& operator=(const MemoryPakScope&) = delete;

    MemoryPak* pak = nullptr;
};

// The recording library on a manual output device that the test pulls.
class RecordedBass24 : public ::testing::Test {
protected:
    RecordedBass24()
    {
        host::RegisterBass24Module();
        log.Clear();
    }

    // Output frames, left and right interleaved.
    std::vector<int16_t> Pull(size_t frames) { return device.Pull(frames); }

    BassCallLog& log = BassCallLog::Get();
    host::ManualAudioDevice device;
    host::ManualAudioDeviceScope deviceScope = host::InstallManualAudioDevice(device);
    host::ModuleOverrideScope moduleScope = host::OverrideModule(host::Bass24ModuleName, RecordingBass24Exports());
};

} // namespace Vorn::test
