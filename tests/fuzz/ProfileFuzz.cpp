// The player list and a player file from any bytes: the input is the list, then (after the part
// separator) the player file. Reading must never crash; what reads must write back and read
// again to the same players.
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/userdata/Profile.h"
#include "VornAppFramework/userdata/ProfileMgr.h"
#include "host/settings/Settings.h"
#include "tests/fuzz/FuzzSupport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class ProfileApp : public Vorn::VornAppBase {
public:
    ProfileApp() { registryKey = "Fuzz"; }
    void Shutdown() override { shutdown = true; }
};

// A body with each kind of field a game's player keeps.
class FuzzProfile : public Vorn::Profile {
public:
    int32_t GetDataVersion() const override { return 111; }
    // Also records that it ran. FuzzPlayerFile doesn't look at what Load returns and takes this
    // flag as the sign that the file was refused; nothing clears it, so each load needs a fresh
    // object.
    void Reset() override
    {
        score = 0;
        note.clear();
        flags = {};
        levels.clear();
        wasReset = true;
    }
    // One routine serves both reading and writing, so the order of these calls is the file layout.
    // A field added here also belongs in Reset and SameBody, or the round trip won't notice its
    // loss.
    void SyncDetails(Vorn::DataSync& sync) override
    {
        sync.SyncLong(score);
        sync.SyncStdString(note);
        for (bool& flag : flags)
            sync.SyncBool(flag);
        sync.FlushBits();
        sync.SyncVector(levels, [](Vorn::DataSync& inner, int32_t& level) { inner.SyncLong(level); }, 4);
    }

    int32_t score = 0;
    std::string note;
    std::array<bool, 3> flags {};
    std::vector<int32_t> levels;
    bool wasReset = false;
};

bool SameBody(const FuzzProfile& a, const FuzzProfile& b)
{
    return a.score == b.score && a.note == b.note && a.flags == b.flags && a.levels == b.levels;
}

// Order counts: players are compared by position. The sizes are compared first, which keeps the
// index into b in range. A name that returns with the same text but the other width is a
// difference too.
bool SameList(const Vorn::ProfileMgr& a, const Vorn::ProfileMgr& b)
{
    if (a.GetNextId() != b.GetNextId() || a.GetProfiles().size() != b.GetProfiles().size())
        return false;
    for (size_t i = 0; i < a.GetProfiles().size(); ++i) {
        const Vorn::Profile& first = *a.GetProfiles()[i];
        const Vorn::Profile& second = *b.GetProfiles()[i];
        if (first.id != second.id || first.name.Compare(second.name) != 0 || first.name.IsWide() != second.name.IsWide())
            return false;
    }
    return true;
}

// Statics are built in this order and destroyed in reverse, so the store is installed before the
// application exists and outlasts it. One store serves every run.
ProfileApp& TheProfileApp()
{
    static Vorn::host::MemorySettingsStore store;
    static const Vorn::host::SettingsStoreScope storeScope = Vorn::host::InstallSettingsStore(store);
    static ProfileApp app;
    return app;
}

void FuzzList(ProfileApp& app, const std::string& bytes)
{
    Vorn::RefPtr<Vorn::ProfileMgr> read(new Vorn::ProfileMgr(&app, [] { return new FuzzProfile(); }));
    Vorn::DataSync reader;
    reader.InitReadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), false);
    try {
        // Only this read may throw. The write and second read below are outside the try, so an
        // exception there escapes and ends the run as a failure.
        read->SyncUsers(reader);
    } catch (const Vorn::KelException&) {
        return;
    }
    Vorn::DataSync writer;
    writer.InitWrite(1024);
    read->SyncUsers(writer);
    const std::vector<uint8_t> written(writer.GetDataPtr(), writer.GetDataPtr() + writer.GetDataLen());
    Vorn::RefPtr<Vorn::ProfileMgr> reread(new Vorn::ProfileMgr(&app, [] { return new FuzzProfile(); }));
    Vorn::DataSync again;
    again.InitReadVector(written);
    reread->SyncUsers(again);
    Vorn::fuzz::Check(SameList(*read, *reread));
}

void FuzzPlayerFile(const std::string& folder, const std::string& bytes, bool signedFile)
{
    Vorn::fuzz::Check(Vorn::fuzz::WriteArchive(folder + "users/user1.dat",
                                                reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    Vorn::RefPtr<FuzzProfile> loaded(new FuzzProfile());
    loaded->id = 1;
    loaded->isSigned = signedFile;
    loaded->Load();
    // A refused file ends here; only a body that was read goes on to the round trip.
    if (loaded->wasReset)
        return;
    loaded->dirty = true;
    Vorn::fuzz::Check(loaded->Save());
    Vorn::RefPtr<FuzzProfile> reloaded(new FuzzProfile());
    reloaded->id = 1;
    // Taken from the loaded player, not from signedFile, so the second read starts from whatever
    // state the first load and save left.
    reloaded->isSigned = loaded->isSigned;
    reloaded->Load();
    Vorn::fuzz::Check(!reloaded->wasReset && SameBody(*loaded, *reloaded) && reloaded->isSigned == loaded->isSigned);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProfileApp& app = TheProfileApp();
    const std::string& folder = Vorn::fuzz::ScratchFolder("ProfileFuzz");
    Vorn::SetAppDataFolder(folder);
    Vorn::ProfileMgr::SetUsersFolder("users/");
    std::filesystem::create_directories(folder + "users");

    const std::vector<std::string> parts = Vorn::fuzz::SplitParts(data, size, 2);
    FuzzList(app, parts[0]);
    // The low bit of the list's first byte doubles as the signed flag: 0x03 gives signed, 0x02
    // unsigned. An empty list means unsigned, and the emptiness test must come before the index. A
    // refused list doesn't stop the player file from being tried.
    if (parts.size() > 1)
        FuzzPlayerFile(folder, parts[1], !parts[0].empty() && (parts[0][0] & 1) != 0);
    return 0;
}
