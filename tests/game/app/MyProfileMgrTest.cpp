// The game's player dialogs: their sizes, the name offered at the first start and the width a
// name may take.
#include "game/app/MyProfileMgr.h"

#include "game/app/MyApp.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/userdata/ProfileDialogs.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/Listbox.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "host/settings/Settings.h"
#include "tests/VornAppFramework/resources/PlayerDataTestSupport.h"
#include "tests/VornAppFramework/widgets/DialogTestSupport.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Vorn {
namespace {

// 10 pixels a character, so that 25 characters fill the 250 pixels a name may take; it has no
// glyph above character 255.
class WideFont final : public Font {
public:
    WideFont()
    {
        ascent = 8;
        height = 10;
    }
    int StringWidth(const DualString& string) override { return 10 * string.Length(); }
    int CharWidth(int ch) override { return ch > 255 ? 0 : 10; }
    void DrawString(Graphics*, int, int, const DualString&, const Color&, const Rect&) override {}
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<WideFont>(*this); }
};

// Points FONT_LABEL at a font for the life of the scope.
class LabelFontScope {
public:
    explicit LabelFontScope(Font* font)
        : previous(FONT_LABEL)
    {
        FONT_LABEL = font;
    }
    ~LabelFontScope() { FONT_LABEL = previous; }
    LabelFontScope(const LabelFontScope&) = delete;
    LabelFontScope& operator=(const LabelFontScope&) = delete;

private:
    Font* previous = nullptr;
};

struct PlayerDialogSetup {
    PlayerDialogSetup()
    {
        // A string table whose entry 113 is the offered name.
        std::string xml;
        for (int id = 0; id < 114; ++id)
            xml += "<String id=\"S" + std::to_string(id) + "\">" + (id == 113 ? "Chef" : "x") + "</String>\n";
        EXPECT_TRUE(ReadLocStrings(folder.Write("strings.xml", xml)));
        app.LoadPlayers();
    }
    ~PlayerDialogSetup()
    {
        for (int id = 0; id <= 4; ++id)
            app.KillDialog(id);
        app.ProcessDelayedDeletes();
    }

    ProfileNameDialog* ShowNameDialog(bool rename)
    {
        return app.GetProfileMgr().GetDialogs().ShowNameDialog(rename, DualString(), nullptr);
    }

    test::TempFolder folder { "vorn-player-dialogs" };
    host::MemorySettingsStore settings;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(settings);
    test::UserDataFolderScope folders { folder.path };
    test::SkinScope skinScope { new test::TestSkin };
    WideFont labelFont;
    LabelFontScope labelFontScope { &labelFont };
    MyApp app;
};

TEST(MyProfileMgr, TheFirstStartOffersTheDefaultNameInTheNarrowDialog)
{
    PlayerDialogSetup setup;
    ASSERT_TRUE(setup.app.GetProfileMgr().GetProfiles().empty());
    ProfileNameDialog* dialog = setup.ShowNameDialog(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width, 450);
    EXPECT_EQ(dialog->height, 260);
    EXPECT_EQ(dialog->nameField->text, DualString("Chef"));
    EXPECT_EQ(dialog->nameField->cursor, 4);
    EXPECT_EQ(dialog->nameField->maxChars, 30);
    // The offered name is selected: the first key typed replaces it.
    dialog->nameField->ProcessKey(0, 'B');
    dialog->nameField->ProcessKey(0, 'o');
    EXPECT_EQ(dialog->nameField->text, DualString("Bo"));
}

TEST(MyProfileMgr, LaterDialogsStartEmptyAndRenamingIsWider)
{
    PlayerDialogSetup setup;
    ASSERT_NE(setup.app.GetProfileMgr().AddProfile(DualString("Ann"), true), nullptr);
    ProfileNameDialog* added = setup.ShowNameDialog(false);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->width, 450);
    EXPECT_TRUE(added->nameField->text.Empty());
    setup.app.KillDialog(ProfileDialogs::NewNameId);
    ProfileNameDialog* renamed = setup.ShowNameDialog(true);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->width, 530);
    EXPECT_EQ(renamed->height, 260);
    EXPECT_TRUE(renamed->nameField->text.Empty());
}

// The player list: 500 x 500, Rename and Delete straight above Ok and Cancel, each as wide as the
// button below it, and Create New Player across both, each row 5 pixels above the next; the list
// ends above them also when the buttons are taller than the room kept for them.
TEST(MyProfileMgr, ThePlayerListStacksItsButtonsAboveOkAndCancel)
{
    for (const int buttonHeight : { 20, 40 }) {
        SCOPED_TRACE(buttonHeight);
        PlayerDialogSetup setup;
        const std::unique_ptr<MemoryImage> cells =
            test::MakeBands(60, 3 * buttonHeight, { 0xFF3070B0u, 0xFF50A0E0u, 0xFF205080u }, 1);
        DialogSkin::Fill<Image>(GetCurrentDialogSkin()->dialogButtonImage, cells.get(), false);
        ASSERT_NE(setup.app.GetProfileMgr().AddProfile(DualString("Ann"), true), nullptr);
        ProfileUserDialog* dialog = setup.app.GetProfileMgr().GetDialogs().ShowUserDialog(nullptr);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->width, 500);
        EXPECT_EQ(dialog->height, 500);
        const DialogButton* ok = dialog->GetLeftButton();
        const DialogButton* cancel = dialog->GetRightButton();
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        ASSERT_EQ(ok->height, buttonHeight);
        // The three are the dialog's children, Ok and Cancel the manager's.
        const DialogButton& rename = *dialog->renameButton;
        const DialogButton& remove = *dialog->deleteButton;
        const DialogButton& create = *dialog->createButton;
        EXPECT_EQ(dialog->x + rename.x, ok->x);
        EXPECT_EQ(rename.width, ok->width);
        EXPECT_EQ(dialog->y + rename.y + rename.height + 5, ok->y);
        EXPECT_EQ(dialog->x + remove.x, cancel->x);
        EXPECT_EQ(remove.width, cancel->width);
        EXPECT_EQ(dialog->y + remove.y + remove.height + 5, cancel->y);
        EXPECT_EQ(dialog->x + create.x, ok->x);
        EXPECT_EQ(dialog->x + create.x + create.width, cancel->x + cancel->width);
        EXPECT_EQ(create.y + create.height + 5, rename.y);
        EXPECT_LE(dialog->listbox->y + dialog->listbox->height + 5, create.y) << "the list ends above them";
        setup.app.KillDialog(ProfileDialogs::SelectId);
    }
}

TEST(MyProfileMgr, ANameWiderThan250PixelsCannotBeTyped)
{
    PlayerDialogSetup setup;
    ProfileNameDialog* dialog = setup.ShowNameDialog(false);
    ASSERT_NE(dialog, nullptr);
    EditWidget& field = *dialog->nameField;
    field.SetText(DualString());
    for (int i = 0; i < 29; ++i)
        field.ProcessKey(0, 'W');
    EXPECT_EQ(field.text.Length(), 25);
    // A character the field's font cannot draw is still taken.
    field.SetFont(&setup.labelFont);
    field.SetText(DualString());
    field.ProcessKey(0, 0x4E2D);
    EXPECT_EQ(field.text.Length(), 1);
}

} // namespace
} // namespace Vorn
