#include "game/items/drawing/CustomerKinds.h"

#include "game/resources/ResourceTable.h"

#include "VornAppFramework/resources/VornFileTablePak.h"

namespace Vorn {

namespace {

struct KindName {
    const char* name;
    int32_t kind;
};

// In the order level names are compared.
constexpr KindName KindNames[] = {
    {"Standard", 9}, {"BizChick", 1}, {"BizDude", 2}, {"Clown", 3}, {"Cowboy", 4}, {"Cowgirl", 5},
    {"Hippy", 6}, {"Surfer", 14}, {"Punk", 8}, {"SchoolGirls", 10}, {"MomAndKid", 7}, {"SportsFan", 12},
    {"SoftballPlayer", 11}, {"Sumo", 13}, {"Alien", 0}, {"OldChap", 15}, {"Mimic", 16}, {"Skater", 17},
    {"Annoying", 18}, {"Ninja", 19}, {"DogBag", 20},
};

// The pictures in display order.
constexpr ResourceId DisplayOrder[] = {
    IMAGE_CUSTOMER_RED_ID, IMAGE_CUSTOMER_BIZCHICK_ID, IMAGE_CUSTOMER_OLDCHAP_ID, IMAGE_CUSTOMER_MIMIC_ID,
    IMAGE_CUSTOMER_DOGBAG_ID, IMAGE_CUSTOMER_SKATER_ID, IMAGE_CUSTOMER_COWBOY_ID, IMAGE_CUSTOMER_COWGIRL_ID,
    IMAGE_CUSTOMER_BIZDUDE_ID, IMAGE_CUSTOMER_PUNK_ID, IMAGE_CUSTOMER_CLOWN_ID, IMAGE_CUSTOMER_SCHOOLGIRLS_ID,
    IMAGE_CUSTOMER_MOMANDKID_ID, IMAGE_CUSTOMER_SPORTSFAN_ID, IMAGE_CUSTOMER_SPORTSCHICK_ID,
    IMAGE_CUSTOMER_ANNOYING_ID, IMAGE_CUSTOMER_HIPPY_ID, IMAGE_CUSTOMER_SURFER_ID, IMAGE_CUSTOMER_SUMO_ID,
    IMAGE_CUSTOMER_NINJA_ID, IMAGE_CUSTOMER_ALIEN_ID,
};

} // namespace

int32_t GetCustomerTypeByName(const std::string& name)
{
    const CaseInsensitiveLess less;
    for (const KindName& entry : KindNames) {
        if (!less(name, entry.name) && !less(entry.name, name))
            return entry.kind;
    }
    return CustomerKindNone;
}

ResourceId GetCustomerKindImageId(int32_t kind)
{
    if (kind < 0 || kind >= CustomerKindCount)
        return RESOURCE_ID_COUNT;
    return static_cast<ResourceId>(IMAGE_CUSTOMER_ALIEN_ID + kind);
}

Image* GetCustomerKindImage(int32_t kind)
{
    return static_cast<Image*>(GetResourceById(GetCustomerKindImageId(kind)));
}

const std::array<int32_t, CustomerKindCount>& CustomerOrderIndex()
{
    static const std::array<int32_t, CustomerKindCount> index = [] {
        std::array<int32_t, CustomerKindCount> positions {};
        for (int32_t position = 0; position < CustomerKindCount; ++position) {
            const int32_t kind = DisplayOrder[position] - IMAGE_CUSTOMER_ALIEN_ID;
            // Pictures outside the customer run would be skipped.
            if (kind >= 0 && kind < CustomerKindCount)
                positions[static_cast<size_t>(kind)] = position;
        }
        return positions;
    }();
    return index;
}

} // namespace Vorn
