#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/SharedImage.h"
#include "VornAppFramework/resources/DescParser.h"
#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class DataSync;
class FontData;
class Graphics;
class ImageRegistry;
class MemoryImage;

// A counted holder of one object pointer; deletes the object with its last reference only when
// it owns it. The count is atomic (RefCount), so holders may be shared across threads.
template <typename T>
class RefCountWrap : public RefCount {
public:
    RefCountWrap(T* wrapped, bool ownsObject) : object(wrapped), owns(ownsObject) {}
    RefCountWrap(const RefCountWrap&) = delete;
    RefCountWrap& operator=(const RefCountWrap&) = delete;
    ~RefCountWrap() override
    {
        if (owns)
            delete object;
    }

    T* object = nullptr;
    bool owns = false;
};

// One character of one layer. A new record is all zeros but its code.
class CharData {
public:
    CharData() = default;
    explicit CharData(uint16_t charCode) : code(charCode) {}

    // The pen adjustment (a signed byte) when this character follows previous; 0 outside the table.
    // Inline: text asks it for every glyph.
    int GetKern(int previous) const
    {
        const auto index = static_cast<uint16_t>(previous - kerningFirst);
        return index < kerning.size() ? static_cast<int8_t>(kerning[index]) : 0;
    }
    // Ignored for previous codes of 256 and above; otherwise stores the low byte of value.
    void SetKern(int previous, int value);
    // One character record of a cache file of the given version (both directions).
    void Sync(DataSync& sync, int version);

    // Entry i applies when this character follows character kerningFirst + i.
    std::vector<uint8_t> kerning;
    uint16_t code = 0;
    // Part of the layer image; width 0 means the character has no glyph in this layer.
    Rect imageRect {0, 0, 0, 0};
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    // Advance width.
    int16_t width = 0;
    // Draw order relative to the layer's base order.
    int8_t order = 0;
    uint8_t kerningFirst = 0;
    // Kept for the cache file only.
    std::array<uint8_t, 4> insets {};
};

// One named layer of a font: an image, colours, metrics and the characters cut from the image.
// Characters are stored densely (index = code - denseBaseCode) until a code of 256 or more
// arrives, then sparsely (sorted by code). Index 0 always holds the record of code 0, which has
// no glyph and stands for every missing character.
class FontLayer {
public:
    explicit FontLayer(FontData* ownerData);
    // Copies every field; the image is shared by reference.
    FontLayer(const FontLayer& other) = default;
    FontLayer& operator=(const FontLayer&) = delete;

    // The index of the code's record, 0 when the layer has no such character. Never changes the
    // layer. The dense form inline: text asks it for every glyph.
    int FindCharDataIndex(int code) const
    {
        if (!dense)
            return FindSparseIndex(code);
        const auto index = static_cast<uint16_t>(code - denseBaseCode);
        return index < characters.size() ? index : 0;
    }
    // The code's record, or the record at index 0 (code 0) when there is none. Valid until the
    // next change of the characters.
    const CharData& FindCharData(int code) const;
    // The code's record, created when absent (switching to sparse storage for codes of 256 and
    // above). Valid until the next change of the characters.
    CharData& GetCharData(int code);
    // Kerning lives on the second character of the pair, indexed by the first; both codes must
    // be below 256.
    void SetKerning(int first, int second, int value);
    // Loads the image path resolved against folder through the registry's shared images.
    // False (reported through the data's Error) when the image is missing; false without a
    // message for an empty path.
    bool LoadImage(const std::string& folder);
    // One layer record of a cache file of the given version (both directions).
    void Sync(DataSync& sync, int version);
    // Moves kerning tables of caches older than version 6 (kept on the first character of the
    // pair) to the second character.
    void ConvertOldKerning();
    // True when every character's rectangle lies inside the layer's image; a layer without
    // image may have no glyph rectangles at all.
    bool CharRectsFitImage() const;

    std::vector<CharData> characters {CharData(0)};
    FontData* owner = nullptr;
    // Upper-case.
    std::string name;
    std::string imagePath;
    // Upper-case.
    std::vector<std::string> requiredTags;
    std::vector<std::string> excludedTags;
    Color colorMult {255, 255, 255, 255};
    Color colorAdd {0, 0, 0, 0};
    SharedImageRef image;
    // -1: the Graphics draw mode applies.
    int32_t drawMode = -1;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t spacing = 0;
    int32_t ascent = 0;
    int32_t ascentPadding = 0;
    // 0 means the default height applies.
    int32_t height = 0;
    int32_t defaultHeight = 0;
    int32_t lineSpacingOffset = 0;
    int32_t baseOrder = 0;
    bool dense = true;
    uint16_t denseBaseCode = 0;
    // Smallest and largest code in sparse storage.
    uint16_t firstCode = 0;
    uint16_t lastCode = 0;
    bool hasInsets = false;

private:
    friend class FontCommandRunner;

    int FindSparseIndex(int code) const;

    // First and last codes from the first and last records.
    void UpdateCodeRange();
    // LoadImage; the command form reports a missing image without naming the path.
    bool LoadImageFrom(const std::string& folder, bool commandForm);
};

// The shared description of a bitmap font, parsed from a description file or read from its
// binary cache, and shared by reference count between the ImageFonts that use it. Commands of
// the description language are executed by HandleCommand.
class FontData : public DescParser {
public:
    FontData();
    ~FontData() override;

    // Builds the message (error prefix, message, line and command when one runs) and shows it
    // through the registry's non-fatal pop-up; nothing is shown without a registry.
    // Always false.
    bool Error(const DualString& message) override;
    bool HandleCommand(ListDataElement& command) override;

    // Plain counter: fonts are made, copied and destroyed on one thread at a time.
    void Retain();
    // Deletes the data when the count reaches 0; the caller must not touch it afterwards.
    void Release();

    // Parses a description file. False only when the data is already loaded; the parse result
    // is the loaded flag.
    bool Load(ImageRegistry* application, const std::string& path);
    // Loads every layer's image against folder (which ends with a separator or is empty); false
    // when the data is not loaded or an image fails. True at once without a registry.
    // Layers without an image path keep no image.
    bool LoadLayerImages(const std::string& folder);
    // Reads a cache file, then its layer images (against imageFolder, or the cache file's own
    // folder when empty) and checks the character rectangles against them. Result: loaded.
    bool LoadCache(ImageRegistry* application, const std::string& path, const std::string& imageFolder);
    // Writes the cache file (through a temporary file and a rename); false when the data is not
    // loaded or the write fails.
    bool SaveCache(const std::string& path);
    // The whole cache file, both directions. Reading replaces the layers; a version outside 2 to
    // 7 or malformed data throws KelException.
    void Sync(DataSync& sync);

    // The layer at index in list order; null outside the list.
    FontLayer* GetLayer(int index) const;
    // By name, any case; null when absent.
    FontLayer* FindLayer(const std::string& layerName) const;
    // The character map applied to codes below 256; other codes unchanged.
    int MapChar(int code) const
    {
        return code >= 0 && code < 256 ? charMap[static_cast<size_t>(code)] : code;
    }
    // Both codes must be below 256 (and not negative); otherwise nothing happens.
    void SetCharMap(int from, int to);
    // True when every layer's character rectangles lie inside its image.
    bool CharRectsFitImages() const;

    // The cache file of a description: always inside the cache folder, whatever ".." or absolute
    // parts the description path has (they are encoded, never followed). Empty while there is no
    // cache folder.
    static std::string CacheFilePath(const std::string& descriptionPath);

    static constexpr int CacheVersion = 7;
    static constexpr int OldestCacheVersion = 2;

    bool loaded = false;
    int32_t refCount = 0;
    // Not owned; set by the load operations.
    ImageRegistry* app = nullptr;
    int32_t defaultPointSize = 0;
    std::array<uint8_t, 256> charMap {};
    // Creation order: the draw and selection order.
    std::vector<std::unique_ptr<FontLayer>> layers;
    // Upper-case name to layer of the list above.
    std::map<std::string, FontLayer*> layerTable;
    std::string sourcePath;
    std::string errorPrefix;

private:
    // Runs the description commands (ImageFontDesc.cpp).
    friend class FontCommandRunner;

    // The fixed entries: code 160 to a blank, code 1 to "-".
    void ApplyFixedCharMap();
};

// A layer of a font selected by its tags and scale; drawing and measuring use these.
class ActiveFontLayer {
public:
    ActiveFontLayer() = default;
    // Shares the image; the draw colour is reset.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

    // The image glyphs are cut from: the pre-scaled one, or the base layer's; may be null.
    MemoryImage* GetImage() const { return image ? image->object : nullptr; }

    // With a pre-scaled image: the rectangle of each base-layer character (same index) in it.
    std::vector<Rect> scaledRects;
    // Not owned; lives with the font's data.
    FontLayer* baseLayer = nullptr;
    // Used instead of the layer's colours when their alpha is 0 or more.
    Color colorMultOverride {0, 0, 0, -1};
    Color colorAddOverride {0, 0, 0, -1};
    float scale = 1.0f;
    int32_t spacing = 0;
    RefPtr<RefCountWrap<MemoryImage>> image;
    // Computed at the start of each draw.
    Color drawColor;
    int32_t drawMode = 0;
};

// The bitmap font: glyphs cut from layer images, drawn in stacked layers by draw order.
class ImageFont : public Font {
public:
    // Loads a description (".txt") or cache (".bin"; chosen when the path has no extension),
    // optionally through the program's cache folder. A font whose data fails to load measures 0
    // and draws nothing: see IsLoaded.
    ImageFont(ImageRegistry* application, const std::string& path, bool useCache = true);
    // One unnamed layer over the image (owned when owns is set), data marked loaded; the creator
    // fills the layer's characters and metrics.
    ImageFont(MemoryImage* image, bool owns);
    // A simple font: the image and a width file (LoadSimple). The image is not owned.
    ImageFont(MemoryImage* image, const std::string& widthFilePath);
    ImageFont(MemoryImage* image, const char* widthFilePath) : ImageFont(image, std::string(widthFilePath)) {}
    // Shares the data; copies tags, scale, flags and (when ready) the active layers.
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    // Whether the data loaded; the resource manager deletes fonts for which it did not.
    bool IsLoaded() const { return data != nullptr && data->loaded; }

    // Font operations that are not about drawing or measuring.
    int GetSpacing() override;
    void SetLayerColor(const DualString& layerName, const Color& color) override;
    void SetLayerColor2(const DualString& layerName, const Color& color) override;
    void SetTextureGroup(int group) override;
    void SetSpacing(int spacing) override;
    void PrecacheImages(bool flag) override;
    void CommitImages() override;
    std::unique_ptr<Font> Duplicate() const override;
    bool SharesDataWith(const Font* font) const override;

    // Drawing and measuring (ImageFontDraw.cpp).
    int StringWidth(const DualString& text) override;
    int CharWidth(int ch) override;
    int CharAdvance(int ch, int previous) override;
    void DrawString(Graphics* g, int x, int y, const DualString& text, const Color& color,
                    const Rect& clipRect) override;
    bool StringIsDrawable(const DualString& text) override;
    void ReplaceMissingChars(DualString& text, int replacement) override;

    // Own virtual operations.
    virtual void RebuildActiveLayers();
    virtual void SetScale(float newScale);
    // Upper-cases the tag; false when already present.
    virtual bool AddTag(const std::string& tag);
    // Upper-cases the tag; false when absent.
    virtual bool RemoveTag(const std::string& tag);
    // Exact comparison with the stored (upper-case) tags.
    virtual bool HasTag(const std::string& tag) const;
    // The text of the data's define of that name, or empty text.
    virtual DualString GetDefine(const std::string& name);
    // Rebuilds the active layers when they are not ready.
    virtual void Prepare();

    // Releases the 32-bit pixels of the layer images once they have a display form.
    void PurgeLayerImages();
    void KeepLayerImages();
    // A simple font from an image (not owned) and a width file read through the pak layer:
    // "%hd%d" (blank width, ascent), then pairs "%1s%d" (character, width) laid out left to
    // right in the image. False when the data is already loaded or the file is unreadable or
    // does not fit the image.
    bool LoadSimple(MemoryImage* image, const std::string& widthFilePath);

    // The shared description; never null.
    FontData* data = nullptr;
    // Upper-case.
    std::vector<std::string> tags;
    bool activeLayersReady = false;
    // In data layer order.
    std::vector<std::unique_ptr<ActiveFontLayer>> activeLayers;
    int32_t minOrder = 10000;
    int32_t maxOrder = -10000;
    float scale = 1.0f;
    bool scaledLayerImages = true;
    bool purgeLayerImages = false;

private:
    // Appends the layers of the data that fit the tags, merging their metrics.
    void AddLayersFrom(FontData& fontData, float layerScale);
    // A pre-scaled copy of the base layer's glyphs, owned by the active layer.
    void BuildScaledLayerImage(ActiveFontLayer& layer, float layerScale);
    // The load sequence of the path constructor (cache or description, cache written).
    void LoadFromPath(ImageRegistry* application, const std::string& path, bool useCache);
    // Replaces the data by a new empty one.
    void ResetData();
};

} // namespace Vorn
