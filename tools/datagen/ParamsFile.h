#pragma once

#include <string>

namespace Vorn::datagen {

// "properties/params.xml": the game's start-up settings, one entry for every key it reads.
std::string ParamsFileText();

} // namespace Vorn::datagen
