#pragma once

#include "game/resources/ResourceTable.h"

#include <string>
#include <vector>

namespace Vorn {

class Image;
class ResourceManager;

// The resources a group's extraction copies into the globals, in extraction order: its own id
// block sorted by name (byte order), then the other resources it needs, block by block in the
// byte order of the blocks' group names, each block's run again sorted by name. Empty for a name
// that is no group.
const std::vector<ResourceId>& GetGroupExtractList(const std::string& group);

// The manifest group that defines the resource: the first group in id-block order whose extract
// list holds it. The groups loaded at start-up come first in that order, so a resource another
// group also needs is loaded with them: the "LoadingThread" group holds the blocks its list names,
// "Init" holds IMAGE_LS_BACKGROUND1A and "Fame" the two Latin-script language fonts. Null for an
// id outside the table.
const char* GetManifestGroup(int32_t id);

// Every call below that writes globals from a manager (the extractions, LoadImageById,
// ReassignResourceGlobals) first installs the manager's deletion hook: from then on each record
// the manager frees (ResourceManager::DeleteResources, as the screens call it) puts its global
// back to the start value, so that no global points at a freed object.

// Each copies its group's list into the globals, stopping at the first entry the manager does not
// hold loaded: that entry's global and all later ones keep their values, the manager's error
// names the entry, and the result is false. True when every entry was found.
bool ExtractFameResources(ResourceManager& manager);
bool ExtractFontsEuResources(ResourceManager& manager);
bool ExtractFontsJaResources(ResourceManager& manager);
bool ExtractFontsKoResources(ResourceManager& manager);
bool ExtractFontsRuResources(ResourceManager& manager);
bool ExtractFontsZhResources(ResourceManager& manager);
bool ExtractHelpResources(ResourceManager& manager);
bool ExtractInitResources(ResourceManager& manager);
bool ExtractLSBackResources(ResourceManager& manager);
bool ExtractLoadingScreenResources(ResourceManager& manager);
bool ExtractLoadingThreadResources(ResourceManager& manager);
bool ExtractMapResources(ResourceManager& manager);
bool ExtractModeResources(ResourceManager& manager);
bool ExtractStoryResources(ResourceManager& manager);
bool ExtractStoryEndResources(ResourceManager& manager);
bool ExtractTouchResources(ResourceManager& manager);
bool ExtractTrophyResources(ResourceManager& manager);

// The extraction of the group named exactly so (case and blanks count); false, with nothing
// changed and no error recorded, for any other text.
bool ExtractResourcesByName(ResourceManager& manager, const char* group);

// Loads the image of the id now when its record is not loaded yet, stores it (null when it
// cannot be loaded) into the id's global and returns it. An id that is not an image id changes
// nothing and gives null.
Image* LoadImageById(ResourceManager& manager, int32_t id);

// Reloads the records marked for reload (every record with all) and writes the reloaded objects
// into their globals. A manifest that cannot be read again is shown as fatal through the
// application; failed reloads are shown without exit. Records whose id has no resource id, or
// whose kind differs from the id's kind, are skipped.
void ReassignResourceGlobals(ResourceManager& manager, bool all);

// Frees the loaded objects of the manifest group (every group for an empty name) through the
// manager, with its deletion hook installed, so the globals of the freed records go back to their
// start values.
void DeleteResourceGroup(ResourceManager& manager, const std::string& group);

} // namespace Vorn
