#include "host/font/Font.h"

#include "host/fs/Fs.h"
#include "host/text/Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <mutex>

namespace Vorn::host {

namespace {

constexpr int32_t MaxPixelSize = 2048;
constexpr int32_t BoldWeight = 600;
// The shear of a slanted face made from an upright one: about 12 degrees, as FreeType's own
// oblique synthesis uses (16.16 fixed point).
constexpr FT_Fixed SyntheticSlant = 0x0366A;

// Windows-1252's characters for the bytes 0x80..0x9F; the five bytes it leaves undefined keep
// their control code, as the Windows conversion does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The font files the data set ships (Debian's fonts-dejavu-core); the font configuration file
// maps the faces the program names onto their families.
constexpr const char* ShippedFontFiles[] = {
    "DejaVuSans.ttf",  "DejaVuSans-Bold.ttf",  "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf",
};

struct FcConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcConfigPtr = std::unique_ptr<FcConfig, FcConfigDeleter>;
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

// The one font configuration of the process. Fontconfig objects are not safe to use from two
// threads at once, so every use holds the lock.
struct FontConfigState {
    std::mutex lock;
    FcConfigPtr config;
    bool defaultTried = false;
};

FontConfigState& ConfigState()
{
    static FontConfigState state;
    return state;
}

const FcChar8* FcText(const std::string& text)
{
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// Fontconfig reads a relative configuration name against its own folder (/etc/fonts), not ours,
// and a relative font file would break once the working folder changes: both are made absolute
// against the working folder, which is the data folder.
std::string AbsoluteDiskPath(const std::string& path)
{
    const std::string diskPath = ToDiskPath(path);
    if (diskPath.empty() || IsAbsolutePath(diskPath))
        return diskPath;
    return GetCurrentFolder() + diskPath;
}

FcConfigPtr LoadConfiguration(const std::string& configFile, const std::string& fontFolder)
{
    FcConfigPtr config(FcConfigCreate());
    if (!config)
        return nullptr;
    const std::string configPath = AbsoluteDiskPath(configFile);
    if (!FcConfigParseAndLoad(config.get(), FcText(configPath), FcTrue))
        return nullptr;
    // The file names no folder: the fonts are the given folder's only, added as application
    // fonts so that no system folder is scanned.
    if (!FcConfigBuildFonts(config.get()))
        return nullptr;
    // The shipped files only, one by one: a folder with more styles installed must still give
    // the same choices (italic always slanted), and adding a whole folder makes fontconfig try
    // to write a cache, while the program writes nothing beside its data.
    std::string folderPath = AbsoluteDiskPath(fontFolder);
    if (!folderPath.empty() && folderPath.back() != '/')
        folderPath += '/';
    for (const char* name : ShippedFontFiles) {
        FileStatus status;
        if (GetReadableFileStatus(folderPath + name, status) && !status.isFolder)
            FcConfigAppFontAddFile(config.get(), FcText(folderPath + name));
    }
    FcFontSet* fonts = FcConfigGetFonts(config.get(), FcSetApplication);
    if (fonts == nullptr || fonts->nfont == 0)
        return nullptr;
    return config;
}

// The configuration in use; loads the data folder's default on first need. Lock held.
FcConfig* CurrentConfig(FontConfigState& state)
{
    if (!state.config && !state.defaultTried) {
        state.defaultTried = true;
        state.config = LoadConfiguration("fonts/fonts.conf", "fonts/");
    }
    return state.config.get();
}

int32_t RoundedScale(int64_t fontUnits, int32_t pixelSize, int64_t unitsPerEm)
{
    if (unitsPerEm <= 0)
        return 0;
    const int64_t scaled = fontUnits * pixelSize;
    const int64_t rounded = scaled >= 0 ? (2 * scaled + unitsPerEm) / (2 * unitsPerEm)
                                        : -((-2 * scaled + unitsPerEm) / (2 * unitsPerEm));
    return static_cast<int32_t>(rounded);
}

struct FtGlyphDeleter {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
using FtGlyphPtr = std::unique_ptr<std::remove_pointer_t<FT_Glyph>, FtGlyphDeleter>;

} // namespace

// The FreeType objects of one open font: a library of its own, so fonts used on different
// threads never share FreeType state.
class FontFile {
public:
    FontFile() = default;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile()
    {
        if (stroker != nullptr)
            FT_Stroker_Done(stroker);
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
};

bool SetFontConfiguration(const std::string& configFile, const std::string& fontFolder)
{
    FcConfigPtr config = LoadConfiguration(configFile, fontFolder);
    if (!config)
        return false;
    FontConfigState& state = ConfigState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.config = std::move(config);
    return true;
}

bool FindFont(const FontRequest& request, FontMatch& match)
{
    FontConfigState& state = ConfigState();
    std::lock_guard<std::mutex> guard(state.lock);
    FcConfig* config = CurrentConfig(state);
    if (config == nullptr)
        return false;

    // Built field by field: a face name is data, never a fontconfig pattern string.
    FcPatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return false;
    if (!request.face.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, FcText(Latin1ToUtf8(request.face)));
    const int32_t weight = std::clamp(request.weight, 1, 1000);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, static_cast<double>(request.pixelSize));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern))
        return false;
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    FcPatternPtr found(FcFontMatch(config, pattern.get(), &result));
    if (!found || result != FcResultMatch)
        return false;

    FcChar8* file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return false;
    FontMatch made;
    made.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(found.get(), FC_INDEX, 0, &index) == FcResultMatch)
        made.faceIndex = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(found.get(), FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
        made.family = reinterpret_cast<const char*>(family);
    int foundWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(found.get(), FC_WEIGHT, 0, &foundWeight);
    int foundSlant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found.get(), FC_SLANT, 0, &foundSlant);
    made.syntheticBold = weight >= BoldWeight && foundWeight < FC_WEIGHT_DEMIBOLD;
    made.syntheticItalic = request.italic && foundSlant == FC_SLANT_ROMAN;
    match = std::move(made);
    return true;
}

CodePoints NarrowToCodePoints(const std::string& narrow)
{
    CodePoints text;
    text.reserve(narrow.size());
    for (char byte : narrow) {
        const auto code = static_cast<unsigned char>(byte);
        text.push_back(code >= 0x80 && code < 0xA0 ? static_cast<char32_t>(Cp1252High[code - 0x80]) : static_cast<char32_t>(code));
    }
    return text;
}

CodePoints WideToCodePoints(const std::u16string& wide)
{
    CodePoints text;
    text.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        const char32_t unit = wide[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            text.push_back(0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(wide[i + 1]) - 0xDC00));
            ++i;
        } else {
            text.push_back(unit);
        }
    }
    return text;
}

CoverageMap::CoverageMap(int32_t mapWidth, int32_t mapHeight)
    : width(std::max(mapWidth, 0)), height(std::max(mapHeight, 0)),
      coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0)
{
}

std::unique_ptr<SystemFont> SystemFont::Open(const FontRequest& request)
{
    if (request.pixelSize < 1 || request.pixelSize > MaxPixelSize)
        return nullptr;
    FontMatch match;
    if (!FindFont(request, match))
        return nullptr;

    auto file = std::make_unique<FontFile>();
    if (FT_Init_FreeType(&file->library) != 0)
        return nullptr;
    if (FT_New_Face(file->library, match.file.c_str(), match.faceIndex, &file->face) != 0)
        return nullptr;
    FT_Face face = file->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return nullptr;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(request.pixelSize)) != 0)
        return nullptr;
    if (FT_Stroker_New(file->library, &file->stroker) != 0)
        return nullptr;

    std::unique_ptr<SystemFont> font(new SystemFont());
    font->request = request;
    font->match = std::move(match);
    // The Windows text metrics of a TrueType font: the OS/2 table's Windows ascent and descent
    // scaled to the character height.
    int64_t ascentUnits = face->ascender;
    int64_t descentUnits = -static_cast<int64_t>(face->descender);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && (os2->usWinAscent != 0 || os2->usWinDescent != 0)) {
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
    }
    font->metrics.ascent = RoundedScale(ascentUnits, request.pixelSize, face->units_per_EM);
    font->metrics.descent = RoundedScale(descentUnits, request.pixelSize, face->units_per_EM);
    font->metrics.height = font->metrics.ascent + font->metrics.descent;
    font->file = std::move(file);
    font->narrowAdvances.assign(256, -1);
    return font;
}

SystemFont::~SystemFont() = default;

int32_t SystemFont::Advance(char32_t ch)
{
    if (ch < 256 && narrowAdvances[ch] >= 0)
        return narrowAdvances[ch];
    FT_Face face = file->face;
    int32_t advance = 0;
    FT_Fixed fixedAdvance = 0;
    // Unhinted advances: the same on every FreeType version and hinting setting.
    if (FT_Get_Advance(face, FT_Get_Char_Index(face, ch), FT_LOAD_NO_HINTING, &fixedAdvance) == 0)
        advance = static_cast<int32_t>((fixedAdvance + 0x8000) >> 16);
    if (match.syntheticBold)
        ++advance;
    if (ch < 256)
        narrowAdvances[ch] = advance;
    return advance;
}

int32_t SystemFont::TextWidth(const CodePoints& text)
{
    int64_t width = 0;
    for (char32_t ch : text)
        width += Advance(ch);
    return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

void SystemFont::DrawText(CoverageMap& map, int32_t x, int32_t y, const CodePoints& text, int32_t penWidth)
{
    FT_Face face = file->face;
    const int64_t baseline = static_cast<int64_t>(y) + metrics.ascent;
    if (penWidth > 0) {
        const FT_Fixed radius = static_cast<FT_Fixed>(std::min(penWidth, MaxPixelSize)) * 32;
        FT_Stroker_Set(file->stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }

    int64_t pen = x;
    for (char32_t ch : text) {
        const int64_t glyphPen = pen;
        pen += Advance(ch);
        if (glyphPen >= map.width)
            continue;
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            continue;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        if (match.syntheticBold) {
            // One pixel wider, grown to the right so the glyph keeps its left edge.
            FT_Outline_EmboldenXY(&slot->outline, 64, 0);
            FT_Outline_Translate(&slot->outline, 32, 0);
        }
        if (match.syntheticItalic) {
            const FT_Matrix shear = {0x10000, SyntheticSlant, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        FT_Glyph rawGlyph = nullptr;
        if (FT_Get_Glyph(slot, &rawGlyph) != 0)
            continue;
        FtGlyphPtr glyph(rawGlyph);
        if (penWidth > 0) {
            rawGlyph = glyph.release();
            const bool stroked = FT_Glyph_Stroke(&rawGlyph, file->stroker, 1) == 0;
            glyph.reset(rawGlyph);
            if (!stroked)
                continue;
        }
        rawGlyph = glyph.release();
        const bool rendered = FT_Glyph_To_Bitmap(&rawGlyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
        glyph.reset(rawGlyph);
        if (!rendered || glyph->format != FT_GLYPH_FORMAT_BITMAP)
            continue;
        const auto* bitmapGlyph = reinterpret_cast<const FT_BitmapGlyphRec*>(glyph.get());
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr)
            continue;
        const int64_t left = glyphPen + bitmapGlyph->left;
        const int64_t top = baseline - bitmapGlyph->top;
        const auto rows = static_cast<int64_t>(bitmap.rows);
        const auto columns = static_cast<int64_t>(bitmap.width);
        const int64_t pitch = bitmap.pitch;
        for (int64_t row = 0; row < rows; ++row) {
            const int64_t destY = top + row;
            if (destY < 0 || destY >= map.height)
                continue;
            // A negative pitch means the rows run bottom-up in the buffer.
            const unsigned char* source = bitmap.buffer + (pitch >= 0 ? row * pitch : (rows - 1 - row) * -pitch);
            uint8_t* destRow = map.coverage.data() + static_cast<size_t>(destY) * static_cast<size_t>(map.width);
            for (int64_t column = 0; column < columns; ++column) {
                const int64_t destX = left + column;
                if (destX < 0 || destX >= map.width)
                    continue;
                uint8_t& dest = destRow[destX];
                dest = std::max(dest, static_cast<uint8_t>(source[column]));
            }
        }
    }

    if (request.underline && penWidth <= 0 && face->underline_thickness > 0) {
        const int32_t thickness = std::max(RoundedScale(face->underline_thickness, request.pixelSize, face->units_per_EM), 1);
        // The underline position is the centre of the line, negative below the baseline.
        const int64_t centre = baseline - RoundedScale(face->underline_position, request.pixelSize, face->units_per_EM);
        const int64_t top = centre - thickness / 2;
        const int64_t left = std::max<int64_t>(x, 0);
        const int64_t right = std::min<int64_t>(pen, map.width);
        for (int64_t row = std::max<int64_t>(top, 0); row < std::min<int64_t>(top + thickness, map.height); ++row) {
            for (int64_t column = left; column < right; ++column)
                map.coverage[static_cast<size_t>(row) * static_cast<size_t>(map.width) + static_cast<size_t>(column)] = 255;
        }
    }
}

} // namespace Vorn::host
