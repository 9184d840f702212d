#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {
class MemoryImage;
}

namespace Vorn::datagen {

// Checks a customer sheet against the game's own frame lists, as the game builds its animations
// from them: every cel that an animation of the kind (a kind number, the shirted look included;
// the number after the last kind is the dog) shows lies inside the sheet's grid and shows enough
// of a figure in the rows that stay above the screen's edge where the game draws that kind, and a
// customer's head lies at its kind's head anchor. Returns one message per fault, named by the
// picture.
std::vector<std::string> CheckCustomerSheet(int32_t kind, MemoryImage& sheet, const std::string& name);

// The same for every kind's picture and the dog's; a picture that is not loaded is a fault.
std::vector<std::string> CheckLoadedCustomerSheets();

} // namespace Vorn::datagen
