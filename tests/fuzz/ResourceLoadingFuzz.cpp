// Hostile manifests together with the picture and font files they name, loaded through the
// resource manager without a display: every group, every image on demand, the throwing lookups,
// then a reload of everything. A false answer with an error text is the expected failure; a
// crash, a hang or a sanitizer report is a bug, and so is a group that loads without error but
// leaves a record unloaded, or a picture still held once the manager is gone.
// A manifest that reads once but not a second time ends the program on the reload's Cancel; the
// fuzzer reports that exit.
//
// Input: parts divided by PartSeparator: the manifest, served as "properties/resources.xml", then
// up to two files, each a name line and its bytes, served from memory under that name. Pictures of
// more than a million pixels are not loaded.

#include "VornAppFramework/loading/ResourceManager.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/DualString.h"
#include "host/msgbox/MsgBox.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Vorn::fuzz::Check;

class LoadingApp : public Vorn::VornAppBase {
public:
    void Popup(const Vorn::DualString&, bool) override {}
};

// Made once: the application object is the process's one global and is costly to build. Font
// descriptions report errors in message boxes, which the answerer takes.
LoadingApp& TheLoadingApp()
{
    static Vorn::host::MessageBoxAnswerer answerer;
    static const Vorn::host::MessageBoxAnswererScope answererScope = Vorn::host::InstallMessageBoxAnswerer(answerer);
    static LoadingApp app;
    answerer.calls.clear();
    return app;
}

class Loader : public Vorn::ResourceManager {
public:
    explicit Loader(Vorn::VornAppBase* owner) : ResourceManager(owner) {}

    std::vector<std::string> GroupNames() const
    {
        std::vector<std::string> names;
        for (const auto& group : groups)
            names.push_back(group.first);
        return names;
    }

    // After a group loaded without error, each of its records holds its object.
    void CheckGroupLoaded(const std::string& group) const
    {
        for (const auto& record : GroupList(group)) {
            if (record->isProgram)
                continue;
            switch (record->kind) {
            case ResKind::Image:
                Check(!static_cast<const ImageRes&>(*record).image.IsNull());
                break;
            case ResKind::Sound:
                Check(static_cast<const SoundRes&>(*record).soundId != -1);
                break;
            case ResKind::Font:
                Check(static_cast<const FontRes&>(*record).font != nullptr);
                break;
            }
        }
    }

    // Every id of every kind through the lookups the game uses.
    void LookUpAll()
    {
        for (const auto& image : images) {
            static_cast<void>(GetImage(image.first));
            try {
                static_cast<void>(GetImageThrow(image.first));
            } catch (const Vorn::ResourceManagerException&) {
                Check(HadError());
            }
        }
        for (const auto& sound : sounds) {
            try {
                static_cast<void>(GetSoundThrow(sound.first));
            } catch (const Vorn::ResourceManagerException&) {
                Check(HadError());
            }
        }
        for (const auto& font : fonts) {
            try {
                static_cast<void>(GetFontThrow(font.first));
            } catch (const Vorn::ResourceManagerException&) {
                Check(HadError());
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::vector<std::string> parts = Vorn::fuzz::SplitParts(data, size, 3);
    const std::string manifestPath = "properties/resources.xml";
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    for (size_t i = 1; i < parts.size(); ++i) {
        Vorn::fuzz::NamedFile file = Vorn::fuzz::ToNamedFile(parts[i]);
        pak.files[file.name] = std::move(file.bytes);
    }
    for (const auto& file : pak.files) {
        if (!Vorn::fuzz::IsSmallPicture(file.first))
            return 0;
    }
    pak.files[manifestPath] = parts[0];

    LoadingApp& app = TheLoadingApp();
    {
        Loader loader(&app);
        const bool parsed = loader.LoadResourcesFile(manifestPath);
        if (!parsed)
            Check(!loader.GetErrorText().Empty());
        for (const std::string& group : loader.GroupNames()) {
            if (loader.LoadResources(group))
                loader.CheckGroupLoaded(group);
            else
                Check(!loader.GetErrorText().Empty());
        }
        loader.LookUpAll();
        // A reload reads the manifest again and, should that fail, asks Retry or Cancel, and Cancel
        // ends the program: only a manifest that read cleanly is reloaded.
        if (parsed && !loader.ReloadResources(true))
            Check(!loader.GetErrorText().Empty());
        loader.DeleteResources("");
    }
    app.ProcessDelayedDeletes();
    app.CleanSharedImages();
    Check(app.sharedImages.empty());
    return 0;
}
