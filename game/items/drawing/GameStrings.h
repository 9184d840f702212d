#pragma once

#include "game/items/drawing/StringIds.h"

#include "KelLib/Localizer.h"
#include "VornAppFramework/base/DualString.h"

#include <cstdint>
#include <string>

namespace Vorn {

// The game's string table: every user-visible text, addressed by its string id. Filled by
// LoadLocStrings during the data load; main thread only.
extern Localizer LocStrings;
// Trophy names and descriptions for the social-network post (entries 2n and 2n + 1 for trophy
// n, "%s1" the logged-in social-network player's first name). Nothing loads it, so those texts
// are empty.
extern Localizer TrophyStrings;
// Layout offsets the language's table gives two labels of the board's top bar ("challengedx" and
// "relaxdx" of StringId::HudRound, "rx" of StringId::HudGoal); 0 when absent.
extern int32_t LocChallengeDx;
extern int32_t LocRelaxDx;
extern int32_t LocRx;

// Every lookup gives an empty text, or the default, for an id outside the table or a missing
// attribute. Attribute names compare without regard to case.
DualString GetLocString(int32_t id);
std::string GetLocStringName(int32_t id);
int32_t GetLocStringAttrInt(int32_t id, const std::string& name, int32_t defaultValue);
int32_t GetLocStringAttrIntC(int32_t id, const char* name, int32_t defaultValue);
std::string GetLocStringAttr(int32_t id, const std::string& name);
std::string GetLocStringAttrCopy(int32_t id, const char* name);
Localizer& GetLocalizer();
// The entry's text with "%s1" to "%s4" replaced by the four texts. The entry is a template, never
// a printf format: a "%d" or "%n" in a translation stays harmless.
DualString FormatLocString(int32_t id, const DualString& first = EmptyDualString,
                           const DualString& second = EmptyDualString, const DualString& third = EmptyDualString,
                           const DualString& fourth = EmptyDualString);
// Keeps only that language's conditional sections at the next load (none for an empty text).
void SetLanguageDefine(const std::string& language);
// Loads LocStrings from the file without the retry box and reads the layout offsets. False with
// the table's error text (LocStrings.GetErrorText) when the file does not load.
bool ReadLocStrings(const std::string& fileName);
// ReadLocStrings; a failure shows the error in the application's popup and ends the program with
// exit code 1. Without an application object it only returns false.
bool LoadLocStrings(const std::string& fileName);
void ReadLayoutOffsets();

// Digits with the program-wide thousands separator; money through StringId::Money and
// MoneyNegative, plain negatives with a leading "-".
DualString FormatNumber(int32_t value, bool money);
DualString PrependChar(int ch, const DualString& text);
// "0:SS" under a minute, "M:SS" under an hour, else "H:MM:SS"; a negative time reads as 0.
DualString FormatTimeHundredths(int32_t hundredths);
// The title of the highest threshold the score reaches in the normal (from StringId::ScoreTitle0)
// or expert (from ExpertTitle0) table of score titles, each entry with a "score" attribute. The table ends at an entry
// whose score is below its predecessor's (one without the attribute reads 0) or at the end of the
// string table. Each output is written only when given: the next threshold (-1 past the last),
// the previous title and threshold (empty and 0 at the first entry), the reached threshold.
DualString GetScoreRank(bool expert, int32_t score, int32_t* nextThreshold = nullptr,
                        DualString* previousTitle = nullptr, int32_t* previousThreshold = nullptr,
                        int32_t* reachedThreshold = nullptr);
// The names of restaurants 0 to 7 and of medals 0 to 2; empty for any other value.
DualString GetRestaurantName(int32_t index);
DualString GetMedalName(int32_t medal);
void GetTrophyTexts(int32_t trophy, DualString& name, DualString& description);
// a / b hearts out of five; 5.0 only for exactly 5b, anything just below shows as 4.9999.
float RatingOutOfFive(int32_t a, int32_t b);
bool StrEqualNoCase(const char* a, const char* b);
bool StringLessNoCase(const DualString& a, const DualString& b);
// The text with every "^" doubled, so that user text (a player's name) put into a text drawn with
// colour codes shows as typed instead of switching colours.
DualString EscapeColourCodes(const DualString& text);

} // namespace Vorn
