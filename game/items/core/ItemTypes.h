#pragma once

#include "game/items/core/ItemTypeIds.h"
#include "game/resources/ResourceIds.h"

#include <cstdint>
#include <string>

namespace Vorn {

class Image;

// Item type ids (ItemTypeIds.h): 0 to 263 name the kinds of food, container, extra and dish;
// ItemTypeNone means no item, and 264, ItemTypeCount, is a second no-item value that order data
// skips like ItemTypeNone.
constexpr int32_t ItemTypeNone = ItemType::None;
// The dish classes' types.
constexpr int32_t FirstDishType = ItemType::Breakfast;
constexpr int32_t LastDishType = ItemType::Toaster;

// True for 0 to 263. Every lookup below refuses other values as "no item" and never reads a
// table out of bounds with them.
bool IsItemType(int32_t type);

// The type named so, compared without regard to ASCII case; ItemTypeNone for an empty or unknown name.
// Several names may share a type (the plate's three names all give 58).
int32_t GetItemTypeByName(const std::string& name);
// "Cherry", "HotFudge", "Ketchup", "Mustard", "Ranch" and "Sprinkles" (any case) give their
// topping types; any other name gives ItemTypeNone.
int32_t GetToppingTypeByName(const std::string& name);

// The picture resource of a type (0 to 264): "IMAGE_FOOD_" and the type's first name; the gravy
// type shows the gravy-on-mashed-potatoes picture; types without a picture of their own, and
// values outside 0 to 264, give IMAGE_BLANKIMAGE.
ResourceId GetItemTypeImageId(int32_t type);
// The loaded picture of GetItemTypeImageId. While its group is not extracted it is an empty
// 0 x 0 picture, never null: bounds, hit tests and drawing then see nothing.
Image* GetItemTypeImage(int32_t type);
// The picture, or with grey its cached grey copy (GetResourceImageOrGrey); never null (the empty
// picture while not extracted).
Image* GetItemTypeImageOrGrey(int32_t type, bool grey);

bool IsFriesType(int32_t type);
bool IsSundaeType(int32_t type);

// One step back along the way a type is made (a cola from its cup, a toast from its bread); the
// type itself when it is made from nothing. startType is the type the whole reduction began with
// and decides the steps that branch (a float's vanilla shake came from a cola). A type outside 0
// to 263 gives ItemTypeNone.
int32_t GetParentItemType(int32_t type, int32_t startType);
// The end of the reduction chain of a type; ItemTypeNone for a type outside 0 to 263.
int32_t GetBaseItemType(int32_t type);

// The container picture drawn behind a drink, shake, sundae, cereal bowl or glass; null for
// every other type and while the picture is not extracted.
Image* GetContainerImage(int32_t type);
// Its resource id, or RESOURCE_ID_COUNT when the type has none.
ResourceId GetContainerImageId(int32_t type);

} // namespace Vorn
