/*
 * Measures, for each pair of story panels, how far the covered pixels of their front layers
 * coincide, and returns one message for a pair that shares too much. The overload without
 * arguments draws the story's own layers and hands them to the other one, which judges whatever
 * scenes it is given.
 */
#include "tools/datagen/StoryCheck.h"

#include "tools/datagen/Story.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace Vorn::datagen {

namespace {

constexpr double MostShared = 0.5;

bool Covered(uint32_t argb)
{
    return (argb >> 24) >= 128;
}

} // namespace

std::vector<std::string> CheckStoryScenesDiffer(const std::vector<StoryScene>& scenes)
{
    std::vector<std::string> faults;
    for (size_t a = 0; a < scenes.size(); ++a) {
        for (size_t b = a + 1; b < scenes.size(); ++b) {
            const std::vector<uint32_t>& first = scenes[a].argb;
            const std::vector<uint32_t>& second = scenes[b].argb;
            const size_t count = std::min(first.size(), second.size());
            size_t both = 0;
            size_t either = 0;
            for (size_t i = 0; i < count; ++i) {
                both += Covered(first[i]) && Covered(second[i]) ? 1u : 0u;
                either += Covered(first[i]) || Covered(second[i]) ? 1u : 0u;
            }
            // Two scenes that cover nothing count as wholly shared, which also avoids dividing by
            // zero. With 300 pixels covered in both and 500 in either, shared is 0.6, above
            // MostShared, and the message says 60 %.
            const double shared = either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
            if (shared > MostShared) {
                char percent[16];
                std::snprintf(percent, sizeof percent, "%.0f", shared * 100.0);
                faults.push_back("the story's pictures " + scenes[a].name + " and " + scenes[b].name + " show the same scene (" + percent +
                                 " % of it in the same place); only the room differs");
            }
        }
    }
    return faults;
}

std::vector<std::string> CheckStoryScenesDiffer()
{
    std::vector<StoryScene> scenes;
    for (const std::string& name : StoryPanelPictures())
        scenes.push_back({name, StoryPictureWidth, DrawStoryLayers(name).scene});
    return CheckStoryScenesDiffer(scenes);
}

} // namespace Vorn::datagen
