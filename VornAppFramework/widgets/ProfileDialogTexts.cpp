#include "VornAppFramework/widgets/ProfileDialogTexts.h"

#include "KelLib/Localizer.h"

#include <algorithm>
#include <array>

namespace Vorn {

namespace {

using TextTable = std::array<DualString, ProfileDialogTextCount>;

TextTable DefaultTexts()
{
    return { "Delete Player?",
             "Are you sure that you want to delete %s1?",
             "Delete",
             "Rename",
             "Enter Name",
             "Enter your name to create a new player profile for storing saved games.",
             "Name Conflict",
             "The name you entered is already being used.",
             "Please enter your name.",
             "Rename Player",
             "New Player",
             "Select Player",
             "Create New Player" };
}

TextTable& Texts()
{
    static TextTable texts = DefaultTexts();
    return texts;
}

} // namespace

DualString GetProfileDialogText(int index)
{
    if (index < 0 || index >= ProfileDialogTextCount)
        return DualString();
    return Texts()[static_cast<size_t>(index)];
}

void SetProfileDialogTexts(const Localizer& strings, int first, int last)
{
    const int count = std::min(ProfileDialogTextCount, last - first + 1);
    for (int i = 0; i < count; ++i)
        Texts()[static_cast<size_t>(i)] = strings.GetText(first + i);
}

void ResetProfileDialogTexts()
{
    Texts() = DefaultTexts();
}

} // namespace Vorn
