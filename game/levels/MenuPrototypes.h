#pragma once

#include "game/items/core/Item.h"
#include "game/items/menu/MenuCatalog.h"

#include "VornAppFramework/resources/RefCount.h"

#include <string>

namespace Vorn {

class LevelParser;

// Reads the complex-item definitions (the named dishes the menu catalogue shows, in the order
// language of the customer files), keeping them in file order as well. False with the parser's
// error when the file cannot be read.
bool ReadComplexItemDefinitions(LevelParser& definitions, const std::string& path);

// The first item the named definition generates, with every pick taking its first choice; null
// when there is no such definition or it generates nothing. byList scans the definitions in file
// order, otherwise the name index is asked. Generating may throw KelException; the first-choice
// mode is switched off again however it ends.
RefPtr<Item> GenerateNamedPrototype(const LevelParser& definitions, const std::string& name, bool byList);

// The catalogue's source of named prototypes over the definitions, which must outlive every call.
NamedPrototypeSource NamedPrototypesFrom(const LevelParser& definitions);

// Rebuilds the program's menu catalogue, as the data load does once the complex-item definitions
// are read and before the level file; without definitions the named entries get no prototype.
void BuildItemCatalog(const LevelParser* definitions);

} // namespace Vorn
