#pragma once

#include <string>
#include <vector>

namespace Vorn::datagen {

// What a player meets who clicks on what a kitchen shows, played on the game's own board with the
// loaded pictures and the item placement table in force:
// - holding an item that a station takes, picked up by the middle of its picture, a click in the
//   middle of what shows of the station (its pixels that no later picture, the HUD's plates
//   included, covers) drops the item on that station, and the item then rests on the station's
//   picture, not off its edge;
// - on a belt filled with the items the robot brings, a click on any pixel that shows of an item
//   takes that item, and a click in its middle with an item that combines with it combines the two;
// - every product a machine that fills or cooks (the drink, ice-cream, shake, topping, condiment,
//   sides, soup and cereal machines, the ovens, the pots, the toaster) makes of what a player
//   carries, or of what another machine made, finished in that machine: with an empty hand, a
//   click in the middle of what shows of it takes it.
// The layout file is relative to dataFolder + "levels/"; one message per fault.
std::vector<std::string> FindClickFaults(const std::string& dataFolder, const std::string& layoutFile,
                                         const std::string& define);

// FindClickFaults for every kitchen of a generated data folder, under its meal and "All", with the
// folder's item coordinates; kitchens whose files read the same are played once.
std::vector<std::string> CheckKitchenClicks(const std::string& dataFolder);

} // namespace Vorn::datagen
