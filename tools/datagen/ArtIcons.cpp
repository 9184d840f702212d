// Icons, stars, medals, badges, bubbles and meters, the main menu's words and the level screens'
// small pictures.
#include "tools/datagen/ArtKit.h"

#include "game/screens/ChooserIcons.h"

#include <cmath>
#include <string>

namespace Vorn::datagen {

namespace {

// Power-up icons pulse slowly over their four cels. Drawn on a grid of 16 units, s pixels each:
// the belt's icons are 16 pixels, the item chooser's cards show the same pictures at card size,
// drawn at that size rather than grown from 16 pixels.
void PowerUp(Canvas& canvas, int32_t cel, const std::string& kind, float s)
{
    // At scale 1 the shape passes through untouched; otherwise it is scaled from the grid's
    // origin, so the centre (8, 8) lands at (24, 24) for an s of 3. Every shape below has to go
    // through this, or it would stay at belt size in a corner of the card picture.
    const auto at = [s](ShapeRef shape) { return s == 1.0f ? shape : Scale(std::move(shape), s, s, 0, 0); };
    // A large picture takes the items' outline and their shading bands.
    const float outline = s == 1.0f ? 1.0f : 2.0f;
    const bool bands = s != 1.0f;
    // The four cels take the sine at quarter turns, 0, 1, 0 and -1, so the factor runs 1, 1.06, 1,
    // 0.94 and cel 3 leads back into cel 0 without a jump.
    const float pulse = 1.0f + 0.06f * std::sin(static_cast<float>(cel) * Pi / 2.0f);
    // The disc's radius swings between about 6.2 and 7.0 units around the centre (8, 8), which
    // keeps it inside the 16 unit cel at its widest.
    const float r = 6.6f * pulse;
    if (kind == "COOKIE") {
        canvas.Styled(at(Circle(8, 8, r)), Palette::Toast, outline, bands);
        // The chips keep their places and size while the disc pulses. The farthest reaches about 4
        // units from the centre, inside the disc's smallest radius of 6.2, so no chip crosses the
        // edge in any cel.
        for (const Vec& chip : {Vec {6, 6}, Vec {10, 7}, Vec {7, 10.5f}})
            canvas.Fill(at(Circle(chip.x, chip.y, 1.2f)), Palette::Chocolate);
    } else if (kind == "ALLHAPPY") {
        canvas.Styled(at(Circle(8, 8, r)), Palette::Gold, outline, bands);
        canvas.Fill(at(Circle(6, 6.5f, 1)), Palette::Ink);
        canvas.Fill(at(Circle(10, 6.5f, 1)), Palette::Ink);
        // Y grows downwards, so the middle point at 11.5 lies below the ends at 9.5 and the line
        // reads as a smile.
        canvas.Fill(at(Polyline({{5, 9.5f}, {8, 11.5f}, {11, 9.5f}}, 0.7f)), Palette::Ink);
    } else if (kind == "SPEED") {
        // The bolt uses neither pulse nor r, so its four cels come out alike; the triangle of the
        // next branch does the same.
        canvas.Styled(at(Polygon({{10, 1.5f}, {3.5f, 9}, {7.5f, 9}, {6, 14.5f}, {12.5f, 6.5f}, {8.5f, 6.5f}})), Palette::Gold,
                      outline, bands);
    } else if (kind == "CLOSESLOT") {
        canvas.Styled(at(Polygon({{8, 1.5f}, {12.5f, 14}, {3.5f, 14}})), Palette::Carrot, outline, bands);
        canvas.Fill(at(Box(5.5f, 8, 5, 1.6f)), Palette::White);
    } else {
        // Any kind not named above ends up here, HAPPYGAS among them, so a misspelt kind draws
        // this puff instead of failing. The three circles pulse about their own centres and are
        // joined first, which gives one outline around the whole puff.
        canvas.Styled(at(Union({Circle(5.5f, 9, 3.5f * pulse), Circle(9, 6.5f, 4 * pulse), Circle(11.5f, 10, 3 * pulse)})),
                      Palette::Mint, outline, bands);
    }
}

// A coin seen turning: its width follows the cosine of the turn. On the same grid as PowerUp.
void Coin(Canvas& canvas, int32_t cel, float s)
{
    const auto at = [s](ShapeRef shape) { return s == 1.0f ? shape : Scale(std::move(shape), s, s, 0, 0); };
    // Sixteen cels of an eighth of Pi make one full turn. The absolute value makes the back look
    // like the front, so the widths repeat after eight cels: 1 at cel 0, about 0.71 at cel 2, 0 at
    // cel 4.
    const float turn = std::abs(std::cos(static_cast<float>(cel) * Pi / 8.0f));
    // Edge on, at cels 4 and 12, the cosine is practically 0 and the ellipse would vanish; the
    // floor of 1.2 leaves a thin sliver of coin.
    const float rx = std::max(6.5f * turn, 1.2f);
    canvas.Styled(at(Ellipse(8, 8, rx, 6.5f)), Palette::Gold, s == 1.0f ? 1.0f : 2.0f, s != 1.0f);
    // The stripe has a fixed width of 1.4, so it is drawn only while the coin is wide enough to
    // carry it. It drops out at cels 3 to 5 and 11 to 13, where the factor is at most 0.38.
    if (turn > 0.5f)
        canvas.Fill(at(Box(8 - 0.7f, 4, 1.4f, 8)), Palette::Gold.Darker());
}

// Builds the parcel from back to front: the box, the lid that hides the box's top edge, the ribbon
// over both, and the bow last. The order matters, since each part covers the seam of the one
// before it.
void GiftBox(Canvas& canvas)
{
    canvas.Styled(RoundRect(5, 12, 22, 17, 2), Palette::CounterRed, 1.5f);
    canvas.Styled(RoundRect(3, 8, 26, 6, 2), Palette::CounterRed.Lighter(0.08f), 1.5f, false);
    // The ribbon is centred on x 16 and runs from the lid's top at y 8 to the box's bottom at y
    // 29. The two loops of the bow, centred on 11 and 21 with a half width of 5, meet at the same
    // x 16.
    canvas.Fill(Box(14.5f, 8, 3, 21), Palette::Gold);
    canvas.Styled(Union(Ellipse(11, 6, 5, 3), Ellipse(21, 6, 5, 3)), Palette::Gold, 1.5f, false);
}

// The order bubble: the board lays up to four stacks of items inside it (centred on x 84, y 5
// to about 90) and writes the served mood and tip there, so it carries no words. 160 wide, so
// that the bubble of the seat at x 720 (drawn from 639) ends at the screen's edge. Its tail
// points down to the customer's head at its lower left. A calm customer's bubble is white; an
// impatient one's turns red.
void SpeechBubble(Canvas& canvas, const Paint& fill, const Paint& rim)
{
    // Body and tail are joined before they are drawn, so no outline runs between them. The tail
    // starts at y 80, inside the body that ends at y 87, which leaves no gap at the joint.
    const ShapeRef bubble = Union(RoundRect(3, 3, 154, 84, 26), Polygon({{30, 80}, {56, 80}, {18, 98}}));
    canvas.Styled(bubble, rim, 3.0f, false);
    // The whole shape is first painted in the rim's colour, then this smaller rectangle lays the
    // fill 6 pixels inside the body. What it leaves uncovered is the rim, and the tail below y 81
    // keeps the rim's colour.
    canvas.Fill(RoundRect(9, 9, 142, 72, 20), fill);
}

// One joined cloud with two separate circles trailing off to its lower left, each smaller than the
// last, with a thinner outline on the smallest.
void ThoughtBubble(Canvas& canvas)
{
    const ShapeRef cloud = Union({Ellipse(52, 28, 38, 22), Circle(28, 22, 16), Circle(70, 18, 16), Circle(50, 12, 12)});
    canvas.Styled(cloud, Palette::White, 2.0f, false);
    canvas.Styled(Circle(14, 54, 5), Palette::White, 2.0f, false);
    canvas.Styled(Circle(6, 62, 3), Palette::White, 1.5f, false);
}

// Draws all five hearts each time and colours the first `filled` of them; the rest show as
// darkened panel colour. With 3 the hearts at x 10, 30 and 50 are coloured and those at 70 and 90
// are not, so the row keeps its width whatever the count.
void Hearts(Canvas& canvas, int32_t filled)
{
    for (int i = 0; i < 5; ++i) {
        const float cx = 10.0f + static_cast<float>(i) * 20.0f;
        canvas.Styled(Heart(cx, 2, 17), i < filled ? Palette::Heart : Palette::PanelFill.Darker(0.15f), 1.0f, false);
    }
}

// The backing of the patience meter. Only the plate's colour depends on `annoyed`; the groove
// stays in the same place, so the two pictures can be exchanged without anything shifting.
void PatienceWidget(Canvas& canvas, bool annoyed)
{
    canvas.Styled(RoundRect(1, 1, 82, 22, 10), annoyed ? Palette::BadRed : Palette::Cream, 1.5f, false);
    canvas.Fill(RoundRect(6, 7, 72, 10, 5), Palette::Ink.WithAlpha(0.25f));
}

// Five fill colours from content to cross.
void PatienceBar(Canvas& canvas, int32_t cel)
{
    // Two mixes in a row, each held to its range, give one ramp over cels 0 to 4. The first runs
    // 0, 0.5, 1 and stays at 1; the second stays at 0 up to cel 2, then runs 0.5, 1. Cel 0 is
    // therefore green, cel 2 amber, cel 4 red, and cels 1 and 3 lie halfway. Without the lower
    // limit cel 0 would mix by -1.
    const Paint colour = Palette::GoodGreen.Mix(Palette::WarnAmber, std::min(1.0f, static_cast<float>(cel) / 2.0f))
                             .Mix(Palette::BadRed, std::max(0.0f, static_cast<float>(cel - 2) / 2.0f));
    canvas.Fill(RoundRect(0, 1, 70, 8, 4), colour);
    canvas.FillBand(RoundRect(0, 1, 70, 8, 4), 0, 3, colour.Lighter(0.12f));
}

// All positions are fractions of w and h, so one routine serves both the 56 by 72 and the 20 by 26
// picture; only the outline's width is chosen by the caller. The foot comes first and the cone
// overlaps its top edge.
void TrafficCone(Canvas& canvas, float w, float h, float outline)
{
    canvas.Styled(RoundRect(w * 0.06f, h * 0.84f, w * 0.88f, h * 0.13f, 2), Palette::Carrot.Darker(0.1f), outline, false);
    canvas.Styled(Polygon({{w * 0.5f, h * 0.04f}, {w * 0.82f, h * 0.86f}, {w * 0.18f, h * 0.86f}}), Palette::Carrot,
                  outline);
    // The stripe's slanted ends follow the cone's sides just inside them: at 0.55 h the cone is
    // about 0.2 w wide on each side of the middle and the stripe 0.19 w. Moving the stripe up or
    // down means working out its corners again.
    canvas.Fill(Polygon({{w * 0.36f, h * 0.42f}, {w * 0.64f, h * 0.42f}, {w * 0.69f, h * 0.55f}, {w * 0.31f, h * 0.55f}}),
                Palette::White);
}

// The menu board: a red frame with bulbs around a calm cream face where the buttons and the
// player's name are written, and a small crest on top.
void MenuBoard(Canvas& canvas)
{
    const ShapeRef frame = RoundRect(3, 10, 334, 388, 22);
    canvas.Styled(frame, Palette::CounterRed, 2.0f);
    canvas.Fill(RoundRect(11, 19, 318, 375, 15), Palette::Ink);
    canvas.Fill(RoundRect(13, 21, 314, 371, 13), Palette::Chrome);
    canvas.Fill(RoundRect(16, 24, 308, 366, 11), Palette::Cream);
    // Eleven bulbs stand 28 apart from x 30 to x 310, evenly about the board's middle at 170. The
    // crest is drawn afterwards and covers the three at 142, 170 and 198.
    for (int i = 0; i < 11; ++i)
        canvas.Fill(Circle(30.0f + static_cast<float>(i) * 28.0f, 14.5f, 2.4f), Palette::Gold.Lighter(0.1f));
    // Joining the box to the lower half squares off the bottom corners, so the crest is round only
    // at the top.
    canvas.Styled(Union(RoundRect(130, 0, 80, 24, 12), Box(130, 12, 80, 12)), Palette::TrimRed, 2.5f, false);
    StyledStar(canvas, 170, 12, 9, Palette::Gold, 1.5f);
}

// A greeting on a red ribbon with folded ends.
void Greeting(Canvas& canvas, const std::string& words)
{
    // Everything is measured from the canvas, so the same ribbon fits the 140 and the 210 pixel
    // wide greeting.
    const float w = static_cast<float>(canvas.ViewWidth());
    const float h = static_cast<float>(canvas.ViewHeight());
    // The notch at (h + 6) / 2 is halfway between the tail's top at 10 and its bottom at h - 4:
    // for a height of 40 that is 23, between 10 and 36. The other tail mirrors this one.
    canvas.Styled(Polygon({{2, 10}, {18, 10}, {18, h - 4}, {2, h - 4}, {9, (h + 6) / 2}}), Palette::TrimRed, 1.5f, false);
    canvas.Styled(Polygon({{w - 2, 10}, {w - 18, 10}, {w - 18, h - 4}, {w - 2, h - 4}, {w - 9, (h + 6) / 2}}), Palette::TrimRed, 1.5f, false);
    // The band comes after the tails and covers their inner 6 pixels, from x 12 to 18, which makes
    // them look folded behind it.
    canvas.Styled(RoundRect(12, 4, w - 24, h - 12, 5), Palette::CounterRed, 1.5f);
    // The word is centred on the band rather than on the canvas: with a height of 40 the band
    // spans y 4 to 32 and its middle is 18.
    BakedWord(canvas, words, w / 2, (h - 8) / 2 + 2, w - 36, 24, 2.5f);
}

// The shackle is drawn first and the body over it. Sizes are fractions of w and h, so both lock
// pictures share the shape; the outlines stay at 1.5 pixels.
void Padlock(Canvas& canvas, float w, float h)
{
    // The part cut out reaches down to 0.68 h, below the outer shape's end at 0.65 h, which leaves
    // an arch open at the bottom. The body covers everything from 0.4 h down, so the ends of the
    // legs do not show.
    canvas.Styled(Subtract(RoundRect(w * 0.2f, h * 0.05f, w * 0.6f, h * 0.6f, w * 0.3f),
                           RoundRect(w * 0.33f, h * 0.18f, w * 0.34f, h * 0.5f, w * 0.17f)),
                  Palette::SteelMid, 1.5f, false);
    canvas.Styled(RoundRect(w * 0.08f, h * 0.4f, w * 0.84f, h * 0.55f, 3), Palette::Gold, 1.5f);
    canvas.Fill(Circle(w * 0.5f, h * 0.63f, w * 0.08f), Palette::Ink);
}

void ChromeBall(Canvas& canvas, float size)
{
    // The radius stops 1.5 pixels short of the picture's edge, the width of the outline: 10.5 for
    // a ball of 24.
    const float r = size / 2 - 1.5f;
    canvas.Styled(Circle(size / 2, size / 2, r), Palette::SteelLight, 1.5f);
    canvas.Fill(Circle(size * 0.38f, size * 0.36f, r * 0.3f), Palette::Chrome);
}

// Draws the plain panel and, on request, a checked strip along its top edge. The numbers of the
// strip assume a picture 60 pixels wide: six checks of 10.
void BoxPanel(Canvas& canvas, bool checkers)
{
    Panel(canvas, Palette::PanelFill, Palette::SteelDark, 2.0f, 9.0f);
    if (!checkers)
        return;
    // A checked border band inside the corners; the middle third stays flat.
    for (int i = 0; i < 6; ++i) {
        const Paint check = i % 2 == 0 ? Palette::FloorDark : Palette::FloorLight;
        canvas.Fill(Box(static_cast<float>(i) * 10.0f, 2, 10, 5), check);
    }
    // This has to follow the loop, because it paints over the checks at x 20 to 40 with a blend of
    // both colours. A middle of one colour can be stretched without the checks smearing.
    canvas.Fill(Box(20, 2, 20, 5), Palette::FloorDark.Mix(Palette::FloorLight, 0.5f));
}

// The tag's size also picks its wording and lettering: 60 by 24 gets "NEW!" with an outline of 2,
// 36 by 16 gets the shorter "NEW" with an outline of 1, since a thicker one would fill the small
// letters.
void NewTag(Canvas& canvas, float w, float h)
{
    canvas.Styled(RoundRect(1, 1, w - 2, h - 2, h * 0.4f), Palette::BadRed, 1.5f, false);
    BakedWord(canvas, w > 40 ? "NEW!" : "NEW", w / 2, h / 2, w - 8, h * 0.62f, h > 20 ? 2.0f : 1.0f);
}

// Layers a twelve-pointed rosette, a lighter disc, the banner and the word, in that order. Apart
// from the outlines and small margins all measures scale with size; at 64 the banner runs from
// about y 23 to y 41.
void Badge(Canvas& canvas, float size, const Paint& fill, const std::string& word)
{
    const float c = size / 2;
    canvas.Styled(Star(c, c, size * 0.47f, size * 0.38f, 12), fill, 2.5f, false);
    canvas.Styled(Circle(c, c, size * 0.3f), fill.Lighter(0.1f), 1.5f, false);
    // The word lies on a banner across the whole badge: inside the rosette's middle it would be
    // a few pixels high and unreadable at the badge's size.
    const float top = c - size * 0.14f;
    const float bottom = c + size * 0.14f;
    const float notch = size * 0.035f;
    // The darkening is what sets the banner off when the badge itself is TrimRed, as for EXPERT:
    // mixing that red with itself changes nothing.
    const Paint banner = fill.Mix(Palette::TrimRed, 0.5f).Darker(0.25f);
    // Both ends are cut in by `notch` at mid height, about 2.2 pixels at size 64, which gives the
    // swallowtail shape.
    canvas.Styled(Polygon({{1.5f, top}, {size - 1.5f, top}, {size - 1.5f - notch, c}, {size - 1.5f, bottom}, {1.5f, bottom}, {1.5f + notch, c}}),
                  banner, 1.5f, false);
    BakedWord(canvas, word, c, c, size - 5, size * 0.3f, 1.0f);
}

// A round smiling face that fills a square of the given size, measured from the origin of the
// current view. Callers that want it elsewhere move the view first, as the login and logout
// buttons do.
void SmallFace(Canvas& canvas, float size, const Paint& skin)
{
    const float c = size / 2;
    // The outline grows with the face but does not drop below one pixel: size 64 gives 2, size 24
    // would give 0.75 and gets 1.
    canvas.Styled(Circle(c, c, size * 0.43f), skin, std::max(1.0f, size / 32));
    canvas.Fill(Circle(c - size * 0.15f, c - size * 0.08f, size * 0.05f), Palette::Ink);
    canvas.Fill(Circle(c + size * 0.15f, c - size * 0.08f, size * 0.05f), Palette::Ink);
    canvas.Fill(Polyline({{c - size * 0.18f, c + size * 0.12f}, {c, c + size * 0.24f}, {c + size * 0.18f, c + size * 0.12f}},
                         size * 0.035f),
                Palette::Ink);
}

// A customer who walked out: a pale face with a frown and a drop on its cheek.
void WalkedOutFace(Canvas& canvas, float size)
{
    const float c = size / 2;
    canvas.Styled(Circle(c, c, size * 0.43f), Palette::SteelLight, std::max(1.0f, size / 32));
    canvas.Fill(Circle(c - size * 0.15f, c - size * 0.06f, size * 0.05f), Palette::Ink);
    canvas.Fill(Circle(c + size * 0.15f, c - size * 0.06f, size * 0.05f), Palette::Ink);
    // The reverse of SmallFace's mouth: the middle point sits higher than the ends, at 0.15
    // against 0.26 below the centre, so the corners hang down.
    canvas.Fill(Polyline({{c - size * 0.18f, c + size * 0.26f}, {c, c + size * 0.15f}, {c + size * 0.18f, c + size * 0.26f}},
                         size * 0.035f),
                Palette::Ink);
    canvas.Fill(Ellipse(c + size * 0.24f, c + size * 0.08f, size * 0.05f, size * 0.09f), Palette::DeepSky);
}

// The little robot's head: a teal dome with a screen face.
void RobotHead(Canvas& canvas, float cx, float cy, float size)
{
    // Centred on (cx, cy) without the aerial, which rises to 0.64 of size above cy. That is why
    // the caller puts cy at 36 in a picture 64 high: with size 44 the aerial's tip is near y 8 and
    // the chin near y 53.
    canvas.Styled(RoundRect(cx - size * 0.45f, cy - size * 0.38f, size * 0.9f, size * 0.76f, size * 0.25f), Palette::SteelLight,
                  2.0f);
    canvas.Fill(RoundRect(cx - size * 0.32f, cy - size * 0.22f, size * 0.64f, size * 0.42f, size * 0.12f), Palette::FloorDark);
    canvas.Fill(Circle(cx - size * 0.13f, cy - size * 0.02f, size * 0.07f), Palette::Mint);
    canvas.Fill(Circle(cx + size * 0.13f, cy - size * 0.02f, size * 0.07f), Palette::Mint);
    canvas.Styled(Capsule(cx, cy - size * 0.38f, cx, cy - size * 0.55f, size * 0.03f), Palette::SteelMid, 1.0f, false);
    canvas.Styled(Circle(cx, cy - size * 0.58f, size * 0.06f), Palette::BadRed, 1.0f, false);
}

// Drawn from the back forwards: foot, stem, handles, cup. The cup comes last because it hides the
// stem's top and the inner halves of the two rings, which then look like handles attached to its
// sides.
void Trophy(Canvas& canvas, float w, float h)
{
    canvas.Styled(RoundRect(w * 0.2f, h * 0.82f, w * 0.6f, h * 0.15f, 3), Palette::Chocolate, 2.0f, false);
    canvas.Styled(Box(w * 0.44f, h * 0.55f, w * 0.12f, h * 0.3f), Palette::Gold, 2.0f, false);
    canvas.Styled(Union(Ring(w * 0.2f, h * 0.28f, w * 0.16f, w * 0.09f), Ring(w * 0.8f, h * 0.28f, w * 0.16f, w * 0.09f)),
                  Palette::Gold, 2.0f, false);
    canvas.Styled(Polygon({{w * 0.18f, h * 0.08f}, {w * 0.82f, h * 0.08f}, {w * 0.7f, h * 0.5f}, {w * 0.5f, h * 0.6f},
                           {w * 0.3f, h * 0.5f}}),
                  Palette::Gold, 2.0f);
}

void Shuriken(Canvas& canvas, int32_t cel)
{
    // A four-pointed star looks the same after a quarter turn. The four cels turn it by an eighth
    // of Pi each, so a fifth would equal cel 0 and the spin loops without a jerk. Another number
    // of cels or points needs another step.
    const ShapeRef star = Rotate(Star(12, 12, 11, 4, 4), static_cast<float>(cel) * Pi / 8.0f, 12, 12);
    canvas.Styled(Subtract(star, Circle(12, 12, 2)), Palette::SteelMid, 1.0f, false);
}

// A shelf flag: a pennant hanging from a brass rod, with a star and its word.
void Flag(Canvas& canvas, const Paint& cloth, const std::string& word)
{
    const ShapeRef pennant = Polygon({{14, 12}, {76, 12}, {76, 86}, {45, 104}, {14, 86}});
    canvas.Styled(pennant, cloth, 2.5f);
    // Cutting the shaded strip out of the pennant's own shape keeps it from spilling past the
    // cloth. It covers the top 8 pixels, the part under the rod.
    canvas.Fill(Intersect(pennant, Box(14, 12, 62, 8)), cloth.Darker(0.12f));
    canvas.Styled(Capsule(6, 10, 84, 10, 3), Palette::Gold.Darker(0.1f), 1.5f, false);
    canvas.Styled(Circle(45, 5, 3), Palette::Gold.Darker(0.1f), 1.2f, false);
    StyledStar(canvas, 45, 42, 16, Palette::Gold, 2.0f);
    // The word lies within y 64 to 82, above y 86 where the cloth starts to narrow to its tip, so
    // its room of 58 fits the full width of 62.
    BakedWord(canvas, word, 45, 73, 58, 17, 2.0f);
}

void Sparkle(Canvas& canvas, int32_t cel)
{
    // The cel is shifted by one and divided by 9, so the eight cels avoid both zeros of the sine:
    // the size climbs from about 3.7 to 6.9 and falls again, and no cel is empty. The largest
    // star, at size + 1, still fits the 8 pixels from the centre to the edge.
    const float size = 2.0f + 5.0f * std::sin(static_cast<float>(cel + 1) * Pi / 9.0f);
    canvas.Fill(Star(8, 8, size + 1, size * 0.25f, 4), Palette::White.WithAlpha(0.8f));
    canvas.Fill(Circle(8, 8, size * 0.35f), Palette::White);
}

// One joined outline serves all three cloud pictures, so the shadow matches the cloud it belongs
// to. The shadow form ignores `fill` and is a flat, half transparent white without an outline.
void Cloud(Canvas& canvas, const Paint& fill, bool shadow)
{
    const ShapeRef cloud = Union({Ellipse(60, 46, 52, 24), Circle(38, 34, 20), Circle(66, 26, 22), Circle(90, 38, 16)});
    if (shadow) {
        canvas.Fill(cloud, Palette::White.WithAlpha(0.45f));
        return;
    }
    canvas.Styled(cloud, fill, 2.5f, false);
    canvas.FillBand(cloud, 0, -5, fill.Darker(0.08f));
}

// The screen transition's buns: each covers half of the screen, wall to wall and opaque, so that
// the two meet across the middle and hide the screen while it changes.
void GiantBun(Canvas& canvas, bool top)
{
    const float w = static_cast<float>(canvas.ViewWidth());
    const float h = static_cast<float>(canvas.ViewHeight());
    if (top) {
        // Clearing to the bun's colour covers the whole canvas, corners included, and is what
        // makes the picture opaque; the shapes that follow only decorate it. The lower half does
        // the same.
        canvas.Clear(Palette::Bun);
        canvas.Fill(Ellipse(w * 0.3f, h * 0.18f, w * 0.36f, h * 0.16f), Palette::Bun.Lighter(0.1f));
        canvas.Fill(Box(0, h - 58, w, 26), Palette::Bun.Darker(0.1f));
        // The seeds' places come from a generator started with a fixed name. Each seed takes x, y
        // and angle in that order, so an extra draw in the loop would move the seeds that follow.
        Random seeds("giant-bun-seeds");
        for (int i = 0; i < 34; ++i) {
            const float x = seeds.Range(20, w - 20);
            // The lower limit of h - 80 keeps the seeds, at most 9 pixels from centre to tip,
            // clear of the darker band that begins at h - 58.
            const float y = seeds.Range(18, h - 80);
            const float angle = seeds.Range(-0.6f, 0.6f);
            canvas.Styled(Rotate(Ellipse(x, y, 9, 5), angle, x, y), Palette::Vanilla, 1.5f, false);
        }
        // Lettuce and cheese hang over the bottom edge.
        std::vector<Vec> leaf {{0, h}, {0, h - 36}};
        // The points stand 20 apart and alternate between h - 36 and h - 26, which gives the leaf
        // its zigzag edge. At a width of 800 the last one falls exactly on the right side, and the
        // point after the loop closes the leaf along the bottom.
        for (float x = 0; x <= w; x += 20)
            leaf.push_back({x, h - 36 + (static_cast<int>(x / 20) % 2 == 0 ? 0.0f : 10.0f)});
        leaf.push_back({w, h});
        canvas.Styled(Polygon(leaf), Palette::Lettuce, 2.5f, false);
        // Each slice is 90 wide at the top and tapers to 30 at the picture's bottom edge; drawn
        // after the lettuce, it lies over it.
        for (const float x : {90.0f, 330.0f, 560.0f})
            canvas.Styled(Polygon({{x, h - 30}, {x + 90, h - 30}, {x + 60, h}, {x + 30, h}}), Palette::Cheese, 2.0f, false);
        canvas.Fill(Box(0, h - 2, w, 2), Palette::Lettuce.Darker(0.1f));
    } else {
        canvas.Clear(Palette::Bun);
        canvas.Fill(Box(0, 0, w, 34), Palette::Patty);
        // The first two points run along the top from left to right, so the loop has to walk back
        // from right to left; in the other direction the outline would cross itself. The lower
        // edge alternates between y 34 and y 42.
        std::vector<Vec> patty {{0, 0}, {w, 0}};
        for (float x = w; x >= 0; x -= 25)
            patty.push_back({x, 34 + (static_cast<int>(x / 25) % 2 == 0 ? 0.0f : 8.0f)});
        canvas.Styled(Polygon(patty), Palette::Patty, 2.5f, false);
        canvas.Fill(Box(0, 48, w, 16), Palette::Bun.Lighter(0.08f));
        canvas.Fill(Box(0, h - 40, w, 40), Palette::Crust.Lighter(0.1f));
        canvas.Fill(Box(0, h - 44, w, 4), Palette::Crust);
    }
}

// The plane faces right: the tail fin is joined to the hull at the left and the nose piece sits at
// x 100 to 112. The hull and fin are one shape, so no outline divides them.
void Plane(Canvas& c)
{
    c.Styled(Union(Ellipse(58, 28, 44, 13), Polygon({{14, 28}, {4, 10}, {16, 12}, {26, 24}})), Palette::CounterRed, 2.5f);
    c.Styled(RoundRect(42, 30, 40, 8, 4), Palette::CounterRed.Darker(0.1f), 2.0f, false);
    c.Fill(Ellipse(76, 23, 9, 6), Palette::Mint);
    c.Styled(RoundRect(100, 22, 12, 12, 4), Palette::SteelMid, 1.5f, false);
}

// The banner the plane pulls: a cloth strip whose middle piece repeats; the waving forms bend it.
void Banner(Canvas& c, int32_t part, float wave)
{
    const float y = 6.0f + wave;
    // The rope is drawn before the cloth and does not follow the wave, so it stays at one height
    // from cel to cel.
    if (part == 0)
        c.Fill(Box(0, 14, 24, 2), Palette::Ink);
    // The left piece's cloth starts at x 12 and runs past the cel's right edge on purpose, so that
    // it meets the next piece without a dark end. The right piece stops at x 16, and its cream at
    // 12 leaves a dark border of 4.
    c.Fill(Box(part == 0 ? 12.0f : 0.0f, y, part == 2 ? 16.0f : 24.0f, 20), Palette::Ink);
    c.Fill(Box(part == 0 ? 14.0f : 0.0f, y + 2, part == 2 ? 12.0f : 24.0f, 16), Palette::Cream);
}

// Maps each image name to a function that makes the picture. The table is built once, on the first
// call, and filling it draws nothing: a picture's code runs only when its recipe is called.
const RecipeTable& IconTable()
{
    static const RecipeTable table = [] {
        RecipeTable t;
        for (const char* kind : {"COOKIE", "ALLHAPPY", "SPEED", "CLOSESLOT", "HAPPYGAS"}) {
            // The recipes run long after this loop has ended, so they hold their own copy of the
            // kind. Capturing the loop variable by reference would leave them with a dangling one;
            // the numbered loops below copy their counters for the same reason.
            const std::string k = kind;
            t[std::string("IMAGE_POWERUP_") + kind] = [k] {
                return Strip(16, 16, 4, false, "icons", [k](Canvas& c, int32_t cel) { PowerUp(c, cel, k, 1.0f); });
            };
        }
        t["IMAGE_POWERUP_MONEY"] = [] {
            return Strip(16, 16, 16, true, "icons", [](Canvas& c, int32_t cel) { Coin(c, cel, 1.0f); });
        };
        t["IMAGE_POWERUP_GENERIC"] = [] { return Single(32, 32, "icons", GiftBox); };
        t["IMAGE_SPEECHBUBBLE_PERFECT"] = [] {
            return Single(160, 100, "bubbles", [](Canvas& c) { SpeechBubble(c, Palette::White, Palette::GoodGreen); });
        };
        t["IMAGE_SPEECHBUBBLE_BAD"] = [] {
            return Single(160, 100, "bubbles", [](Canvas& c) { SpeechBubble(c, Palette::BadRed.Lighter(0.7f), Palette::BadRed); });
        };
        t["IMAGE_THOUGHTBUBBLE"] = [] { return Single(96, 66, "bubbles", ThoughtBubble); };
        // Five pictures, IMAGE_SERVICE_1 to IMAGE_SERVICE_5, with as many coloured hearts as the
        // name's number.
        for (int n = 1; n <= 5; ++n)
            t["IMAGE_SERVICE_" + std::to_string(n)] = [n] { return Single(100, 20, "bubbles", [n](Canvas& c) { Hearts(c, n); }); };
        t["IMAGE_PATIENCE_WIDGET"] = [] { return Single(84, 24, "bubbles", [](Canvas& c) { PatienceWidget(c, false); }); };
        t["IMAGE_PATIENCE_WIDGET_ANNOY"] = [] { return Single(84, 24, "bubbles", [](Canvas& c) { PatienceWidget(c, true); }); };
        t["IMAGE_PATIENCE_BAR"] = [] { return Strip(70, 10, 5, true, "bubbles", PatienceBar); };
        t["IMAGE_PATIENCE_BAR_NOTCHES"] = [] { return Single(70, 10, "bubbles", [](Canvas& c) {
            // Four lines at x 14, 28, 42 and 56 divide the 70 pixel bar into five equal parts.
            // Taking off 0.75 centres each line of 1.5 on its mark, and y 1 to 9 matches the bar's
            // own height.
            for (int i = 1; i < 5; ++i)
                c.Fill(Box(static_cast<float>(i) * 14.0f - 0.75f, 1, 1.5f, 8), Palette::Ink.WithAlpha(0.6f));
        }); };
        t["IMAGE_PATIENCE_BAR_BASE"] = [] { return Single(74, 14, "bubbles", [](Canvas& c) {
            // A dark rim of 2 pixels leaves an inside of 70 by 10, the size of the bar's picture,
            // so the bar fits when it is drawn 2 pixels in from this one's corner.
            c.Fill(RoundRect(0, 0, 74, 14, 7), Palette::Ink);
            c.Fill(RoundRect(2, 2, 70, 10, 5), Palette::PanelFill.Darker(0.2f));
        }); };
        t["IMAGE_PATIENCE_ICE"] = [] { return Single(74, 14, "bubbles", [](Canvas& c) {
            // The same size and rounding as the base, but see-through, so that it can lie over the
            // meter and leave it visible.
            c.Fill(RoundRect(0, 0, 74, 14, 7), Palette::Mint.Lighter(0.1f).WithAlpha(0.7f));
            c.Fill(Box(10, 3, 20, 2), Palette::White.WithAlpha(0.9f));
        }); };
        t["IMAGE_PATIENCE_STAR"] = [] { return Single(20, 20, "bubbles", [](Canvas& c) { StyledStar(c, 10, 10.5f, 9, Palette::Gold, 1.0f); }); };
        t["IMAGE_RED_STAR"] = [] { return Single(20, 20, "icons", [](Canvas& c) { StyledStar(c, 10, 10.5f, 9, Palette::BadRed, 1.0f); }); };
        t["IMAGE_YELLOW_STAR"] = [] { return Single(20, 20, "icons", [](Canvas& c) { StyledStar(c, 10, 10.5f, 9, Palette::Gold, 1.0f); }); };
        t["IMAGE_GREEN_STAR"] = [] { return Single(20, 20, "icons", [](Canvas& c) { StyledStar(c, 10, 10.5f, 9, Palette::GoodGreen, 1.0f); }); };
        t["IMAGE_CHECKMARK"] = [] { return Single(24, 24, "icons", [](Canvas& c) { Tick(c, 0, 0, 24, Palette::GoodGreen, 1.5f); }); };
        t["IMAGE_LS_CHECKMARK"] = [] { return Single(24, 24, "icons", [](Canvas& c) { Tick(c, 0, 0, 24, Palette::GoodGreen, 1.5f); }); };
        t["IMAGE_CHECKMARK_MINI"] = [] { return Single(12, 12, "icons", [](Canvas& c) { Tick(c, 0, 0, 12, Palette::GoodGreen, 1.0f); }); };
        t["IMAGE_TRAFFIC_CONE"] = [] { return Single(56, 72, "icons", [](Canvas& c) { TrafficCone(c, 56, 72, 3.0f); }); };
        t["IMAGE_TRAFFIC_CONE_MINI"] = [] { return Single(20, 26, "icons", [](Canvas& c) { TrafficCone(c, 20, 26, 1.0f); }); };
        // Rank 0 is gold, 1 silver and 2 bronze. The three name lists must keep that order,
        // because the same rank also picks the colour through Metal.
        for (int rank = 0; rank < 3; ++rank) {
            static const char* const Stars[] = {"IMAGE_MODE_GOLDSTAR", "IMAGE_MODE_SILVERSTAR", "IMAGE_MODE_BRONZESTAR"};
            t[Stars[rank]] = [rank] { return Single(28, 28, "icons", [rank](Canvas& c) { StyledStar(c, 14, 15, 13, Metal(rank), 1.5f); }); };
            static const char* const Medals[] = {"IMAGE_LS_CHALLENGE_GOLD", "IMAGE_LS_CHALLENGE_SILVER", "IMAGE_LS_CHALLENGE_BRONZE"};
            // The results page writes its score over the top 20 rows and the next medal's line
            // over the bottom 16, so the medal keeps to the rows between.
            t[Medals[rank]] = [rank] { return Single(96, 96, "icons", [rank](Canvas& c) { Medal(c, 48, 54, 20, Metal(rank)); }); };
            static const char* const Fame[] = {"IMAGE_FAME_GOLD", "IMAGE_FAME_SILVER", "IMAGE_FAME_BRONZE"};
            // The fame screen's Challenge tables stand one in each row, rows 19 pixels apart: the
            // medal keeps to the top 17 rows, so that a column of them does not join into a chain.
            t[Fame[rank]] = [rank] { return Single(20, 20, "fame", [rank](Canvas& c) { Medal(c, 10, 9.2f, 5, Metal(rank)); }); };
        }
        t["IMAGE_MM_MENU"] = [] { return Single(340, 400, "menu", MenuBoard); };
        // The sign's words supply their own resource names, so these entries follow MenuTitleSign.
        // The rectangle is worked out when the recipe runs and sets both the picture's size and
        // the corner handed to TitleWord.
        for (int32_t word = 0; word < 3; ++word) {
            t[MenuTitleSign().words[word].resource] = [word] {
                const ScreenRect rect = TitleWordRect(word);
                return Single(rect.w, rect.h, "menu", [word, rect](Canvas& c) {
                    TitleWord(c, word, true, static_cast<float>(rect.x), static_cast<float>(rect.y));
                });
            };
        }
        t["IMAGE_MM_WELCOME"] = [] { return Single(140, 40, "menu", [](Canvas& c) { Greeting(c, "Welcome!"); }); };
        t["IMAGE_MM_WELCOMEBACK"] = [] { return Single(210, 40, "menu", [](Canvas& c) { Greeting(c, "Welcome back!"); }); };
        t["IMAGE_MM_LOCK"] = [] { return Single(24, 28, "icons", [](Canvas& c) { Padlock(c, 24, 28); }); };
        t["IMAGE_MODE_LOCK"] = [] { return Single(32, 38, "icons", [](Canvas& c) { Padlock(c, 32, 38); }); };
        t["IMAGE_LS_CHROME_BALL"] = [] { return Single(24, 24, "icons", [](Canvas& c) { ChromeBall(c, 24); }); };
        t["IMAGE_LS_STAR_BIG"] = [] { return Single(30, 30, "icons", [](Canvas& c) { StyledStar(c, 15, 16, 14, Palette::Gold, 1.5f); }); };
        t["IMAGE_LS_STAR_MEDIUM"] = [] { return Single(21, 21, "icons", [](Canvas& c) { StyledStar(c, 10.5f, 11, 9.5f, Palette::Gold, 1.0f); }); };
        t["IMAGE_LS_STAR_SMALL"] = [] { return Single(14, 14, "icons", [](Canvas& c) { StyledStar(c, 7, 7.5f, 6.3f, Palette::Gold, 1.0f); }); };
        t["IMAGE_MAP_STAR"] = [] { return Single(16, 16, "map", [](Canvas& c) { StyledStar(c, 8, 8.5f, 7.5f, Palette::Gold, 1.0f); }); };
        t["IMAGE_LS_BOX"] = [] { return Single(60, 60, "ui", [](Canvas& c) { BoxPanel(c, false); }, CheckNinePart); };
        t["IMAGE_LS_BOX_CHECKERS"] = [] { return Single(60, 60, "ui", [](Canvas& c) { BoxPanel(c, true); }, CheckNinePart); };
        // The begin-level page draws this box 12 pixels outside each portrait, and portraits stand
        // 12 apart: the panel keeps a transparent margin of 10 so that neighbours do not overlap.
        t["IMAGE_LS_CHARBOX_SMALL"] = [] {
            return Single(48, 48, "ui", [](Canvas& c) {
                // The rim covers 10 to 38 of the 48 pixels and the fill 12 to 36, so the rim is 2
                // wide. Drawn 12 outside a portrait, the visible panel reaches 2 beyond it, which
                // leaves 8 free between portraits 12 apart.
                c.Fill(RoundRect(10.0f, 10.0f, 28.0f, 28.0f, 5.0f), Palette::SteelMid);
                c.Fill(RoundRect(12.0f, 12.0f, 24.0f, 24.0f, 3.0f), Palette::PanelFill);
            }, CheckNinePart);
        };
        t["IMAGE_LS_SERVICE_SLOT"] = [] { return Single(30, 24, "ui", [](Canvas& c) { Panel(c, Palette::White, Palette::PanelFill.Darker(0.25f), 2.0f, 6.0f); }, CheckNinePart); };
        t["IMAGE_LS_NEW_BIG"] = [] { return Single(60, 24, "icons", [](Canvas& c) { NewTag(c, 60, 24); }); };
        t["IMAGE_LS_NEW_SMALL"] = [] { return Single(36, 16, "icons", [](Canvas& c) { NewTag(c, 36, 16); }); };
        t["IMAGE_LS_BADGE_EXPERT"] = [] { return Single(64, 64, "icons", [](Canvas& c) { Badge(c, 64, Palette::TrimRed, "EXPERT"); }); };
        t["IMAGE_LS_BADGE_PERFECT"] = [] { return Single(64, 64, "icons", [](Canvas& c) { Badge(c, 64, Palette::Gold.Darker(0.1f), "PERFECT"); }); };
        // It marks the results page's row of customers who walked out.
        t["IMAGE_LS_CUSTOMERS_ICON"] = [] { return Single(20, 20, "icons", [](Canvas& c) { WalkedOutFace(c, 20); }); };
        t["IMAGE_BIGSMILEY"] = [] { return Single(64, 64, "icons", [](Canvas& c) { SmallFace(c, 64, Palette::Gold); }); };
        t["IMAGE_LS_CHEFBOT_TIP"] = [] { return Single(64, 64, "icons", [](Canvas& c) { RobotHead(c, 32, 36, 44); }); };
        t["IMAGE_LS_TROPHY"] = [] { return Single(80, 96, "icons", [](Canvas& c) { Trophy(c, 80, 96); }); };
        t["IMAGE_HAPPY_HEART"] = [] { return Single(20, 18, "icons", [](Canvas& c) { c.Styled(Heart(10, 1.5f, 18), Palette::Heart, 1.0f, false); }); };
        t["IMAGE_SHURIKEN"] = [] { return Strip(24, 24, 4, false, "icons", Shuriken); };
        t["IMAGE_FLAG_STORY"] = [] { return Single(90, 110, "icons", [](Canvas& c) { Flag(c, Palette::Teal, "STORY"); }); };
        t["IMAGE_FLAG_EXPERT"] = [] { return Single(90, 110, "icons", [](Canvas& c) { Flag(c, Palette::TrimRed, "EXPERT"); }); };
        t["IMAGE_FLAG_SUPER"] = [] { return Single(90, 110, "icons", [](Canvas& c) { Flag(c, Palette::Gold.Darker(0.1f), "SUPER"); }); };
        // Drawn in white alone, with only the opacity varying, as is the cloud's shadow further
        // down; both are given CheckGrey. A tint added to either would no longer be grey.
        t["IMAGE_SPARKLE"] = [] { return Strip(16, 16, 8, true, "icons", Sparkle, CheckGrey); };
        // The dialogs pick one of six twinkles by cel number. A dialog draws them under its text,
        // where a line may run across one: a pale glint without an ink outline, so that the dark
        // letters over it stay readable.
        t["IMAGE_DIALOG_SPARKLE"] = [] { return Strip(24, 24, 6, false, "icons", [](Canvas& c, int32_t cel) {
            // The arms grow by one pixel a cel, from 6 to 11, which still fits the 12 pixels
            // between the centre and the edge.
            const float size = 6.0f + static_cast<float>(cel) * 1.0f;
            // Odd cels are turned by an eighth of a circle, so their four points lie on the
            // diagonals instead of the axes.
            const float turn = static_cast<float>(cel % 2) * Pi / 4.0f;
            c.Fill(Rotate(Star(12, 12, size, size * 0.3f, 4), turn, 12, 12), Palette::Gold.Lighter(0.25f + 0.03f * static_cast<float>(cel % 3)));
            c.Fill(Circle(12, 12, size * 0.18f), Palette::White);
        }); };
        t["IMAGE_SPEEDBOLT"] = [] { return Single(20, 28, "icons", [](Canvas& c) {
            c.Styled(Polygon({{13, 1.5f}, {3, 16}, {9, 16}, {7, 26.5f}, {17, 11}, {11, 11}}), Palette::Gold, 1.5f, false);
        }); };
        t["IMAGE_ASSEMBLY_CLOUD"] = [] { return Single(120, 80, "bubbles", [](Canvas& c) { Cloud(c, Palette::White, false); }); };
        t["IMAGE_ASSEMBLY_CLOUD_ERROR"] = [] { return Single(120, 80, "bubbles", [](Canvas& c) { Cloud(c, Palette::BadRed.Lighter(0.3f), false); }); };
        t["IMAGE_ASSEMBLY_CLOUD_SHADOW"] = [] { return Single(120, 80, "bubbles", [](Canvas& c) { Cloud(c, Palette::White, true); }, CheckGrey); };
        t["IMAGE_FACEBOOK_F"] = [] { return Single(24, 24, "icons", [](Canvas& c) { SmallFace(c, 24, Palette::Mint); }); };
        t["IMAGE_FACEBOOK_LOGIN"] = [] { return Single(120, 32, "icons", [](Canvas& c) {
            Panel(c, Palette::Teal, Palette::Ink, 2.0f, 10.0f);
            // The view moves the face's origin to (4, 4), with 4 pixels free above and below in
            // the 32 pixel high button. ResetView puts the canvas back to its full size
            // afterwards.
            c.SetView(4, 4, 24, 24);
            SmallFace(c, 24, Palette::Cream);
            c.ResetView();
        }); };
        t["IMAGE_FACEBOOK_LOGOUT"] = [] { return Single(120, 32, "icons", [](Canvas& c) {
            Panel(c, Palette::SteelMid, Palette::Ink, 2.0f, 10.0f);
            c.SetView(4, 4, 24, 24);
            SmallFace(c, 24, Palette::Cream);
            c.ResetView();
        }); };
        t["IMAGE_BBP_PLANE"] = [] { return Single(120, 50, "plane", Plane); };
        t["IMAGE_BBP_PROP"] = [] { return Strip(10, 30, 3, true, "plane", [](Canvas& c, int32_t cel) {
            // The blade's half length falls from 13 to 9 to 5 over the three cels, always about
            // the middle at y 15, which looks like a propeller turning.
            const float h = 12.0f - static_cast<float>(cel) * 4.0f;
            c.Fill(Ellipse(5, 15, 3, h + 1), Palette::SteelDark.WithAlpha(0.8f));
        }); };
        t["IMAGE_BBP_HEAD"] = [] { return Strip(30, 30, 6, true, "plane", [](Canvas& c, int32_t cel) {
            // Runs from 0 to 1 over the six cels. The dark patch slides right and narrows, and the
            // two dots move right while closing from 6 to 3 pixels apart, so the head seems to
            // turn.
            const float turn = static_cast<float>(cel) / 5.0f;
            c.Styled(Circle(15, 16, 10), Paint::Hex(0xF2C9A0), 1.5f);
            // The circle is one pixel larger than the head and cut off at y 14, so it covers the
            // head's upper edge like a cap.
            c.Styled(Intersect(Circle(15, 16, 11), Box(0, 0, 30, 14)), Palette::Crust, 1.5f, false);
            c.Fill(Ellipse(11 + turn * 6, 13, 5 - turn * 2, 3), Palette::Ink.WithAlpha(0.85f));
            c.Fill(Circle(12 + turn * 5, 19, 1.2f), Palette::Ink);
            c.Fill(Circle(18 + turn * 2, 19, 1.2f), Palette::Ink);
        }); };
        t["IMAGE_BBP_BANNER_LEFT"] = [] { return Single(24, 30, "plane", [](Canvas& c) { Banner(c, 0, 0); }); };
        t["IMAGE_BBP_BANNER_MID"] = [] { return Single(24, 30, "plane", [](Canvas& c) { Banner(c, 1, 0); }); };
        t["IMAGE_BBP_BANNER_RIGHT"] = [] { return Single(24, 30, "plane", [](Canvas& c) { Banner(c, 2, 0); }); };
        // The three waving pieces use the same sine with a lead of 0, 1 and 2 cels. At cel 0 the
        // left piece is at 0, the middle one 2 pixels down and the right one back at 0; a cel
        // later they stand at 2, 0 and -2. Changing one piece's lead alone breaks the ripple.
        t["IMAGE_BBP_BANNER_WAVE_LEFT"] = [] { return Strip(24, 30, 4, true, "plane", [](Canvas& c, int32_t cel) { Banner(c, 0, std::sin(static_cast<float>(cel) * Pi / 2) * 2); }); };
        t["IMAGE_BBP_BANNER_WAVE"] = [] { return Strip(24, 30, 4, true, "plane", [](Canvas& c, int32_t cel) { Banner(c, 1, std::sin(static_cast<float>(cel + 1) * Pi / 2) * 2); }); };
        t["IMAGE_BBP_BANNER_WAVE_RIGHT"] = [] { return Strip(24, 30, 4, true, "plane", [](Canvas& c, int32_t cel) { Banner(c, 2, std::sin(static_cast<float>(cel + 2) * Pi / 2) * 2); }); };
        // Both halves are 800 by 300 and are given CheckOpaque, which fits the Clear that GiantBun
        // starts with.
        t["IMAGE_SW_GIANTBUN_TOP"] = [] { return Single(800, 300, "screens", [](Canvas& c) { GiantBun(c, true); }, CheckOpaque); };
        t["IMAGE_SW_GIANTBUN_BOTTOM"] = [] { return Single(800, 300, "screens", [](Canvas& c) { GiantBun(c, false); }, CheckOpaque); };
        return t;
    }();
    return table;
}

} // namespace

// The way into the table for the rest of the generator. The first call also builds the table; the
// result is whatever FindInTable reports for the name.
bool FindIconRecipe(const std::string& name, ImageRecipe& recipe)
{
    return FindInTable(IconTable(), name, recipe);
}

std::vector<DinerPicture> ChooserIconPictures()
{
    // The grid of 16 units at the card picture's size, the cels laid out as the belt's icon lays
    // out its own, so that the chooser turns them as it turns those.
    constexpr float Scale = static_cast<float>(ChooserIconSize) / 16.0f;
    // Six pictures are returned, the five pulsing kinds first and MONEY last. Unlike the table
    // above, this calls Strip at once for each of them instead of storing a recipe for later.
    std::vector<DinerPicture> pictures;
    for (const char* kind : {"COOKIE", "ALLHAPPY", "SPEED", "CLOSESLOT", "HAPPYGAS"}) {
        const std::string k = kind;
        // Inside this function the constant Scale hides the shape function of that name. The
        // lambda may use it without capturing it, because it is a compile-time constant passed by
        // value.
        pictures.push_back({ChooserIconFile(kind), Strip(ChooserIconSize, ChooserIconSize, 4, false, "icons",
                                                         [k](Canvas& c, int32_t cel) { PowerUp(c, cel, k, Scale); })});
    }
    // The coin keeps its 16 cels here as on the belt; with the 4 cels of the other kinds it would
    // show only part of its turn.
    pictures.push_back({ChooserIconFile("MONEY"), Strip(ChooserIconSize, ChooserIconSize, 16, true, "icons",
                                                        [](Canvas& c, int32_t cel) { Coin(c, cel, Scale); })});
    return pictures;
}

} // namespace Vorn::datagen
