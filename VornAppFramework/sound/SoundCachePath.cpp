/*
 * Maps a sound's stem to a ".wav" path under the cache folder, or to an empty string when the name
 * is refused. The stem is first checked as text, then its components are followed through the
 * folders on disk to look for links.
 */
#include "VornAppFramework/sound/SoundCachePath.h"

#include "VornAppFramework/base/Paths.h"
#include "host/fs/Fs.h"

#include <vector>

namespace Vorn {

namespace {

std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> components;
    size_t start = 0;
    // The comparison includes the end, so even an empty path yields one component and back() is
    // valid. "a//b" gives "a", "" and "b".
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// True when a component below the folder is a symbolic link. Checks what exists now; the folders
// still to be made are made as plain folders.
bool ReachesThroughLink(const std::string& folder, const std::vector<std::string>& components)
{
    std::string current = folder;
    for (const std::string& component : components) {
        if (component.empty() || component == ".")
            continue;
        std::vector<host::FolderEntry> entries;
        // A folder that cannot be listed ends the walk as if no link were there.
        if (!host::ListFolder(current, entries))
            return false;
        bool found = false;
        for (const host::FolderEntry& entry : entries) {
            if (entry.name != component)
                continue;
            if (entry.isLink)
                return true;
            found = true;
        }
        // Nothing exists below a missing component, so no link can follow.
        if (!found)
            return false;
        current += component + "/";
    }
    return false;
}

} // namespace

std::string SoundCacheFileFor(const std::string& stem)
{
    if (stem.empty() || stem.front() == '/' || stem.front() == '\\')
        return {};
    std::vector<std::string> components = SplitComponents(stem);
    for (const std::string& component : components) {
        if (component == "..")
            return {};
    }
    // Makes the last component the real file name, so a link at the cache file itself is found
    // too.
    components.back() += ".wav";
    const std::string folder = AddTrailingSlash(GetCacheFolder());
    if (folder.empty() || ReachesThroughLink(folder, components))
        return {};
    return folder + stem + ".wav";
}

} // namespace Vorn
