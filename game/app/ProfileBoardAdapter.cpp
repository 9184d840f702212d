/*
 * Passes each board call on to one QuorvaneProfile, either through the profile's own methods or
 * straight to its fields. A call that goes through a profile method leaves the decision to mark
 * the profile dirty to that method. Writes made straight to a field skip it, so SetCustomerHint,
 * which changes saved flags that way, has to set dirty itself. Save then writes the profile out.
 */
#include "game/app/ProfileBoardAdapter.h"

namespace Vorn {

ProfileBoardAdapter::ProfileBoardAdapter(QuorvaneProfile& player)
    : profile(&player)
{
}

int32_t ProfileBoardAdapter::GetCurrentLevel() const
{
    return profile->currentLevel;
}

void ProfileBoardAdapter::SetCurrentLevel(int32_t index)
{
    // Stored without a range check: a negative index is legal and makes IsPlayingNewestLevel
    // answer true.
    profile->currentLevel = index;
}

int32_t ProfileBoardAdapter::GetLevel() const
{
    return profile->GetLevel();
}

int32_t ProfileBoardAdapter::GetCampaignIndex() const
{
    return profile->campaignIndex;
}

MenuChoices& ProfileBoardAdapter::GetItemChoices()
{
    // This is the live object, so a change made through the reference reaches the profile without
    // setting dirty.
    return profile->itemChoices;
}

int32_t ProfileBoardAdapter::GetLevelItemChoice(int32_t index) const
{
    return profile->GetLevelItemChoice(index);
}

int32_t ProfileBoardAdapter::GetMealOption() const
{
    // Reads the pending choice of this run, not savedMeal, which is the one kept in the player
    // file.
    return profile->pendingMeal;
}

bool ProfileBoardAdapter::GetAllMeals() const
{
    return profile->pendingAllMeals;
}

BoardRunRecord& ProfileBoardAdapter::GetRunRecord()
{
    return profile->run;
}

int32_t ProfileBoardAdapter::GetRelaxPlays(int32_t restaurant) const
{
    return profile->GetRelaxPlays(restaurant);
}

void ProfileBoardAdapter::AddRelaxMoney(int32_t restaurant, int32_t amount)
{
    // The board has no use for the returned sum, which can lie outside the range the bank is held
    // to.
    static_cast<void>(profile->AddRelaxMoney(restaurant, amount));
}

void ProfileBoardAdapter::AddRelaxServed(int32_t restaurant)
{
    profile->AddRelaxServed(restaurant);
}

bool ProfileBoardAdapter::SetChallengeBest(int32_t restaurant, int32_t money)
{
    return profile->SetChallengeBest(restaurant, money);
}

void ProfileBoardAdapter::AddCustomerServed(int32_t kind)
{
    profile->AddCustomerServed(kind);
}

void ProfileBoardAdapter::AddCustomerMood(int32_t kind, int32_t row)
{
    profile->AddCustomerMood(kind, row);
}

void ProfileBoardAdapter::AddChallengePerfect(int32_t kind)
{
    profile->AddChallengePerfect(kind);
}

void ProfileBoardAdapter::AddServedItem(Item& item)
{
    profile->AddServedItem(item);
}

int32_t ProfileBoardAdapter::GetTipMeterLevel() const
{
    return profile->GetTipMeterLevel();
}

void ProfileBoardAdapter::SetTipMeterLevel(int32_t level)
{
    profile->SetTipMeterLevel(level);
}

void ProfileBoardAdapter::SetTutorialBits(int32_t bits)
{
    profile->SetTutorialBits(bits);
}

bool ProfileBoardAdapter::HasTutorialBits(int32_t bits) const
{
    return profile->HasTutorialBits(bits);
}

bool ProfileBoardAdapter::GetHintFlag() const
{
    return profile->hintFlag;
}

int32_t ProfileBoardAdapter::GetLevelsReached() const
{
    return profile->GetLevelsReached();
}

bool ProfileBoardAdapter::AreLessonsOff() const
{
    return profile->optionFlag;
}

void ProfileBoardAdapter::SetHintFlag(bool on)
{
    profile->SetHintFlag(on);
}

int32_t ProfileBoardAdapter::GetHintCounter() const
{
    return profile->hintCounter;
}

void ProfileBoardAdapter::SetHintCounter(int32_t value)
{
    profile->SetHintCounter(value);
}

// Maps 0 and 1 to their flags so that the getter and the setter share one table. It can hand out a
// writable pointer from a const method because the constness covers the reference held here, not
// the profile behind it.
bool* ProfileBoardAdapter::CustomerHint(int32_t which) const
{
    if (which == 0)
        return &profile->dogBagHint;
    if (which == 1)
        return &profile->annoyingHint;
    return nullptr;
}

bool ProfileBoardAdapter::GetCustomerHint(int32_t which) const
{
    const bool* hint = CustomerHint(which);
    return hint != nullptr && *hint;
}

void ProfileBoardAdapter::SetCustomerHint(int32_t which, bool on)
{
    bool* hint = CustomerHint(which);
    // An unchanged flag returns before dirty is set, so repeating a hint does not ask for another
    // save.
    if (hint == nullptr || *hint == on)
        return;
    *hint = on;
    profile->dirty = true;
}

bool ProfileBoardAdapter::IsModeIntroShown() const
{
    return profile->modeIntroShown;
}

void ProfileBoardAdapter::SetModeIntroShown()
{
    profile->modeIntroShown = true;
}

void ProfileBoardAdapter::Save()
{
    static_cast<void>(profile->Save());
}

} // namespace Vorn
