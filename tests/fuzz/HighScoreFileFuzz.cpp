// The high-score file from any bytes: reading must never crash or hang, and either takes the
// tables or empties them; whatever it leaves must write a file that reads back to the same bytes.
#include "game/app/HighScoreMgr.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataSync.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// As the manager reads its file: damaged data empties every list.
void Read(Vorn::HighScoreMgr& scores, const uint8_t* data, size_t size)
{
    Vorn::DataSync sync;
    sync.InitReadBytes(data, static_cast<int>(size), false);
    try {
        scores.Sync(sync);
    } catch (const Vorn::KelException&) {
        scores.ClearLists();
    }
}

std::vector<uint8_t> Write(Vorn::HighScoreMgr& scores)
{
    Vorn::DataSync sync;
    sync.InitWrite(1024);
    scores.Sync(sync);
    return std::vector<uint8_t>(sync.GetDataPtr(), sync.GetDataPtr() + sync.GetDataLen());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Vorn::HighScoreMgr scores(nullptr);
    Read(scores, data, size);
    const std::vector<uint8_t> written = Write(scores);

    Vorn::HighScoreMgr again(nullptr);
    Vorn::DataSync sync;
    sync.InitReadVector(written);
    // A file this program wrote always reads, to its last byte.
    again.Sync(sync);
    Vorn::fuzz::Check(sync.GetReader()->GetBytesLeft() == 0);
    Vorn::fuzz::Check(Write(again) == written);
    return 0;
}
