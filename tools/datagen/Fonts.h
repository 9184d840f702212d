#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::datagen {

// How one font resource is made: an image font rendered from DejaVu Sans, or a system font the
// manifest names by face.
struct FontRecipe {
    bool system = false;
    // Image fonts: the em size in pixels and the layers besides Main.
    int32_t pixelSize = 16;
    bool bold = true;
    int32_t outline = 0;
    bool shadow = false;
    // System fonts: the face and point size written into the manifest.
    std::string face = "Arial";
    int32_t pointSize = 14;
};

bool FindFontRecipe(const std::string& name, FontRecipe& recipe);

// The character codes every image font carries: printable Latin-1, the Windows-1252 extras at
// their byte codes and at their Unicode code points, and Cyrillic U+0400 to U+045F.
const std::vector<int32_t>& FontCharacterCodes();

// Writes "<stem>.bin", the font's description in the binary form the game loads, and one
// index-form PNG per layer image into folder (the stem names the files inside it). False with a
// message when a file cannot be written.
bool WriteImageFont(const std::string& folder, const std::string& stem, const FontRecipe& recipe, std::string& error);

} // namespace Vorn::datagen
