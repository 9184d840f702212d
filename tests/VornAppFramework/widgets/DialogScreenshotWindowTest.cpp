// The options dialog and the player dialog in a look made of system fonts and small pictures
// drawn here, each shown in a real window whose presented frame is written to "options-dialog.png"
// and "player-dialog.png" in the working folder (the build folder under CTest) for people to
// look at. Without an X server the windows are skipped; the drawn screens are pinned either way.
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/userdata/ProfileDialogs.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"
#include "VornAppFramework/widgets/SimpleLabel.h"
#include "VornAppFramework/widgets/SimpleOptionsDialog.h"
#include "host/font/Font.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/WindowShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {
namespace {

std::string FontConfigFile()
{
    return test::SourceRoot() + "/tools/data/fonts.conf";
}

// A w x h picture of `rows` stacked boxes, each a fill inside a one-pixel border.
std::unique_ptr<MemoryImage> MakeBoxes(int w, int h, const std::vector<std::pair<uint32_t, uint32_t>>& boxes)
{
    auto image = std::make_unique<MemoryImage>();
    image->Create(w, h);
    const int count = static_cast<int>(boxes.size());
    const int cell = h / count;
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < h; ++y) {
        const int box = std::min(y / cell, count - 1);
        const int top = box * cell;
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || x == w - 1 || y == top || y == top + cell - 1;
            const auto& colors = boxes[static_cast<size_t>(box)];
            bits[y * w + x] = edge ? colors.first : colors.second;
        }
    }
    image->BitsChanged();
    image->CommitBits();
    return image;
}

// Warm fonts and pictures, as a game would load them from its resources.
class LookSkin final : public DialogSkin {
public:
    LookSkin()
    {
        Fill<Font>(titleFont, &title, false);
        Fill<Font>(bodyFont, &body, false);
        Fill<Font>(widgetFont, &widget, false);
        Fill<Image>(dialogImage, dialog.get(), false);
        Fill<Image>(dialogButtonImage, button.get(), false);
        Fill<Image>(sliderTrackImage, track.get(), false);
        Fill<Image>(sliderThumbImage, thumb.get(), false);
        Fill<Image>(checkboxImage, checkbox.get(), false);
        Fill<Image>(listboxImage, frame.get(), false);
    }
    // Light lines on the dark dialog, the chosen one on a warm bar.
    ListWidget* MakeListWidget(int id, ListListener* listener) override
    {
        ListWidget* list = DialogSkin::MakeListWidget(id, listener);
        list->SetColor(1, Color(232, 192, 112));
        list->SetColor(2, Color(245, 232, 205));
        list->SetColor(3, Color(255, 255, 255));
        list->SetColor(4, Color(176, 101, 46));
        list->SetColor(5, Color(255, 255, 255));
        return list;
    }
    void InitDialog(SimpleDialog* made) override
    {
        made->SetColor(0, Color(255, 236, 190));
        made->SetColor(1, Color(250, 250, 240));
    }

    SysFont title { "DejaVu Sans", 14, true };
    SysFont body { "DejaVu Sans", 11 };
    SysFont widget { "DejaVu Sans", 11 };
    std::unique_ptr<MemoryImage> dialog = MakeBoxes(30, 30, { { 0xFFE8C070u, 0xF0402A1Cu } });
    std::unique_ptr<MemoryImage> button = MakeBoxes(
        60, 84, { { 0xFFF0D8A0u, 0xFF8A4B22u }, { 0xFFFFF0C0u, 0xFFB0652Eu }, { 0xFF6A3B1Au, 0xFF5A3216u } });
    std::unique_ptr<MemoryImage> track = MakeBoxes(60, 8, { { 0xFF2A1A10u, 0xFF7A5A40u } });
    std::unique_ptr<MemoryImage> thumb = MakeBoxes(14, 22, { { 0xFF3A2010u, 0xFFF0C878u } });
    std::unique_ptr<MemoryImage> checkbox =
        MakeBoxes(18, 36, { { 0xFFF0D8A0u, 0xFF70B040u }, { 0xFFF0D8A0u, 0xFF3A2414u } });
    std::unique_ptr<MemoryImage> frame = MakeBoxes(12, 12, { { 0xFFE8C070u, 0x00000000u } });
};

TEST(DialogScreenshotRealWindow, TheOptionsDialog)
{
    ASSERT_TRUE(host::SetFontConfiguration(FontConfigFile(), "/usr/share/fonts/truetype/dejavu"));
    test::ScriptedLoopApp app;
    app.windowed = false;
    test::SkinScope scope(new LookSkin);
    auto* dialog = new SimpleOptionsDialog(7, true);
    dialog->Resize((800 - dialog->width) / 2, 150, dialog->width, dialog->height);
    app.AddDialog(dialog);
    MemoryImage screen = test::RenderScreen(*app.widgetManager, 800, 600);
    // Looked at in options-dialog.png: "Options" over two labelled sliders at 85 %, "Full
    // Screen" checked and "3D Acceleration" not, "Back to Main Menu" above "Ok".
    EXPECT_EQ(test::HashPixels(screen), 782337868278702084u);
    VORN_WRITE_WINDOW_SHOT(screen, "Dialogs", "options-dialog.png");
    app.KillDialog(7);
    app.ProcessDelayedDeletes();
}

TEST(DialogScreenshotRealWindow, ThePlayerDialog)
{
    ASSERT_TRUE(host::SetFontConfiguration(FontConfigFile(), "/usr/share/fonts/truetype/dejavu"));
    test::PlayerDataSetup setup;
    setup.app.width = 800;
    setup.app.height = 600;
    test::SkinScope scope(new LookSkin);
    RefPtr<ProfileMgr> manager(new ProfileMgr(&setup.app, test::MakeGameProfile));
    for (const char* name : { "Ada", "Grace", "Alan", "Barbara", "Edsger" })
        manager->AddProfile(name, true);
    manager->SelectProfile("Grace");
    ProfileDialogs dialogs(*manager, setup.app);
    ProfileUserDialog* users = dialogs.ShowUserDialog(nullptr);
    while (users->slideDirection != 0)
        users->Update();
    MemoryImage screen = test::RenderScreen(*setup.app.widgetManager, 800, 600);
    // Looked at in player-dialog.png: "Select Player" over the five names sorted with "Grace"
    // selected, "Create New Player", then "Rename" and "Delete", then "Ok" and "Cancel".
    EXPECT_EQ(test::HashPixels(screen), 9144602320995333933u);
    VORN_WRITE_WINDOW_SHOT(screen, "Dialogs", "player-dialog.png");
    setup.app.KillDialog(0);
    setup.app.ProcessDelayedDeletes();
}

} // namespace
} // namespace Vorn
