#pragma once

#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Vorn {
class Board;
class Item;
class ItemCatalog;
class ItemCoordsTable;
struct MenuChoices;
} // namespace Vorn

namespace Vorn::datagen {

class DrawnKitchen;
class PixelLayer;
struct WallPiece;

// One station element of a layout file as read under a set of defines.
struct LayoutStation {
    std::string element;
    std::string type;
    std::string id;
    int32_t x = 0;
    int32_t y = 0;
    // The machine's type id (2 to 30); 0 for the stations that make nothing.
    int32_t kind = 0;
    bool placed = false;
    bool hasPosition = false;
    // Ids of the redraw links ("dirty", "drawforeground", "drawbackground") that name no station
    // placed before this one.
    std::vector<std::string> unknownLinks;
};

struct LayoutScan {
    // Every station element in file order, placed or not.
    std::vector<LayoutStation> stations;
    int32_t beltCount = 0;
    std::string beltFile;
    int32_t beltSpacing = 0;
    // The ids of the ActiveList elements, in file order.
    std::vector<std::string> activeListIds;
    // The active set the file ended with, lower case.
    std::vector<std::string> activeSet;

    std::set<int32_t> PlacedKinds() const;
    std::set<std::string> PlacedIds() const;
};

// Reads a layout file the way the level reader decides what it places: the defines choose the
// IfDef branches; the ActiveList of activeLayout, or when that is empty the names, form the active
// set (an empty set places everything). False with the reader's message on malformed data: an
// unknown element or machine type, a missing required attribute, content where an element ends.
bool ScanLayout(const std::string& path, const std::vector<std::string>& defines, const std::string& activeLayout,
                const std::vector<std::string>& activeNames, LayoutScan& scan, std::string& error);

// The kitchens of a generated data folder: every layout named by restaurant and meal reads under
// its meal and under "All"; one belt whose path file loads with at least three control points and
// 2 x spacing + 31 points past the robot's arm, all inside the kitchen; every station with an id
// of its own, a position inside the kitchen (above the serving counter's front edge) on a spot of
// its own, and links naming stations placed before it; each meal's file places every station of
// that meal, the first restaurant's files the lesson stations; the expert campaign's station lists
// exist, name stations of the file, and grow from band to band. One message per fault.
std::vector<std::string> CheckLayoutFiles(const std::string& dataFolder);

// The kitchen's pictures as the board draws them: every station's back layer and body (its
// machines' trays, taps, knobs and lights, the belt's lip), the ice-cream tank and the HUD's plates
// over them, the shadows left out. Where the pictures of two owners both show (alpha at least 128)
// on one pixel, a player sees one drawn over another or under the HUD, unless the stand's canopy
// and a machine hanging from it meet: one message per such pair.
std::vector<std::string> FindPictureOverlaps(const std::string& where, const DrawnKitchen& kitchen);

// The pieces of a room's back wall that the kitchen's pictures cover: where a station, the
// ice-cream tank or the HUD shows (alpha at least 128) on a piece's box, a player sees it drawn
// over what the room is known by: one message per piece and picture, naming the first pixel. The
// stations of beforeWall (ids) stand before the wall by the design and may nick a piece's edge:
// one message per piece they hide more than a tenth of together, naming them and the share.
std::vector<std::string> FindCoveredWallPieces(const std::string& where, const DrawnKitchen& kitchen,
                                               const std::vector<WallPiece>& pieces,
                                               const std::set<std::string>& beforeWall);

// The pieces of a room's back wall under what a player clicks before it: every container and raw
// food a station of the kitchen takes, standing in that station as a drop leaves it, and every
// such item riding the belt from the robot's hand to the belt's end. A piece must keep
// PieceClearance pixels clear of them (alpha at least 128), or the player reads it as part of the
// item or the machine: one message per piece and item, naming where the item stands and the
// first pixel.
constexpr int32_t PieceClearance = 3;
std::vector<std::string> FindWallPiecesUnderItems(const std::string& where, Board& board,
                                                  const std::vector<WallPiece>& pieces, PixelLayer& layer);

// The band the belt's items are drawn in: each rider (an item as a player meets it on the belt)
// carried from the robot's hand to where it queues, every pixel it shows on the way (alpha at
// least 128). The machines stand behind the belt on its counter: where a picture of the kitchen
// other than the belt's and the robot's shows in that band, a player sees an item ride over a
// machine's stand. One message per picture, naming its first pixel there and the rider that
// passes over it.
struct BeltRider {
    std::string name;
    RefPtr<Item> item;
};
std::vector<std::string> FindMachinesInBeltBand(const std::string& where, Board& board, const DrawnKitchen& kitchen,
                                                const std::vector<BeltRider>& riders, PixelLayer& layer);

// Every rider carried from the robot's hand to where it queues stays above the belt's front edge:
// the lowest row the belt's own pictures draw (alpha at least 128). Below it a player sees the item
// hang off the belt. One message per rider, naming its lowest pixel.
std::vector<std::string> FindItemsBelowTheBelt(const std::string& where, Board& board, const DrawnKitchen& kitchen,
                                               const std::vector<BeltRider>& riders, PixelLayer& layer);

// The shadows the kitchen's stations and the ice-cream tank cast through the level's shadow colour,
// each measured against what its owner draws (alpha at least 128): a shadow lies at its owner's
// foot, so the middle of its pixels (where it is at least an eighth opaque) lies within the
// owner's width and between the middle of its height and ShadowReach below its lowest pixel. One
// message per shadow that lies elsewhere, naming where it lies and where its owner stands.
constexpr int32_t ShadowReach = 16;
std::vector<std::string> FindStrayShadows(const std::string& where, Board& board, const DrawnKitchen& kitchen,
                                          PixelLayer& layer);

// FindPictureOverlaps and FindStrayShadows for every kitchen of a generated data folder, under its
// meal and "All", with the pictures loaded, FindMachinesInBeltBand with what the robot brings on
// the belt, FindItemsBelowTheBelt with every item with a food picture that may ride it, and
// FindCoveredWallPieces and FindWallPiecesUnderItems for every restaurant's room over its kitchens.
std::vector<std::string> CheckKitchenPictures(const std::string& dataFolder);

// A picture's colours, one ARGB value a pixel, row by row.
struct PictureColours {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
};

// The words baked into a picture, found by their Cream fill: each run of touching Cream pixels is
// a letter. A word whose tallest letter stands lower than the 18 pixels the art design asks of a
// baked word is a fault: one message naming the picture and the height.
std::vector<std::string> FindSmallWords(const std::string& name, const PictureColours& picture);

// The catalogue indices of the active menu choices of a meal (0 breakfast, 1 lunch, 2 dinner) whose
// stations a kitchen of these machine kinds lacks: the board would drop them from the menu.
std::vector<int32_t> ChoicesWithoutStations(const ItemCatalog& catalog, const MenuChoices& choices, int32_t meal,
                                            const std::set<int32_t>& kinds);

// The first type in an ordered item (a dish: in any of its parts) that a kitchen of these machine
// kinds cannot make: an add-on needs its machine; any other type comes from a machine whose recipe
// makes it from something makeable, or is a type the robot puts on the belt. ItemTypeNone when
// all can be made.
int32_t FirstUnmakeableType(Item& item, const std::set<int32_t>& kinds, const ItemCoordsTable& coords);

} // namespace Vorn::datagen
