// Hostile manifests for the resource manager: groups, defaults, id prefixes, "$(param)"
// substitution, image, sound and font entries, "DefSub"/"DoSub", paths that try to leave the data
// folder, and a second reading of the same bytes with redefinition allowed. A failed parse with a
// message is the expected failure; a crash, a hang or a sanitizer report is a bug. The input is
// served from memory as "properties/resources.xml".

#include "VornAppFramework/loading/ResourceManager.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using Vorn::fuzz::Check;

// With an empty data folder a resolved path is relative and has no ".." component.
bool InsideDataFolder(const std::string& path)
{
    if (path[0] == '/' || path[0] == '\\')
        return false;
    const std::string wrapped = "/" + path + "/";
    return wrapped.find("/../") == std::string::npos;
}

class Reader : public Vorn::ResourceManager {
public:
    Reader() : ResourceManager(nullptr) {}

    // A reparse without the Retry/Cancel box of a failed one.
    bool ParseAgain(const std::string& path)
    {
        allowRedefine = true;
        const bool ok = LoadFile(path, false);
        allowRedefine = false;
        return ok;
    }

    // Every record sits in its kind's map under its id and in the list of its group.
    void CheckRecords() const
    {
        for (const auto& record : allResources) {
            const ResMap& map = record->kind == ResKind::Image ? images
                : record->kind == ResKind::Sound               ? sounds
                                                               : fonts;
            const auto found = map.find(record->id);
            Check(found != map.end() && found->second == record);
            Check(groups.count(record->group) != 0);
            if (record->kind != ResKind::Font && !record->path.empty() && record->path[0] != '!')
                Check(InsideDataFolder(record->path));
        }
        Check(allResources.size() == images.size() + sounds.size() + fonts.size());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = "properties/resources.xml";
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    pak.files[path] = std::string(reinterpret_cast<const char*>(data), size);

    Reader reader;
    reader.SetParamSub("sounds", "sounds");
    if (!reader.LoadResourcesFile(path))
        Check(!reader.GetErrorText().Empty());
    reader.CheckRecords();
    if (!reader.ParseAgain(path))
        Check(!reader.GetErrorText().Empty());
    reader.CheckRecords();
    return 0;
}
