#include "tools/datagen/Fonts.h"

#include "tools/datagen/Output.h"

#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/ImageRegistry.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "host/font/Font.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <map>
#include <memory>

namespace Vorn::datagen {

namespace {

// Windows-1252's characters at the bytes 0x80..0x9F; 0 where it defines none.
constexpr char32_t Cp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// The character drawn for a code: the Windows-1252 meaning of 0x80..0x9F, else the code itself.
char32_t GlyphOf(int32_t code)
{
    if (code >= 0x80 && code <= 0x9F)
        return Cp1252High[code - 0x80];
    return static_cast<char32_t>(code);
}

struct Glyph {
    int32_t code = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::vector<uint8_t> coverage;
    // Place in the layer image.
    int32_t x = 0;
    int32_t y = 0;
};

// The glyph's coverage trimmed to its ink; with a pen width the stroke is added around it.
Glyph RenderGlyph(host::SystemFont& font, int32_t code, int32_t outline)
{
    const std::u32string text(1, GlyphOf(code));
    const host::TextMetrics& metrics = font.GetMetrics();
    const int32_t margin = outline + 2;
    const int32_t advance = font.TextWidth(text);
    host::CoverageMap map(advance + 2 * margin + metrics.height, metrics.height + 2 * margin);
    font.DrawText(map, margin, margin, text);
    if (outline > 0) {
        host::CoverageMap stroke(map.width, map.height);
        font.DrawText(stroke, margin, margin, text, outline * 2);
        for (size_t i = 0; i < map.coverage.size(); ++i)
            map.coverage[i] = std::max(map.coverage[i], stroke.coverage[i]);
    }
    int32_t left = map.width;
    int32_t top = map.height;
    int32_t right = -1;
    int32_t bottom = -1;
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            if (map.At(x, y) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Glyph glyph;
    glyph.code = code;
    if (right < 0)
        return glyph;
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    glyph.offsetX = left - margin;
    glyph.offsetY = top - margin;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x)
            glyph.coverage.push_back(map.At(x, y));
    return glyph;
}

// Shelf packing into a fixed width with one pixel between glyphs; returns the image height.
int32_t Pack(std::vector<Glyph>& glyphs, int32_t width)
{
    int32_t x = 1;
    int32_t y = 1;
    int32_t shelf = 0;
    for (Glyph& glyph : glyphs) {
        if (glyph.width == 0)
            continue;
        if (x + glyph.width + 1 > width) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        glyph.x = x;
        glyph.y = y;
        x += glyph.width + 1;
        shelf = std::max(shelf, glyph.height);
    }
    return y + shelf + 1;
}

// White glyph shapes with coverage as alpha, stored in the index form the game draws glyphs
// from: a pixel's index is its coverage, so the picture loads without a palette being built.
bool WriteLayerImage(const std::string& path, const std::vector<Glyph>& glyphs, int32_t width, int32_t height,
                     std::string& error)
{
    ImageLib::Image picture(width, height, true);
    if (picture.indices == nullptr) {
        error = "cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " picture for " + path;
        return false;
    }
    for (uint32_t coverage = 1; coverage < 256; ++coverage)
        picture.palette[coverage] = (coverage << 24) | 0xFFFFFFu;
    for (const Glyph& glyph : glyphs) {
        for (int32_t row = 0; row < glyph.height; ++row) {
            const uint8_t* from = glyph.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width);
            std::copy(from, from + glyph.width,
                      picture.indices + static_cast<size_t>(glyph.y + row) * static_cast<size_t>(width) + glyph.x);
        }
    }
    if (!ImageLib::WritePNG(path, picture)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// A character as a quoted token of the description language.
std::string Quoted(int32_t code)
{
    std::string text = "'";
    if (code == '\'' || code == '\\')
        text += '\\';
    AppendUtf8(text, static_cast<char32_t>(code));
    return text + "'";
}

std::string Number(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.4f", static_cast<double>(value));
    return buffer;
}

// What the description reader needs of a program to read a font: each layer picture it names, as
// an image of the picture's size without pixels, to check the glyph rectangles against, and a
// place for its error messages.
class LayerPictureSizes : public ImageRegistry {
public:
    LayerPictureSizes()
    {
        for (size_t i = 0; i < saturation.size(); ++i)
            saturation[i] = static_cast<uint8_t>(std::min<size_t>(i, 255));
    }
    virtual ~LayerPictureSizes() = default;
    LayerPictureSizes(const LayerPictureSizes&) = delete;
    LayerPictureSizes& operator=(const LayerPictureSizes&) = delete;
    void AddMemoryImage(MemoryImage* /*image*/) override {}
    void RemoveMemoryImage(MemoryImage* /*image*/) override {}
    bool Is3DAccelerated() override { return false; }
    void GetSharedImage(SharedImageRef& handle, ImageLoadRequest& request, const std::string& /*variant*/,
                        bool& created, bool /*useCache*/) override
    {
        created = false;
        ImageLoadRequest header(request.path, false);
        header.headerOnly = true;
        const std::unique_ptr<ImageLib::Image> picture(ImageLib::LoadPNG(request.path, header));
        if (picture == nullptr)
            return;
        auto image = std::make_unique<MemoryImage>(nullptr);
        image->Create(picture->width, picture->height);
        auto entry = std::make_unique<SharedImage>();
        entry->image = image.get();
        handle = entry.get();
        images.push_back(std::move(image));
        entries.push_back(std::move(entry));
    }
    void Popup(const DualString& text, bool /*fatal*/) override { errors += text.ToNarrowString() + " "; }
    void SharedImageReleased() override {}
    void ImageReloaded() override {}
    const uint8_t* SaturationTable() const override { return saturation.data(); }
    void PrepareImageTexture(MemoryImage* /*image*/) override {}
    void RemoveImageFromDisplay(MemoryImage* /*image*/) override {}
    bool RecoverImageBits(MemoryImage* /*image*/) override { return false; }

    std::string errors;

private:
    // The fonts read against this registry hold handles on the entries: they go first.
    std::vector<std::unique_ptr<MemoryImage>> images;
    std::vector<std::unique_ptr<SharedImage>> entries;
    std::array<uint8_t, 512> saturation {};
};

// The game reads a font in the binary form its own description reader makes of the text: the
// text is parsed here against the layer pictures beside it, the binary form written next to it
// and the text removed, so that the game never parses a description at start.
bool WriteParsedFont(const std::string& descriptionPath, const std::string& binaryPath, std::string& error)
{
    LayerPictureSizes pictures;
    bool parsed = false;
    {
        FontData data;
        parsed = data.Load(&pictures, descriptionPath) && data.loaded;
        if (parsed && !data.SaveCache(binaryPath)) {
            error = "cannot write " + binaryPath;
            return false;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(descriptionPath, ignored);
    if (!parsed)
        error = descriptionPath + ": the font description does not parse: " + pictures.errors;
    return parsed;
}

struct LayerFiles {
    std::string name;
    std::string image;
    const std::vector<Glyph>* glyphs = nullptr;
};

void AppendLayer(std::string& text, const LayerFiles& layer, const std::string& chars, int32_t ascent, int32_t height)
{
    const std::string& n = layer.name;
    text += "CreateLayer " + n + ";\n";
    text += "LayerSetImage " + n + " '" + layer.image + "';\n";
    std::string rects;
    std::string offsets;
    for (const Glyph& glyph : *layer.glyphs) {
        rects += "(" + std::to_string(glyph.x) + " " + std::to_string(glyph.y) + " " + std::to_string(glyph.width) + " " +
                 std::to_string(glyph.height) + ") ";
        offsets += "(" + std::to_string(glyph.offsetX) + " " + std::to_string(glyph.offsetY) + ") ";
    }
    text += "LayerSetImageMap " + n + " " + chars + " (" + rects + ");\n";
    text += "LayerSetCharOffsets " + n + " " + chars + " (" + offsets + ");\n";
    text += "LayerSetCharWidths " + n + " " + chars + " Widths;\n";
    text += "LayerSetAscent " + n + " " + std::to_string(ascent) + ";\n";
    text += "LayerSetHeight " + n + " " + std::to_string(height) + ";\n";
}

} // namespace

bool FindFontRecipe(const std::string& name, FontRecipe& recipe)
{
    struct Row {
        const char* name;
        int32_t size;
        bool bold;
        int32_t outline;
        bool shadow;
    };
    static const Row rows[] = {
        {"FONT_TITLE", 30, true, 3, true},
        {"FONT_TITLE_NOOUTLINE", 30, true, 0, true},
        {"FONT_TITLE_MEDIUM", 22, true, 2, false},
        {"FONT_TITLE_MEDIUM2", 22, true, 0, false},
        {"FONT_MAINMENU_BUTTON", 26, true, 3, true},
        {"FONT_MAINMENU_BUTTON_SMALL", 19, true, 2, true},
        {"FONT_LABEL_BIG", 24, true, 0, false},
        {"FONT_LABEL", 17, true, 0, false},
        {"FONT_LABEL_SMALL", 14, true, 0, false},
        {"FONT_MEDIUM_PLUS", 18, true, 0, false},
        {"FONT_MEDIUM", 16, true, 0, false},
        {"FONT_MEDIUM_OUTLINE", 16, true, 2, false},
        {"FONT_MEDIUM_OUTLINE2", 16, true, 2, false},
        {"FONT_SMALL_PLUS", 14, true, 0, false},
        {"FONT_SMALL", 13, false, 0, false},
        {"FONT_TINY", 11, false, 0, false},
        // The shipped fonts have no condensed face; the bold face stands in.
        {"FONT_NANO", 10, true, 0, false},
    };
    for (const Row& row : rows) {
        if (name == row.name) {
            recipe = FontRecipe();
            recipe.pixelSize = row.size;
            recipe.bold = row.bold;
            recipe.outline = row.outline;
            recipe.shadow = row.shadow;
            return true;
        }
    }
    // The language fonts are system fonts: "Arial" resolves to DejaVu Sans through the shipped
    // font configuration, which covers Latin and Cyrillic.
    for (const char* language : {"EU", "RU", "JA", "KO", "ZH"}) {
        for (const bool large : {false, true}) {
            if (name == std::string("FONT_") + language + "_ARIAL_" + (large ? "LARGE" : "MEDIUM")) {
                recipe = FontRecipe();
                recipe.system = true;
                recipe.face = "Arial";
                recipe.pointSize = large ? 20 : 14;
                return true;
            }
        }
    }
    return false;
}

const std::vector<int32_t>& FontCharacterCodes()
{
    static const std::vector<int32_t> codes = [] {
        std::vector<int32_t> all;
        for (int32_t code = 32; code < 256; ++code) {
            // 127 is a control code; 160 maps to a blank through the font's character map.
            if (code == 127 || code == 160 || (code >= 0x80 && code <= 0x9F && Cp1252High[code - 0x80] == 0))
                continue;
            all.push_back(code);
        }
        for (const char32_t extra : Cp1252High) {
            if (extra >= 256)
                all.push_back(static_cast<int32_t>(extra));
        }
        for (int32_t code = 0x400; code <= 0x45F; ++code)
            all.push_back(code);
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return codes;
}

bool WriteImageFont(const std::string& folder, const std::string& stem, const FontRecipe& recipe, std::string& error)
{
    host::FontRequest request;
    request.face = "DejaVu Sans";
    request.pixelSize = recipe.pixelSize;
    request.weight = recipe.bold ? 700 : 400;
    const std::unique_ptr<host::SystemFont> font = host::SystemFont::Open(request);
    if (!font) {
        error = "no DejaVu Sans face for " + stem;
        return false;
    }
    const host::TextMetrics& metrics = font->GetMetrics();
    const std::vector<int32_t>& codes = FontCharacterCodes();

    std::vector<Glyph> main;
    std::vector<Glyph> outline;
    std::string widths;
    std::string chars;
    for (const int32_t code : codes) {
        main.push_back(RenderGlyph(*font, code, 0));
        if (recipe.outline > 0)
            outline.push_back(RenderGlyph(*font, code, recipe.outline));
        widths += std::to_string(font->Advance(GlyphOf(code))) + " ";
        chars += Quoted(code) + " ";
    }
    const int32_t imageWidth = recipe.pixelSize >= 20 ? 1024 : 512;
    const int32_t mainHeight = Pack(main, imageWidth);
    if (!WriteLayerImage(folder + stem + "_main.png", main, imageWidth, mainHeight, error))
        return false;
    if (recipe.outline > 0) {
        const int32_t outlineHeight = Pack(outline, imageWidth);
        if (!WriteLayerImage(folder + stem + "_outline.png", outline, imageWidth, outlineHeight, error))
            return false;
    }

    // The layers in drawing order: shadow, outline, then the main layer that takes the caller's
    // colour. Shadow and outline take their colour only from the colour-add, which the code sets
    // by layer name.
    std::string text = "# Made by the data generator.\n";
    text += "SetDefaultPointSize " + std::to_string(recipe.pixelSize) + ";\n";
    text += "Define Chars (" + chars + ");\n";
    text += "Define Widths (" + widths + ");\n";
    if (recipe.shadow) {
        AppendLayer(text, {"Shadow", stem + "_main.png", &main}, "Chars", metrics.ascent, metrics.height);
        text += "LayerSetColorMult Shadow (0 0 0 0);\nLayerSetColorAdd Shadow (0 0 0 " + Number(96.0f / 255.0f) + ");\n";
        text += "LayerSetOffset Shadow (1 2);\n";
    }
    if (recipe.outline > 0) {
        AppendLayer(text, {"Outline", stem + "_outline.png", &outline}, "Chars", metrics.ascent, metrics.height);
        text += "LayerSetColorMult Outline (0 0 0 0);\nLayerSetColorAdd Outline (" + Number(0x2B / 255.0f) + " " +
                Number(0x25 / 255.0f) + " " + Number(0x22 / 255.0f) + " 1);\n";
    }
    AppendLayer(text, {"Main", stem + "_main.png", &main}, "Chars", metrics.ascent, metrics.height);
    // A byte-order mark: the characters past ASCII are written as UTF-8.
    const std::string description = folder + stem + ".txt";
    if (!WriteText(description, "\xEF\xBB\xBF" + text, error))
        return false;
    return WriteParsedFont(description, folder + stem + ".bin", error);
}

} // namespace Vorn::datagen
