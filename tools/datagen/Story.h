#pragma once

#include "tools/datagen/Catalog.h"

#include <string>
#include <vector>

namespace Vorn::datagen {

// The story's pictures, written under "images/story/" by their file names.
std::vector<DinerPicture> StoryPictures();
// "properties/story.xml": the nine chapters, from the opening of the first restaurant to the
// visitors from space.
std::string StoryFileText();

} // namespace Vorn::datagen
