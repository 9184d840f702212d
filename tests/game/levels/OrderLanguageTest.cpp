/*
 * Checks the language in which customer files describe orders, from parsing to the finished list
 * of customers. In the common path a CustomerFile writes XML to a temporary folder and loads it,
 * Draw selects a root customer and evaluates it with a fixed seed, and Types reduces an order to
 * the item types to compare. Tests of level drawing call DrawLevelCustomers instead, with a menu
 * to prune against or a featured item to force. A few tests work on nodes or hand-made customers
 * directly. Drawing and pruning can change the parsed nodes, so some tests load the file again
 * before drawing a second time.
 */
#include "game/levels/LevelParser.h"

#include "game/items/core/ComplexItem.h"
#include "game/items/core/Item.h"
#include "game/items/core/ItemTypes.h"
#include "game/items/dishes/ItemCombiner.h"
#include "tests/game/levels/ParserMessage.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// A menu that holds the listed types in every category and accepts the listed names.
class ListMenu : public OrderMenu {
public:
    // The category argument is ignored. Types and names are separate filters, and a default
    // ListMenu has both sets empty, so it refuses everything.
    bool IsTypeAvailable(int32_t type, int32_t) const override { return types.count(type) != 0; }
    bool AcceptsName(const std::string& name) const override { return names.count(name) != 0; }
    int32_t GetIdByName(const std::string&) const override { return -1; }

    std::set<int32_t> types;
    std::set<std::string> names;
};

// A customer file read into a parser; the combiner is set up once for the run.
struct CustomerFile {
    // Kept as a member so that the written file still exists when a test loads "c.xml" a second
    // time through folder.path.
    test::TempFolder folder;
    LevelParser parser;
    // The result is stored rather than asserted, because some tests expect the load to fail and
    // then look at the parser's message.
    bool loaded = false;

    explicit CustomerFile(const std::string& body)
    {
        // A function-local static is initialised once, on the first construction, so Init runs
        // before the first file is parsed and is not repeated for later files.
        static const bool combinerReady = [] {
            GetItemCombiner().Init();
            return true;
        }();
        (void)combinerReady;
        loaded = parser.LoadCustomerFile(folder.Write("c.xml", body));
    }

    // Draws the root with a fixed seed; fails the test on an error.
    CustomerList Draw(const std::string& root, int32_t seed = 7)
    {
        CustomerList customers;
        // These are EXPECT checks because ASSERT cannot be used in a function that returns a
        // value. After a failure the steps below still run and the caller gets whatever was drawn,
        // so callers check the size before indexing or use at().
        EXPECT_TRUE(loaded) << test::ParserMessage(parser);
        EXPECT_TRUE(parser.SelectCustomerRoot(root)) << test::ParserMessage(parser);
        EXPECT_TRUE(parser.DoEvalCurCustomer(customers, seed)) << test::ParserMessage(parser);
        return customers;
    }
};

// Looks at the first order only; pieces in orders[1] have to be checked separately.
std::vector<int32_t> Types(const DrawnCustomer& customer)
{
    std::vector<int32_t> types;
    for (const OrderPiece& piece : customer.orders[0])
        types.push_back(piece.item->type);
    return types;
}

TEST(OrderLanguage, APickOfTwoFromTwoEntriesYieldsBothInEntryOrder)
{
    // The number before a name depends on the node: in a pick node it is a weight, in a list node
    // a repeat count. So "3 Bacon" gives a single bacon here, while "6 Order" gives six customers.
    // With two picks from two entries the weights cannot change the result.
    CustomerFile file("<Item id=\"Order\" picknum=\"2\">1 Lettuce, 3 Bacon</Item>"
                      "<Customer id=\"L1\" type=\"list\">6 Order</Customer>");
    const CustomerList customers = file.Draw("L1");
    ASSERT_EQ(customers.size(), 6u);
    for (const DrawnCustomer& customer : customers)
        EXPECT_EQ(Types(customer), (std::vector<int32_t> { ItemType::Lettuce, ItemType::Bacon }));
}

TEST(OrderLanguage, AnEntryOfWeightHundredIsAlwaysPicked)
{
    // Weight 100 means certain, not just likely. Bacon takes one of the two picks each time, and
    // the entries of weight 1 compete for the other.
    CustomerFile file("<Item id=\"Order\" picknum=\"2\">100 Bacon, 1 Lettuce, 1 Cheese</Item>"
                      "<Customer id=\"L1\" type=\"list\">20 Order</Customer>");
    for (const DrawnCustomer& customer : file.Draw("L1")) {
        const std::vector<int32_t> types = Types(customer);
        ASSERT_EQ(types.size(), 2u);
        EXPECT_EQ(types[0], ItemType::Bacon);
        EXPECT_TRUE(types[1] == ItemType::Lettuce || types[1] == ItemType::Cheese);
    }
}

TEST(OrderLanguage, PickMultTakesWeightHundredAndNeverZero)
{
    // With pickmult the entries are decided one by one, so the number of pieces varies. Cheese at
    // 50 may come or stay away and is left unchecked; bacon at 100 must come first and lettuce at
    // 0 must not appear.
    CustomerFile file("<Item id=\"Order\" type=\"pickmult\">100 Bacon, 0 Lettuce, 50 Cheese</Item>"
                      "<Customer id=\"L1\" type=\"list\">20 Order</Customer>");
    for (const DrawnCustomer& customer : file.Draw("L1")) {
        const std::vector<int32_t> types = Types(customer);
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types[0], ItemType::Bacon);
        for (int32_t type : types)
            EXPECT_NE(type, ItemType::Lettuce);
    }
}

TEST(OrderLanguage, SameSeedRepeatsComeOutAlike)
{
    // The plus after the count makes the repeats share one seed: "3+ Mix" gives three equal
    // pieces, while "3 Mix" draws anew for each piece.
    CustomerFile file("<Item id=\"Mix\">Bacon, Lettuce, Cheese, Tomato, Onions</Item>"
                      "<Item id=\"Alike\" type=\"list\">3+ Mix</Item>"
                      "<Item id=\"Apart\" type=\"list\">3 Mix</Item>"
                      "<Customer id=\"A\" type=\"list\">20 Alike</Customer>"
                      "<Customer id=\"B\" type=\"list\">20 Apart</Customer>");
    for (const DrawnCustomer& customer : file.Draw("A")) {
        const std::vector<int32_t> types = Types(customer);
        ASSERT_EQ(types.size(), 3u);
        EXPECT_EQ(types[0], types[1]);
        EXPECT_EQ(types[1], types[2]);
    }
    // A customer of root B may still get three equal pieces by chance, about once in 25 with five
    // equal choices. So only one mixed order among the twenty is asked for.
    int32_t mixed = 0;
    for (const DrawnCustomer& customer : file.Draw("B")) {
        const std::vector<int32_t> types = Types(customer);
        mixed += types[0] != types[1] || types[1] != types[2] ? 1 : 0;
    }
    EXPECT_GT(mixed, 0);
}

TEST(OrderLanguage, AllZeroWeightsBecomeOneForGood)
{
    CustomerFile file("<Item id=\"Order\">0 Bacon, 0 Lettuce, 0 Cheese</Item>"
                      "<Customer id=\"L1\" type=\"list\">30 Order</Customer>");
    std::set<int32_t> seen;
    for (const DrawnCustomer& customer : file.Draw("L1"))
        seen.insert(Types(customer).at(0));
    // Thirty customers are drawn so that each of the three entries shows up, which proves that a
    // node with only zero weights is still drawn from.
    EXPECT_EQ(seen, (std::set<int32_t> { ItemType::Bacon, ItemType::Lettuce, ItemType::Cheese }));
    // The change is stored in the node and not just used during the draw: three entries of weight
    // 1 give a total of 3.
    EXPECT_EQ(file.parser.FindChoiceNode("Order", false)->totalWeight, 3);
}

TEST(OrderLanguage, EntryTextEdges)
{
    // Separators are strict but not an error. A blank before the comma leaves "Cut" without
    // entries, and a doubled comma leaves "Twice" with one, yet the file loads.
    CustomerFile file("<Item id=\"Cut\" type=\"list\">2 Bacon ,3 Lettuce</Item>"
                      "<Item id=\"Twice\" type=\"list\">2 Bacon,,3 Lettuce</Item>"
                      "<Item id=\"Marks\" type=\"list\">2* Bacon, 1 Lettuce+</Item>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    EXPECT_TRUE(file.parser.FindChoiceNode("Cut", false)->entries.empty());
    EXPECT_EQ(file.parser.FindChoiceNode("Twice", false)->entries.size(), 1u);
    const EvalItem& marks = *file.parser.FindChoiceNode("Marks", false);
    ASSERT_EQ(marks.entries.size(), 2u);
    // The star in "2* Bacon" sets both seed flags and keeps the count 2, whereas the plus after a
    // name, as in "Lettuce+", marks the entry as required. The total is 2 + 1 = 3.
    EXPECT_TRUE(marks.entries[0].sameSeed);
    EXPECT_TRUE(marks.entries[0].reseed);
    EXPECT_EQ(marks.entries[0].weight, 2);
    EXPECT_TRUE(marks.entries[1].required);
    EXPECT_EQ(marks.totalWeight, 3);
}

// Each number says how many times its own place, counted from 1, goes into the bag. "2,0,1" puts
// in 1 twice, 2 not at all and 3 once, which gives {1, 1, 3}.
TEST(OrderLanguage, PickVarCountsFillTheBagByTheirPlace)
{
    struct Row {
        const char* text;
        std::vector<int32_t> bag;
    };
    static const Row rows[] = {
        { "2,0,1", { 1, 1, 3 } },
        // A count that is not a positive number adds nothing, and the counts after it still count.
        { "two,2", { 2, 2 } },
        { "-3,1", { 2 } },
        { "1x,2", { 1, 2, 2 } },
        { " 1 , 1", { 1, 2 } },
        { "3", { 1, 1, 1 } },
        { ",1", { 2 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The node is used on its own, without a parser, since SetPickVar needs only the text. As
        // the rows show, digits are read up to the first other character, so "1x" counts as 1, and
        // blanks around a number do no harm.
        EvalChance node;
        node.SetPickVar(row.text);
        EXPECT_EQ(node.pickVarBag, row.bag);
    }
}

TEST(OrderLanguage, PickVarBagRunsOut)
{
    // The bag values are pick counts. "0,2" gives {2, 2}, and each customer takes one value out
    // and orders that many pieces. Two customers use up the bag, so the third has nothing to take
    // and the draw fails.
    CustomerFile file("<Item id=\"Order\" type=\"pickvar\" pickvar=\"0,2\">Bacon, Lettuce, Cheese</Item>"
                      "<Customer id=\"Two\" type=\"list\">2 Order</Customer>"
                      "<Customer id=\"Three\" type=\"list\">3 Order</Customer>");
    for (const DrawnCustomer& customer : file.Draw("Two"))
        EXPECT_EQ(Types(customer).size(), 2u);
    // Loads the file again so that the second root starts from freshly read nodes and a full bag.
    ASSERT_TRUE(file.parser.LoadCustomerFile(file.folder.path + "c.xml"));
    ASSERT_TRUE(file.parser.SelectCustomerRoot("Three"));
    CustomerList customers;
    EXPECT_FALSE(file.parser.DoEvalCurCustomer(customers, 7));
    EXPECT_EQ(test::ParserMessage(file.parser), "Not enough entries in pickvar empty.");
}

TEST(OrderLanguage, PickNumNodeGivesTheCount)
{
    // picknum may name a PickNum node instead of giving a number. In "30 2" the first number is
    // the entry's weight and the second the value; as the only entry it always comes up, so each
    // order has two pieces.
    CustomerFile file("<PickNum id=\"N\">30 2</PickNum>"
                      "<Item id=\"Order\" picknum=\"N\">Bacon, Lettuce, Cheese</Item>"
                      "<Customer id=\"L1\" type=\"list\">10 Order</Customer>");
    for (const DrawnCustomer& customer : file.Draw("L1"))
        EXPECT_EQ(Types(customer).size(), 2u);
}

TEST(OrderLanguage, ForceEntryMakesOneEntryCertain)
{
    EvalChance node;
    RefPtr<EvalChance> a(new EvalChance());
    RefPtr<EvalChance> b(new EvalChance());
    node.AddEntry(a.Get(), 100, false, false, false);
    node.AddEntry(b.Get(), 20, false, false, false);
    // Forcing sets the chosen entry to 100, the others to 0 and the total to match, so it falls
    // from 120 to 100.
    node.ForceEntry(1);
    EXPECT_EQ(node.entries[0].weight, 0);
    EXPECT_EQ(node.entries[1].weight, 100);
    EXPECT_EQ(node.totalWeight, 100);
    // In a list the same field is a repeat count, so forcing must leave it alone; 100 would mean a
    // hundred repeats.
    node.isList = true;
    node.entries[1].weight = 5;
    node.ForceEntry(1);
    EXPECT_EQ(node.entries[1].weight, 5);
}

TEST(OrderLanguage, ReplaceItemSwapsChildrenButNeverMakesALoop)
{
    // The replacement matches "side" without regard to case and also reaches below the parent:
    // Order holds Side directly and again through Inner, so both pieces become cheese.
    CustomerFile file("<Item id=\"Side\">Lettuce</Item><Item id=\"Other\">Cheese</Item>"
                      "<Item id=\"Inner\" type=\"list\">Side</Item>"
                      "<Item id=\"Order\" type=\"list\">Inner, Side</Item>"
                      "<ReplaceItem parent=\"Order\" new=\"Other\">side</ReplaceItem>"
                      "<Customer id=\"L1\" type=\"list\">Order</Customer>");
    const CustomerList customers = file.Draw("L1");
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(Types(customers[0]), (std::vector<int32_t> { ItemType::Cheese, ItemType::Cheese }));

    // Outer already holds Order, so putting Outer in place of Side inside Order would make the
    // tree contain itself, and evaluating it would never end. The load refuses this.
    CustomerFile loop("<Item id=\"Side\">Lettuce</Item>"
                      "<Item id=\"Order\" type=\"list\">Side</Item>"
                      "<Item id=\"Outer\" type=\"list\">Order</Item>"
                      "<ReplaceItem parent=\"Order\" new=\"Outer\">Side</ReplaceItem>");
    EXPECT_FALSE(loop.loaded);
    EXPECT_EQ(test::ParserMessage(loop.parser), "ReplaceItem would put Outer below itself");
}

TEST(OrderLanguage, BrokenCustomerFilesFailWithTheirMessages)
{
    // The name only labels the row in a failure trace. The body is a whole customer file, and the
    // message must match the parser's text exactly.
    struct Row {
        const char* name;
        const char* body;
        const char* message;
    };
    // Some rows also fix rules and limits: ids "a" and "A" collide because case is ignored, 1001
    // repeats is just above the maximum of 1000, and a time of 4 just below the minimum of 5.
    static const Row rows[] = {
        { "element", "<Dish id=\"a\">Bacon</Dish>", "Unexpected element: Dish" },
        { "type", "<Item id=\"a\" type=\"some\">Bacon</Item>", "Invalid type: some" },
        { "picknum", "<Item id=\"a\" picknum=\"N\">Bacon</Item>", "Picknum not found: N" },
        { "no text", "<Item id=\"a\"/>", "Expecting element text" },
        { "no id", "<Item>Bacon</Item>", "id parameter required" },
        { "unknown item", "<Item id=\"a\">Pie</Item>", "Unknown item type: Pie" },
        { "basic id", "<Item id=\"Bacon\">Lettuce</Item>", "Item id already exists as basic type: Bacon" },
        { "twice", "<Item id=\"a\">Bacon</Item><Item id=\"A\">Bacon</Item>", "Item id already exists: A" },
        { "flair", "<Item id=\"a\" flair=\"f\">Bacon</Item>", "Flair not found: f" },
        { "plus", "<Item id=\"a\" type=\"list\">Bacon, +</Item>", "Found isolated plus sign" },
        { "times", "<Item id=\"a\" type=\"list\">* Bacon</Item>", "Found isolated times sign" },
        { "combo", "<Item id=\"a\">Bacon Onions</Item>", "Invalid item combo: Onions" },
        { "flair combo", "<Flair id=\"f\">Cherry Ketchup</Flair>", "Invalid flair combo: Ketchup" },
        { "flair type", "<Flair id=\"f\">Glitter</Flair>", "Unknown flair type: Glitter" },
        { "category", "<Item id=\"a\" prunecat=\"Lunch\">Bacon</Item>", "Unknown Prune Category: Lunch" },
        { "customer id", "<Customer id=\"c\">Pie</Customer>", "Id not found: Pie" },
        { "multi", "<Item id=\"a\">Bacon</Item><Customer id=\"c\">a a</Customer>",
          "No multi customer items allowed." },
        { "image", "<Customer id=\"c\" image=\"Ghost\"/>", "Customer image not found: Ghost" },
        { "time", "<Customer id=\"c\" time=\"T\"/>", "Customer time not found: T" },
        { "time values", "<CustomerTime id=\"t\">time 10 2 3 4 5</CustomerTime>",
          "Too many parameters for customer time." },
        { "time name", "<CustomerTime id=\"t\">clock 1</CustomerTime>", "Time not found: clock" },
        { "short time", "<CustomerTime id=\"t\">time 4 1 500</CustomerTime>", "Customer time must be at least 5: 4" },
        { "short wait", "<Customer id=\"c\" wait=\"2\"/>", "Customer wait must be at least 5: 2" },
        { "image list", "<CustomerImage id=\"i\">Punk Hippy</CustomerImage>",
          "You probably missed a comma in your image list." },
        { "picknum list", "<PickNum id=\"n\">1 2 3</PickNum>", "You probably missed a comma in your picknum list." },
        { "picknum value", "<PickNum id=\"n\">two</PickNum>", "Integer expected (PickNum parsing)" },
        { "picknum count alone", "<PickNum id=\"n\">2</PickNum>", "Entry count without a name in n" },
        { "picknum twice", "<PickNum id=\"n\">1 1</PickNum><PickNum id=\"n\">1 2</PickNum>",
          "PickNum id already exists: n" },
        { "customer twice", "<Customer id=\"c\"/><Customer id=\"c\"/>", "Customer id already exists: c" },
        { "replace", "<Item id=\"a\">Bacon</Item><ReplaceItem parent=\"a\" new=\"b\">x</ReplaceItem>",
          "Parent item not found: b" },
        { "count alone", "<Item id=\"a\" type=\"list\">3, Bacon</Item>", "Entry count without a name in a" },
        { "repeats", "<Item id=\"a\" type=\"list\">1001 Bacon</Item>", "Entry count must be 0..1000: 1001" },
        { "customer content", "<Customer id=\"c\"><x/></Customer>", "Expecting end element" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new parser for each row, so that no ids or messages remain from the row before.
        CustomerFile file(row.body);
        EXPECT_FALSE(file.loaded);
        EXPECT_EQ(test::ParserMessage(file.parser), row.message);
    }
}

TEST(OrderLanguage, ASandwichEntryBecomesTheNodeItself)
{
    CustomerFile file("<Item id=\"Burger\">Sandwich BottomBun BeefPatty TopBun</Item>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    const EvalItem& burger = *file.parser.FindChoiceNode("Burger", false);
    EXPECT_TRUE(burger.entries.empty());
    // A recipe is not kept as a child entry. The node takes over the dish type, and the words
    // after "Sandwich" become ingredient types in the order written: 0, 1, 7.
    EXPECT_EQ(burger.itemType, ItemType::Sandwich);
    EXPECT_EQ(burger.ingredientTypes, (std::vector<int32_t> { 0, 1, 7 }));
}

TEST(OrderLanguage, TwoFlairsOnOneItemMakeAnInternalList)
{
    // The item text names two flairs, the flair node Sweet and the basic type Sprinkles. An item
    // has a single flairNode, so the parser makes a node of its own to hold both.
    CustomerFile file("<Flair id=\"Sweet\">Cherry</Flair>"
                      "<Item id=\"Plate\" type=\"list\">Bacon Sweet Sprinkles+</Item>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    const EvalItem& plate = *file.parser.FindChoiceNode("Plate", false);
    ASSERT_EQ(plate.entries.size(), 1u);
    const auto& item = static_cast<const EvalItem&>(*plate.entries[0].child);
    // Stops the test before the null pointer would be followed below.
    ASSERT_TRUE(item.flairNode);
    EXPECT_EQ(item.flairNode->id, "@@@INTERNAL@@@");
    ASSERT_EQ(item.flairNode->entries.size(), 2u);
    EXPECT_FALSE(item.flairNode->entries[0].sameSeed);
    EXPECT_TRUE(item.flairNode->entries[1].sameSeed);
    EXPECT_TRUE(item.flairRequired);
}

TEST(OrderLanguage, CustomerSettingsTimesAndRunningDefaults)
{
    CustomerFile file("<CustomerTime id=\"Full\">time 2000 2 500</CustomerTime>"
                      "<CustomerTime id=\"Half\">time 2000 2</CustomerTime>"
                      "<Item id=\"O\">Bacon</Item>"
                      "<Customer id=\"A\" time=\"Full\" image=\"Punk\">O</Customer>"
                      "<Customer id=\"B\" time=\"Half\" wait=\"1500\" decwait=\"300\">O</Customer>"
                      "<Customer id=\"C\">O</Customer>");
    // The three values of "Full" are, in order, patience 2000, meter style 2 and wait reduction
    // 500.
    const CustomerList a = file.Draw("A");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].patience, 2000);
    EXPECT_EQ(a[0].waitReduction, 500);
    EXPECT_EQ(a[0].meterStyle, 2);
    EXPECT_EQ(a[0].kind, 8);
    // Two values leave the patience as it was.
    EXPECT_EQ(file.Draw("B").at(0).patience, 0);
    // C sets no time or wait of its own. It takes over the wait of 1500 and decwait of 300 that B
    // gave before it, so the order of customers in a file matters.
    const CustomerList c = file.Draw("C");
    EXPECT_EQ(c.at(0).patience, 1500);
    EXPECT_EQ(c.at(0).waitReduction, 300);
}

TEST(OrderLanguage, ACustomerOfTwoOrdersDrawsOneOfThem)
{
    // C is not a list, so "X, Y" is a choice between two orders and a customer gets one of them.
    // The image and the wait belong to C itself and therefore reach all ten customers.
    CustomerFile file("<Item id=\"X\">Bacon</Item><Item id=\"Y\">Lettuce</Item>"
                      "<Customer id=\"C\" image=\"Hippy\" wait=\"2500\">X, Y</Customer>"
                      "<Customer id=\"L\" type=\"list\">10 C</Customer>");
    const CustomerList customers = file.Draw("L");
    ASSERT_EQ(customers.size(), 10u);
    for (const DrawnCustomer& customer : customers) {
        EXPECT_EQ(customer.kind, 6);
        EXPECT_EQ(customer.patience, 2500);
        const std::vector<int32_t> types = Types(customer);
        EXPECT_TRUE(types == std::vector<int32_t> {ItemType::Bacon} ||
                    types == std::vector<int32_t> {ItemType::Lettuce});
    }
}

// Builds a customer without a parser. Kind serves as a label to recognise the customer after
// rearranging, and the first order gets the given number of bacon pieces.
DrawnCustomer Customer(int32_t kind, size_t items)
{
    DrawnCustomer customer;
    customer.kind = kind;
    for (size_t i = 0; i < items; ++i) {
        OrderPiece piece;
        piece.item = CreateItem(ItemType::Bacon);
        customer.orders[0].push_back(piece);
    }
    return customer;
}

std::vector<int32_t> Kinds(const CustomerList& customers)
{
    std::vector<int32_t> kinds;
    for (const DrawnCustomer& customer : customers)
        kinds.push_back(customer.kind);
    return kinds;
}

TEST(OrderLanguage, RunsOfThreeOfAKindAreBroken)
{
    constexpr int32_t Hippy = 6;
    constexpr int32_t Punk = 8;
    CustomerList customers;
    for (int32_t kind : { Hippy, Hippy, Hippy, Punk, Punk, Punk })
        customers.push_back(Customer(kind, 1));
    EvalCustomer node;
    node.spaceCustomerNum = 1;
    node.BreakKindRuns(customers, 0);
    // The third Hippy at place 2 would complete a run of three and changes places with the first
    // Punk at place 3. That also splits the Punks, leaving runs of 2, 1, 1 and 2.
    EXPECT_EQ(Kinds(customers), (std::vector<int32_t> { Hippy, Hippy, Punk, Hippy, Punk, Punk }));
}

TEST(OrderLanguage, BigOrdersAreSpreadEvenly)
{
    // Kinds 0 to 7 act as identities. Customers 2 and 3 have three pieces each, which with
    // spaceItemNum 3 makes them the big orders; they start out side by side.
    CustomerList customers;
    for (size_t i = 0; i < 8; ++i)
        customers.push_back(Customer(static_cast<int32_t>(i), i == 2 || i == 3 ? 3 : 1));
    EvalCustomer node;
    node.spaceItemNum = 3;
    node.SpreadBigOrders(customers, 0);
    std::vector<size_t> big;
    for (size_t i = 0; i < customers.size(); ++i) {
        if (customers[i].orders[0].size() == 3)
            big.push_back(i);
    }
    ASSERT_EQ(big.size(), 2u);
    // Two big orders among eight customers are 8 / 2 = 4 places apart. The first may land anywhere
    // in places 0 to 3, so only its range is checked and the second is measured from it.
    EXPECT_LT(big[0], 4u);
    EXPECT_EQ(big[1], big[0] + 4);
    // The others keep their order.
    std::vector<int32_t> others;
    for (const DrawnCustomer& customer : customers) {
        if (customer.orders[0].size() == 1)
            others.push_back(customer.kind);
    }
    EXPECT_EQ(others, (std::vector<int32_t> { 0, 1, 4, 5, 6, 7 }));
}

TEST(OrderLanguage, MimicsOrderLikeTheCustomerInFront)
{
    constexpr int32_t Mimic = 16;
    // The first mimic has nobody in front to copy, so it has to change places with customer 9
    // before the orders are copied.
    CustomerList customers { Customer(Mimic, 1), Customer(9, 2), Customer(Mimic, 1), Customer(5, 3) };
    // Customer() makes nothing but bacon. The lettuce makes this order distinguishable, so a copy
    // can be told from an order that was left as it was.
    customers[1].orders[0][1].item = CreateItem(ItemType::Lettuce);
    LevelParser::ApplyMimicOrders(customers);
    EXPECT_EQ(Kinds(customers), (std::vector<int32_t> { 9, Mimic, Mimic, 5 }));
    EXPECT_EQ(Types(customers[1]), (std::vector<int32_t> { ItemType::Bacon, ItemType::Lettuce }));
    // The second mimic stands behind the first and gets the same order through it, which works
    // only if mimics are handled from front to back.
    EXPECT_EQ(Types(customers[2]), (std::vector<int32_t> { ItemType::Bacon, ItemType::Lettuce }));
    EXPECT_EQ(Types(customers[3]).size(), 3u);
}

struct PruneRow {
    const char* name;
    // Copied into the global PruneLevel for the draw; -1 stands for no progress, where minimum
    // levels are not applied.
    int32_t pruneLevel;
    bool weird;
    std::set<int32_t> menu;
    std::vector<int32_t> expected;
};

TEST(OrderLanguage, PruningAgainstTheMenu)
{
    // Only the bacon node has a minlevel, 2, and the first two rows put its limit between prune
    // levels 5 and 6. In the last row the menu holds neither ingredient: allowing weird orders
    // saves the bacon but not the lettuce.
    const PruneRow rows[] = {
        {"min level above progress", 5, false, {ItemType::Bacon, ItemType::Lettuce}, {ItemType::Lettuce}},
        {"min level reached", 6, false, {ItemType::Bacon, ItemType::Lettuce}, {ItemType::Bacon, ItemType::Lettuce}},
        {"no progress", -1, false, {ItemType::Bacon, ItemType::Lettuce}, {ItemType::Bacon, ItemType::Lettuce}},
        {"unavailable", -1, false, {ItemType::Lettuce}, {ItemType::Lettuce}},
        {"weird orders keep bacon", -1, true, {ItemType::Cheese}, {ItemType::Bacon}},
    };
    for (const PruneRow& row : rows) {
        SCOPED_TRACE(row.name);
        CustomerFile file(std::string("<Item id=\"B\" minlevel=\"2\">Bacon</Item>"
                                      "<Item id=\"L\">Lettuce</Item>"
                                      "<Item id=\"Order\" type=\"list\">B, L</Item>"
                                      "<Customer id=\"C\" AllowWeirdOrders=\"") +
                          (row.weird ? "true" : "false") + "\">Order</Customer>");
        ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
        ListMenu menu;
        menu.types = row.menu;
        file.parser.SetMenu(&menu);
        PruneLevel = row.pruneLevel;
        ASSERT_TRUE(file.parser.SelectCustomerRoot("C"));
        CustomerList customers;
        EXPECT_TRUE(file.parser.DrawLevelCustomers(customers, 3, true)) << test::ParserMessage(file.parser);
        // Reset before the ASSERT below, which could otherwise leave the test with the global
        // level still set and change later draws.
        PruneLevel = -1;
        ASSERT_EQ(customers.size(), 1u);
        EXPECT_EQ(Types(customers[0]), row.expected);
    }
}

TEST(OrderLanguage, PruningGivesUpOnRequiredEntriesAndShortPicks)
{
    // With only lettuce on the menu each root fails in its own way. A loses its required bacon, B
    // has one entry left for two picks, and C uses a dish made while ItemChoose was on, which is
    // judged by its name.
    CustomerFile file("<Item id=\"Must\" type=\"list\">Bacon+, Lettuce</Item>"
                      "<Item id=\"Pick\" picknum=\"2\">Bacon, Cheese, Lettuce</Item>"
                      "<Item id=\"Named\">Lettuce</Item>"
                      "<ItemChoose val=\"true\"/><Item id=\"Chosen\" configid=\"MENU_A\">Bacon</Item>"
                      "<ItemChoose val=\"false\"/>"
                      "<Customer id=\"A\">Must</Customer><Customer id=\"B\">Pick</Customer>"
                      "<Customer id=\"C\">Chosen</Customer>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    ListMenu menu;
    menu.types = { ItemType::Lettuce };
    file.parser.SetMenu(&menu);
    for (const char* root : { "A", "B", "C" }) {
        SCOPED_TRACE(root);
        ASSERT_TRUE(file.parser.SelectCustomerRoot(root));
        CustomerList customers;
        EXPECT_FALSE(file.parser.DrawLevelCustomers(customers, 3, true));
        // Pruning away the whole root is reported like a missing root, not with a message of its
        // own.
        EXPECT_EQ(test::ParserMessage(file.parser), "Need customers");
    }
    // The name filter alone keeps a chosen dish, whatever the pools hold.
    menu.names = { "MENU_A" };
    // Reads the file anew so that the next draw does not start from nodes the earlier draws have
    // pruned.
    ASSERT_TRUE(file.parser.LoadCustomerFile(file.folder.path + "c.xml"));
    ASSERT_TRUE(file.parser.SelectCustomerRoot("C"));
    CustomerList customers;
    ASSERT_TRUE(file.parser.DrawLevelCustomers(customers, 3, true)) << test::ParserMessage(file.parser);
    EXPECT_EQ(Types(customers.at(0)), (std::vector<int32_t> { ItemType::Bacon }));
    // The chosen dish carries its configid as the item name, not the id "Chosen".
    EXPECT_EQ(customers[0].orders[0][0].item->name, "MENU_A");
}

TEST(OrderLanguage, IgnoredCustomersLeaveNoRoot)
{
    // The switch affects the customers after it and is no error: the load succeeds, and only
    // selecting the root finds that L1 was not kept.
    CustomerFile file("<Item id=\"O\">Bacon</Item><IgnoreCustomerXML val=\"true\"/>"
                      "<Customer id=\"L1\">O</Customer>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    EXPECT_FALSE(file.parser.SelectCustomerRoot("L1"));
    EXPECT_EQ(test::ParserMessage(file.parser), "Need customers");
}

TEST(OrderLanguage, TheFeaturedItemIsOrderedAtLeastThreeTimes)
{
    // At weight 5 of 100, eight customers would order lettuce about 0.4 times on average. Three or
    // more orders therefore show that the featured item was forced and not drawn by luck.
    CustomerFile file("<Item id=\"Main\">95 Bacon, 5 Lettuce</Item>"
                      "<Customer id=\"Regular\">Main</Customer>"
                      "<Customer id=\"Random\">Main</Customer>"
                      "<Customer id=\"L1\" type=\"list\">8 Regular</Customer>");
    ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
    FeaturedEntry lettuce;
    lettuce.catalogCategory = 3;
    lettuce.mainType = ItemType::Lettuce;
    file.parser.SetFeaturedItem(&lettuce);
    ASSERT_TRUE(file.parser.SelectCustomerRoot("L1"));
    CustomerList customers;
    ASSERT_TRUE(file.parser.DrawLevelCustomers(customers, 11, true)) << test::ParserMessage(file.parser);
    int32_t lettuces = 0;
    for (const DrawnCustomer& customer : customers)
        lettuces += Types(customer) == std::vector<int32_t> { ItemType::Lettuce } ? 1 : 0;
    // A lower bound, since lettuce may also come up by chance besides the forced orders.
    EXPECT_GE(lettuces, 3);
    // Forcing made the featured entry certain for the rest of the load.
    EXPECT_EQ(file.parser.FindChoiceNode("Main", false)->entries[1].weight, 100);
}

TEST(OrderLanguage, FixedSeedGivesTheSameDraw)
{
    CustomerFile file("<Item id=\"Order\" picknum=\"2\">Bacon, Lettuce, Cheese, Tomato</Item>"
                      "<Customer id=\"L1\" type=\"list\">12 Order</Customer>");
    const CustomerList first = file.Draw("L1", 42);
    // Loading again resets the nodes, so both draws start from the same state and the seed 42
    // alone decides the result.
    ASSERT_TRUE(file.parser.LoadCustomerFile(file.folder.path + "c.xml"));
    const CustomerList second = file.Draw("L1", 42);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(Types(first[i]), Types(second[i]));
}

TEST(OrderLanguage, ASecondaryThatNeverComesKeepsTheLastDrawing)
{
    CustomerFile file("<Item id=\"O\">Bacon, Lettuce</Item>"
                      "<Customer id=\"C\" SecondaryRequired=\"true\">O</Customer>");
    // No item in this file is secondary, so the demand can never be met. The draw must still end
    // and succeed, giving a customer with a normal first order and an empty second one.
    const CustomerList customers = file.Draw("C");
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(Types(customers[0]).size(), 1u);
    EXPECT_TRUE(customers[0].orders[1].empty());
}

TEST(OrderLanguage, SecondaryItemsGoToTheSecondOrder)
{
    // The Secondary mark on the Side node decides where its item goes. Bacon stays in orders[0]
    // and the lettuce moves to orders[1], although both come from the same list.
    CustomerFile file("<Item id=\"Side\" Secondary=\"true\">Lettuce</Item>"
                      "<Item id=\"O\" type=\"list\">Bacon, Side</Item>"
                      "<Customer id=\"C\" SecondaryRequired=\"true\">O</Customer>");
    const CustomerList customers = file.Draw("C");
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(Types(customers[0]), (std::vector<int32_t> { ItemType::Bacon }));
    ASSERT_EQ(customers[0].orders[1].size(), 1u);
    EXPECT_EQ(customers[0].orders[1][0].item->type, ItemType::Lettuce);
}

TEST(OrderLanguage, TheGroupAndRearrangeSwitchesReachTheItemsMadeUnderThem)
{
    struct Row {
        const char* name;
        std::string file;
        // Groupable and rearrangeable, for the bacon and the lettuce of the order.
        bool baconGroup, baconRearrange, lettuceGroup, lettuceRearrange;
    };
    // In the last row the switch sits on the list node and reaches both children, but only for
    // rearranging: grouping stays allowed, so the two settings are passed down independently.
    static const Row rows[] = {
        { "both allowed by default", "<Item id=\"O\" type=\"list\">Bacon, Lettuce</Item>", true, true, true, true },
        { "the lettuce's own node forbids both",
          "<Item id=\"L\" AllowGroup=\"false\" AllowRearrange=\"false\">Lettuce</Item>"
          "<Item id=\"O\" type=\"list\">Bacon, L</Item>",
          true, true, false, false },
        { "a node over both forbids rearranging",
          "<Item id=\"O\" type=\"list\" AllowRearrange=\"false\">Bacon, Lettuce</Item>", true, false, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CustomerFile file(row.file + "<Customer id=\"C\">O</Customer>");
        const CustomerList customers = file.Draw("C");
        ASSERT_EQ(customers.size(), 1u);
        // Has to hold before the two pieces are indexed below, and it fixes which piece is the
        // bacon and which the lettuce.
        ASSERT_EQ(Types(customers[0]), (std::vector<int32_t> { ItemType::Bacon, ItemType::Lettuce }));
        const Item& bacon = *customers[0].orders[0][0].item;
        const Item& lettuce = *customers[0].orders[0][1].item;
        EXPECT_EQ(bacon.groupable, row.baconGroup);
        EXPECT_EQ(bacon.rearrangeable, row.baconRearrange);
        EXPECT_EQ(lettuce.groupable, row.lettuceGroup);
        EXPECT_EQ(lettuce.rearrangeable, row.lettuceRearrange);
    }
}

TEST(OrderLanguage, AFlairThatMakesANewDishKeepsWhatTheNodeDecidedForTheItem)
{
    // The cherry turns the plain sundae into a new dish, which takes the sundae's place in the
    // order: it still belongs to the second order and may neither be grouped nor moved.
    CustomerFile file("<Item id=\"Afters\" Secondary=\"true\" AllowGroup=\"false\" AllowRearrange=\"false\">"
                      "LargeVanillaSundae Cherry</Item>"
                      "<Item id=\"O\" type=\"list\">Bacon, Afters</Item>"
                      "<Customer id=\"C\">O</Customer>");
    const CustomerList customers = file.Draw("C");
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(Types(customers[0]), (std::vector<int32_t> { ItemType::Bacon }));
    ASSERT_EQ(customers[0].orders[1].size(), 1u);
    const Item& dessert = *customers[0].orders[1][0].item;
    // The text asks for a LargeVanillaSundae, so the type Sundae shows that the item really was
    // replaced. Without this the two checks below could pass on the item as first made.
    EXPECT_EQ(dessert.type, ItemType::Sundae);
    EXPECT_FALSE(dessert.groupable);
    EXPECT_FALSE(dessert.rearrangeable);
}

TEST(OrderLanguage, RunawayTreesFailTheDrawWithAMessage)
{
    // 300 nodes each holding the one before.
    std::string deep = "<Item id=\"N0\">Bacon</Item>";
    // Each node lists the one before it, so N300 needs 301 nested nodes to reach the bacon, well
    // past the limit of 200.
    for (int i = 1; i <= 300; ++i)
        deep += "<Item id=\"N" + std::to_string(i) + "\" type=\"list\">N" + std::to_string(i - 1) + "</Item>";
    deep += "<Customer id=\"C\">N300</Customer>";
    // 1000 times 11 customers.
    const std::string many = "<Item id=\"O\">Bacon</Item><Customer id=\"Eleven\" type=\"list\">11 O</Customer>"
                             "<Customer id=\"C\" type=\"list\">1000 Eleven</Customer>";
    struct Row {
        const char* name;
        std::string body;
        const char* message;
    };
    // 1000 times 11 is 11000 customers, above the limit of 10000. The count 1000 is itself still
    // allowed in a file, so the limit is reached only by multiplying.
    const Row rows[] = {
        { "deep", deep, "Order nodes nested deeper than 200" },
        { "many", many, "More than 10000 customers in one draw" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CustomerFile file(row.body);
        // Both files are valid and must load; the limits belong to the draw, which returns false
        // with a message instead of exhausting the stack or the memory.
        ASSERT_TRUE(file.loaded) << test::ParserMessage(file.parser);
        ASSERT_TRUE(file.parser.SelectCustomerRoot("C"));
        CustomerList customers;
        EXPECT_FALSE(file.parser.DoEvalCurCustomer(customers, 1));
        EXPECT_EQ(test::ParserMessage(file.parser), row.message);
    }
}

} // namespace

} // namespace Vorn
