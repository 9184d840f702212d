/*
 * Looks up the game's texts and their attributes by id and builds display strings from them:
 * numbers, times, score titles and names. Nearly all lookups go to LocStrings, so ReadLocStrings
 * or LoadLocStrings has to succeed before they give real texts; the trophy texts come from a
 * second table, TrophyStrings. The three layout offsets are copies of attributes, refreshed after
 * each successful load, so drawing code need not look them up.
 */
#include "game/items/drawing/GameStrings.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/crash/ProgramStatics.h"

#include <climits>

namespace Vorn {

Localizer LocStrings;
Localizer TrophyStrings;
int32_t LocChallengeDx = 0;
int32_t LocRelaxDx = 0;
int32_t LocRx = 0;

namespace {

// FormatThousands of the magnitude of any int32, the most negative one included (its magnitude
// has no int32 of its own).
DualString MagnitudeDigits(int32_t value)
{
    // Negating INT_MIN would overflow, so that value is put together from its leading digits and
    // its last group of three instead.
    if (value != INT_MIN)
        return FormatThousands(value < 0 ? -value : value);
    DualString digits = FormatThousands(2147483);
    // A separator of 0 means none is in use, and the last group then follows directly, giving
    // 2147483648.
    if (ThousandsSeparator != 0)
        digits.AppendChar(ThousandsSeparator);
    digits.Append("648");
    return digits;
}

int32_t ScoreOf(int32_t id)
{
    // A missing score also reads as 0, so GetScoreRank tests the attribute's text to find the end
    // of the table.
    return GetLocStringAttrIntC(id, "score", 0);
}

} // namespace

DualString GetLocString(int32_t id)
{
    return LocStrings.GetText(id);
}

std::string GetLocStringName(int32_t id)
{
    return LocStrings.GetName(id);
}

int32_t GetLocStringAttrInt(int32_t id, const std::string& name, int32_t defaultValue)
{
    return LocStrings.GetExtraInt(id, name, defaultValue);
}

int32_t GetLocStringAttrIntC(int32_t id, const char* name, int32_t defaultValue)
{
    // A std::string must not be built from a null pointer, so null becomes the empty name.
    return LocStrings.GetExtraInt(id, name != nullptr ? name : "", defaultValue);
}

std::string GetLocStringAttr(int32_t id, const std::string& name)
{
    return LocStrings.GetExtraString(id, name);
}

std::string GetLocStringAttrCopy(int32_t id, const char* name)
{
    return LocStrings.GetExtraString(id, name != nullptr ? name : "");
}

Localizer& GetLocalizer()
{
    return LocStrings;
}

DualString FormatLocString(int32_t id, const DualString& first, const DualString& second, const DualString& third,
                           const DualString& fourth)
{
    DualString text;
    LocStrings.Format(text, id, first, second, third, fourth);
    return text;
}

void SetLanguageDefine(const std::string& language)
{
    LocStrings.ClearDefines();
    LocStrings.AddDefine(language);
}

bool ReadLocStrings(const std::string& fileName)
{
    // A failed load returns before the offsets are read, so they keep their former values.
    if (!LocStrings.LoadFile(fileName, false))
        return false;
    ReadLayoutOffsets();
    return true;
}

bool LoadLocStrings(const std::string& fileName)
{
    if (ReadLocStrings(fileName))
        return true;
    if (gVornApp == nullptr)
        return false;
    gVornApp->Popup(LocStrings.GetErrorText(), false);
    // A game without its texts cannot run; the exit code tells a launcher it failed.
    gVornApp->DoExit(1);
}

void ReadLayoutOffsets()
{
    LocChallengeDx = GetLocStringAttrIntC(StringId::HudRound, "challengedx", 0);
    LocRelaxDx = GetLocStringAttrIntC(StringId::HudRound, "relaxdx", 0);
    LocRx = GetLocStringAttrIntC(StringId::HudGoal, "rx", 0);
}

DualString FormatNumber(int32_t value, bool money)
{
    const DualString digits = MagnitudeDigits(value);
    // Money takes its sign from a separate negative text, so the digits passed in are unsigned.
    // Without money, -1500 becomes the digits of 1500 with a minus in front.
    if (money)
        return FormatLocString(value >= 0 ? StringId::Money : StringId::MoneyNegative, digits);
    return value < 0 ? PrependChar('-', digits) : digits;
}

DualString PrependChar(int ch, const DualString& text)
{
    DualString result;
    result.AppendChar(ch);
    result.Append(text);
    return result;
}

DualString FormatTimeHundredths(int32_t hundredths)
{
    // Negative times show as 0:00. Hundredths are cut off, not rounded, so 5999 still shows 0:59.
    const int32_t t = hundredths > 0 ? hundredths : 0;
    const int32_t seconds = t / 100;
    if (seconds < 60)
        return FormatString("0:%02d", seconds);
    const int32_t minutes = t / 6000;
    const int32_t secondsLeft = seconds - 60 * minutes;
    if (minutes < 60)
        return FormatString("%d:%02d", minutes, secondsLeft);
    // For 366100, seconds is 3661, minutes 61 and secondsLeft 1; with 1 hour taken out, 1 minute
    // is left and the result is 1:01:01.
    const int32_t hours = t / 360000;
    return FormatString("%d:%02d:%02d", hours, minutes - 60 * hours, secondsLeft);
}

DualString GetScoreRank(bool expert, int32_t score, int32_t* nextThreshold, DualString* previousTitle,
                        int32_t* previousThreshold, int32_t* reachedThreshold)
{
    // Walks up the consecutive title ids while the score reaches the next threshold. With
    // thresholds 0, 100 and 300, a score of 150 stops at the second title: reached is 100, next is
    // 300 and the previous threshold is 0. A score below the first threshold still gets the first
    // title.
    const int32_t base = expert ? StringId::ExpertTitle0 : StringId::ScoreTitle0;
    int32_t current = base;
    int32_t reached = ScoreOf(base);
    // Stays -1 when the walk runs off the end, which tells the caller that no higher title is
    // left.
    int32_t next = -1;
    // An entry without a score (past the end of the table too) ends it, so the walk stops even
    // when thresholds repeat or are missing.
    while (current < INT_MAX && !GetLocStringAttrCopy(current + 1, "score").empty()) {
        const int32_t threshold = ScoreOf(current + 1);
        // Thresholds must not fall from one title to the next; a lower one ends the table. Equal
        // ones are passed over together, so the last of them wins.
        if (threshold < reached)
            break;
        if (score < threshold) {
            next = threshold;
            break;
        }
        reached = threshold;
        ++current;
    }
    if (nextThreshold != nullptr)
        *nextThreshold = next;
    if (previousTitle != nullptr)
        *previousTitle = current > base ? GetLocString(current - 1) : DualString();
    if (previousThreshold != nullptr)
        *previousThreshold = current > base ? ScoreOf(current - 1) : 0;
    if (reachedThreshold != nullptr)
        *reachedThreshold = reached;
    return GetLocString(current);
}

DualString GetRestaurantName(int32_t index)
{
    if (index < 0 || index > StringId::Restaurant8 - StringId::Restaurant1)
        return GetLocString(-1);
    // The index counts from 0 and is added to the first id, so the restaurant ids must stay
    // consecutive and in order. The medal ids below need the same.
    return GetLocString(StringId::Restaurant1 + index);
}

DualString GetMedalName(int32_t medal)
{
    if (medal < 0 || medal > 2)
        return GetLocString(-1);
    return GetLocString(StringId::MedalBronze + medal);
}

void GetTrophyTexts(int32_t trophy, DualString& name, DualString& description)
{
    // The name of the logged-in social-network player; empty while nobody is logged in.
    const DualString firstName = SocialFirstName;
    // Each trophy has two neighbouring texts, name then description: trophy 3 uses ids 6 and 7.
    // The doubling is done in 64 bits because it would overflow int32 from 1073741824 on.
    const int64_t nameId = int64_t {trophy} * 2;
    if (nameId < 0 || nameId + 1 > INT_MAX) {
        name.Clear();
        description.Clear();
        return;
    }
    DualString text;
    TrophyStrings.Format(text, static_cast<int32_t>(nameId), firstName);
    name = text;
    TrophyStrings.Format(text, static_cast<int32_t>(nameId + 1), firstName);
    description = text;
}

float RatingOutOfFive(int32_t a, int32_t b)
{
    if (b == 0)
        return 0.0f;
    // Compared in whole numbers, in 64 bits so that b times 5 cannot overflow; only an exact ratio
    // of five earns the full 5.0.
    if (int64_t {a} == int64_t {b} * 5)
        return 5.0f;
    const float rating = static_cast<float>(a) / static_cast<float>(b);
    // Float rounding can lift a near miss to 5.0: 49999999 over 10000000 does so, and is held at
    // 4.9999. Ratios above 5 get the same cap.
    return rating >= 5.0f ? 4.9999f : rating;
}

bool StrEqualNoCase(const char* a, const char* b)
{
    // Two nulls are equal, but null and an empty string are not.
    if (a == nullptr || b == nullptr)
        return a == b;
    for (;; ++a, ++b) {
        // The cast keeps bytes above 127 from turning negative where char is signed. A shorter
        // string differs here at its terminator, so neither string is read past its end.
        if (LowerAscii(static_cast<unsigned char>(*a)) != LowerAscii(static_cast<unsigned char>(*b)))
            return false;
        if (*a == '\0')
            return true;
    }
}

bool StringLessNoCase(const DualString& a, const DualString& b)
{
    return a.CompareNoCase(b) < 0;
}

DualString EscapeColourCodes(const DualString& text)
{
    DualString escaped;
    escaped.Reserve(text.Length());
    for (int i = 0; i < text.Length(); ++i) {
        const int ch = text.CharAt(i);
        escaped.AppendChar(ch);
        // Each caret is doubled, so "a^b" becomes "a^^b". Escape a text only once, since a second
        // pass doubles the carets again.
        if (ch == '^')
            escaped.AppendChar(ch);
    }
    return escaped;
}

} // namespace Vorn
