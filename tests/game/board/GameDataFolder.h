#pragma once

// The data set the build generates, for tests that draw with the game's own pictures. The test
// that includes this names its folder in VORN_GAME_DATA.
#include <string>

namespace Vorn::test {

inline const std::string GameDataFolder = std::string(VORN_GAME_DATA) + "/";

} // namespace Vorn::test
