#include "game/app/MyProfileUserDialog.h"

#include "VornAppFramework/widgets/DialogButton.h"
#include "VornAppFramework/widgets/Listbox.h"

#include <algorithm>

namespace Vorn {

MyProfileUserDialog::MyProfileUserDialog(ProfileDialogs* dialogOwner)
    : ProfileUserDialog(dialogOwner)
{
    listBottomSpace = ListSpace;
    listbox->listRect = Rect(10, 10, -10, -10);
    Resize(x, y, std::max(width, MinWidth), DialogHeight);
}

void MyProfileUserDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    ProfileUserDialog::Resize(newX, newY, newWidth, newHeight);
    const DialogButton* left = GetLeftButton();
    const DialogButton* right = GetRightButton();
    if (left == nullptr || right == nullptr)
        return;
    // The dialog's own buttons lie in the manager's coordinates, the three in the dialog's.
    const int leftX = left->x - x;
    const int rightX = right->x - x;
    renameButton->Resize(leftX, left->y - y - RowGap - left->height, left->width, left->height);
    deleteButton->Resize(rightX, right->y - y - RowGap - right->height, right->width, right->height);
    const int rowTop = std::min(renameButton->y, deleteButton->y);
    createButton->Resize(leftX, rowTop - RowGap - left->height, rightX + right->width - leftX, left->height);
    // Buttons taller than the room kept below the list would cover its frame: the list ends above
    // them instead.
    const int listEnd = createButton->y - RowGap;
    if (listbox->y + listbox->height > listEnd)
        listbox->Resize(listbox->x, listbox->y, listbox->width, std::max(listEnd - listbox->y, 0));
}

} // namespace Vorn
