#pragma once

#include "VornAppFramework/userdata/ProfileMgr.h"

#include <memory>

namespace Vorn {

class ProfileDialogs;
class ProfileNameDialog;
class ProfileUserDialog;

// The game's player manager: the framework's player list and player dialogs, with the game's
// new-player and rename dialog. The application must outlive it.
class MyProfileMgr : public ProfileMgr {
public:
    static constexpr int NewNameDialogWidth = 450;
    static constexpr int RenameDialogWidth = 530;
    static constexpr int NameDialogHeight = 260;
    // Widest name, in FONT_LABEL pixels.
    static constexpr int MaxNamePixels = 250;

    MyProfileMgr(VornAppBase* owningApp, ProfileFactory makeProfile);
    ~MyProfileMgr() override;

    // A new name dialog, owned by the caller: 530 x 260 to rename, 450 x 260 for a new player,
    // whose name starts as string 113 while the list is empty. Names are held to 250 pixels in
    // FONT_LABEL once that font is loaded, and may hold characters the font cannot draw.
    ProfileNameDialog* CreateNameDialog(bool rename);
    // The game's player-selection dialog (MyProfileUserDialog), owned by the caller.
    ProfileUserDialog* CreateUserDialog();
    // The dialogs that choose, create, rename and delete players through this manager.
    ProfileDialogs& GetDialogs();

private:
    class Dialogs;

    std::unique_ptr<Dialogs> dialogs;
};

} // namespace Vorn
