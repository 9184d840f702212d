/*
 * Turns named nodes of a customer file into items for the item catalog. ReadComplexItemDefinitions
 * has to fill the parser first. Each name the catalog asks for is then looked up and generated,
 * and the first piece's item becomes the prototype.
 */
#include "game/levels/MenuPrototypes.h"

#include "game/levels/LevelParser.h"
#include "game/levels/OrderNodes.h"

namespace Vorn {

namespace {

// Pick nodes take their first entry while the scope lives, so a named dish always shows the same.
class FirstChoiceScope {
public:
    FirstChoiceScope() { GetOrderState().firstEntryMode = true; }
    ~FirstChoiceScope() { GetOrderState().firstEntryMode = false; }
    FirstChoiceScope(const FirstChoiceScope&) = delete;
    FirstChoiceScope& operator=(const FirstChoiceScope&) = delete;
};

} // namespace

bool ReadComplexItemDefinitions(LevelParser& definitions, const std::string& path)
{
    // Must come before the load, since only nodes made afterwards enter the ordered lists that
    // byList searches.
    definitions.SetDefinitionOrder(true);
    return definitions.LoadCustomerFile(path);
}

RefPtr<Item> GenerateNamedPrototype(const LevelParser& definitions, const std::string& name, bool byList)
{
    EvalItem* node = definitions.FindChoiceNode(name, byList);
    if (node == nullptr)
        return nullptr;
    OrderList list;
    {
        FirstChoiceScope firstChoice;
        GetOrderState().BeginRun();
        Generate(*node, list);
    }
    return list.empty() ? nullptr : list.front().item;
}

NamedPrototypeSource NamedPrototypesFrom(const LevelParser& definitions)
{
    // Captures the parser by reference, so it must outlive the returned source.
    return [&definitions](const std::string& name, bool byList) {
        return GenerateNamedPrototype(definitions, name, byList);
    };
}

void BuildItemCatalog(const LevelParser* definitions)
{
    if (definitions != nullptr)
        GetItemCatalog().Build(NamedPrototypesFrom(*definitions));
    else
        GetItemCatalog().Build();
}

} // namespace Vorn
