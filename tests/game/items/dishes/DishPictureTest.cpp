/*
 * Draws a sheet of sample dishes with generated pictures and writes it as a PNG under the build
 * root for people to look at. PictureScene registers the pictures and a coordinates table
 * globally, the combiner turns lists of types into dishes, and the test lays these out on one tray
 * image. The combiner's type sets are shared state too, so the test copies their absorbs lists
 * first and puts them back afterwards. Automatic checks are few: each dish has a type, the file is
 * written, and the first dish left a mark on the tray.
 */
#include "game/items/core/ItemCoords.h"
#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/GroupItem.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/items/dishes/RobotItem.h"
#include "game/items/dishes/SamplerItem.h"
#include "game/resources/ResourceTable.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tools/datagen/Catalog.h"

#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// The generator's pictures shown as resources, with a small coordinates table that stands each
// picture on its anchor at the bottom middle, for one scope.
class PictureScene {
public:
    // The global pointer refers to this object's own table, and the destructor sets it to null
    // instead of restoring an earlier one, so scenes must not overlap.
    PictureScene() { SetItemCoordsTable(&table); }
    ~PictureScene()
    {
        // The destructor body runs before the members are destroyed, so the global entries are
        // cleared while their pictures still exist.
        for (const ResourceId id : shown)
            ClearResourceGlobal(id);
        SetItemCoordsTable(nullptr);
    }
    PictureScene(const PictureScene&) = delete;
    PictureScene& operator=(const PictureScene&) = delete;

    // False when the generator draws no picture of that name.
    bool Show(ResourceId id, int32_t rows = 1)
    {
        datagen::ImageRecipe recipe;
        if (!datagen::FindImageRecipe(ResourceNames[id], recipe))
            return false;
        datagen::Canvas canvas(recipe.width, recipe.height);
        for (int32_t cel = 0; cel < recipe.CelCount(); ++cel) {
            // Cels run left to right, then down: with 4 columns, cel 5 goes to column 1, row 1.
            // The view moves the origin, so the recipe draws each cel as if it stood alone.
            canvas.SetView(cel % recipe.cols * recipe.CelWidth(), cel / recipe.cols * recipe.CelHeight(),
                           recipe.CelWidth(), recipe.CelHeight());
            recipe.draw(canvas, cel);
        }
        canvas.ResetView();
        auto picture = test::NewImage(recipe.width, recipe.height, canvas.ToArgb());
        // The default of 1 means the recipe's own row count; only a larger argument replaces it.
        picture->rows = rows > 1 ? rows : recipe.rows;
        picture->columns = recipe.cols;
        // The resource table gets a raw pointer while ownership goes to pictures. Moving the
        // unique_ptr, or growing the vector, does not move the image itself, so the pointer stays
        // good.
        SetResourceGlobal(id, picture.get());
        shown.push_back(id);
        pictures.push_back(std::move(picture));
        return true;
    }

    void ShowType(int32_t type, int32_t layer)
    {
        // Returning early leaves the type's coordinates untouched and keeps pictures.back() below
        // from being the picture of an earlier type.
        if (!Show(GetItemTypeImageId(type)))
            return;
        const MemoryImage& picture = *pictures.back();
        ItemCoords& coords = *table.Edit(type);
        coords.ox = picture.GetWidth() / 2;
        coords.oy = picture.GetHeight();
        // A picture 90 high is anchored at its bottom edge, 90, but counts as only 30 high, so
        // stacked parts overlap and stay visible.
        coords.height = picture.GetHeight() / 3;
        coords.layer = layer;
    }

    ItemCoordsTable table;

private:
    std::vector<ResourceId> shown;
    std::vector<std::unique_ptr<MemoryImage>> pictures;
};

RefPtr<Item> Combined(const std::vector<int32_t>& types)
{
    std::vector<int32_t> five = types;
    // The combiner call takes exactly five types, so {21, 100} is filled up with three
    // ItemTypeNone. A list longer than five would be cut short.
    five.resize(5, ItemTypeNone);
    RefPtr<Item> item;
    CombineItemTypes(item, five[0], five[1], five[2], five[3], five[4]);
    return item;
}

} // namespace

TEST(DishPicture, OneDishOfEveryClassIsWrittenForPeopleToSee)
{
    // Declared first and so destroyed last, after the dishes that draw with its pictures and
    // coordinates.
    PictureScene scene;
    // Bottom to top: plates and bowls first, then bases, fillings and toppings.
    const int32_t layered[] = {58,  183, 57,  13,  21,  118, 130, 150, 132, 38, 55,  224, 81,  0,   137, 56,
                               138, 42,  83,  145, 149, 143, 40,  43,  234, 44, 1,   3,   154, 4,   5,   10,
                               9,   15,  17,  100, 170, 166, 168, 63,  191, 64, 190, 82,  200, 35,  211, 209,
                               47,  29,  30,  49,  239, 52,  59,  61,  7,   225, 235, 173, 161, 165, 157, 163, 25};
    // The position in the list becomes the layer: 58 gets 0, 183 gets 1, and so on. Inserting a
    // type therefore raises all those after it.
    for (size_t i = 0; i < std::size(layered); ++i)
        scene.ShowType(layered[i], static_cast<int32_t>(i));
    scene.Show(IMAGE_CHEFBOT_ROTATE_ID);
    scene.Show(IMAGE_CHEFBOTBLAST_ROTATE_ID);
    scene.Show(IMAGE_SNACKTRAY_PLATE_ID);

    // Copies are taken before Init and put back after Clear, so that the combiner's work on these
    // shared sets does not carry over into other tests.
    std::vector<std::vector<int32_t>> aside;
    for (int32_t t = FirstDishType; t <= LastDishType; ++t)
        aside.push_back(GetDishTypeSet(t)->absorbs);
    GetItemCombiner().Init();
    std::vector<RefPtr<Item>> dishes = {
        Combined({0, 1, 3, 4, 7}),     Combined({57, 4, 5, 10, 9}), Combined({21, 100}),
        Combined({13, 15, 15, 17}),    Combined({58, 137, 47}),     Combined({58, 83, 49, 52}),
        Combined({55, 43, 3}),         Combined({58, 43, 43, 44}),  Combined({118, 29, 30}),
        Combined({58, 149, 143, 35}),  Combined({81, 63, 64, 82}),  Combined({150, 64}),
        Combined({130, 52}),           Combined({38, 55}),          Combined({132, 49}),
        Combined({58, 59, 61}),
    };
    GetItemCombiner().Clear();
    // Entry 0 of aside belongs to FirstDishType, so the 246 subtracted here has to equal that
    // constant; type 248 then gets entry 2.
    for (int32_t t = FirstDishType; t <= LastDishType; ++t)
        GetDishTypeSet(t)->absorbs = aside[static_cast<size_t>(t - 246)];

    RefPtr<GroupItem> group(new GroupItem());
    RefPtr<Item> first = Combined({0, 1, 7});
    RefPtr<Item> second(CreateItem(100));
    // Moves the second child 40 to the right so that the two do not lie on the same spot.
    second->SetPosition(40.0f, 0.0f);
    group->AddChild(*first);
    group->AddChild(*second);
    dishes.push_back(group);
    RefPtr<RobotItem> robot(new RobotItem());
    robot->SetDirection(0.5f);
    dishes.push_back(robot);
    RefPtr<SamplerItem> sampler(new SamplerItem(nullptr));
    sampler->AddSamples(5);
    dishes.push_back(sampler);

    MemoryImage tray(nullptr);
    tray.SetBits(std::vector<uint32_t>(800 * 640, 0xFFD8C8A8u), 800, 640);
    Graphics g(&tray);
    for (size_t i = 0; i < dishes.size(); ++i) {
        SCOPED_TRACE(i);
        Item& dish = *dishes[i];
        EXPECT_NE(dish.type, ItemTypeNone);
        // Six dishes to a row, 130 apart across and 150 down: dish 7 stands at (200, 280). The 19
        // dishes end at (70, 580), still inside the 640 high tray; a fifth row would fall outside
        // it.
        dish.SetPosition(70.0f + 130.0f * static_cast<float>(i % 6), 130.0f + 150.0f * static_cast<float>(i / 6));
        dish.Arrange();
        dish.Draw(g);
        // The front goes on after the main drawing because later pixels cover earlier ones on the
        // same tray.
        dish.DrawFront(g);
    }
    const std::string path = test::BuildRoot() + "/dish-classes.png";
    ImageLib::Image picture(tray.GetBits(), tray.GetWidth(), tray.GetHeight(), false);
    ASSERT_TRUE(ImageLib::WritePNG(path, picture)) << path;
    // The first dish stands at (70, 130) on its bottom middle, so a pixel five above that must no
    // longer have the background colour the tray was filled with.
    EXPECT_NE(GetImagePixel(tray, 70, 125), 0xFFD8C8A8u) << "the sandwich is drawn";
}

} // namespace Vorn
