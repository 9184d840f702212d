// Hostile customer files for the order language: every node kind, entry texts, pick variables,
// replacements, includes and "IfDef" sections; each file is then pruned against a small menu and
// drawn with a fixed seed. A failed load or draw with a message is the expected failure; a
// crash, a hang or a sanitizer report is a bug.
//
// Input: the bytes of "c.xml", served from memory. The draws use the roots "L1" and "Random".

#include "game/levels/LevelParser.h"

#include "game/items/dishes/ItemCombiner.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class CustomerMenu : public Vorn::OrderMenu {
public:
    bool IsTypeAvailable(int32_t type, int32_t category) const override { return (type + category) % 3 != 0; }
    bool AcceptsName(const std::string& name) const override { return name.size() % 2 == 0; }
    int32_t GetIdByName(const std::string&) const override { return -1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool combinerReady = [] {
        Vorn::GetItemCombiner().Init();
        return true;
    }();
    (void)combinerReady;
    Vorn::fuzz::MemoryPak& pak = Vorn::fuzz::InstalledPak();
    pak.files.clear();
    pak.files["c.xml"] = std::string(reinterpret_cast<const char*>(data), size);

    CustomerMenu menu;
    Vorn::LevelParser parser;
    parser.AddDefine("Lunch");
    Vorn::LevelDef level;
    parser.SetCurrentLevel(&level);
    for (const char* root : { "L1", "Random" }) {
        if (!parser.LoadCustomerFile("c.xml")) {
            if (parser.GetErrorText().Empty())
                __builtin_trap();
            return 0;
        }
        if (!parser.SelectCustomerRoot(root))
            continue;
        Vorn::CustomerList customers;
        if (!parser.DoEvalCurCustomer(customers, 3) && parser.GetErrorText().Empty())
            __builtin_trap();
        // Drawn again after pruning, with a featured item to make sure of.
        parser.SetMenu(&menu);
        Vorn::FeaturedEntry featured;
        featured.catalogCategory = 4;
        featured.mainType = 4;
        parser.SetFeaturedItem(&featured);
        customers.clear();
        if (!parser.DrawLevelCustomers(customers, 5, true) && parser.GetErrorText().Empty())
            __builtin_trap();
        parser.SetMenu(nullptr);
    }
    return 0;
}
