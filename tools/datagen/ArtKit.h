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

// The main menu's sign: title word 0, 1 or 2 (QUORVANE, TAVO, 2) drawn where the menu puts its lit
// picture, on a canvas whose top-left lies at (originX, originY) of the screen. Lit, it is Cream
// on Ink with a warm glow; unlit, the dark tubes that the background shows while it blinks off.
void TitleWord(Canvas& canvas, int32_t word, bool lit, float originX, float originY);
// The screen rectangle of a title word's picture.
struct ScreenRect {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};
ScreenRect TitleWordRect(int32_t word);

// The map's fixed places on the screen: the top-left corner of the pip of level index 0 to 119
// (fifteen to a stage), of path separator 0 to 31 and of billboard bulb 0 to 37, and where the
// restaurant of stage 1 to 8 stands, renovated or shabby.
Vec MapPipCorner(int32_t index);
Vec MapSeparatorCorner(int32_t index);
Vec MapBillboardLight(int32_t index);
Vec MapRestaurantPlace(int32_t stage, bool shiny);

// The story's cook (white jacket, chef's hat, red apron) and a customer of the given kind, drawn
// as the customers' figures are: head centre at (cx, headY), at the figures' scale.
void StoryCook(Canvas& canvas, float cx, float headY, float scale, bool cheering);
void StoryCustomer(Canvas& canvas, int32_t kind, float cx, float headY, float scale, bool cheering);
// Common colours of metals: gold, silver and bronze.
Paint Metal(int32_t rank);

} // namespace Vorn::datagen
