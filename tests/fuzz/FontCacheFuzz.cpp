// Hostile font cache files: every version's layout, vectors, packed flags and character tables.
// A KelException is the expected failure; a crash, a hang or a sanitizer report is a bug. A cache
// that reads must also write (or refuse values its layout cannot hold) and read back the same.
//
// Input: the bytes of a cache file.

#include "VornAppFramework/graphics/ImageFont.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataSync.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vorn::FontData font;
    try {
        Vorn::DataSync sync;
        sync.InitReadBytes(data, static_cast<int>(size), false);
        font.Sync(sync);
    } catch (const Vorn::KelException&) {
        Vorn::fuzz::Check(!font.loaded && font.layers.empty());
        return 0;
    }
    Vorn::fuzz::Check(font.loaded);

    for (const auto& layer : font.layers) {
        for (int code : {0, 1, 65, 255, 256, 300, 65535}) {
            const Vorn::CharData& record = layer->FindCharData(code);
            static_cast<void>(record.GetKern(code - 1));
        }
        static_cast<void>(layer->CharRectsFitImage());
    }

    Vorn::DataSync writer;
    try {
        writer.InitWrite(1024);
        font.Sync(writer);
    } catch (const Vorn::KelException&) {
        return 0; // a value an older layout held that version 7 cannot: the cache is not rewritten
    }
    Vorn::FontData again;
    Vorn::DataSync reader;
    reader.InitReadBytes(writer.GetDataPtr(), writer.GetDataLen(), false);
    again.Sync(reader); // throws, and so fails the run, when the written file cannot be read
    Vorn::fuzz::Check(again.layers.size() == font.layers.size());
    for (size_t i = 0; i < font.layers.size(); ++i)
        Vorn::fuzz::Check(again.layers[i]->characters.size() == font.layers[i]->characters.size());
    return 0;
}
