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

// Common colours of metals: gold, silver and bronze.
Paint Metal(int32_t rank);

} // namespace Vorn::datagen
