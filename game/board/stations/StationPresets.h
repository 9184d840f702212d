#pragma once

#include "game/board/Station.h"
#include "game/board/stations/FillingStation.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn {

class BoilingPot;
class Oven;

// Each preset builds a machine of its kind with its type id, recipes, sounds, pictures and home
// position; the machine's pictures stand at the preset's own layout until it is moved. Drink, ice
// cream and sides machines get their shadows only while StationExtrasFlag is set.

// Null for a type outside 2 to 30; 5 builds the bottom oven.
RefPtr<Station> CreateStationForType(int32_t typeId);
RefPtr<FillingStation> CreateShakeMachinePreset();
RefPtr<FillingStation> CreateToppingMachine();
RefPtr<Station> CreateToasterPreset();
RefPtr<Oven> CreateOven(bool bottom);
RefPtr<BoilingPot> CreateBoilingPot();
// Types 7 to 12.
RefPtr<FillingStation> CreateSodaMachine(int32_t typeId);
// Types 13 to 21.
RefPtr<FillingStation> CreateSidesMachine(int32_t typeId);
// Types 22 to 24.
RefPtr<FillingStation> CreateIceCreamMachine(int32_t typeId);
// Types 25 to 30.
RefPtr<FillingStation> CreateCondimentMachine(int32_t typeId);

} // namespace Vorn
