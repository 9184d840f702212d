/*
 * Reads a written string table back through the game's own reader and collects a message for every
 * rule it breaks. CheckStringTable drives it: it loads the table, compares each text with the
 * writer's entries, then runs checks on fixed ids, score tables, menu entries, trophies,
 * statistics, credits, help pages, lessons, tips and, when a folder is given, level names. The
 * helpers share the table that ReadLocStrings filled, so nothing here is meaningful before that
 * load. The checks append to one list of faults and carry on after a finding, so a single run
 * reports as much as it can.
 */
#include "tools/datagen/StringCheck.h"

#include "tools/datagen/StringTable.h"

#include "game/items/core/ItemTypes.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/items/drawing/GameStrings.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace Vorn::datagen {

namespace {

std::string Id(int32_t id)
{
    return "string " + std::to_string(id);
}

std::string Text(int32_t id)
{
    return GetLocString(id).ToNarrowString();
}

// A text in a message: a line break shows as "\n".
std::string Shown(const std::string& text)
{
    std::string shown;
    for (const char ch : text)
        shown += ch == '\n' ? std::string("\\n") : std::string(1, ch);
    return shown;
}

// An attribute written with an empty value counts as missing, because only the copied value is
// looked at.
bool HasAttribute(int32_t id, const char* name)
{
    return !GetLocStringAttrCopy(id, name).empty();
}

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// A text shorter than the prefix simply compares unequal, since substr stops at the end. An empty
// prefix matches every text, so a caller that loops on this must rule that out first.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return Lower(text.substr(0, prefix.size())) == Lower(prefix);
}

// How the game uses a run of ids: shown as it stands (Plain), or filled in with that many values.
constexpr int32_t Plain = -1;

// One run of ids with both ends included. For a filled-in text, values is the highest marker
// number: 2 means that "%s1" and "%s2" must both occur and no higher one may.
struct ReadTexts {
    int32_t first;
    int32_t last;
    int32_t values;
    bool mayBeEmpty;
};

// Every id the game reads by a fixed number, with how it uses the text. The data-driven runs
// (trophies, statistics, credits lines, help pages, lesson bubbles) have checks of their own.
const ReadTexts ReadIds[] = {
    {0, 5, Plain, false},      {6, 8, 1, false},          {10, 10, Plain, false},    {11, 28, Plain, false},
    {30, 111, Plain, false},   {112, 117, Plain, false},  {119, 120, Plain, false},  {121, 121, 1, false},
    {122, 122, 2, false},      {123, 123, Plain, false},  {124, 124, 2, false},      {125, 127, Plain, false},
    {129, 131, Plain, false},  {132, 132, 2, false},      {133, 137, Plain, false},  {139, 139, 2, false},
    {140, 207, Plain, false},  {208, 449, Plain, false},  {450, 463, Plain, false},  {464, 464, 1, false},
    {465, 465, Plain, false},  {466, 473, 1, false},      {474, 474, Plain, false},  {476, 481, Plain, false},
    {485, 487, 1, false},      {488, 497, Plain, false},  {498, 498, 1, false},      {499, 545, Plain, false},
    {549, 560, Plain, false},  {561, 563, 1, false},      {567, 567, Plain, false},  {570, 572, 1, false},
    {574, 576, Plain, false},  {581, 581, Plain, false},  {583, 584, Plain, false},  {585, 586, 1, false},
    {587, 587, Plain, false},  {588, 589, 1, false},      {590, 590, Plain, false},  {591, 591, 1, false},
    {592, 595, Plain, false},  {596, 599, 1, false},      {600, 613, Plain, false},  {616, 617, 1, false},
    {618, 645, Plain, false},  {646, 646, Plain, true},   {647, 647, Plain, false},  {648, 648, 1, false},
    {649, 659, Plain, false},  {710, 712, Plain, false},  {713, 714, 1, false},      {715, 715, Plain, false},
    {716, 717, 1, false},      {718, 720, Plain, false},  {721, 722, 1, false},      {723, 723, 2, false},
    {724, 724, 1, false},      {725, 725, 2, false},      {726, 726, 1, false},      {727, 728, 2, false},
    {729, 731, 1, false},      {732, 777, Plain, false},  {1066, 1076, Plain, false}, {1139, 1214, Plain, false},
    {1215, 1455, Plain, false}, {1623, 1625, Plain, false}, {1626, 1626, 2, false}, {1627, 1637, Plain, false},
    {1639, 1644, Plain, false}, {1819, 1821, Plain, false}, {1823, 1824, Plain, false},
};

// The numbered markers of a text; false when a "%" is neither "%%" nor "%s1" to "%s4".
bool ScanMarkers(const std::string& text, std::set<int32_t>& markers)
{
    // A marker used twice enters the set once, so repeating a value in a text is allowed. On a
    // false return the set holds only the markers met before the bad "%".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '%') {
            // Steps over the second "%", so that "%%s1" is read as a percent sign followed by the
            // letters "s1" and not as a marker.
            ++i;
        } else if (i + 2 < text.size() && text[i + 1] == 's' && text[i + 2] >= '1' && text[i + 2] <= '4') {
            markers.insert(text[i + 2] - '0');
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// Checks one text against the way it is used. A filled-in text must hold exactly the markers 1 to
// values, in whatever order: with values 2, "%s1 of %s3" gives two messages, one for the lacking
// "%s2" and one for the "%s3" that gets no value.
void CheckText(int32_t id, int32_t values, bool mayBeEmpty, std::vector<std::string>& faults)
{
    const std::string text = Text(id);
    if (text.empty() && !mayBeEmpty)
        faults.push_back(Id(id) + ": no text");
    if (values == Plain) {
        // A plain text is not run through the formatter, so even "%%" is refused here: it would
        // show as two signs.
        if (text.find('%') != std::string::npos)
            faults.push_back(Id(id) + ": shown as it stands, yet it holds a \"%\"");
        return;
    }
    std::set<int32_t> markers;
    if (!ScanMarkers(text, markers)) {
        faults.push_back(Id(id) + ": a \"%\" that is neither \"%%\" nor a marker");
        // Stops here because the marker set is incomplete after a failed scan, and the checks
        // below would report markers that merely come later in the text.
        return;
    }
    for (int32_t n = 1; n <= values; ++n) {
        if (markers.count(n) == 0)
            faults.push_back(Id(id) + ": lacks its \"%s" + std::to_string(n) + "\" marker");
    }
    for (const int32_t n : markers) {
        if (n > values)
            faults.push_back(Id(id) + ": \"%s" + std::to_string(n) + "\" is never filled in");
    }
}

// Attributes the game reads with no useful default.
struct NeededAttribute {
    int32_t id;
    const char* name;
};

// Only the presence of these is tested through this list. The width of 601 also has its value
// checked, in CheckStringTable.
const NeededAttribute NeededAttributes[] = {
    {26, "challengedx"}, {26, "relaxdx"}, {27, "rx"}, {124, "space"}, {132, "squeeze"}, {506, "MinBoxWidth"},
    {601, "width"},      {608, "x"},      {608, "y"}, {609, "x"},     {609, "y"},       {618, "dlgwidth"},
};

// A score table from base: every entry up to the first without "score" has a strictly higher
// score than the one before, and there are at least two titles.
void CheckScoreTable(int32_t base, std::vector<std::string>& faults)
{
    if (!HasAttribute(base, "score")) {
        faults.push_back(Id(base) + ": the score table does not start with a \"score\" attribute");
        return;
    }
    int32_t id = base;
    // Walks to the last entry that has a score, comparing each with its direct neighbour. Scores
    // of 0, 500, 500, 900 give one message, for the third entry, and the walk still reaches the
    // fourth.
    while (HasAttribute(id + 1, "score")) {
        if (GetLocStringAttrIntC(id + 1, "score", 0) <= GetLocStringAttrIntC(id, "score", 0))
            faults.push_back(Id(id + 1) + ": score titles must rise strictly");
        ++id;
    }
    // The walk did not move, so the entry after base has no score and the table holds one title
    // only.
    if (id == base)
        faults.push_back(Id(base) + ": the score table has a single title");
    // The entry that ends the table must exist, which its key shows, but it has no score, or the
    // walk would have gone past it.
    if (GetLocStringName(id + 1).empty())
        faults.push_back(Id(id + 1) + ": the score table has no terminating entry");
}

bool IsItemName(const std::string& name)
{
    // An empty name is never an item name here, since both sides then make the same look-up.
    // Callers with an optional attribute therefore test for empty before they ask.
    return GetItemTypeByName(name) != GetItemTypeByName("");
}

// A "plus" or "minus" list: item names separated by commas and blanks.
void CheckItemList(int32_t id, const char* attribute, std::vector<std::string>& faults)
{
    std::string list = GetLocStringAttrCopy(id, attribute);
    // With commas turned into blanks, the stream splits at any run of white space, so "a,b, c"
    // gives three names. A missing or empty list gives none and thus no message.
    for (char& ch : list) {
        if (ch == ',')
            ch = ' ';
    }
    std::istringstream names(list);
    std::string name;
    while (names >> name) {
        if (!IsItemName(name))
            faults.push_back(Id(id) + ": \"" + attribute + "\" names no item type: " + name);
    }
}

// Trophy groups of eight from string 778 in the trophy manager's order, by the kinds of their
// trophies. Items-served trophies own four ids, all others two.
enum class TrophyKind { ChallengeMedal, ExpertStage, PerfectStage, CustomerType, ItemsServed, Counted, Complete };

// Checks the trophy whose title is at id and whose description is at id + 1. The rules for the two
// texts hold for every kind; the kind then decides which attributes are needed.
void CheckTrophy(int32_t id, TrophyKind kind, std::vector<std::string>& faults)
{
    const std::string title = Text(id);
    const std::string description = Text(id + 1);
    if (title.empty() || description.empty())
        faults.push_back(Id(id) + ": a trophy needs a title and a description");
    // Both texts are filled with the count once either holds a "%s".
    if (title.find("%s") != std::string::npos || description.find("%s") != std::string::npos) {
        // Once one text is filled in, both are, so the other must obey the marker rules as well.
        // With the title "Serve %s1", a description "50% done" is reported, while one without a
        // "%" passes.
        for (const int32_t text : {id, id + 1}) {
            std::set<int32_t> markers;
            if (!ScanMarkers(Text(text), markers) || (!markers.empty() && markers != std::set<int32_t> {1}))
                faults.push_back(Id(text) + ": a trophy text may only hold \"%s1\", the count");
        }
    } else {
        // Neither text is filled in, so a "%" is refused in each, even when doubled.
        for (const int32_t text : {id, id + 1}) {
            if (Text(text).find('%') != std::string::npos)
                faults.push_back(Id(text) + ": a trophy text with a stray \"%\"");
        }
    }
    const bool counted = kind == TrophyKind::CustomerType || kind == TrophyKind::ItemsServed || kind == TrophyKind::Counted;
    // These kinds count from a default of 0, which every player reaches at once.
    if (counted && GetLocStringAttrIntC(id, "count", 0) < 1)
        faults.push_back(Id(id) + ": a counted trophy needs a \"count\" of 1 or more");
    if (kind == TrophyKind::CustomerType) {
        const std::string type = GetLocStringAttrCopy(id, "type");
        // "all" is accepted in any letter case and skips the look-up; other names must be known to
        // the game, which a result of 0 or more shows.
        if (Lower(type) != "all" && GetCustomerTypeByName(type) < 0)
            faults.push_back(Id(id) + ": \"type\" names no customer type: " + type);
    }
    if (kind == TrophyKind::ItemsServed) {
        // Only "first" is required. The three names below may be left out, but one that is given
        // must be an item type.
        if (!IsItemName(GetLocStringAttrCopy(id, "first")))
            faults.push_back(Id(id) + ": an items-served trophy needs a \"first\" item type");
        for (const char* name : {"last", "first2", "last2"}) {
            const std::string value = GetLocStringAttrCopy(id, name);
            if (!value.empty() && !IsItemName(value))
                faults.push_back(Id(id) + ": \"" + name + "\" names no item type: " + value);
        }
        // The third and fourth ids of an items-served trophy hold further texts, which are shown
        // as they stand and may not be empty.
        for (const int32_t text : {id + 2, id + 3})
            CheckText(text, Plain, false, faults);
    }
}

void CheckTrophies(std::vector<std::string>& faults)
{
    using K = TrophyKind;
    const K campaign[8] = {K::Counted, K::Counted, K::Counted, K::Counted, K::Counted, K::Counted, K::Counted, K::Complete};
    const auto all = [](K kind) {
        std::vector<K> kinds(8, kind);
        return kinds;
    };
    // The order of the groups decides which id each trophy is checked at, so moving one, or
    // changing a kind to or from ItemsServed, shifts the ids of those after it.
    const std::vector<std::vector<K>> groups = {
        all(K::Counted),        std::vector<K>(std::begin(campaign), std::end(campaign)),
        all(K::CustomerType),   all(K::CustomerType),
        all(K::CustomerType),   all(K::ItemsServed),
        all(K::ItemsServed),    all(K::ItemsServed),
        all(K::ExpertStage),    all(K::PerfectStage),
        all(K::ChallengeMedal), all(K::ChallengeMedal),
        std::vector<K>(std::begin(campaign), std::end(campaign)),
        all(K::ExpertStage),    all(K::PerfectStage),
    };
    // Five groups of 16 ids bring the items-served trophies to 858. Their 24 trophies take 96 ids,
    // up to 953, and the remaining seven groups take 112, so the walk ends just before 1066, where
    // the next run of ReadIds starts.
    int32_t id = 778;
    for (const std::vector<K>& group : groups) {
        for (const K kind : group) {
            CheckTrophy(id, kind, faults);
            id += kind == K::ItemsServed ? 4 : 2;
        }
    }
}

// An entry with a "type" is a counting line; one without is taken as a group title and passed
// over. The first entry must be a title, and at least one line must follow.
void CheckStatistics(std::vector<std::string>& faults)
{
    if (HasAttribute(1456, "type"))
        faults.push_back(Id(1456) + ": the statistics must open with a group title");
    int32_t lines = 0;
    for (int32_t id = 1456; id <= 1621; ++id) {
        const std::string type = GetLocStringAttrCopy(id, "type");
        if (type.empty())
            continue;
        ++lines;
        // A leading "@" asks for one of three fixed sums, in any letter case, instead of a single
        // item type: "@Cups" is accepted, "@cup" is not.
        if (type[0] == '@') {
            const std::string sum = Lower(type.substr(1));
            if (sum != "cups" && sum != "frypacks" && sum != "bowls")
                faults.push_back(Id(id) + ": no such served-item sum: " + type);
        } else if (!IsItemName(type)) {
            faults.push_back(Id(id) + ": \"type\" names no item type: " + type);
        }
        CheckText(id, Plain, false, faults);
        CheckItemList(id, "plus", faults);
        CheckItemList(id, "minus", faults);
    }
    if (lines == 0)
        faults.push_back(Id(1456) + ": the statistics count nothing");
}

// The credits lines run from 1077 to the first empty text, which must come before the customers.
void CheckCredits(std::vector<std::string>& faults)
{
    // Declared outside the loop because its final value tells why the loop ended: below 1139 an
    // empty text closed the list, at 1139 none did. The closing text can thus stand at 1138 at the
    // latest.
    int32_t id = 1077;
    for (; id < 1139 && !Text(id).empty(); ++id) {
        const int32_t kind = GetLocStringAttrIntC(id, "type", 0);
        if (kind < 1 || kind > 4)
            faults.push_back(Id(id) + ": a credits line needs a \"type\" from 1 to 4");
        CheckText(id, Plain, false, faults);
    }
    if (id == 1139)
        faults.push_back(Id(1077) + ": the credits lines run into the customers; end them with an empty text");
}

// The help pages start at these entries, and nowhere else.
void CheckHelpPages(std::vector<std::string>& faults)
{
    const std::set<int32_t> pages = {1769, 1772, 1778, 1785, 1795, 1802, 1809};
    const std::set<std::string> pictures = {"workstation", "chefbot",   "treattray",  "pow_speed", "pow_happy",
                                            "pow_money",   "pow_cookie", "mainmenu",  "menuchoice", "trophy"};
    for (int32_t id = 1769; id <= 1815; ++id) {
        const bool page = StartsWithNoCase(GetLocStringName(id), "Page");
        // Tests both directions: a "Page" key at an id outside the list is reported, and so is a
        // listed id whose key does not begin with "Page".
        if (page != (pages.count(id) != 0))
            faults.push_back(Id(id) + (page ? ": a help page starts where none is drawn" : ": a help page must start here"));
        // The picture is optional. A name is compared in lower case, so the entries of the set
        // above must be written in lower case too.
        const std::string picture = Lower(GetLocStringAttrCopy(id, "image"));
        if (!picture.empty() && pictures.count(picture) == 0)
            faults.push_back(Id(id) + ": the help pages have no picture " + picture);
        if (Text(id).find('%') != std::string::npos)
            faults.push_back(Id(id) + ": shown as it stands, yet it holds a \"%\"");
    }
}

// A lesson bubble's box, with the height of its tallest text, stays on the board and inside the
// lessons' bubble area. (The text-fit check measures each text's own height.)
void CheckLessonPlace(int32_t id, std::vector<std::string>& faults)
{
    constexpr int32_t BoardWidth = 800;
    constexpr int32_t TallestBubble = 100;
    constexpr int32_t BeltBottom = LessonBubbleArea::Top;
    constexpr int32_t MachinesLeft = LessonBubbleArea::Right;
    constexpr int32_t MeterRight = LessonBubbleArea::Left;
    constexpr int32_t OrdersTop = LessonBubbleArea::Bottom;
    // A missing attribute reads as 0 here. CheckLessons has already reported it by then, so a
    // second message about the place may follow from the same cause.
    const int32_t left = GetLocStringAttrIntC(id, "x", 0);
    const int32_t top = GetLocStringAttrIntC(id, "y", 0);
    const int32_t right = left + GetLocStringAttrIntC(id, "width", 0);
    // The edges above are worked out from the top left corner, so with another anchor the
    // comparisons below would measure the wrong box.
    if (GetLocStringAttrIntC(id, "xanchor", 0) != 0 || GetLocStringAttrIntC(id, "yanchor", 0) != 0)
        faults.push_back(Id(id) + ": a lesson bubble is placed by its top left corner");
    if (left < MeterRight || right > MachinesLeft || right > BoardWidth)
        faults.push_back(Id(id) + ": the lesson bubble covers the tip meter or the machines, or leaves the board");
    // The tallest height is assumed for every bubble: one with "y" 200 is taken to reach down to
    // 300. Touching the limit exactly is still allowed.
    if (top < BeltBottom || top + TallestBubble > OrdersTop)
        faults.push_back(Id(id) + ": the lesson bubble covers the belt or the customers' orders");
}

// Lesson texts: dialogs, and bubbles placed by their "x", "y" and "width". A lesson's second
// variant reads the entry after the step's whose key is the step's key and "_alt1", when there
// is one among the following entries that share the step's key as a prefix.
void CheckLessons(std::vector<std::string>& faults)
{
    for (const int32_t id : LessonDialogIds())
        CheckText(id, Plain, false, faults);
    // Put before a step's own words when the board refuses what the player tried.
    CheckText(StringId::LessonNotQuite, 1, false, faults);
    // This list follows the keys of the loaded table, so second variants found there are held to
    // the same rules as the steps themselves.
    for (const int32_t id : LessonBubbleIds()) {
        CheckText(id, Plain, false, faults);
        for (const char* name : {"x", "y", "width"}) {
            if (!HasAttribute(id, name))
                faults.push_back(Id(id) + ": a lesson bubble needs its \"" + name + "\"");
        }
        CheckLessonPlace(id, faults);
    }
}

// A tip's "req": always, a condition after "@", or the key of a menu item.
void CheckTips(std::vector<std::string>& faults)
{
    // Keys are kept in lower case and looked up in lower case, so a tip may spell a menu key with
    // other capitals.
    std::set<std::string> menuKeys;
    for (const int32_t id : CatalogTitleIds())
        menuKeys.insert(Lower(GetLocStringName(id)));
    for (int32_t id = 508; id <= 529; ++id) {
        const std::string req = GetLocStringAttrCopy(id, "req");
        if (req.empty())
            continue;
        if (req[0] == '@') {
            const std::string condition = Lower(req.substr(1));
            // The test for empty is needed because a bare "@" holds no character that is not a
            // digit and would otherwise pass as a number. "@12" and "@Story" are accepted, "@12a"
            // is not.
            const bool number = !condition.empty() && condition.find_first_not_of("0123456789") == std::string::npos;
            if (!number && condition != "adv" && condition != "story" && condition != "expert" && condition != "scroll")
                faults.push_back(Id(id) + ": a tip condition the game does not know: " + req);
        } else if (menuKeys.count(Lower(req)) == 0) {
            faults.push_back(Id(id) + ": a tip for a menu item that does not exist: " + req);
        }
    }
}

// The ids of the story levels of a level file, in order: its Level elements without a mode or
// with the mode "Adventure".
std::vector<std::string> StoryLevelIds(const std::string& path, bool& read)
{
    std::ifstream file(path, std::ios::binary);
    // Tells only whether the file opened. An opened file without levels gives true and an empty
    // list, which the caller catches by its count.
    read = static_cast<bool>(file);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> ids;
    // Searches the plain text and does not parse the XML. The blank after "<Level" keeps longer
    // element names such as "<Levels" from matching.
    for (size_t at = text.find("<Level "); at != std::string::npos; at = text.find("<Level ", at + 1)) {
        const std::string tag = text.substr(at, text.find('>', at) - at);
        const size_t mode = tag.find(" Mode=\"");
        // The value starts 7 characters after the match, past the blank, the name, the equals sign
        // and the quote. Comparing 10 characters takes in the closing quote, so a mode that merely
        // begins with "Adventure" is skipped.
        if (mode != std::string::npos && tag.compare(mode + 7, 10, "Adventure\"") != 0)
            continue;
        // The leading blank keeps attributes that only end in "id" from matching. In a tag that
        // begins <Level id="a7" the match is at 6, the value starts at 11 and its closing quote is
        // at 13, which leaves a length of 2. A tag without an id is left out and lowers the count.
        const size_t id = tag.find(" id=\"");
        if (id != std::string::npos)
            ids.push_back(tag.substr(id + 5, tag.find('"', id + 5) - id - 5));
    }
    return ids;
}

// Requires the level names to be keyed by the ids of their levels, in file order: 1215 to 1334 for
// the first campaign and 1335 to 1454 for the second. The folder is joined to the file name
// directly, so it must end with a separator.
void CheckLevelNames(const std::string& levelsFolder, std::vector<std::string>& faults)
{
    const struct {
        const char* file;
        int32_t first;
    } campaigns[] = {{"Game.xml", 1215}, {"GameExp.xml", 1335}};
    for (const auto& campaign : campaigns) {
        bool read = false;
        const std::vector<std::string> ids = StoryLevelIds(levelsFolder + campaign.file, read);
        // The exact count is checked first because the loop below indexes 120 ids. A campaign that
        // fails is skipped, and the other is still checked.
        if (!read || ids.size() != 120) {
            faults.push_back(std::string(campaign.file) + ": 120 story levels expected for the level names");
            continue;
        }
        for (int32_t i = 0; i < 120; ++i) {
            if (GetLocStringName(campaign.first + i) != ids[static_cast<size_t>(i)])
                faults.push_back(Id(campaign.first + i) + ": the level name's key is not its level's id " +
                                 ids[static_cast<size_t>(i)]);
        }
    }
}

} // namespace

std::vector<int32_t> LessonDialogIds()
{
    return {1648, 1655, 1662, 1663, 1684, 1685, 1702, 1703, 1728, 1729, 1733, 1734, 1737, 1738, 1741, 1742, 1749, 1750};
}

// Builds the list in two passes: the steps by their fixed ids, then each step followed by its
// second variant if the table has one. The variants are found by key, so the string table must be
// loaded before the call.
std::vector<int32_t> LessonBubbleIds()
{
    std::vector<int32_t> steps;
    for (int32_t id = 1649; id <= 1654; ++id)
        steps.push_back(id);
    for (int32_t id = 1656; id <= 1661; ++id)
        steps.push_back(id);
    for (int32_t id = 1664; id <= 1683; ++id)
        steps.push_back(id);
    // Only every second id is named as a step here and in the next run. The ids between are added
    // below when their keys make them second variants.
    for (int32_t id = 1686; id <= 1700; id += 2)
        steps.push_back(id);
    for (int32_t id = 1704; id <= 1726; id += 2)
        steps.push_back(id);
    for (const int32_t id : {1730, 1731, 1732, 1735, 1736, 1739, 1740, 1743, 1744, 1745, 1746, 1747, 1748})
        steps.push_back(id);
    // The burger's steps and the breakfast's words as the plate fills.
    for (int32_t id = 1751; id <= 1759; ++id)
        steps.push_back(id);
    // The answers to a refused action (the second variant's follow their first).
    for (const int32_t id : {1826, 1827, 1828, 1829, 1830, 1831, 1832, 1833, 1835, 1837, 1838, 1839, 1840, 1841})
        steps.push_back(id);
    std::vector<int32_t> shown;
    for (const int32_t step : steps) {
        shown.push_back(step);
        const std::string key = GetLocStringName(step);
        // Goes on only while the following keys begin with the step's key. For a step "Fry"
        // followed by "Fry_b" and "Fry_alt1", the first is passed over and the second is added. An
        // empty step key has to be excluded, as it would be a prefix of every name and the loop
        // would have no end.
        for (int32_t next = step + 1; !key.empty() && StartsWithNoCase(GetLocStringName(next), key); ++next) {
            if (Lower(GetLocStringName(next)) == Lower(key + "_alt1")) {
                shown.push_back(next);
                break;
            }
        }
    }
    return shown;
}

// Returns the messages in the order of the checks; an empty list means that no check found
// anything. The load replaces what the shared string table gives to the rest of the program.
std::vector<std::string> CheckStringTable(const std::string& path, const std::string& levelsFolder)
{
    std::vector<std::string> faults;
    if (!ReadLocStrings(path)) {
        faults.push_back(path + " does not load: " + LocStrings.GetErrorText().ToNarrowString());
        // Without a loaded table the other checks would report nearly every id, so the load error
        // is returned alone.
        return faults;
    }
    std::set<std::string> keys;
    // The writer's entries are indexed by id below, so their order must be the order of the ids,
    // with at least StringEntryCount of them.
    const std::vector<StringEntry> written = GameStringEntries();
    for (int32_t id = 0; id < StringEntryCount; ++id) {
        const std::string key = GetLocStringName(id);
        // An entry without a key counts as missing; its text is not compared, and the empty key
        // stays out of the search for duplicates.
        if (key.empty()) {
            faults.push_back(Id(id) + ": missing");
            continue;
        }
        // Keys that differ only in their capitals count as the same, because the lower-case form
        // is what is stored.
        if (!keys.insert(Lower(key)).second)
            faults.push_back(Id(id) + ": the key " + key + " is used twice");
        // The reader keeps blanks at either end and line breaks only as the writer spells them.
        const std::string& text = written[static_cast<size_t>(id)].text;
        if (Text(id) != text)
            faults.push_back(Id(id) + ": reads back as \"" + Shown(Text(id)) + "\", not as written: \"" + Shown(text) + "\"");
    }
    for (const ReadTexts& read : ReadIds) {
        for (int32_t id = read.first; id <= read.last; ++id)
            CheckText(id, read.values, read.mayBeEmpty, faults);
    }
    for (const NeededAttribute& needed : NeededAttributes) {
        if (!HasAttribute(needed.id, needed.name))
            faults.push_back(Id(needed.id) + ": needs the attribute " + needed.name);
    }
    // The attribute list above accepts any value that is not empty, so a width of 0 is caught only
    // here.
    if (GetLocStringAttrIntC(601, "width", 0) < 1)
        faults.push_back(Id(601) + ": the play button needs a positive \"width\"");
    // An empty separator is refused as well as a longer one, as the size must be exactly 1.
    if (Text(10).size() != 1)
        faults.push_back(Id(10) + ": the thousands separator must be one character");
    CheckScoreTable(StringId::ScoreTitle0, faults);
    CheckScoreTable(StringId::ExpertTitle0, faults);
    // The expert table starts 38 entries after the normal one, so the normal table and its end
    // must fit in between.
    for (int32_t id = StringId::ScoreTitle0; HasAttribute(id, "score"); ++id) {
        // Reports an entry with a score whose next entry already belongs to the expert table. Of
        // the 38 entries, 37 at most may hold scores, and the last must remain for the end entry
        // without one.
        if (id + 1 >= StringId::ExpertTitle0)
            faults.push_back(Id(id) + ": the normal score titles run into the expert ones");
    }
    // The listed id is that of the title, and the description is expected at the next id.
    for (const int32_t id : CatalogTitleIds()) {
        if (Text(id).empty() || Text(id + 1).empty())
            faults.push_back(Id(id) + ": a menu entry needs a title and a description");
    }
    CheckTrophies(faults);
    CheckStatistics(faults);
    CheckCredits(faults);
    CheckHelpPages(faults);
    CheckLessons(faults);
    CheckTips(faults);
    // An empty folder name leaves the level names unchecked, so the table can be checked without
    // the level files.
    if (!levelsFolder.empty())
        CheckLevelNames(levelsFolder, faults);
    return faults;
}

} // namespace Vorn::datagen
