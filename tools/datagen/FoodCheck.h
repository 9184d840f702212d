#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// A food picture as the game holds it: straight ARGB, rows top to bottom.
struct FoodPicture {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
};

// What a player can click on a picture (the item hit test accepts alpha above 32), measured
// against the bounding box of those pixels.
struct ClickArea {
    // Share (0..1) of the bounding box that is clickable; 0 for a picture with nothing to click.
    float share = 0.0f;
    // The largest patch of unclickable pixels that clickable ones enclose (a hole a click falls
    // through), in pixels.
    int32_t largestHole = 0;
};
ClickArea MeasureClickArea(const FoodPicture& picture);

// How far apart two pictures look at a glance on the board: both composited on a neutral grey,
// centred on one ground, blurred to the size of a glance and compared in lightness and colour
// (root mean square over the ground, in 0..1 units). 0 for the same picture.
float LookDistance(const FoodPicture& a, const FoodPicture& b);

// The share (0..1) of the glance-sized cells with food in either picture, both centred on one
// neutral ground, whose lightness or colour differs clearly enough for the eye to catch at a
// glance. 0 when neither shows food.
float DifferingShare(const FoodPicture& a, const FoodPicture& b);

// How much of what two dishes show tells them apart when one may hold layers the other lacks: a
// dish that gains a layer moves all that lies over it, which tells nothing of the layer itself.
// Both pictures are centred on one neutral ground and seen as at a glance (each point as the mean
// of the glance-sized box round it); their rows are paired top to bottom in order, a row of either
// left unpaired where the other has none like it, so that the pairing costs least: a paired row
// costs its points that differ clearly, an unpaired one its points of food. The share (0..1) is
// that least cost over the points with food in either picture; 0 when neither shows food.
float StackedDifference(const FoodPicture& a, const FoodPicture& b);

// What the food pictures keep to. A hole of a pixel or two is the seam where two pieces nearly
// touch, which no click can aim at. Copies of one picture measure below 0.035 and the closest
// pictures of different items 0.06 and more, so the least distance lies between.
constexpr float LeastClickableShare = 0.6f;
constexpr int32_t LargestHole = 2;
constexpr float LeastLookDistance = 0.045f;
// Two foods of one family (pictures of one size: one cup, mug, bowl or box, different contents)
// differ clearly, in lightness or colour, over at least this share of the glance-sized cells
// with food in either. A drink told only by a thin ring of colour in a mug's opening differs in
// about a seventh; a soup from the next, a sundae from the next flavour, in a fifth or more.
constexpr float LeastFamilyDifference = 0.16f;

// The faults of a set of food pictures: a thin picture, a picture with a hole, two pictures of
// different items that look near-identical, and two of one family that differ too little
// (pictures that by design show the same thing are listed in the check and pass).
std::vector<std::string> CheckFoodPictures(const std::vector<FoodPicture>& pictures);

// The same check over the loaded resources: every one-cel IMAGE_FOOD_ picture.
std::vector<std::string> CheckLoadedFoodPictures();

} // namespace Vorn::datagen
