#pragma once

#include "tools/datagen/Catalog.h"

#include <functional>
#include <map>
#include <string>

namespace Vorn::datagen {

// Recipes of a family by exact name, made on first use.
using RecipeTable = std::map<std::string, std::function<ImageRecipe()>>;
bool FindInTable(const RecipeTable& table, const std::string& name, ImageRecipe& recipe);
// The whole picture of a recipe, every cel drawn into its place of the grid.
Canvas DrawRecipe(const ImageRecipe& recipe);

// A word baked into a picture: DejaVu Sans Bold in Cream with an Ink outline, centred on
// (cx, cy) and shrunk to fit maxWidth.
void BakedWord(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth, float size,
               float outline = 3.0f);
// A sign word lit: Cream with an Ink outline over a warm glow, filling the whole view.
void LitWord(Canvas& canvas, const std::string& text, float outline);
// How far the glow of a lit word of height h reaches past its letters.
float LitWordGlow(float h);
// The same word with its tubes dark, filling the box (x, y, w, h) of the view; a lit picture of
// the box's size laid over it covers it.
void UnlitWord(Canvas& canvas, const std::string& text, float x, float y, float w, float h, float outline);
// A small dark caption (a food's name where its shape alone cannot tell), with a light halo.
void InkLabel(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth, float size = 10.0f);

// The largest corner radius up to radius whose corner stays inside a corner third of w x h.
float BoxRadius(float w, float h, float radius);
// A rounded panel filling the whole view, drawn so that its middle thirds are flat: safe as a
// nine-part box.
void Panel(Canvas& canvas, const Paint& fill, const Paint& border, float borderWidth, float radius);
// One state of a push button filling the view: 0 normal, 1 mouse over, 2 pressed.
void ButtonFace(Canvas& canvas, int32_t state, const Paint& base, float radius);
// Three button states in three equal rows.
ImageRecipe ButtonRows(int32_t width, int32_t height, const Paint& base, float radius);
// A soft shadow ellipse (white or black at the given alpha) with a falloff of about 6 px.
void SoftEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, const Paint& paint);
// A star with the house outline and bands.
void StyledStar(Canvas& canvas, float cx, float cy, float radius, const Paint& fill, float outline);
// A medal: a ribbon and a disc with a star.
void Medal(Canvas& canvas, float cx, float cy, float radius, const Paint& metal);
// A tick mark.
void Tick(Canvas& canvas, float x, float y, float size, const Paint& fill, float outline);

// The screen rectangle of a picture.
struct ScreenRect {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};

// The game's name as every picture shows it.
inline constexpr const char* GameName = "Quorvane 2";

// A sign that lights the game's name in three pictures that its screen places apart: the main
// menu's, the map diner's roof sign and the map's billboard. The first two words meet at a seam
// and read as one word; the third is the number. A word's place is where the screen draws its
// picture (x, y) and the picture's size; the resource keeps its name whatever the word.
struct SignWord {
    const char* resource;
    const char* text;
    float x;
    float y;
    float w;
    float h;
};
struct TitleSign {
    SignWord words[3];
    // The screen y of the middle of the capitals, shared by the three words.
    float middleY;
    // The largest letter size, the letters' outline and how far the lit glow reaches past them.
    float size;
    float outline;
    float glow;
    // The number sits on a badge of its own and keeps its own size.
    bool numberOnBadge;
};
const TitleSign& MenuTitleSign();
const TitleSign& DinerTitleSign();
const TitleSign& BillboardTitleSign();
// What a player reads on the sign with all three words lit.
std::string SignReading(const TitleSign& sign);
// The one letter style of a sign's three words: the largest that fits every picture.
TextStyle SignStyle(const TitleSign& sign);
// The screen rectangle of a word's picture.
ScreenRect SignPictureRect(const TitleSign& sign, int32_t word);
// A word of a sign in the style, on a canvas whose top-left lies at (originX, originY) of the
// screen.
void SignLetters(Canvas& canvas, const TitleSign& sign, int32_t word, const TextStyle& style, float originX, float originY);
// A word lit (Cream on Ink over a warm glow) or with its tubes dark.
void SignWordLit(Canvas& canvas, const TitleSign& sign, int32_t word, float originX, float originY);
void SignWordUnlit(Canvas& canvas, const TitleSign& sign, int32_t word, float originX, float originY);

// The main menu's sign: title word 0, 1 or 2 drawn where the menu puts its lit picture, on a
// canvas whose top-left lies at (originX, originY) of the screen. Lit, it is Cream on Ink with a
// warm glow; unlit, the dark tubes that the background shows while it blinks off. The 2 sits on
// a round badge.
void TitleWord(Canvas& canvas, int32_t word, bool lit, float originX, float originY);
ScreenRect TitleWordRect(int32_t word);

// The map's fixed places on the screen: the top-left corner of the pip of level index 0 to 119
// (fifteen to a stage), of path separator 0 to 31 and of billboard bulb 0 to 37, and where the
// restaurant of stage 1 to 8 stands, renovated or shabby.
Vec MapPipCorner(int32_t index);
Vec MapSeparatorCorner(int32_t index);
Vec MapBillboardLight(int32_t index);
Vec MapRestaurantPlace(int32_t stage, bool shiny);

// How a figure of the story stands: at rest, cheering with both arms up, holding something in
// front of it, arms crossed while it waits, or sad.
enum class StoryPose { Rest, Cheer, Hold, Wait, Sad };
// Where a drawn face lies: the head without hair, hat or hands.
struct FaceBox {
    float x;
    float y;
    float w;
    float h;
};
// The story's cook (white jacket, chef's hat, red apron) and a customer of the given kind, drawn
// as the customers' figures are: head centre at (cx, headY), at the figures' scale. Each returns
// its face.
FaceBox StoryCook(Canvas& canvas, float cx, float headY, float scale, StoryPose pose);
FaceBox StoryCustomer(Canvas& canvas, int32_t kind, float cx, float headY, float scale, StoryPose pose);
// The game's picture of a food ("IMAGE_FOOD_" + name), scaled, its bottom centre at (cx, bottom).
void PlaceFood(Canvas& canvas, const std::string& name, float cx, float bottom, float scale);
// Common colours of metals: gold, silver and bronze.
Paint Metal(int32_t rank);

} // namespace Vorn::datagen
