#pragma once

#include "tools/datagen/ArtKit.h"

namespace Vorn::datagen {

// The containers' picture sizes. Pictures that are drawn over or inside a container (fronts,
// backs, fills, liquid layers) have the same size, so that they share its anchor.
struct Size2 {
    int32_t w = 0;
    int32_t h = 0;
};
// A large drink reads as large on its own in an order bubble (whose body is 78 high): half as tall
// again as a small one and clearly wider.
constexpr Size2 SmallCup {36, 50};
constexpr Size2 LargeCup {52, 76};
// The rows a cup fills of its picture, the rest left clear. The belt carries an item by the middle
// of its picture along its line (y 150 under the machines), where the machines' stands end at
// y 114 and the belt's front lip at y 178: a large cup keeps to its picture's top 67 rows so that
// it rides between the two, and the small one to its bottom 42 rows so that the large one still
// stands half as tall again. The pictures keep their sizes, which the fronts, fills, fizz and the
// order bubbles' layout share.
struct CupRows {
    float top = 0.0f;
    float bottom = 0.0f;
};
constexpr CupRows SmallCupRows {8.0f, 50.0f};
constexpr CupRows LargeCupRows {0.0f, 67.0f};
constexpr Size2 SmallSideBox {38, 48};
constexpr Size2 LargeSideBox {44, 58};
constexpr Size2 SmallSundaeCup {46, 44};
constexpr Size2 LargeSundaeCup {54, 54};
constexpr Size2 CerealBowl {64, 44};
constexpr Size2 Mug {48, 44};
constexpr Size2 MilkGlassSize {34, 52};
constexpr Size2 PlateSize {90, 40};
constexpr Size2 SnackTraySize {70, 44};
// The tray of free samples.
constexpr Size2 SamplerTraySize {100, 60};
// A salad: its lettuce heaped high in the bowl, and its toppings by their place on the lettuce's
// front: left, right and in front.
constexpr Size2 SaladLettuceSize {64, 34};
constexpr Size2 SaladLeftSize {36, 20};
constexpr Size2 SaladRightSize {34, 20};
constexpr Size2 SaladFrontSize {38, 18};

// The outline of a cup that widens upward, filling the view of the given size.
ShapeRef CupShape(const Size2& size);
// The part of the cup's inside below the liquid level fraction (0 empty, 1 full).
ShapeRef CupLiquid(const Size2& size, float level);
// Where a side box's open top lies, as a share of its height: the fries stand above it.
constexpr float SideBoxTop = 0.36f;
ShapeRef SideBoxShape(const Size2& size);
ShapeRef SundaeCupShape(const Size2& size);
ShapeRef BowlShape(const Size2& size);
// The bowl's opening: the ellipse its contents show through.
ShapeRef BowlOpening(const Size2& size);
ShapeRef MugShape(const Size2& size);
ShapeRef MugOpening(const Size2& size);
ShapeRef GlassShape(const Size2& size);

// A clear cup with its red stripe, filled with the drink when drink.a > 0.
void ClearCup(Canvas& canvas, const Size2& size, const Paint& drink);
// What is drawn over a cup's contents: outline, near rim and sheen.
void ClearCupFront(Canvas& canvas, const Size2& size);
// A dome lid and a straw on a cup.
void LidAndStraw(Canvas& canvas, const Size2& size, bool dome);
// A scoop of ice cream centred on x with its base at y.
void Scoop(Canvas& canvas, float cx, float baseY, float r, const Paint& flavour);

// The scoop of a sundae in its cup's picture: its middle column, the middle and radius of its
// round crown, and the row where the cup's rim starts to hide it.
struct SundaeScoop {
    float cx = 0.0f;
    float centre = 0.0f;
    float radius = 0.0f;
    float rimTop = 0.0f;

    float Top() const { return centre - radius; }
};
SundaeScoop ScoopOf(const Size2& cup);
// Hot fudge over a sundae's scoop, in the cup's picture: a cap over the crown with drips running
// down the scoop to the rim; level (0..1] is the share poured so far.
ShapeRef FudgeOnScoop(const Size2& cup, float level);
// The share of what shows of the scoop that the fudge's cap covers, from its crown down: the rest
// of the scoop shows its flavour under the fudge, which once covered so much that a chocolate and
// a vanilla sundae with fudge looked alike.
constexpr float FudgeCapShare = 0.34f;
// The fudge and the sprinkles lie on the scoop as pictures as wide as the sundae's, from this many
// rows above its top (the crown reaches to the top row) down to the rim.
constexpr int32_t SundaeToppingRise = 4;
Size2 SundaeToppingSize(const Size2& cup);
// A cherry's picture, its round foot on the bottom row; and where its corner lies from the
// sundae's picture corner: centred on the crown, the foot sunk into the scoop or into the fudge or
// sprinkles over it.
constexpr Size2 CherrySize {22, 26};
void CherryOnSundae(const Size2& cup, bool onTopping, int32_t& x, int32_t& y);
// A flat plate in 3/4 view filling the view.
void Plate(Canvas& canvas, float w, float h);
// The bowl body with the given contents colour showing in its opening (a < 0: empty inside).
void FilledBowl(Canvas& canvas, const Size2& size, const Paint& contents, bool back = true);
// Curly fries are seasoned: a deep red-orange, where straight fries are yellow and onion rings a
// pale golden batter.
inline const Paint CurlyFryColour = Palette::Carrot.Mix(Palette::Tomato, 0.2f);
inline const Paint OnionRingColour = Palette::Vanilla.Mix(Palette::Toast, 0.5f);
// A curly fry: a spring of the given length centred on (x, y), turned by angle.
ShapeRef CurlyFry(float x, float y, float length, float angle, float radius);
// An onion ring seen face on, centred on (x, y), its hole open to what lies behind.
void OnionRing(Canvas& canvas, float x, float y, float radius);
// Little pieces scattered inside an ellipse; shapes are drawn by the callback at each point.
void Scatter(Canvas& canvas, const std::string& seed, float cx, float cy, float rx, float ry, int32_t count,
             const std::function<void(Canvas&, float, float, Random&)>& piece);

// Where a food sits in the dishes it is part of, for the item coordinates: the height it adds to a
// stack, its layer, the step to its next piece ("adjust"), its place in a dish ("absx"/"absy",
// -1000 for none) and its named places as SubItem elements.
struct FoodPlace {
    int32_t height = 0;
    int32_t layer = 0;
    int32_t adjustX = 0;
    int32_t adjustY = 0;
    std::string subItems;
    int32_t absX = -1000;
    int32_t absY = -1000;
};
// False for a type that no dish places by the coordinates.
bool FindFoodPlace(int32_t type, FoodPlace& place);

} // namespace Vorn::datagen
