/*
 * Keeps one table of dialog texts for the whole process behind three free functions. Reading,
 * replacing from a string table and resetting all reach the same object, so a replacement shows up
 * in later reads until a reset.
 */
#include "VornAppFramework/widgets/ProfileDialogTexts.h"

#include "KelLib/Localizer.h"
#include "VornAppFramework/widgets/TextTable.h"

namespace Vorn {

namespace {

TextTable<ProfileDialogTextCount>& Texts()
{
    // Built on the first call, so it can be used during static initialisation elsewhere. An
    // entry's position is the index callers pass, so reordering the list changes which text they
    // get.
    static TextTable<ProfileDialogTextCount> texts({ "Delete Player?",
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
                                                     "Create New Player" });
    return texts;
}

} // namespace

DualString GetProfileDialogText(int index)
{
    return Texts().Get(index);
}

void SetProfileDialogTexts(const Localizer& strings, int first, int last)
{
    Texts().SetFrom(strings, first, last);
}

void ResetProfileDialogTexts()
{
    Texts().Reset();
}

} // namespace Vorn
