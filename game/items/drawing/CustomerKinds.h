#pragma once

#include "game/items/drawing/StringIds.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/base/Rect.h"

#include <array>
#include <cstdint>
#include <string>

namespace Vorn {

class Image;

// The kinds of customer. The file kinds come first, numbered in the order of their pictures: the
// level files name them and the profile counts by these numbers, so a kind keeps its number. The
// looks a customer only takes on the board follow them.
enum class CustomerKind : int32_t {
    None = -1,
    Alien,
    BizChick,
    BizDude,
    Clown,
    Cowboy,
    Cowgirl,
    Hippy,
    MomAndKid,
    Punk,
    Standard,
    SchoolGirls,
    SoftballPlayer,
    SportsFan,
    Sumo,
    Surfer,
    OldChap,
    Mimic,
    Skater,
    Annoying,
    Ninja,
    DogBag,
    // The annoying customer once it wears a shirt; counted as Annoying.
    AnnoyingWithShirt,
};

// The file kinds: 0 to CustomerKindCount - 1; -1 is none.
constexpr int32_t CustomerKindNone = static_cast<int32_t>(CustomerKind::None);
constexpr int32_t CustomerKindCount = static_cast<int32_t>(CustomerKind::AnnoyingWithShirt);

// The cel numbers of a kind's picture (one image, all poses as cels), as short frame lists:
// comma-separated tokens "frame" or "frame:delay", frames 1-based, a delay of 0 or none meaning
// the animation's default. The data generator draws each picture from the same lists, so a cel
// number means the same pose on both sides.
struct CustomerFrames {
    // The happy list's frames other than 1 are shifted by this, so that happy poses follow the
    // impatient ones in the picture; FollowImpatient shifts them past the impatient list's
    // highest frame.
    static constexpr int32_t FollowImpatient = -1;

    const char* idle = "1";
    const char* angryStart = "1";
    const char* impatient = "1";
    const char* happy = "1";
    // The pause before a second order.
    const char* menu = "1";
    int32_t happyOffset = FollowImpatient;
    // The 1-based cel of the sad pose after a poor serve.
    int32_t sadFrame = 1;
    // The impatient loop ends on cel 0, held for a while.
    bool restsWhenImpatient = false;
};

// How the introduction dialog shows a kind.
struct CustomerIntroLook {
    int32_t cel = 0;
    // The string of the dialog's closing line.
    int32_t closingString = StringId::NewCustomerClosingFast;
    // The portrait when the kind's own picture is not the one shown; RESOURCE_ID_COUNT for its own.
    ResourceId portrait = RESOURCE_ID_COUNT;
    int32_t portraitOffsetX = 0;
};

// What a kind does differently from the standard customer.
struct CustomerRules {
    // Fades in and out in place instead of walking, with its own sounds.
    bool fades = false;
    // Brings a dog: the order's last entry is the dog's, and the dog is drawn beside it.
    bool hasDog = false;
    // Reads the menu before its second order.
    bool readsMenu = false;
    // Makes the others impatient while seated, until it wears a shirt; it then becomes shirtedKind.
    bool annoys = false;
    CustomerKind shirtedKind = CustomerKind::None;
    // Not made impatient by an annoying customer.
    bool immuneToAnnoyance = false;
    // Orders what the customer in front of it ordered.
    bool copiesOrderInFront = false;
    // Its order is never drawn again for the featured item.
    bool keepsItsOrder = false;
    // The kind its statistics count under; None for its own.
    CustomerKind countsAs = CustomerKind::None;
};

// Everything that tells one kind from another, besides its picture's art and its texts.
struct CustomerKindInfo {
    CustomerKind kind = CustomerKind::None;
    // The kind's name in the level files and the statistics; null for a look only the board gives.
    const char* name = nullptr;
    ResourceId picture = RESOURCE_ID_COUNT;
    // The place in the screens that show the kinds side by side; -1 for none.
    int32_t displayPosition = -1;
    // Where the picture is drawn relative to the customer's position.
    Point drawOffset;
    // The top centre of the head inside a cel.
    Point headAnchor { -100, 0 };
    // A figure drawn with the customer and its portrait (the dog owner's dog); RESOURCE_ID_COUNT
    // for none.
    ResourceId companion = RESOURCE_ID_COUNT;
    CustomerFrames frames;
    CustomerIntroLook intro;
    CustomerRules rules;
};

// The row of a kind; a kind outside the table gets the row of CustomerKind::None (frames "1",
// no picture, no rules).
const CustomerKindInfo& GetCustomerKindInfo(CustomerKind kind);
// The same by number, as the level files and the profile keep it.
const CustomerKindInfo& GetCustomerKindInfo(int32_t kind);
// The kind of a number; None for a number outside the table.
CustomerKind CustomerKindFromNumber(int32_t kind);
constexpr int32_t CustomerKindNumber(CustomerKind kind)
{
    return static_cast<int32_t>(kind);
}

// The file kind whose name equals the text without regard to ASCII case; -1 for any other.
int32_t GetCustomerTypeByName(const std::string& name);

// The picture of a file kind; RESOURCE_ID_COUNT (no picture) for a value outside 0 to
// CustomerKindCount - 1, so that an unknown kind never borrows a neighbouring picture.
ResourceId GetCustomerKindImageId(int32_t kind);
// The loaded picture of the file kind; null for a kind outside the file kinds or a picture not
// extracted.
Image* GetCustomerKindImage(int32_t kind);

// Where a kind's picture is drawn relative to the customer's position; (0, 0) outside the table.
Point GetCustomerDrawOffset(int32_t kind);

// The display position of each file kind (by kind); screens that introduce customers sort them
// by it.
const std::array<int32_t, CustomerKindCount>& CustomerOrderIndex();

} // namespace Vorn
