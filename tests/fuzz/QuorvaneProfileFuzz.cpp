// A player file of the game from any bytes: the data version, then the body. Reading must never
// crash and either takes the body or resets the player; whatever it leaves must write a file that
// reads back to the same bytes.
#include "game/app/QuorvaneProfile.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataSync.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// As the framework player reads its file: a newer version or a damaged body resets it.
void Read(Vorn::QuorvaneProfile& player, const uint8_t* data, size_t size)
{
    Vorn::DataSync sync;
    sync.InitReadBytes(data, static_cast<int>(size), false);
    try {
        int32_t version = 0;
        sync.SyncLong(version);
        if (version > player.GetDataVersion()) {
            player.Reset();
            return;
        }
        sync.SetLastVersion(version);
        player.SyncDetails(sync);
    } catch (const Vorn::KelException&) {
        player.Reset();
    }
}

std::vector<uint8_t> Write(Vorn::QuorvaneProfile& player)
{
    Vorn::DataSync sync;
    sync.InitWrite(1024);
    int32_t version = player.GetDataVersion();
    sync.SyncLong(version);
    sync.SetLastVersion(version);
    player.SyncDetails(sync);
    return std::vector<uint8_t>(sync.GetDataPtr(), sync.GetDataPtr() + sync.GetDataLen());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Vorn::RefPtr<Vorn::QuorvaneProfile> player(new Vorn::QuorvaneProfile());
    Read(*player, data, size);
    const std::vector<uint8_t> written = Write(*player);

    Vorn::RefPtr<Vorn::QuorvaneProfile> again(new Vorn::QuorvaneProfile());
    Vorn::DataSync sync;
    sync.InitReadVector(written);
    int32_t version = 0;
    sync.SyncLong(version);
    sync.SetLastVersion(version);
    // A file this program wrote always reads, to its last byte.
    again->SyncDetails(sync);
    Vorn::fuzz::Check(sync.GetReader()->GetBytesLeft() == 0);
    Vorn::fuzz::Check(Write(*again) == written);
    return 0;
}
