#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// System fonts: found by face, size, weight and slant through a private font configuration that
// the program ships, so that the faces its data names resolve to fixed files and text measures
// and draws alike on every machine. Metrics follow what the Windows text calls report. Only
// regular files are read: a FIFO or a device in the place of the configuration or of a font file
// counts as missing.
namespace Vorn::host {

// Loads the font configuration file into a private configuration (never the user's) that knows
// the fonts of fontFolder only, and makes it the one every later SystemFont::Open uses. False,
// with the previous configuration kept, when the file cannot be parsed or the folder gives no
// font. Fonts already open stay as they are.
// Until a configuration is set, the first use loads "fonts/fonts.conf" with the folder "fonts/"
// of the working folder (the data folder). Relative paths are read against the working folder
// at the time of the call.
[[nodiscard]] bool SetFontConfiguration(const std::string& configFile, const std::string& fontFolder);

struct FontRequest {
    // The face name as the framework writes it: narrow text, one byte per Latin-1 character. It
    // is a family name and nothing else ("Sans:bold" is a family of that name).
    std::string face;
    // The character (em) height in pixels.
    int32_t pixelSize = 0;
    // 100 to 900; 600 and above asks for bold.
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
};

// Where a request led.
struct FontMatch {
    std::string file;
    int32_t faceIndex = 0;
    // The family of the file chosen (UTF-8).
    std::string family;
    // The family has no bold or italic face of its own: the regular one is made bold or slanted.
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// False when no configuration could be loaded or nothing matches.
[[nodiscard]] bool FindFont(const FontRequest& request, FontMatch& match);

// Text as the renderer takes it: one Unicode code point per element.
using CodePoints = std::u32string;
// Narrow framework text is read as Windows-1252 (the bytes 0x80..0x9F are its typographic
// characters; the five it leaves undefined stay the control code of the same number).
CodePoints NarrowToCodePoints(const std::string& narrow);
// The same into text, whose storage is reused: for callers that convert on every draw.
void NarrowToCodePoints(const std::string& narrow, CodePoints& text);
// A surrogate pair is one code point; an unpaired surrogate stays as it is.
CodePoints WideToCodePoints(const std::u16string& wide);

// In pixels, as the Windows text metrics give them: the ascent and descent come from the
// font's Windows ascent and descent (its OS/2 table; the horizontal header when it has none)
// scaled to the pixel size and rounded; height = ascent + descent.
struct TextMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t height = 0;
};

// 8-bit coverage: 0 untouched, 255 fully covered. Rows of width bytes, top row first.
struct CoverageMap {
    CoverageMap() = default;
    // Width and height below 0 count as 0.
    CoverageMap(int32_t mapWidth, int32_t mapHeight);
    uint8_t At(int32_t x, int32_t y) const { return coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }

    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;
};

class FontFile;
class GlyphCache;

// One open font at one pixel size. Not shared between threads: each thread opens its own.
//
// Each rendered glyph is kept (per glyph and pen width) so that drawing the same characters
// again costs no rendering; what is kept is bounded, and when a new glyph would pass either
// bound everything kept is dropped and filled again from the glyphs drawn next.
class SystemFont {
public:
    static constexpr size_t DefaultGlyphCacheBytes = size_t {1} << 20;
    static constexpr size_t DefaultGlyphCacheGlyphs = 4096;

    // Null when no file matches the request, the file cannot be opened or the size is not
    // between 1 and 2048 pixels.
    static std::unique_ptr<SystemFont> Open(const FontRequest& request);
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;
    ~SystemFont();

    const FontRequest& GetRequest() const { return request; }
    const FontMatch& GetMatch() const { return match; }
    const TextMetrics& GetMetrics() const { return metrics; }

    // The pen advance of one character in whole pixels, unhinted; a synthetic bold adds one
    // pixel. A character the font lacks advances by its missing-glyph box.
    int32_t Advance(char32_t ch);
    // The sum of the advances; no kerning, as plain Windows text output has none.
    int32_t TextWidth(const CodePoints& text);

    // Adds the coverage of the text (kept at the larger of old and new per pixel) with the
    // top-left of its text cell at (x, y): the baseline lies at y + ascent. Pixels outside the
    // map are dropped. A pen width above 0 draws the stroke of the glyph outlines with a pen of
    // that many pixels instead of the filled glyphs (the underline is drawn only when filling).
    void DrawText(CoverageMap& map, int32_t x, int32_t y, const CodePoints& text, int32_t penWidth = 0);

    // Bounds the kept glyphs by the bytes of their coverage and by their number, and drops what
    // is kept now. A glyph larger than maxBytes is rendered on every draw; 0 for either keeps
    // nothing.
    void SetGlyphCacheLimits(size_t maxBytes, size_t maxGlyphs);
    // What is kept now: coverage bytes and glyphs (a glyph with nothing to draw counts, with no
    // bytes).
    size_t GetGlyphCacheBytes() const;
    size_t GetGlyphCacheGlyphs() const;

private:
    SystemFont();

    // The glyph of a character, looked up once for the codes below 256.
    uint32_t GlyphIndex(char32_t ch);

    FontRequest request;
    FontMatch match;
    TextMetrics metrics;
    std::unique_ptr<FontFile> file;
    std::unique_ptr<GlyphCache> glyphs;
    // Advances of the codes below 256, computed on first use (-1: not yet).
    std::vector<int32_t> narrowAdvances;
    // Glyphs of the codes below 256, looked up on first use (UnknownGlyph: not yet).
    std::vector<uint32_t> narrowGlyphs;
};

} // namespace Vorn::host
