#pragma once

#include "tools/datagen/ArtKit.h"
#include "tools/datagen/Catalog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// The story's pictures, written under "images/story/" by their file names.
std::vector<DinerPicture> StoryPictures();
// "properties/story.xml": the nine chapters, from the opening of the first restaurant to the
// visitors from space.
std::string StoryFileText();

// The size of a panel's picture.
constexpr int32_t StoryPictureWidth = 480;
constexpr int32_t StoryPictureHeight = 318;
// The file names of the panels' pictures, each a scene of its own.
std::vector<std::string> StoryPanelPictures();
// A panel's picture in its two layers, straight ARGB rows of the panel's size: the room behind
// and the scene in front (transparent where the room shows), where the scene put faces, and the
// things on its wall that the panel's words speak of (a window, a clock, a map), which its
// bubbles must leave in sight. Empty for a name that is no panel picture.
struct StoryLayers {
    std::vector<uint32_t> room;
    std::vector<uint32_t> scene;
    std::vector<FaceBox> faces;
    std::vector<WallPiece> pieces;
};
StoryLayers DrawStoryLayers(const std::string& file);

} // namespace Vorn::datagen
