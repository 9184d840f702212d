#pragma once

#include <string>
#include <vector>

namespace Vorn {
class ResourceManager;
}

namespace Vorn::datagen {

// The trophies and relax badges as the game builds them: the game's own trophy manager reads the
// loaded string table and composes every picture from the manager's loaded "Trophy" group. Each
// trophy must be defined, its caption must fit its place in the trophy dialog's row of four (at
// most 156 pixels wide, one line) and its description the room below it. One message per fault.
std::vector<std::string> CheckTrophies(ResourceManager& resources);

} // namespace Vorn::datagen
