#pragma once

#include <string>

namespace Vorn::datagen {

// The songs the data set ships ("music/music1.ogg" to "music/music6.ogg"), named in the string
// table's jukebox labels.
constexpr int SongCount = 6;

// "properties/params.xml": the game's start-up settings, one entry for every key it reads.
std::string ParamsFileText();

} // namespace Vorn::datagen
