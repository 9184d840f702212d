#pragma once

#include "VornAppFramework/userdata/ProfileDialogs.h"

namespace Vorn {

// The game's player list: the framework's list of players in a 500 x 500 dialog, the list held
// 10 pixels inside its frame, Rename and Delete straight above the dialog's Ok and Cancel and
// Create New Player across both, each row 5 pixels above the next.
class MyProfileUserDialog : public ProfileUserDialog {
public:
    static constexpr int MinWidth = 500;
    static constexpr int DialogHeight = 500;
    // Between the list and the dialog's bottom edge: room for the two rows of buttons.
    static constexpr int ListSpace = 160;
    static constexpr int RowGap = 5;

    // The owner answers the dialog's buttons and must outlive it.
    explicit MyProfileUserDialog(ProfileDialogs* dialogOwner);

    void Resize(int newX, int newY, int newWidth, int newHeight) override;
};

} // namespace Vorn
