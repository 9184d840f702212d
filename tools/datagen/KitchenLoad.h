#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Vorn::datagen {

// What the game's layout reader placed on a board of its own.
struct LoadedKitchen {
    // The placed stations' ids in the board's order, the robot ("cheftron") and the belt included.
    std::vector<std::string> ids;
    // The placed machines' type ids (2 to 30).
    std::set<int32_t> kinds;
};

// Reads layoutFile (relative to dataFolder + "levels/") with the game's layout reader under the
// define, the station list activeLayout and, when that is empty, the active names. False with the
// reader's message when the file does not load.
bool LoadKitchen(const std::string& dataFolder, const std::string& layoutFile, const std::string& define,
                 const std::string& activeLayout, const std::vector<std::string>& activeNames, LoadedKitchen& kitchen,
                 std::string& error);

} // namespace Vorn::datagen
