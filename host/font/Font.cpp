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
#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace Vorn::host {

namespace {

constexpr int32_t MaxPixelSize = 2048;
constexpr int32_t BoldWeight = 600;
// The shear of a slanted face made from an upright one: about 12 degrees, as FreeType's own
// oblique synthesis uses (16.16 fixed point).
constexpr FT_Fixed SyntheticSlant = 0x0366A;
// No face has this many glyphs (FreeType counts them in a 16-bit field): marks a character
// whose glyph was not looked up yet.
constexpr uint32_t UnknownGlyph = 0xFFFFFFFF;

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

// Fontconfig and FreeType open files by name, and would wait for ever on a FIFO in a file's
// place: only a regular file that can be read is handed to them.
bool IsReadableRegularFile(const std::string& path)
{
    FileStatus status;
    return GetReadableFileStatus(path, status) && !status.isFolder;
}

// The shipped file names, for a message: "DejaVuSans.ttf, DejaVuSans-Bold.ttf, ...".
std::string ShippedFontList()
{
    std::string list;
    for (const char* name : ShippedFontFiles)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// A folder path as messages show it, with its trailing "/".
std::string FolderPath(const std::string& folder)
{
    std::string path = AbsoluteDiskPath(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// The configuration of configFile with the shipped fonts of fontFolder; null, with what is
// missing or wrong (paths made absolute) in problem, when it cannot be made.
FcConfigPtr LoadConfiguration(const std::string& configFile, const std::string& fontFolder, std::string& problem)
{
    const std::string configPath = AbsoluteDiskPath(configFile);
    const std::string folderPath = FolderPath(fontFolder);
    FileStatus folderStatus;
    if (!folderPath.empty() && (!GetFileStatus(folderPath, folderStatus) || !folderStatus.isFolder)) {
        problem = "the folder " + folderPath + " is missing";
        return nullptr;
    }
    if (!IsReadableRegularFile(configPath)) {
        problem = configPath + " is missing or cannot be read";
        return nullptr;
    }
    problem = configPath + " is not a font configuration that can be read";
    FcConfigPtr config(FcConfigCreate());
    if (!config)
        return nullptr;
    if (!FcConfigParseAndLoad(config.get(), FcText(configPath), FcTrue))
        return nullptr;
    // The file names no folder: the fonts are the given folder's only, added as application
    // fonts so that no system folder is scanned.
    if (!FcConfigBuildFonts(config.get()))
        return nullptr;
    // The shipped files only, one by one: a folder with more styles installed must still give
    // the same choices (italic always slanted), and adding a whole folder makes fontconfig try
    // to write a cache, while the program writes nothing beside its data.
    for (const char* name : ShippedFontFiles) {
        if (IsReadableRegularFile(folderPath + name))
            FcConfigAppFontAddFile(config.get(), FcText(folderPath + name));
    }
    FcFontSet* fonts = FcConfigGetFonts(config.get(), FcSetApplication);
    if (fonts == nullptr || fonts->nfont == 0) {
        problem = folderPath + " holds none of the font files";
        return nullptr;
    }
    problem.clear();
    return config;
}

// The configuration in use; loads the data folder's default on first need. A default that
// cannot be loaded leaves every font of the program unusable, so it is said once, on standard
// error, with the paths it was looked for in. Lock held.
FcConfig* CurrentConfig(FontConfigState& state)
{
    if (!state.config && !state.defaultTried) {
        state.defaultTried = true;
        std::string problem;
        state.config = LoadConfiguration("fonts/fonts.conf", "fonts/", problem);
        if (!state.config) {
            std::fprintf(stderr,
                         "No fonts: %s. The fonts are read from the folder fonts/ of the data folder %s: "
                         "fonts.conf and %s.\n",
                         problem.c_str(), GetCurrentFolder().c_str(), ShippedFontList().c_str());
            std::fflush(stderr);
        }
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

// Rows of 8-bit coverage, top row first, pitch bytes apart (negative when the rows run
// bottom-up in memory), with the top-left pixel at (left, top) of the map.
struct CoverageRows {
    const uint8_t* topRow = nullptr;
    int64_t pitch = 0;
    int64_t columns = 0;
    int64_t rows = 0;
    int64_t left = 0;
    int64_t top = 0;
};

// Keeps the larger of old and new coverage per pixel; what lies outside the map is dropped.
void MaxBlend(CoverageMap& map, const CoverageRows& glyph)
{
    const int64_t firstRow = std::max<int64_t>(0, -glyph.top);
    const int64_t endRow = std::min<int64_t>(glyph.rows, static_cast<int64_t>(map.height) - glyph.top);
    const int64_t firstColumn = std::max<int64_t>(0, -glyph.left);
    const int64_t endColumn = std::min<int64_t>(glyph.columns, static_cast<int64_t>(map.width) - glyph.left);
    if (firstRow >= endRow || firstColumn >= endColumn)
        return;
    for (int64_t row = firstRow; row < endRow; ++row) {
        const uint8_t* source = glyph.topRow + row * glyph.pitch;
        uint8_t* destRow = map.coverage.data() + static_cast<size_t>(glyph.top + row) * static_cast<size_t>(map.width);
        for (int64_t column = firstColumn; column < endColumn; ++column) {
            uint8_t& dest = destRow[glyph.left + column];
            dest = std::max(dest, source[column]);
        }
    }
}

} // namespace

// One rendered glyph as kept: its coverage rows (columns bytes each, top row first) at offset
// in the cache's store, and its top-left from the pen on the baseline (top counts upward).
struct KeptGlyph {
    size_t offset = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t left = 0;
    int32_t top = 0;
};

// The glyphs of one font drawn so far, keyed by glyph and pen width. The coverage of all of
// them lies in one store; a glyph with nothing to draw (missing from the font, failing to load
// or render, or empty) is kept with no rows, so it is not tried again.
class GlyphCache {
public:
    static uint64_t Key(uint32_t glyphIndex, int32_t penWidth)
    {
        return (static_cast<uint64_t>(glyphIndex) << 32) | static_cast<uint32_t>(penWidth);
    }

    using Iterator = std::unordered_map<uint64_t, KeptGlyph>::iterator;

    void Clear()
    {
        glyphs.clear();
        store.clear();
    }
    // Keeps the rendering (null: nothing to draw), first dropping everything kept when it would
    // pass a bound. The caller has checked that it fits in an empty cache.
    Iterator Keep(uint64_t key, const FT_BitmapGlyphRec* rendered);

    std::unordered_map<uint64_t, KeptGlyph> glyphs;
    std::vector<uint8_t> store;
    size_t maxBytes = SystemFont::DefaultGlyphCacheBytes;
    size_t maxGlyphs = SystemFont::DefaultGlyphCacheGlyphs;
};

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

namespace {

// The glyph's coverage as FreeType renders it, made bold or slanted as the match asks and
// stroked with the stroker's pen when asked; null when there is nothing to draw.
FtGlyphPtr RenderGlyph(FontFile& file, const FontMatch& match, uint32_t glyphIndex, bool stroke)
{
    if (FT_Load_Glyph(file.face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return nullptr;
    FT_GlyphSlot slot = file.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return nullptr;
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
        return nullptr;
    FtGlyphPtr glyph(rawGlyph);
    if (stroke) {
        rawGlyph = glyph.release();
        const bool stroked = FT_Glyph_Stroke(&rawGlyph, file.stroker, 1) == 0;
        glyph.reset(rawGlyph);
        if (!stroked)
            return nullptr;
    }
    rawGlyph = glyph.release();
    const bool rendered = FT_Glyph_To_Bitmap(&rawGlyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    glyph.reset(rawGlyph);
    if (!rendered || glyph->format != FT_GLYPH_FORMAT_BITMAP)
        return nullptr;
    const FT_Bitmap& bitmap = reinterpret_cast<const FT_BitmapGlyphRec*>(glyph.get())->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr)
        return nullptr;
    return glyph;
}

// The rows of a rendered glyph whose pen lies at glyphPen on the baseline.
CoverageRows BitmapRows(const FT_BitmapGlyphRec& glyph, int64_t glyphPen, int64_t baseline)
{
    const FT_Bitmap& bitmap = glyph.bitmap;
    CoverageRows rows;
    rows.rows = static_cast<int64_t>(bitmap.rows);
    rows.columns = static_cast<int64_t>(bitmap.width);
    rows.pitch = bitmap.pitch;
    // A negative pitch means the rows run bottom-up in the buffer: the top row comes last.
    rows.topRow = bitmap.buffer + (bitmap.pitch >= 0 ? 0 : (rows.rows - 1) * -rows.pitch);
    rows.left = glyphPen + glyph.left;
    rows.top = baseline - glyph.top;
    return rows;
}

} // namespace

GlyphCache::Iterator GlyphCache::Keep(uint64_t key, const FT_BitmapGlyphRec* rendered)
{
    KeptGlyph glyph;
    size_t bytes = 0;
    if (rendered != nullptr) {
        glyph.columns = static_cast<int32_t>(rendered->bitmap.width);
        glyph.rows = static_cast<int32_t>(rendered->bitmap.rows);
        glyph.left = rendered->left;
        glyph.top = rendered->top;
        bytes = static_cast<size_t>(glyph.columns) * static_cast<size_t>(glyph.rows);
    }
    if (glyphs.size() >= maxGlyphs || bytes > maxBytes - store.size())
        Clear();
    // Grown by doubling as a vector would, but never past the bound.
    if (bytes > store.capacity() - store.size())
        store.reserve(std::min(maxBytes, std::max(store.size() + bytes, 2 * store.capacity())));
    glyph.offset = store.size();
    if (rendered != nullptr) {
        const CoverageRows rows = BitmapRows(*rendered, 0, 0);
        for (int64_t row = 0; row < rows.rows; ++row) {
            const uint8_t* source = rows.topRow + row * rows.pitch;
            store.insert(store.end(), source, source + rows.columns);
        }
    }
    return glyphs.emplace(key, glyph).first;
}

bool SetFontConfiguration(const std::string& configFile, const std::string& fontFolder)
{
    std::string problem;
    FcConfigPtr config = LoadConfiguration(configFile, fontFolder, problem);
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
    NarrowToCodePoints(narrow, text);
    return text;
}

void NarrowToCodePoints(const std::string& narrow, CodePoints& text)
{
    text.clear();
    text.reserve(narrow.size());
    for (char byte : narrow) {
        const auto code = static_cast<unsigned char>(byte);
        text.push_back(code >= 0x80 && code < 0xA0 ? static_cast<char32_t>(Cp1252High[code - 0x80]) : static_cast<char32_t>(code));
    }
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

    // The configuration found the file when it was loaded; what lies in its place now is checked.
    if (!IsReadableRegularFile(match.file))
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
    font->narrowGlyphs.assign(256, UnknownGlyph);
    return font;
}

SystemFont::SystemFont() : glyphs(std::make_unique<GlyphCache>()) {}

SystemFont::~SystemFont() = default;

uint32_t SystemFont::GlyphIndex(char32_t ch)
{
    if (ch < 256 && narrowGlyphs[ch] != UnknownGlyph)
        return narrowGlyphs[ch];
    const auto index = static_cast<uint32_t>(FT_Get_Char_Index(file->face, ch));
    if (ch < 256)
        narrowGlyphs[ch] = index;
    return index;
}

void SystemFont::SetGlyphCacheLimits(size_t maxBytes, size_t maxGlyphs)
{
    glyphs->Clear();
    glyphs->store.shrink_to_fit();
    glyphs->maxBytes = maxBytes;
    glyphs->maxGlyphs = maxGlyphs;
}

size_t SystemFont::GetGlyphCacheBytes() const
{
    return glyphs->store.size();
}

size_t SystemFont::GetGlyphCacheGlyphs() const
{
    return glyphs->glyphs.size();
}

int32_t SystemFont::Advance(char32_t ch)
{
    if (ch < 256 && narrowAdvances[ch] >= 0)
        return narrowAdvances[ch];
    FT_Face face = file->face;
    int32_t advance = 0;
    FT_Fixed fixedAdvance = 0;
    // Unhinted advances: the same on every FreeType version and hinting setting.
    if (FT_Get_Advance(face, GlyphIndex(ch), FT_LOAD_NO_HINTING, &fixedAdvance) == 0)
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
    // Pens wider than the largest font stroke alike, so they share their kept glyphs.
    const int32_t pen = penWidth > 0 ? std::min(penWidth, MaxPixelSize) : 0;
    if (pen > 0)
        FT_Stroker_Set(file->stroker, static_cast<FT_Fixed>(pen) * 32, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);

    int64_t penX = x;
    for (char32_t ch : text) {
        const int64_t glyphPen = penX;
        penX += Advance(ch);
        if (glyphPen >= map.width)
            continue;
        const uint32_t glyphIndex = GlyphIndex(ch);
        const uint64_t key = GlyphCache::Key(glyphIndex, pen);
        auto kept = glyphs->glyphs.find(key);
        if (kept == glyphs->glyphs.end()) {
            FtGlyphPtr rendered = RenderGlyph(*file, match, glyphIndex, pen > 0);
            const auto* bitmapGlyph = reinterpret_cast<const FT_BitmapGlyphRec*>(rendered.get());
            const bool drawable = bitmapGlyph != nullptr && bitmapGlyph->bitmap.rows > 0 && bitmapGlyph->bitmap.width > 0;
            const size_t bytes = drawable ? static_cast<size_t>(bitmapGlyph->bitmap.rows) * bitmapGlyph->bitmap.width : 0;
            if (bytes > glyphs->maxBytes || glyphs->maxGlyphs == 0) {
                // Too large to keep: drawn straight from the rendering.
                if (drawable)
                    MaxBlend(map, BitmapRows(*bitmapGlyph, glyphPen, baseline));
                continue;
            }
            kept = glyphs->Keep(key, drawable ? bitmapGlyph : nullptr);
        }
        const KeptGlyph& glyph = kept->second;
        if (glyph.rows == 0)
            continue;
        CoverageRows rows;
        rows.topRow = glyphs->store.data() + glyph.offset;
        rows.pitch = glyph.columns;
        rows.columns = glyph.columns;
        rows.rows = glyph.rows;
        rows.left = glyphPen + glyph.left;
        rows.top = baseline - glyph.top;
        MaxBlend(map, rows);
    }

    if (request.underline && penWidth <= 0 && face->underline_thickness > 0) {
        const int32_t thickness = std::max(RoundedScale(face->underline_thickness, request.pixelSize, face->units_per_EM), 1);
        // The underline position is the centre of the line, negative below the baseline.
        const int64_t centre = baseline - RoundedScale(face->underline_position, request.pixelSize, face->units_per_EM);
        const int64_t top = centre - thickness / 2;
        const int64_t left = std::max<int64_t>(x, 0);
        const int64_t right = std::min<int64_t>(penX, map.width);
        for (int64_t row = std::max<int64_t>(top, 0); row < std::min<int64_t>(top + thickness, map.height); ++row) {
            for (int64_t column = left; column < right; ++column)
                map.coverage[static_cast<size_t>(row) * static_cast<size_t>(map.width) + static_cast<size_t>(column)] = 255;
        }
    }
}

} // namespace Vorn::host
