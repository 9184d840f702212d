#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// One story picture's scene: what shows of its people and things (straight ARGB, width pixels a
// row), without the room behind them.
struct StoryScene {
    std::string name;
    int32_t width = 0;
    std::vector<uint32_t> argb;
};

// Two panels are near-identical when their scenes cover nearly the same pixels (more than half
// of what either covers), so that only the room behind tells them apart. One message per such
// pair.
std::vector<std::string> CheckStoryScenesDiffer(const std::vector<StoryScene>& scenes);
// The story's own pictures.
std::vector<std::string> CheckStoryScenesDiffer();

} // namespace Vorn::datagen
