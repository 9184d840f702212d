#pragma once

#include "VornAppFramework/base/DualString.h"

#include <cstddef>

namespace Vorn {

class Localizer;

// The thirteen process-wide texts of the player-profile dialogs, English until replaced:
// 0 "Delete Player?", 1 "Are you sure that you want to delete %s1?" (the name goes in place of
// the marker), 2 "Delete", 3 "Rename", 4 "Enter Name", 5 the enter-your-name explanation,
// 6 "Name Conflict", 7 "The name you entered is already being used.", 8 "Please enter your
// name.", 9 "Rename Player", 10 "New Player", 11 "Select Player", 12 "Create New Player".
constexpr std::size_t ProfileDialogTextCount = 13;

// Empty for an index outside the table.
DualString GetProfileDialogText(int index);
// Copies the string-table entries first, first + 1, ... into the table, at most thirteen.
void SetProfileDialogTexts(const Localizer& strings, int first, int last);
// Back to the English defaults.
void ResetProfileDialogTexts();

} // namespace Vorn
