// How a recipe page lays out a row with a machine, without a window and with flat pictures of
// known sizes standing in for the machine's own.
#include "game/board/stations/FillingStation.h"
#include "game/board/stations/StationPresets.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/TutorialDialog.h"

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogSkin.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

TEST(RecipePage, AMachinesRowMakesRoomForTheTrayTheMachineStandsOn)
{
    // The oven's body at its corner and its tray at (-25, 109) of it: 200 x 139 in all.
    MemoryImage body;
    body.Create(150, 110);
    MemoryImage tray;
    tray.Create(200, 30);
    IMAGE_OVEN = &body;
    IMAGE_OVEN_SHADOW = &tray;
    SetCurrentDialogSkin(new DialogSkin());
    {
        TutorialDialog page(false);
        TutorialDialog::Row row;
        RefPtr<Station> oven = CreateStationForType(MachineKindNumber(MachineKind::Oven));
        ASSERT_NE(oven.Get(), nullptr);
        row.elements.emplace_back(oven.Get());
        page.LayoutRow(row);
        EXPECT_EQ(row.width, 200);
        EXPECT_EQ(row.height, 139);
        // Everything the machine draws lies inside the row, so the next row starts below it.
        const auto& machine = dynamic_cast<const FillingStation&>(*oven);
        ASSERT_TRUE(machine.basePicture);
        Rect drawn(-1, -1, -1, -1);
        machine.basePicture->GetBounds(drawn);
        for (const RefPtr<ImageInfo>& picture : machine.backPictures)
            picture->GetBounds(drawn);
        EXPECT_EQ(drawn.x, 0);
        EXPECT_EQ(drawn.y, 0);
        EXPECT_EQ(drawn.width, 200);
        EXPECT_EQ(drawn.height, 139);
    }
    ReleaseDialogSkin();
    IMAGE_OVEN = nullptr;
    IMAGE_OVEN_SHADOW = nullptr;
}

} // namespace
} // namespace Vorn
