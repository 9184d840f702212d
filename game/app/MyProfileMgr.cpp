#include "game/app/MyProfileMgr.h"

#include "game/app/MyProfileUserDialog.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/userdata/ProfileDialogs.h"
#include "VornAppFramework/widgets/EditWidget.h"

#include <algorithm>
#include <utility>

namespace Vorn {

// The framework's dialogs with the manager's factories.
class MyProfileMgr::Dialogs : public ProfileDialogs {
public:
    Dialogs(MyProfileMgr& players, VornAppBase& owningApp)
        : ProfileDialogs(players, owningApp)
        , owner(players)
    {
    }

    ProfileNameDialog* CreateNameDialog(bool rename) override { return owner.CreateNameDialog(rename); }
    ProfileUserDialog* CreateUserDialog() override { return owner.CreateUserDialog(); }

private:
    MyProfileMgr& owner;
};

MyProfileMgr::MyProfileMgr(VornAppBase* owningApp, ProfileFactory makeProfile)
    : ProfileMgr(owningApp, std::move(makeProfile))
    , dialogs(std::make_unique<Dialogs>(*this, *owningApp))
{
}

MyProfileMgr::~MyProfileMgr() = default;

ProfileDialogs& MyProfileMgr::GetDialogs()
{
    return *dialogs;
}

ProfileNameDialog* MyProfileMgr::CreateNameDialog(bool rename)
{
    auto* dialog = new ProfileNameDialog(rename, dialogs->nameLimit);
    dialog->Resize(dialog->x, dialog->y, rename ? RenameDialogWidth : NewNameDialogWidth, NameDialogHeight);
    EditWidget& field = *dialog->nameField;
    // The font is loaded with the resources; before that only the character limit holds.
    if (FONT_LABEL != nullptr)
        field.AddWidthCheckFont(FONT_LABEL, MaxNamePixels);
    field.acceptUndrawable = true;
    // The first player is offered a name, selected so that typing replaces it: with the cursor at
    // its end, a player who types a name gets it run on from the offered one ("ChefAnn").
    if (!rename && GetProfiles().empty())
        field.SetText(GetLocString(StringId::FameHeadName), false, true);
    return dialog;
}

ProfileUserDialog* MyProfileMgr::CreateUserDialog()
{
    return new MyProfileUserDialog(dialogs.get());
}

} // namespace Vorn
