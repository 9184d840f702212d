#pragma once

#include "game/board/Station.h"
#include "game/board/stations/FillingStation.h"

#include "game/items/core/MachineKinds.h"

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn {

class BoilingPot;
class Oven;

// Each preset builds a machine of its kind with its type id, recipes, sounds, pictures and home
// position; the machine's pictures stand at the preset's own layout until it is moved. Drink, ice
// cream and sides machines get their shadows only while StationExtrasFlag is set.

// The preset of the machine kind of a station type (MachineKinds.h); null for a type that is no
// machine. The oven's builds the bottom oven.
RefPtr<Station> CreateStationForType(int32_t typeId);
RefPtr<FillingStation> CreateShakeMachinePreset();
RefPtr<FillingStation> CreateToppingMachine();
RefPtr<Station> CreateToasterPreset();
RefPtr<Oven> CreateOven(bool bottom);
RefPtr<BoilingPot> CreateBoilingPot();
// The kinds of one family each; null for a kind of another family.
RefPtr<FillingStation> CreateSodaMachine(MachineKind kind);
RefPtr<FillingStation> CreateSidesMachine(MachineKind kind);
RefPtr<FillingStation> CreateIceCreamMachine(MachineKind kind);
RefPtr<FillingStation> CreateCondimentMachine(MachineKind kind);

} // namespace Vorn
