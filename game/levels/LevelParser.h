#pragma once

#include "game/levels/LevelDef.h"
#include "game/items/menu/OrderMenu.h"
#include "game/levels/OrderNodes.h"

#include "KelLib/KelParser.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorn {

// Prune category names ("Generic" 0 to "Clown" 15, any case); empty gives 16 (none). Any other
// name throws "Unknown Prune Category: %s".
int32_t ParsePruneCategory(const std::string& name);

// A name from level data that becomes a file path (customer, layout, path and picture files)
// must stay inside the data folder: no absolute path, "..", backslash, drive letter or control
// character.
bool IsDataRelativeName(const std::string& name);

// Reads the two XML grammars of the level data: level files (level records, their template and
// named menu lists) and customer files (the nodes of the weighted random order language). It
// keeps the nodes of the last customer file read until the next one, prunes them against a menu
// and draws customers from them. Main thread only.
class LevelParser : public KelParser {
public:
    LevelParser();
    ~LevelParser() override;

    void ParseDocument() override;

    // Reads a level file: levels, stage map and modes start empty.
    bool LoadGameFile(const std::string& path);
    // Reads a customer file: every node map starts empty.
    bool LoadCustomerFile(const std::string& path);

    // The level at the index clamped to the valid range; null without levels. Valid until the
    // next LoadGameFile.
    LevelDef* GetLevelDef(int32_t index);
    int32_t GetLevelCount() const { return static_cast<int32_t>(levels.size()); }
    // -1 when the stage has no level.
    int32_t GetStageFirstLevel(int32_t stage) const;
    int32_t GetStageOfLevel(int32_t index) const;
    bool GetStageAndSubLevel(int32_t index, int32_t& stage, int32_t& subLevel) const;
    // The menu item ids of the named mode (any case); null when there is none.
    const std::vector<uint8_t>* FindModeItems(const std::string& name) const;
    // byList: the first node of the definition-ordered list whose configid is the name (any
    // case); otherwise the node of that id. Null when absent.
    EvalItem* FindChoiceNode(const std::string& name, bool byList) const;
    EvalFlair* FindItemDef(const std::string& name, bool byList) const;
    EvalCustomer* FindCustomer(const std::string& id) const;
    void CopyRoomLooksTo(LevelParser& other);

    // The menu that pruning and mode lists ask; not owned, null for "everything".
    void SetMenu(const OrderMenu* orderMenu) { menu = orderMenu; }
    // The item the player chose for the newest level; copied, cleared by FixFeaturedOrders.
    void SetFeaturedItem(const FeaturedEntry* entry);
    // The level whose customer file is read next; not owned, null for none. It must stay valid
    // while customer files are read (GetLevelDef's records do until the next LoadGameFile). Each
    // customer file read starts the current level afresh as a copy of it, so a file's Level
    // element changes that one load and never the record.
    void SetCurrentLevel(const LevelDef* level) { currentLevelSource = level; }
    // The level being loaded: the record given to SetCurrentLevel (a fresh record without one)
    // with the settings of the last customer file's Level element.
    const LevelDef& GetCurrentLevel() const { return currentLevel; }
    // Nodes made from now on are also kept in file order (the complex-item parser).
    void SetDefinitionOrder(bool on) { definitionOrder = on; }

    // Makes the customer node of the id the root that draws customers; "Need customers" when the
    // last customer file has none of that id.
    bool SelectCustomerRoot(const std::string& id);
    // Prunes the root against the menu, draws its customers, makes sure of the featured item and
    // lets Mimics copy. In story modes a root pruned to nothing fails with "Need customers".
    bool DrawLevelCustomers(CustomerList& customers, int32_t seed, bool storyMode);
    // Draws the root into the list with the seed (a fresh one when 0 or less).
    bool DoEvalCurCustomer(CustomerList& customers, int32_t seed);
    void PruneCustomerTree(EvalCustomer& node);
    void PruneItemNode(EvalItem* node);
    bool PruneItemFlair(EvalItem& node);
    void PruneFlairNode(EvalFlair& node);
    void FixFeaturedOrders(CustomerList& customers);
    bool CanProduceFeatured(EvalCustomer& node);
    int32_t CountFeaturedInOrder(const DrawnCustomer& customer) const;
    bool IsFeaturedItem(const OrderPiece& piece) const;
    static void ApplyMimicOrders(CustomerList& customers);

private:
    using Factory = std::function<EvalChance*(EvalChance* entry, const std::string& token, EvalChance& node,
                                              int32_t flags)>;
    template <typename T>
    using NodeMap = std::map<std::string, RefPtr<T>, NoCaseLess>;

    void ParseGameFile();
    void ParseCustomerFile();
    void ReadLevelAttributes(LevelDef& level, bool isLevel);
    void ReadLevelSettings(LevelDef& level);
    void ReadLevelElement();
    void ReadDefVals();
    void ReadMode();
    void NumberLevels();
    std::string ReadRequiredText();
    void ReadChoiceAttributes(EvalChance& node);
    void ParseEntries(EvalChance& node, const std::string& text, const Factory& factory);
    void HandleItem();
    void HandleFlair();
    void HandleCustomer();
    void HandleCustomerImage();
    void HandleCustomerTime();
    void HandlePickNum();
    void HandleReplaceItem();
    EvalChance* MakeItemEntry(EvalChance* entry, const std::string& token, EvalChance& node, int32_t flags);
    EvalChance* MakeFlairEntry(EvalChance* entry, const std::string& token, EvalChance& node);
    EvalChance* MakeCustomerListEntry(EvalChance* entry, const std::string& token, EvalChance& node);
    bool IsAvailable(int32_t type) const;
    bool AcceptsName(const std::string& name) const;
    void EnsureFeaturedOrders(CustomerList& customers);
    bool ForceFeaturedItem(EvalItem& node);
    bool ForceFeaturedFlair(EvalFlair* node);
    bool FeaturedCategoryMatches() const;
    bool FeaturedKey(int32_t type) const;
    // Draws the node again with featured marking on; empty when it yields nobody.
    CustomerList Redraw(EvalCustomer& node);

    std::vector<LevelDef> levels;
    LevelDef defVals;
    std::string gameFilePath;
    std::map<int32_t, int32_t> stageMap;
    std::map<std::string, std::vector<uint8_t>, NoCaseLess> modes;
    bool gameFile = false;
    const LevelDef* currentLevelSource = nullptr;
    LevelDef currentLevel;
    RefPtr<EvalCustomer> currentCustomer;
    NodeMap<EvalCustomer> customers;
    NodeMap<EvalCustomerImage> customerImages;
    NodeMap<EvalCustomerTime> customerTimes;
    NodeMap<EvalItem> items;
    NodeMap<EvalFlair> flairs;
    NodeMap<EvalPickNum> pickNums;
    bool definitionOrder = false;
    std::vector<RefPtr<EvalItem>> orderedItems;
    std::vector<RefPtr<EvalFlair>> orderedFlairs;
    bool itemChoose = false;
    bool ignoreCustomers = false;
    float runningWait = 3000.0f;
    float runningDecrement = 800.0f;
    const OrderMenu* menu = nullptr;
    bool hasFeatured = false;
    FeaturedEntry featured;
};

} // namespace Vorn
