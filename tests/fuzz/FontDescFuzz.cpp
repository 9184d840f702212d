// Hostile font descriptions: every command of the description language with any arguments, on a
// data that has an application and a loadable layer picture. A failed load (with its pop-up) is
// the expected failure; a crash, a hang or a sanitizer report is a bug. A description that loads
// must write a cache that reads back.
//
// Input: the bytes of a description file, served from memory as "font.txt" beside "glyphs.png"
// (32 x 16 pixels).

#include "VornAppFramework/graphics/ImageFont.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Vorn::fuzz::InstalledPak;

class FontApp : public Vorn::VornAppBase {
public:
    void Popup(const Vorn::DualString& /*text*/, bool /*fatal*/) override {}
};

FontApp& TheFontApp()
{
    static FontApp* app = [] {
        Vorn::ImageLib::InstallLoaders();
        Vorn::ImageLib::Image picture(32, 16, false);
        for (int i = 0; i < 32 * 16; ++i)
            picture.bits[i] = 0xFFFFFFFFu;
        const std::string path =
            (std::filesystem::temp_directory_path() / "vorn-fontdescfuzz-glyphs.png").string();
        Vorn::fuzz::Check(Vorn::ImageLib::WritePNG(path, picture));
        std::ifstream file(path, std::ios::binary);
        InstalledPak().files["glyphs.png"] =
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        return new FontApp();
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FontApp& app = TheFontApp();
    InstalledPak().files["font.txt"].assign(reinterpret_cast<const char*>(data), size);
    {
        Vorn::FontData font;
        Vorn::fuzz::Check(font.Load(&app, "font.txt"));
        if (font.loaded) {
            Vorn::DataSync writer;
            bool written = true;
            try {
                writer.InitWrite(1024);
                font.Sync(writer);
            } catch (const Vorn::KelException&) {
                written = false; // values the cache layout cannot hold: no cache is written
            }
            if (written) {
                Vorn::FontData again;
                Vorn::DataSync reader;
                reader.InitReadBytes(writer.GetDataPtr(), writer.GetDataLen(), false);
                again.Sync(reader);
                Vorn::fuzz::Check(again.layers.size() == font.layers.size());
            }
        }
    }
    app.sharedImagesDirty = true;
    app.CleanSharedImages();
    return 0;
}
