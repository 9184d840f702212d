/*
 * Reads two kinds of XML file into level data. ParseDocument branches on gameFile: the game file
 * fills levels, stageMap and modes, with defVals as the template a Level starts from, while a
 * customer file builds a graph of shared choice nodes. The elements that define such nodes go
 * through ReadChoiceAttributes and then ParseEntries, which splits the text and asks a factory for
 * the node of an entry. Names are resolved as they are read, so a definition has to come before
 * its use. The code relies on Fail not returning, since lookups are dereferenced right after it.
 */
#include "game/levels/LevelParser.h"

#include "game/items/core/ItemTypeSet.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "game/items/drawing/CustomerKinds.h"
#include "game/levels/TextScanner.h"

#include "VornAppFramework/resources/XMLElement.h"

#include <algorithm>
#include <utility>

namespace Vorn {

namespace {

// Bits of the flags that ParseEntries hands to its factory: the token ended in "+", or the text is
// one plain entry that the node being read may take over itself.
constexpr int32_t FlagPlus = 1;
constexpr int32_t FlagSingleEntry = 2;
// Marks the flair lists that MakeItemEntry puts together for an item with several flairs. Further
// flairs are appended to a list with this id; a flair from the file may be shared, so it is put
// inside a new list instead.
const char* const InternalFlairId = "@@@INTERNAL@@@";

// The position is the category number that ParsePruneCategory returns. Its loop bound and its
// value for "none given" are both 16, so adding a name means changing them too, and moving one
// changes the numbers.
const char* const PruneCategoryNames[] = { "Generic", "Breakfast", "BreakSan", "Cereal", "Dessert", "Donut",
                                           "Drink",   "Pasta",     "Pizza",    "Potato", "Salad",   "Soup",
                                           "Sundae",  "Toast",     "Waffle",   "Clown" };


// A sign is not a digit, so "-1" counts as a name. Empty text is ruled out before its first
// character is read.
bool StartsWithDigit(const std::string& text)
{
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// Goals may carry a "%" anywhere; what remains must be an integer.
int32_t ReadGoal(const std::string& text, const char* name)
{
    std::string digits;
    for (char c : text) {
        if (c != '%')
            digits += c;
    }
    TextScanner scanner;
    scanner.text = digits.c_str();
    scanner.SkipWhitespace();
    const int32_t start = scanner.position;
    const int32_t value = scanner.ReadInt(0);
    scanner.SkipWhitespace();
    // Fails when no number was read, as for a lone "%", or when something follows it, as in "80x".
    // At the end of digits the index equals its size, where std::string holds a terminator.
    if (scanner.position == start || digits[static_cast<size_t>(scanner.position)] != '\0')
        KelParser::Fail("Integer expected (%s)", name);
    const bool percent = text.find('%') != std::string::npos;
    // "80%" returns -80, the form in which a LevelDef goal means a percentage, and "80" returns
    // 80. Negating as unsigned avoids signed overflow for the lowest integer.
    return percent ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

} // namespace

// Gives the index of the matching name, 0 to 15, ignoring case, or 16 when no name was given. An
// unknown name ends the parse instead of passing as 16, so a misspelt category is noticed.
int32_t ParsePruneCategory(const std::string& name)
{
    if (name.empty())
        return 16;
    for (int32_t i = 0; i < 16; ++i) {
        if (SameNameNoCase(name, PruneCategoryNames[i]))
            return i;
    }
    KelParser::Fail("Unknown Prune Category: %s", name.c_str());
}

// Accepts names relative to the data folder: no leading slash, backslash, drive prefix such as
// "C:", control character or ".." step. An empty name passes, because a file setting may be left
// blank; ReadLevelAttributes checks the required files for emptiness itself.
bool IsDataRelativeName(const std::string& name)
{
    if (name.empty())
        return true;
    if (name[0] == '/' || name.find('\\') != std::string::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    // Compares whole path segments, so "a/../b" is refused while "a..b" passes. For the last
    // segment find returns npos, which min turns into the size; start then becomes size + 1 and
    // ends the loop.
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

LevelParser::LevelParser() = default;
LevelParser::~LevelParser() = default;

void LevelParser::ParseDocument()
{
    if (gameFile)
        ParseGameFile();
    else
        ParseCustomerFile();
}

// Empties the results of an earlier game file first, so that a reload does not add to the old
// levels. gameFile is set just around LoadFile to make ParseDocument take the game file branch.
// The nodes of a customer file are left alone.
bool LevelParser::LoadGameFile(const std::string& path)
{
    gameFilePath = path;
    levels.clear();
    stageMap.clear();
    modes.clear();
    defVals = LevelDef();
    gameFile = true;
    const bool loaded = LoadFile(path, false);
    gameFile = false;
    return loaded;
}

// Resets nothing but the flag, as ParseCustomerFile clears the nodes at its start. modes stays
// filled, so a Level element in a customer file can name modes from the game file loaded before.
bool LevelParser::LoadCustomerFile(const std::string& path)
{
    gameFile = false;
    return LoadFile(path, false);
}

// Order in the file matters: DefVals shapes just the Level elements after it, and a Mode has to
// precede a level that names it.
void LevelParser::ParseGameFile()
{
    while (NextElement(true)) {
        if (element.type != XMLElement::TypeStart)
            FailText(DualString("Unexpected element: ") + element.value);
        if (element.value == "Level") {
            ReadLevelElement();
        } else if (element.value == "DefVals") {
            ReadDefVals();
        } else if (element.value == "GameSettings") {
            ExpectEnd(true);
        } else if (element.value == "Mode") {
            ReadMode();
        } else if (element.value == "IncludeFile") {
            HandleInclude();
        } else {
            FailText(DualString("Unexpected element: ") + element.value);
        }
    }
    // Waits for the end of the file because a level's looks may come from a stage that starts
    // further down.
    NumberLevels();
}

// Serves both Level and DefVals. An absent attribute leaves what level already holds, which is how
// defaults pass on to levels; power-up durations are the exception. The checks for required
// settings at the end apply to Level elements alone.
void LevelParser::ReadLevelAttributes(LevelDef& level, bool isLevel)
{
    std::string text;
    if (element.TryGetString("Mode", text) && !text.empty()) {
        static const char* const modeNames[] = { "Adventure", "Challenge", "Relax", "Test" };
        bool known = false;
        for (int32_t i = 0; i < 4; ++i) {
            if (SameNameNoCase(text, modeNames[i])) {
                level.mode = static_cast<LevelMode>(i);
                known = true;
            }
        }
        if (!known)
            Fail("Unknown mode: %s", text.c_str());
    }
    element.TryGetInt("Stage", level.stage);
    ReadLevelSettings(level);

    if (element.TryGetString("CustomerIntro", text)) {
        level.customerIntro = GetCustomerTypeByName(text);
        if (level.customerIntro < 0)
            Fail("Invalid Customer Type: %s", text.c_str());
    }
    element.TryGetInt("SampleTray_Level", level.sampleTrayLevel);
    element.TryGetBool("SampleTray_SinglePickup", level.sampleTraySinglePickup);

    // Once a Powerup attribute is present, the durations of all kinds are written anew. Without
    // this test, an element that names none would reset inherited durations to 30. Frequencies and
    // levels keep inherited values unless they are named.
    bool anyPowerup = false;
    for (const auto& attribute : element.attributes)
        anyPowerup = anyPowerup || attribute.first.compare(0, 7, "Powerup") == 0;
    if (anyPowerup) {
        // General values go in first so that those of a single kind win. With PowerupFreq="10" and
        // PowerupFreq_Money="4", Money gets 4 and the other five kinds get 10. An absent or
        // negative PowerupFreq fills nothing.
        const int32_t allFreqs = element.GetInt("PowerupFreq", -1);
        if (allFreqs >= 0)
            level.powerupFreqs.fill(allFreqs);
        const int32_t duration = element.GetInt("PowerupDuration", 30);
        for (int32_t kind = 0; kind < PowerupKindCount; ++kind) {
            const std::string name = PowerupKindNames[kind];
            const auto index = static_cast<size_t>(kind);
            element.TryGetInt("PowerupFreq_" + name, level.powerupFreqs[index]);
            element.TryGetInt("PowerupLevel_" + name, level.powerupLevels[index]);
            level.powerupDurations[index] = element.GetInt("PowerupDuration_" + name, duration);
        }
    }
    element.TryGetInt("Medal_Gold", level.medalGold);
    element.TryGetInt("Medal_Silver", level.medalSilver);
    element.TryGetInt("Medal_Bronze", level.medalBronze);
    if (element.TryGetString("EarningGoal", text) && !text.empty())
        level.earningGoal = ReadGoal(text, "EarningGoal");
    if (element.TryGetString("ExpertGoal", text) && !text.empty())
        level.expertGoal = ReadGoal(text, "ExpertGoal");

    // DefVals stops here: it may lack files, because a level can still supply them.
    if (!isLevel)
        return;
    level.levelIndex = static_cast<int32_t>(levels.size());
    // Without a layout of its own or an inherited one, a level takes a meal layout by its
    // position: index 0 breakfast, 1 lunch, 2 dinner, 3 breakfast again. levelIndex therefore has
    // to be set first.
    if (level.layoutFile.empty()) {
        const std::string* mealLayouts[] = { &defVals.layoutFileBreakfast, &defVals.layoutFileLunch,
                                             &defVals.layoutFileDinner };
        level.layoutFile = *mealLayouts[level.levelIndex % 3];
    }
    if (level.layoutFile.empty())
        Fail("LayoutFile required");
    if (level.customerFile.empty())
        Fail("Customer File required");
    if (level.customerId.empty())
        Fail("Customer Id required");
    if (level.mode == LevelMode::Challenge && level.modeItems.empty())
        Fail("Challenge level needs mode items");
}

// The settings that a customer file's Level element may change as well: the files, seats and
// timing of the level and the look of its room.
void LevelParser::ReadLevelSettings(LevelDef& level)
{
    struct FileField {
        const char* name;
        std::string LevelDef::*field;
    };
    static const FileField fileFields[] = {
        { "LayoutFile", &LevelDef::layoutFile },   { "RoomImage", &LevelDef::roomImage },
        { "CloudImage1", &LevelDef::cloudImage1 }, { "CloudImage2", &LevelDef::cloudImage2 },
        { "CustomerFile", &LevelDef::customerFile },
    };
    // A name is stored before it is checked, so a refused one is already in level when Fail is
    // called. The callers pass copies, which keeps it out of defVals, levels and currentLevel.
    for (const FileField& file : fileFields) {
        if (element.TryGetString(file.name, level.*file.field) && !IsDataRelativeName(level.*file.field))
            Fail("%s must name a file inside the data folder: %s", file.name, (level.*file.field).c_str());
    }
    element.TryGetString("CustomerId", level.customerId);
    element.TryGetString("ActiveLayout", level.activeLayout);

    int32_t slots = 0;
    // Read as signed, so that negative numbers are refused before the cast to unsigned.
    if (element.TryGetInt("CustomerSlots", slots)) {
        if (slots < 1 || slots > 4)
            Fail("CustomerSlots must be 1..4");
        level.customerSlots = static_cast<uint32_t>(slots);
    }
    element.TryGetInt("SlotWaitMin", level.slotWaitMin);
    int32_t unsignedValue = 0;
    if (element.TryGetInt("MinPatience", unsignedValue))
        level.minPatience = static_cast<uint32_t>(unsignedValue);
    element.TryGetInt("InitCustomerDelay", level.initCustomerDelay);
    element.TryGetInt("Seed", level.seed);
    if (element.TryGetInt("MaxLookAhead", unsignedValue))
        level.maxLookAhead = static_cast<uint32_t>(unsignedValue);
    element.TryGetInt("TipMeterFull", level.tipMeterFull);
    element.TryGetInt("TipMeterDec", level.tipMeterDec);
    int32_t colour = 0;
    if (element.TryGetInt("ShadowColor", colour))
        level.shadowColor = static_cast<uint32_t>(colour);
    element.TryGetInt("SpecialDraw", level.specialDraw);
    element.TryGetInt("TestLevelNum", level.testLevelNum);
    element.TryGetBool("SlideCustomersRight", level.slideCustomersRight);
    element.TryGetBool("PruneByLayout", level.pruneByLayout);
    element.TryGetString("LevelBalance", level.levelBalance);
    element.TryGetFloat("PatienceMult", level.patienceMult);
    element.TryGetInt("PerfectBonus", level.perfectBonus);
    std::string modeItems;
    // The name is looked up at once, so its Mode must already have been read. The level stores
    // just the name; FindModeItems turns it into the list.
    if (element.TryGetString("ModeItems", modeItems)) {
        if (modes.find(modeItems) == modes.end())
            Fail("Mode items not found: %s", modeItems.c_str());
        level.modeItems = modeItems;
    }
}

// Either the end of the element, or a text (the description) and then the end.
void LevelParser::ReadLevelElement()
{
    LevelDef level = defVals;
    level.name = element.GetString("id");
    // An unnamed level is numbered by its place, the first in the file becoming "Level 1".
    if (level.name.empty())
        level.name = "Level " + std::to_string(levels.size() + 1);
    ReadLevelAttributes(level, true);
    if (!NextElement(true) || (element.type != XMLElement::TypeEnd && element.type != XMLElement::TypeText))
        Fail("Expecting either end element or description text.");
    if (element.type == XMLElement::TypeText) {
        level.description = element.value.ToNarrowString();
        ExpectEnd(true);
    }
    // Added last, so an element that fails part way leaves no half-read level behind. Until this
    // line levels.size() is the level's own index, which the default name and levelIndex depend
    // on.
    levels.push_back(std::move(level));
}

// Works on a copy and stores it after the element's end was read, so a failure keeps the old
// defaults. A second DefVals builds on the first. The three meal layouts are read here alone and
// serve ReadLevelAttributes as its fallback.
void LevelParser::ReadDefVals()
{
    LevelDef values = defVals;
    ReadLevelAttributes(values, false);
    struct MealField {
        const char* name;
        std::string LevelDef::*field;
    };
    static const MealField mealFields[] = {
        { "LayoutFileBreakfast", &LevelDef::layoutFileBreakfast },
        { "LayoutFileLunch", &LevelDef::layoutFileLunch },
        { "LayoutFileDinner", &LevelDef::layoutFileDinner },
    };
    for (const MealField& meal : mealFields) {
        if (element.TryGetString(meal.name, values.*meal.field) && !IsDataRelativeName(values.*meal.field))
            Fail("%s must name a file inside the data folder: %s", meal.name, (values.*meal.field).c_str());
    }
    ExpectEnd(true);
    defVals = std::move(values);
}

// Builds the list of menu item ids that a level refers to through ModeItems. With "copy" it begins
// with the items of a mode read earlier, and the ids from the text are appended; duplicates are
// kept.
void LevelParser::ReadMode()
{
    const std::string id = element.GetStringRequired("id");
    std::vector<uint8_t> list;
    const std::string copy = element.GetString("copy");
    if (!copy.empty()) {
        const auto source = modes.find(copy);
        if (source == modes.end())
            Fail("Mode copy not found: %s", copy.c_str());
        list = source->second;
    }
    if (!ExpectOptional(XMLElement::TypeText))
        ThrowExpecting(XMLElement::TypeText);
    // Has to outlive the scanner, which holds a pointer into it.
    const std::string text = element.value.ToNarrowString();
    TextScanner scanner;
    scanner.text = text.c_str();
    for (std::string name = scanner.ReadToken(", \t", true); !name.empty(); name = scanner.ReadToken(", \t", true)) {
        // Ids are stored in one byte, so a larger one is refused rather than cut off. While no
        // menu is set, -1 makes a name fail.
        const int32_t itemId = menu != nullptr ? menu->GetIdByName(name) : -1;
        if (itemId < 0 || itemId > 255)
            Fail("Invalid mode item: %s", name.c_str());
        list.push_back(static_cast<uint8_t>(itemId));
    }
    ExpectEnd(true);
    // An id whose list is still empty may be defined again, a filled one may not.
    const auto existing = modes.find(id);
    if (existing != modes.end() && !existing->second.empty())
        Fail("Mode id already exists: %s", id.c_str());
    modes[id] = std::move(list);
}

// Numbers the levels within their stage and notes where a stage begins. For stages 1, 1, 2 the
// levels get the numbers 1, 2, 1, and stageMap holds 0 for stage 1 and 2 for stage 2. The levels
// of a stage need to be adjacent: a stage that comes back later restarts its count and overwrites
// its first index.
void LevelParser::NumberLevels()
{
    // Because the walk starts at stage 0, leading levels of stage 0 are counted but get no entry
    // in stageMap.
    int32_t stage = 0;
    int32_t inStage = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelDef& level = levels[i];
        if (level.stage != stage) {
            stage = level.stage;
            inStage = 0;
            stageMap[stage] = static_cast<int32_t>(i);
        }
        level.levelIndex = static_cast<int32_t>(i);
        level.numberInStage = ++inStage;
    }
    for (LevelDef& level : levels) {
        if (level.mode == LevelMode::Challenge || level.mode == LevelMode::Relax) {
            // Here numberInStage picks a stage: the third challenge level of its stage looks like
            // the first level of stage 3. If there is no such stage, the index is -1, which
            // GetLevelDef clamps to the first level of the file.
            const LevelDef* story = GetLevelDef(GetStageFirstLevel(level.numberInStage));
            if (story != nullptr && story != &level)
                story->CopyRoomLooks(level);
        }
    }
}

// Clamps the index, so null means that no levels are loaded. With 10 levels, -1 gives the first
// and 10 the last. The pointer leads into levels and is void once a game file is loaded again.
LevelDef* LevelParser::GetLevelDef(int32_t index)
{
    if (levels.empty())
        return nullptr;
    const int32_t clamped = std::clamp(index, 0, static_cast<int32_t>(levels.size()) - 1);
    return &levels[static_cast<size_t>(clamped)];
}

// Gives -1 for a stage without an entry, since 0 is a real index. Passed on to GetLevelDef, -1
// would quietly become the first level.
int32_t LevelParser::GetStageFirstLevel(int32_t stage) const
{
    const auto found = stageMap.find(stage);
    return found != stageMap.end() ? found->second : -1;
}

// Takes the last stage that starts at or before index. With stage 1 starting at 0 and stage 2 at
// 5, index 4 gives 1 and index 5 gives 2. Stopping at the first later start relies on stages and
// their starts rising together. An index before the first start, or an empty map, gives 1.
int32_t LevelParser::GetStageOfLevel(int32_t index) const
{
    int32_t stage = 1;
    for (const auto& entry : stageMap) {
        if (entry.second > index)
            break;
        stage = entry.first;
    }
    return stage;
}

// subLevel counts from 1: in a stage that starts at 5, index 6 gives 6 - 5 + 1 = 2. On false, when
// the stage found has no entry, both outputs stay untouched. index is not compared with the number
// of levels.
bool LevelParser::GetStageAndSubLevel(int32_t index, int32_t& stage, int32_t& subLevel) const
{
    const int32_t found = GetStageOfLevel(index);
    const int32_t first = GetStageFirstLevel(found);
    if (first < 0)
        return false;
    stage = found;
    subLevel = index - first + 1;
    return true;
}

// Null for an unknown name. The pointer leads into modes, so it does not survive loading another
// game file.
const std::vector<uint8_t>* LevelParser::FindModeItems(const std::string& name) const
{
    const auto found = modes.find(name);
    return found != modes.end() ? &found->second : nullptr;
}

// By list, compares configId without regard to case and returns the first match in definition
// order; otherwise looks up the id. HandleItem fills the list just while definitionOrder is set.
// The caller gets a plain pointer and no reference of its own to the node.
EvalItem* LevelParser::FindChoiceNode(const std::string& name, bool byList) const
{
    if (byList) {
        for (const RefPtr<EvalItem>& node : orderedItems) {
            if (SameNameNoCase(node->configId, name))
                return node.Get();
        }
        return nullptr;
    }
    const auto found = items.find(name);
    return found != items.end() ? found->second.Get() : nullptr;
}

// Searches as FindChoiceNode does, the list by configId and the map by id.
EvalFlair* LevelParser::FindItemDef(const std::string& name, bool byList) const
{
    if (byList) {
        for (const RefPtr<EvalFlair>& node : orderedFlairs) {
            if (SameNameNoCase(node->configId, name))
                return node.Get();
        }
        return nullptr;
    }
    const auto found = flairs.find(name);
    return found != flairs.end() ? found->second.Get() : nullptr;
}

EvalCustomer* LevelParser::FindCustomer(const std::string& id) const
{
    const auto found = customers.find(id);
    return found != customers.end() ? found->second.Get() : nullptr;
}

// Pairs levels by index and stops at the end of the shorter list.
void LevelParser::CopyRoomLooksTo(LevelParser& other)
{
    for (size_t i = 0; i < levels.size() && i < other.levels.size(); ++i)
        levels[i].CopyRoomLooks(other.levels[i]);
}

// Keeps a copy of the entry; null clears both the flag and the copy.
void LevelParser::SetFeaturedItem(const FeaturedEntry* entry)
{
    hasFeatured = entry != nullptr;
    featured = entry != nullptr ? *entry : FeaturedEntry();
}

// ---- customer files

void LevelParser::ParseCustomerFile()
{
    // The level is copied, so a Level element in this file alters currentLevel and not the record
    // it came from. Without a source it starts from the defaults of a fresh record.
    currentLevel = currentLevelSource != nullptr ? *currentLevelSource : LevelDef();
    customers.clear();
    customerImages.clear();
    customerTimes.clear();
    items.clear();
    flairs.clear();
    pickNums.clear();
    itemChoose = false;
    ignoreCustomers = false;
    // Starting values for customers, valid until a Customer element gives its own wait or decwait.
    runningWait = 3000.0f;
    runningDecrement = 800.0f;
    while (NextElement(true)) {
        if (element.type != XMLElement::TypeStart)
            FailText(DualString("Unexpected element: ") + element.value);
        // Refers into element, which the handlers overwrite as they read on, so it must not be
        // used after a handler has run.
        const DualString& name = element.value;
        if (name == "Item") {
            HandleItem();
        } else if (name == "Flair") {
            HandleFlair();
        } else if (name == "Customer") {
            HandleCustomer();
        } else if (name == "CustomerTime") {
            HandleCustomerTime();
        } else if (name == "CustomerImage") {
            HandleCustomerImage();
        } else if (name == "PickNum") {
            HandlePickNum();
        } else if (name == "ReplaceItem") {
            HandleReplaceItem();
        } else if (name == "IncludeFile") {
            HandleInclude();
        } else if (name == "IfDef") {
            HandleIfDef();
        } else if (name == "ItemChoose") {
            // Works from this point on: nodes take over the flag when they are made, and earlier
            // ones keep what they had.
            itemChoose = element.GetBoolRequired("val");
            ExpectEnd(true);
        } else if (name == "IgnoreCustomerXML") {
            ignoreCustomers = element.GetBoolRequired("val");
            ExpectEnd(true);
        } else if (name == "Level") {
            LevelDef changed = currentLevel;
            ReadLevelSettings(changed);
            ExpectEnd(true);
            currentLevel = std::move(changed);
        } else {
            FailText(DualString("Unexpected element: ") + name);
        }
    }
}

// Moves element on to the text and then to the end, so callers must have read their attributes
// before. The text is copied out before ExpectEnd replaces it.
std::string LevelParser::ReadRequiredText()
{
    ExpectElement(XMLElement::TypeText, true);
    std::string text = element.value.ToNarrowString();
    ExpectEnd(true);
    return text;
}

// Reads what the choice elements share. It has to run before ParseEntries, which looks at
// pickCount, eachEntry and the pickvar bag set here.
void LevelParser::ReadChoiceAttributes(EvalChance& node)
{
    node.itemChoose = itemChoose;
    // A type excludes picknum, which is read just when no type is given. "pickone" changes nothing
    // and leaves the node as it was created.
    const std::string type = element.GetString("type");
    if (type.empty()) {
        // No picknum means 1, and "2" is a fixed count. Text that does not start with a digit is
        // the id of a PickNum element read earlier; the node links it and sets its own count to 0.
        const std::string pickNum = element.GetString("picknum");
        if (pickNum.empty()) {
            node.pickCount = 1;
        } else if (StartsWithDigit(pickNum)) {
            node.pickCount = ParseIntValue(pickNum, "picknum", true, 1);
        } else {
            const auto found = pickNums.find(pickNum);
            if (found == pickNums.end())
                Fail("Picknum not found: %s", pickNum.c_str());
            node.pickNumNode = found->second;
            node.pickCount = 0;
        }
    } else if (SameNameNoCase(type, "pickone")) {
    } else if (SameNameNoCase(type, "pickmult")) {
        node.eachEntry = true;
    } else if (SameNameNoCase(type, "PickOneOrMore")) {
        node.eachEntry = true;
        node.pickOneOrMore = true;
    } else if (SameNameNoCase(type, "list")) {
        node.eachEntry = true;
        node.isList = true;
    } else if (SameNameNoCase(type, "shufflelist")) {
        node.eachEntry = true;
        node.isList = true;
        node.shuffle = true;
    } else if (SameNameNoCase(type, "pickvar")) {
        node.pickCount = -1;
    } else {
        Fail("Invalid type: %s", type.c_str());
    }
    node.id = element.GetStringRequired("id");
    element.TryGetString("configid", node.configId);
    element.TryGetInt("minlevel", node.minLevel);
    const std::string pickVar = element.GetString("pickvar");
    if (!pickVar.empty())
        node.SetPickVar(pickVar);
    node.pruneCategory = ParsePruneCategory(element.GetString("prunecat"));
}

// Splits the text into entries at commas and an entry into tokens at spaces: an optional count, a
// name, then further names. For "3* A B+,C" the factory makes a node from A and is called again
// with that node for B. The entry is added with count 3 and both seed flags set, and C follows
// with count 1.
void LevelParser::ParseEntries(EvalChance& node, const std::string& text, const Factory& factory)
{
    // A lone entry of a node that picks one needs no child, so the flag lets MakeItemEntry turn
    // the node itself into that item. A comma, a type that uses each entry, or another pick count
    // rules this out.
    const bool singleEntry = text.find(',') == std::string::npos && !node.eachEntry && node.pickCount == 1;
    TextScanner scanner;
    scanner.text = text.c_str();
    // One per text: once an entry had a token after its first name, "+" no longer marks later
    // entries as required.
    bool seenFurtherToken = false;
    // Holds a reference between factory calls, as a node fresh from the factory has no other owner
    // yet.
    RefPtr<EvalChance> entryNode;
    int32_t count = 1;
    bool sameSeed = false;
    bool reseed = false;
    bool lastPlus = false;
    bool firstToken = true;
    bool hasName = false;
    for (;;) {
        std::string token = scanner.ReadToken(" ,", false);
        if (token.empty())
            return;
        // The delimiter decides what comes next: a space brings more tokens for this entry, a
        // comma ends the entry, and the terminator ends the text too. The terminator is not
        // stepped over, which keeps the scanner inside the text.
        const char stop = scanner.text[scanner.position];
        if (stop != '\0')
            ++scanner.position;
        bool plus = false;
        bool times = false;
        // Two rounds take one "+" and one "*" off the end in either order, so "2+*" and "2*+" read
        // alike. A sign by itself would leave an empty name and is refused.
        for (int32_t i = 0; i < 2 && !token.empty(); ++i) {
            if (token.back() == '+' && !plus) {
                if (token.size() == 1)
                    Fail("Found isolated plus sign");
                plus = true;
                token.pop_back();
            } else if (token.back() == '*' && !times) {
                if (token.size() == 1)
                    Fail("Found isolated times sign");
                times = true;
                token.pop_back();
            }
        }
        // A number is a count just as the first token of an entry; in "time 3000 800" the numbers
        // go to the factory. On a count, "+" sets sameSeed and "*" sets both sameSeed and reseed,
        // while "+" on a name is passed on as FlagPlus.
        if (firstToken && StartsWithDigit(token)) {
            count = ParseIntValue(token, nullptr, true, 1);
            sameSeed = plus || times;
            reseed = times;
            // A count of 0 stands for the size of the pickvar bag: with four elements in it, "0 A"
            // adds A with count 4. With an empty bag it stays 0.
            if (count == 0 && !node.pickVarBag.empty())
                count = static_cast<int32_t>(node.pickVarBag.size());
        } else {
            if (hasName)
                seenFurtherToken = true;
            const int32_t flags = (plus ? FlagPlus : 0) | (singleEntry ? FlagSingleEntry : 0);
            entryNode = factory(entryNode.Get(), token, node, flags);
            hasName = true;
        }
        firstToken = false;
        lastPlus = plus;
        if (stop == ' ')
            continue;
        if (!hasName)
            Fail("Entry count without a name in %s", node.id.c_str());
        // The node being read may have become the entry itself; adding it would make it its own
        // child.
        if (entryNode.Get() != &node)
            node.AddEntry(entryNode.Get(), count, sameSeed, lastPlus && !seenFurtherToken, reseed);
        if (stop == '\0')
            return;
        entryNode = nullptr;
        count = 1;
        sameSeed = false;
        reseed = false;
        firstToken = true;
        hasName = false;
    }
}

// The item is registered after its text was parsed, so the text can name items defined above it
// but not the item itself. The attributes come first, because reading the text moves element on.
void LevelParser::HandleItem()
{
    RefPtr<EvalItem> node(new EvalItem());
    ReadChoiceAttributes(*node);
    const std::string flairName = element.GetString("flair");
    if (!flairName.empty()) {
        const auto found = flairs.find(flairName);
        if (found == flairs.end())
            Fail("Flair not found: %s", flairName.c_str());
        node->flairNode = found->second;
    }
    element.TryGetBool("AllowPrune", node->allowPrune);
    element.TryGetBool("Secondary", node->secondary);
    element.TryGetBool("Prune", node->prune);
    element.TryGetBool("AllowRearrange", node->allowRearrange);
    element.TryGetBool("AllowGroup", node->allowGroup);
    ParseEntries(*node, ReadRequiredText(), [this](EvalChance* entry, const std::string& token, EvalChance& read,
                                                   int32_t flags) { return MakeItemEntry(entry, token, read, flags); });
    // MakeItemEntry tries basic types before ids, so an item with such an id could not be reached
    // by name.
    if (GetItemTypeByName(node->id) != ItemTypeNone)
        Fail("Item id already exists as basic type: %s", node->id.c_str());
    if (!items.emplace(node->id, node).second)
        Fail("Item id already exists: %s", node->id.c_str());
    if (definitionOrder)
        orderedItems.push_back(node);
}

// Follows the order of HandleItem: attributes, text, then registration. The flags are dropped
// because MakeFlairEntry has no use for them; a "+" still reaches AddEntry through ParseEntries.
void LevelParser::HandleFlair()
{
    RefPtr<EvalFlair> node(new EvalFlair());
    ReadChoiceAttributes(*node);
    ParseEntries(*node, ReadRequiredText(),
                 [this](EvalChance* entry, const std::string& token, EvalChance& read, int32_t /*flags*/) {
                     return MakeFlairEntry(entry, token, read);
                 });
    if (!flairs.emplace(node->id, node).second)
        Fail("Flair id already exists: %s", node->id.c_str());
    if (definitionOrder)
        orderedFlairs.push_back(node);
}

// Makes or extends the node of one entry. The first name gives a basic type or an item defined
// earlier, and the names after it add ingredients or flairs. The result can differ from entry when
// a wrapper is made, so ParseEntries goes on with the returned node.
EvalChance* LevelParser::MakeItemEntry(EvalChance* entry, const std::string& token, EvalChance& node, int32_t flags)
{
    const int32_t tokenType = GetItemTypeByName(token);
    if (entry == nullptr) {
        if (tokenType == ItemTypeNone) {
            const auto found = items.find(token);
            if (found == items.end())
                Fail("Unknown item type: %s", token.c_str());
            return found->second.Get();
        }
        auto* readItem = dynamic_cast<EvalItem*>(&node);
        EvalItem* made = readItem;
        // For a single plain entry the read node takes the type itself, and ParseEntries then adds
        // no child. Otherwise a separate leaf is made.
        if ((flags & FlagSingleEntry) == 0 || readItem == nullptr) {
            made = new EvalItem();
            made->itemChoose = itemChoose;
        }
        made->itemType = tokenType;
        return made;
    }
    auto* made = static_cast<EvalItem*>(entry);
    // Sorts a further name into three cases: one of the dish's ingredients is stored as such, a
    // topping outside the set becomes a flair, and another item type is an invalid combination. An
    // entry without a basic type has no set and can take flairs alone.
    const ItemTypeSet* set =
        made->itemType != ItemTypeNone ? GetItemCombiner().GetIngredientSet(made->itemType) : nullptr;
    const bool ingredient = set != nullptr && set->Contains(tokenType);
    // Topping names are item type names too: after an item they are flairs unless the dish takes
    // them as ingredients.
    if (made->itemType != ItemTypeNone && tokenType != ItemTypeNone &&
        (ingredient || GetToppingTypeByName(token) == ItemTypeNone)) {
        if (!ingredient)
            Fail("Invalid item combo: %s", token.c_str());
        made->ingredientTypes.push_back(tokenType);
        return made;
    }
    // An item with an id comes from the file's definitions and may be used elsewhere, so the flair
    // goes on a wrapper around it. The wrapper's own id is empty, so the next flair of the entry
    // is put on it directly. The node being read may have an id too, but is changed in place.
    if (!made->id.empty() && made != &node) {
        auto* wrapper = new EvalItem();
        wrapper->itemChoose = itemChoose;
        wrapper->AddEntry(made, 1, false, false, false);
        made = wrapper;
    }
    RefPtr<EvalFlair> flair;
    // A flair id wins over a topping of the same name here, whereas MakeFlairEntry tries the item
    // types first.
    const auto found = flairs.find(token);
    if (found != flairs.end()) {
        flair = found->second;
    } else if (GetToppingTypeByName(token) != ItemTypeNone) {
        flair = new EvalFlair();
        flair->itemChoose = itemChoose;
        flair->flairType = GetToppingTypeByName(token);
    } else {
        // A wrapper made just above has no owner yet, so taking and dropping one reference frees
        // it before Fail. An entry held by ParseEntries has a count above 0 and is passed over.
        if (made->GetRefCount() == 0 && made != &node) {
            RefPtr<EvalItem> unused(made);
        }
        Fail("Invalid item combo: %s", token.c_str());
    }
    const bool plus = (flags & FlagPlus) != 0;
    // Flairs add up in stages. For an item followed by f, g and h, f is stored directly, g creates
    // an internal list of f and g, and h is appended to that list. flairRequired ends up true once
    // one of them carried a "+".
    if (!made->flairNode) {
        made->flairNode = flair;
        made->flairRequired = plus;
    } else if (made->flairNode->id == InternalFlairId) {
        made->flairNode->AddEntry(flair.Get(), 1, false, plus, false);
    } else {
        RefPtr<EvalFlair> both(new EvalFlair());
        both->id = InternalFlairId;
        both->isList = true;
        both->eachEntry = true;
        both->AddEntry(made->flairNode.Get(), 1, made->flairRequired, false, false);
        both->AddEntry(flair.Get(), 1, plus, false, false);
        made->flairNode = both;
    }
    if (plus)
        made->flairRequired = true;
    return made;
}

// Gives a leaf holding a type, or the shared node of a flair defined earlier. An entry takes one
// name, so a second one, recognised by entry being set, is an error.
EvalChance* LevelParser::MakeFlairEntry(EvalChance* entry, const std::string& token, EvalChance& node)
{
    if (entry != nullptr)
        Fail("Invalid flair combo: %s", token.c_str());
    int32_t leafType = ItemTypeNone;
    if (SameNameNoCase(token, "noflair")) {
        // Records an explicit "noflair", kept apart from ItemTypeNone, which here means that the
        // name is no item type.
        leafType = ItemTypeCount;
    } else {
        leafType = GetItemTypeByName(token);
        if (leafType == ItemTypeNone) {
            const auto found = flairs.find(token);
            if (found == flairs.end())
                Fail("Unknown flair type: %s", token.c_str());
            return found->second.Get();
        }
    }
    auto* leaf = new EvalFlair();
    leaf->itemChoose = itemChoose;
    leaf->flairType = leafType;
    if (node.itemChoose)
        leaf->configId = node.ChoiceName();
    return leaf;
}

// Resolves one name of a Customer text. Customer ids are tried first and so hide an item with the
// same id. An item is wrapped in a new customer that has it as its order.
EvalChance* LevelParser::MakeCustomerListEntry(EvalChance* entry, const std::string& token, EvalChance& node)
{
    if (entry != nullptr)
        FailText(DualString("No multi customer items allowed."));
    const auto customer = customers.find(token);
    if (customer != customers.end())
        return customer->second.Get();
    const auto item = items.find(token);
    if (item == items.end())
        Fail("Id not found: %s", token.c_str());
    auto* made = new EvalCustomer();
    made->itemChoose = itemChoose;
    made->orderNode = item->second;
    // Relies on HandleCustomer having read the attributes before the text, and on node being a
    // customer, which the cast does not check.
    made->CopySettingsFrom(static_cast<EvalCustomer&>(node));
    return made;
}

void LevelParser::HandleCustomer()
{
    // Skips the element and its optional text without reading the attributes, so a skipped
    // customer changes neither runningWait nor runningDecrement.
    if (ignoreCustomers) {
        bool more = NextElement(true);
        if (more && element.type == XMLElement::TypeText)
            more = NextElement(true);
        if (!more || element.type != XMLElement::TypeEnd)
            Fail("Expecting end element");
        return;
    }
    RefPtr<EvalCustomer> node(new EvalCustomer());
    ReadChoiceAttributes(*node);
    float value = 0.0f;
    if (element.TryGetFloat("wait", value)) {
        // The negated comparison refuses NaN as well, which a test for less than 5 would let
        // through.
        if (!(value >= 5.0f))
            Fail("Customer wait must be at least 5: %s", element.GetString("wait").c_str());
        runningWait = value;
    }
    if (element.TryGetFloat("decwait", value))
        runningDecrement = value;
    // A customer without its own wait repeats the last one given: after wait="2000" the next
    // customers get 2000 until another value comes. The decrement carries over in the same way.
    node->wait = runningWait;
    node->decrement = runningDecrement;
    const std::string image = element.GetString("image");
    if (!image.empty()) {
        // A built-in customer type wins over a CustomerImage id. For the latter, kind stays
        // negative and pictureNode is linked instead.
        node->kind = GetCustomerTypeByName(image);
        if (node->kind < 0) {
            const auto found = customerImages.find(image);
            if (found == customerImages.end())
                Fail("Customer image not found: %s", image.c_str());
            node->pictureNode = found->second;
        }
    }
    const std::string time = element.GetString("time");
    if (!time.empty()) {
        const auto found = customerTimes.find(time);
        if (found == customerTimes.end())
            Fail("Customer time not found: %s", time.c_str());
        node->timeNode = found->second;
    }
    element.TryGetInt("SpaceItemNum", node->spaceItemNum);
    element.TryGetInt("SpaceCustomerNum", node->spaceCustomerNum);
    element.TryGetBool("SundaeShakeRestriction", node->sundaeShakeRestriction);
    element.TryGetBool("ShakeDrinkRestriction", node->shakeDrinkRestriction);
    element.TryGetBool("SideSnackRestriction", node->sideSnackRestriction);
    element.TryGetBool("SnackFlairRestriction", node->snackFlairRestriction);
    element.TryGetBool("AllowWeirdOrders", node->allowWeirdOrders);
    element.TryGetBool("SecondaryRequired", node->secondaryRequired);
    // The text is optional; without it the customer has no entries. This moves element on, so the
    // attributes have to be read above.
    if (!NextElement(true))
        Fail("Expecting end element");
    if (element.type == XMLElement::TypeText) {
        ParseEntries(*node, element.value.ToNarrowString(),
                     [this](EvalChance* entry, const std::string& token, EvalChance& read, int32_t /*flags*/) {
                         return MakeCustomerListEntry(entry, token, read);
                     });
        ExpectEnd(true);
    } else if (element.type != XMLElement::TypeEnd) {
        Fail("Expecting end element");
    }
    // Registered after its text was read, so a customer can list those defined above it but not
    // itself.
    if (!customers.emplace(node->id, node).second)
        Fail("Customer id already exists: %s", node->id.c_str());
}

// A built-in type in the text becomes a new leaf with its number, and another name links a
// CustomerImage read earlier. Two names without a comma between them fail, because entry is then
// already set.
void LevelParser::HandleCustomerImage()
{
    RefPtr<EvalCustomerImage> node(new EvalCustomerImage());
    ReadChoiceAttributes(*node);
    ParseEntries(*node, ReadRequiredText(),
                 [this](EvalChance* entry, const std::string& token, EvalChance& /*read*/, int32_t /*flags*/) {
                     if (entry != nullptr)
                         Fail("You probably missed a comma in your image list.");
                     const int32_t kind = GetCustomerTypeByName(token);
                     if (kind < 0) {
                         const auto found = customerImages.find(token);
                         if (found == customerImages.end())
                             Fail("Customer image not found: %s", token.c_str());
                         return static_cast<EvalChance*>(found->second.Get());
                     }
                     auto* leaf = new EvalCustomerImage();
                     leaf->value = kind;
                     // Both results are cast to the base pointer because a lambda without a stated
                     // return type needs its returns to agree.
                     return static_cast<EvalChance*>(leaf);
                 });
    if (!customerImages.emplace(node->id, node).second)
        Fail("CustomerImage id already exists: %s", node->id.c_str());
}

// An entry is the word "time" with up to four numbers, or the id of a CustomerTime read earlier.
// For "time 3000 800" the first token makes an empty node; the later calls get it back as entry
// and store values[0] = 3000 and values[1] = 800, leaving valueCount at 2.
void LevelParser::HandleCustomerTime()
{
    RefPtr<EvalCustomerTime> node(new EvalCustomerTime());
    ReadChoiceAttributes(*node);
    ParseEntries(*node, ReadRequiredText(),
                 [this](EvalChance* entry, const std::string& token, EvalChance& /*read*/, int32_t /*flags*/) {
                     if (entry == nullptr) {
                         if (token == "time")
                             return static_cast<EvalChance*>(new EvalCustomerTime());
                         const auto found = customerTimes.find(token);
                         if (found == customerTimes.end())
                             Fail("Time not found: %s", token.c_str());
                         return static_cast<EvalChance*>(found->second.Get());
                     }
                     auto* time = static_cast<EvalCustomerTime*>(entry);
                     // Tested before valueCount is used as an index, so a fifth number is refused
                     // rather than written.
                     if (time->valueCount >= 4)
                         Fail("Too many parameters for customer time.");
                     const float value = ParseFloatValue(token, nullptr, true, 0.0f);
                     // The first of three values is the patience: below 5 ticks its five
                     // thresholds would collapse to nothing.
                     if (time->valueCount == 0 && !(value >= 5.0f))
                         Fail("Customer time must be at least 5: %s", token.c_str());
                     time->values[time->valueCount++] = value;
                     return entry;
                 });
    if (!customerTimes.emplace(node->id, node).second)
        Fail("CustomerTime id already exists: %s", node->id.c_str());
}

// Entries are pairs of count and value, since ParseEntries takes the first number of an entry as
// its count. "2 1,1 3" adds the value 1 with count 2 and the value 3 with count 1. A number alone
// fails as a count without a name.
void LevelParser::HandlePickNum()
{
    RefPtr<EvalPickNum> node(new EvalPickNum());
    ReadChoiceAttributes(*node);
    // Registered before its text is read, unlike the other elements. The text holds numbers and no
    // ids, so the list still cannot refer to itself.
    if (!pickNums.emplace(node->id, node).second)
        Fail("PickNum id already exists: %s", node->id.c_str());
    ParseEntries(*node, ReadRequiredText(),
                 [](EvalChance* entry, const std::string& token, EvalChance& /*read*/, int32_t /*flags*/) {
                     if (entry != nullptr)
                         Fail("You probably missed a comma in your picknum list.");
                     const int32_t value = ParseIntValue(token, "PickNum parsing", true, 1);
                     auto* leaf = new EvalPickNum();
                     leaf->value = value;
                     return static_cast<EvalChance*>(leaf);
                 });
}

// Relinks items already built: the children of parent listed in the text give way to the new item.
// The parent is changed in place, so other items that link it see the change too. Both are looked
// up by id, not by configId.
void LevelParser::HandleReplaceItem()
{
    const std::string parentId = element.GetString("parent");
    const std::string newId = element.GetString("new");
    EvalItem* parent = FindChoiceNode(parentId, false);
    if (parent == nullptr)
        Fail("Parent item not found: %s", parentId.c_str());
    EvalItem* replacement = FindChoiceNode(newId, false);
    if (replacement == nullptr)
        Fail("Parent item not found: %s", newId.c_str());
    const std::string text = ReadRequiredText();
    TextScanner scanner;
    scanner.text = text.c_str();
    for (std::string id = scanner.ReadToken(", ", true); !id.empty(); id = scanner.ReadToken(", ", true)) {
        // A refusal ends the parse, because an item below itself would close a loop in the graph.
        // Children replaced before that stay replaced.
        if (!parent->ReplaceChild(id, replacement))
            Fail("ReplaceItem would put %s below itself", newId.c_str());
    }
}

} // namespace Vorn
