/*
 * Holds bitmap fonts as layers of glyph rectangles over images, and picks for each font the layers
 * that its tags and scale call for. The description in FontData is reference counted and shared by
 * copies of an ImageFont, while tags, scale and active layers belong to one font. Changing the
 * scale or a tag just clears activeLayersReady; the next call through Prepare rebuilds the active
 * layers and merges their metrics. A rebuild starts again from the base layers, so colours and
 * spacing set on active layers are lost. Active layers point into the data and must be dropped
 * before it.
 */
#include "VornAppFramework/graphics/ImageFont.h"

#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/Graphics.h"
#include "VornAppFramework/graphics/ImageRegistry.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/ImageLib.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace Vorn {

namespace {

// Seed for the std::min merges in AddLayersFrom. A metric still equal to it afterwards had no
// layer with an image to set it, and RebuildActiveLayers turns it into 0.
constexpr int MetricUnset = 1000000;

int RoundToInt(double value)
{
    return TruncToInt32(value + 0.5);
}

// Changes ASCII letters only and ignores the locale, so bytes above 127 pass through unchanged.
// Layer lookups and tags both rely on this one form.
std::string UpperCase(std::string text)
{
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return text;
}

// Compares a record with a bare code, so std::lower_bound can search the characters without
// building a CharData as the key.
bool LessByCode(const CharData& record, int code)
{
    return record.code < code;
}

// The integer and one-character fields of a width file, read the way the C library's "%d",
// "%hd" and "%1s" read them: blanks first, then the field.
class WidthFileReader {
public:
    // Keeps a reference, not a copy: the string must outlive the reader.
    explicit WidthFileReader(const std::string& fileText) : text(fileText) {}

    // The position moves past the field only on success. On failure value is untouched and just
    // the blanks before the field are consumed.
    bool ReadInt(int64_t& value)
    {
        SkipBlanks();
        size_t at = position;
        bool negative = false;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
            negative = text[at] == '-';
            ++at;
        }
        if (at >= text.size() || !IsDigit(text[at]))
            return false;
        int64_t magnitude = 0;
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            // Saturates: a number past the int range is as wrong as the largest one.
            if (magnitude < int64_t {1} << 40)
                magnitude = magnitude * 10 + (text[at] - '0');
        }
        position = at;
        value = negative ? -magnitude : magnitude;
        return true;
    }

    // Takes exactly one byte, digits included: "512" is read as the character '5' and then, by
    // ReadInt, the width 12. A blank can never be returned, which is why the width file gives the
    // blank's width separately at its start.
    bool ReadChar(uint8_t& ch)
    {
        SkipBlanks();
        if (position >= text.size())
            return false;
        ch = static_cast<uint8_t>(text[position++]);
        return true;
    }

private:
    static bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
    // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
    // return.
    static bool IsBlank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
    void SkipBlanks()
    {
        while (position < text.size() && IsBlank(text[position]))
            ++position;
    }

    const std::string& text;
    size_t position = 0;
};

} // namespace

// CharData

void CharData::SetKern(int previous, int value)
{
    if (previous < 0 || previous >= 256)
        return;
    // With kerningFirst 65, entry 2 belongs to previous code 67 and moves to index 67. Without
    // this step the write below would land on the wrong pair.
    if (kerningFirst != 0) {
        // A table read from a cache may start further on; rebase it so index = previous code.
        std::vector<uint8_t> rebased(256, 0);
        for (size_t i = 0; i < kerning.size() && kerningFirst + i < 256; ++i)
            rebased[kerningFirst + i] = kerning[i];
        kerning = std::move(rebased);
        kerningFirst = 0;
    }
    if (kerning.size() < 256)
        kerning.resize(256, 0);
    // Stored as a byte and read back signed by GetKern: -3 is kept as 253 and returns as -3.
    // Values outside -128 to 127 wrap, so 200 comes back as -56.
    kerning[static_cast<size_t>(previous)] = static_cast<uint8_t>(value & 0xFF);
}

// FontLayer

FontLayer::FontLayer(FontData* ownerData) : owner(ownerData) {}

// Needs the characters sorted by code and firstCode and lastCode up to date. Index 0, the record
// of code 0, is the answer for anything not found.
int FontLayer::FindSparseIndex(int code) const
{
    if (code < firstCode || code > lastCode)
        return 0;
    const auto found = std::lower_bound(characters.begin(), characters.end(), code, LessByCode);
    if (found == characters.end() || found->code != code)
        return 0;
    return static_cast<int>(found - characters.begin());
}

const CharData& FontLayer::FindCharData(int code) const
{
    return characters[static_cast<size_t>(FindCharDataIndex(code))];
}

// Looks the code up first, then creates the record in the current storage form, turning dense
// storage into sparse when the code does not fit. Creating a record can move the vector, so
// references obtained earlier must not be kept across this call.
CharData& FontLayer::GetCharData(int code)
{
    if (code == 0)
        return characters[0];
    // Records keep 16-bit codes, so 65601 addresses the same record as 65.
    code = static_cast<uint16_t>(code);
    const auto found = static_cast<size_t>(FindCharDataIndex(code));
    // The lookup answers a missing code with the record of code 0, so a code other than 0 here
    // means a real hit.
    if (characters[found].code != 0)
        return characters[found];
    if (dense) {
        // The subtraction wraps in 16 bits: with a base of 32, code 10 gives 65514, which fails
        // the test below and leads to sparse storage.
        const auto index = static_cast<uint16_t>(code - denseBaseCode);
        if (index < 256 || index < characters.size()) {
            // The table is filled to 256 records at once, because index = code - denseBaseCode
            // must hold for all of them. The added records have width 0 and so no glyph.
            while (characters.size() < 256)
                characters.emplace_back(static_cast<uint16_t>(denseBaseCode + characters.size()));
            // Only a cache can leave a record of code 0 away from index 0; it becomes this code's.
            characters[index].code = static_cast<uint16_t>(code);
            return characters[index];
        }
        // A code the dense table cannot hold: sparse from now on, which needs sorted records and
        // the code-0 record first.
        dense = false;
        // A stable sort keeps records of equal code in their order, so if several have code 0, the
        // earliest ends up at index 0.
        std::stable_sort(characters.begin(), characters.end(),
                         [](const CharData& a, const CharData& b) { return a.code < b.code; });
        if (characters.front().code != 0)
            characters.insert(characters.begin(), CharData(0));
    }
    // Inserting at the lower bound keeps the records sorted, which the binary searches depend on.
    auto place = std::lower_bound(characters.begin(), characters.end(), code, LessByCode);
    if (place == characters.end() || place->code != code)
        place = characters.insert(place, CharData(static_cast<uint16_t>(code)));
    // The index is independent of iterators. The range must be refreshed after an insertion,
    // because FindSparseIndex turns away codes outside it before searching.
    const auto index = place - characters.begin();
    UpdateCodeRange();
    return characters[static_cast<size_t>(index)];
}

void FontLayer::SetKerning(int first, int second, int value)
{
    // Both codes are checked before GetCharData, so a rejected pair does not create a record for
    // the second character. For 'A' then 'V' with -2, entry 65 of the record of 'V' receives 254.
    if (first < 0 || first >= 256 || second < 0 || second >= 256)
        return;
    GetCharData(second).SetKern(first, value);
}

bool FontLayer::LoadImage(const std::string& folder)
{
    return LoadImageFrom(folder, false);
}

// The layer's image is assigned only after a picture was obtained, so a failure leaves the
// previous one in place. An empty path or a missing registry fails without a message.
bool FontLayer::LoadImageFrom(const std::string& folder, bool commandForm)
{
    if (imagePath.empty())
        return false;
    ImageRegistry* app = owner->app;
    if (app == nullptr)
        return false;
    // Data never reaches a file outside the data folder.
    std::string resolved;
    std::string error;
    if (!ResolveDataPath(imagePath, folder, resolved, error))
        return owner->Error(DualString(commandForm ? "Failed to Load Image" : "Failed to Load Image: ") +
                            DualString(commandForm ? "" : imagePath));
    ImageLoadRequest request(resolved, true);
    SharedImageRef loaded;
    bool created = false;
    app->GetSharedImage(loaded, request, "", created, true);
    MemoryImage* picture = loaded.GetImage();
    if (picture == nullptr)
        return owner->Error(DualString(commandForm ? "Failed to Load Image" : "Failed to Load Image: ") +
                            DualString(commandForm ? "" : resolved));
    // Palletizing is asked for only when this call created the shared image; one already in the
    // registry is left as it is. Without pixel data yet, the request is recorded on the image
    // instead.
    if (created) {
        if (picture->HasImageData())
            picture->Palletize();
        else
            picture->palettizeRequested = true;
    }
    image = loaded;
    return true;
}

bool FontLayer::CharRectsFitImage() const
{
    const MemoryImage* picture = image.GetImage();
    for (const CharData& record : characters) {
        const Rect& rect = record.imageRect;
        // A character without a glyph passes whatever the rest of its rectangle says, which lets a
        // layer with no image pass too.
        if (rect.width == 0)
            continue;
        if (picture == nullptr || rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0)
            return false;
        // The sums are made in 64 bits so that a large x cannot overflow and appear to fit. In an
        // image 100 wide, x 90 with width 10 fits and x 91 does not.
        if (int64_t {rect.x} + rect.width > picture->width || int64_t {rect.y} + rect.height > picture->height)
            return false;
    }
    return true;
}

// Expects at least one record and sorted codes; both hold in GetCharData after its insertion.
void FontLayer::UpdateCodeRange()
{
    firstCode = characters.front().code;
    lastCode = characters.back().code;
}

// FontData

FontData::FontData()
{
    for (size_t i = 0; i < charMap.size(); ++i)
        charMap[i] = static_cast<uint8_t>(i);
    // Has to follow the loop, which would otherwise reset these entries to themselves.
    ApplyFixedCharMap();
}

FontData::~FontData() = default;

// The constant false result lets callers report and fail in one statement, as LoadImageFrom does.
bool FontData::Error(const DualString& message)
{
    // Kept for the caller to read even without an application to show it.
    errorText = message;
    if (app == nullptr)
        return false;
    DualString text(errorPrefix);
    text.Append(message);
    if (!commandText.Empty()) {
        // Large enough for any 32-bit int: at most 11 characters of number, 5 of punctuation and
        // line ends, and the terminator make 17.
        char line[32];
        std::snprintf(line, sizeof line, "%d:\r\n\r\n", commandLine);
        text.Append(" on Line ");
        text.Append(line);
        text.Append(commandText);
    }
    app->Popup(text, false);
    return false;
}

// A new FontData starts with a count of 0, so whoever creates it must call this before sharing or
// releasing it.
void FontData::Retain()
{
    ++refCount;
}

// Deletes the object itself, so a FontData that is counted must have been made with new.
void FontData::Release()
{
    if (--refCount <= 0)
        delete this;
}

// Stops at the first image that fails; layers handled before it keep the images they have just
// received.
bool FontData::LoadLayerImages(const std::string& folder)
{
    if (!loaded)
        return false;
    if (app == nullptr)
        return true;
    for (const auto& layer : layers) {
        // A layer that never had an image (none set, or "CreateLayerFrom" of one without) keeps
        // none; its characters are checked against that afterwards.
        if (layer->imagePath.empty())
            continue;
        if (!layer->LoadImage(folder))
            return false;
    }
    return true;
}

FontLayer* FontData::GetLayer(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= layers.size())
        return nullptr;
    return layers[static_cast<size_t>(index)].get();
}

FontLayer* FontData::FindLayer(const std::string& layerName) const
{
    const auto found = layerTable.find(UpperCase(layerName));
    return found == layerTable.end() ? nullptr : found->second;
}

void FontData::SetCharMap(int from, int to)
{
    if (from < 0 || from >= 256 || to < 0 || to >= 256)
        return;
    charMap[static_cast<size_t>(from)] = static_cast<uint8_t>(to);
}

// Also true for data without layers.
bool FontData::CharRectsFitImages() const
{
    return std::all_of(layers.begin(), layers.end(),
                       [](const std::unique_ptr<FontLayer>& layer) { return layer->CharRectsFitImage(); });
}

void FontData::ApplyFixedCharMap()
{
    charMap[160] = ' ';
    charMap[1] = '-';
}

// ActiveFontLayer

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : scaledRects(other.scaledRects), baseLayer(other.baseLayer), colorMultOverride(other.colorMultOverride),
      colorAddOverride(other.colorAddOverride), scale(other.scale), spacing(other.spacing), image(other.image)
{
}

ActiveFontLayer::~ActiveFontLayer() = default;

// ImageFont

ImageFont::ImageFont(ImageRegistry* application, const std::string& path, bool useCache)
{
    data = new FontData();
    data->Retain();
    LoadFromPath(application, path, useCache);
}

// A null image is accepted: nothing is owned then, and ascent and default height are 0.
ImageFont::ImageFont(MemoryImage* image, bool owns)
{
    data = new FontData();
    data->Retain();
    data->loaded = true;
    auto layer = std::make_unique<FontLayer>(data);
    layer->image = image;
    layer->image.ownsOwnImage = owns && image != nullptr;
    const int imageHeight = image != nullptr ? image->height : 0;
    layer->ascent = imageHeight;
    layer->defaultHeight = imageHeight;
    // The pointer goes into the table before the move empties layer; the object itself stays at
    // the same address.
    data->layerTable[layer->name] = layer.get();
    data->layers.push_back(std::move(layer));
}

// A failed LoadSimple is not reported here: loaded stays false, the rebuild returns at once and
// the font has no active layers. Callers find out through IsLoaded.
ImageFont::ImageFont(MemoryImage* image, const std::string& widthFilePath)
{
    data = new FontData();
    data->Retain();
    static_cast<void>(LoadSimple(image, widthFilePath));
    RebuildActiveLayers();
    activeLayersReady = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other), data(other.data), tags(other.tags), minOrder(other.minOrder), maxOrder(other.maxOrder),
      scale(other.scale), scaledLayerImages(other.scaledLayerImages), purgeLayerImages(other.purgeLayerImages)
{
    data->Retain();
    // Copying the active layers instead of rebuilding them carries over colour overrides and
    // spacing. If they are not ready, the copy builds its own at its first Prepare.
    if (other.activeLayersReady) {
        for (const auto& layer : other.activeLayers)
            activeLayers.push_back(std::make_unique<ActiveFontLayer>(*layer));
        activeLayersReady = true;
    }
}

ImageFont::~ImageFont()
{
    // The active layers point into the data's layers: they go first.
    activeLayers.clear();
    data->Release();
}

int ImageFont::GetSpacing()
{
    Prepare();
    // The first active layer speaks for the font, although layers may start with different spacing
    // from their descriptions.
    return activeLayers.empty() ? 0 : activeLayers.front()->spacing;
}

// Sets the additive colour on this font's active layers and leaves the shared data alone. More
// than one layer may match, and a later rebuild drops the override.
void ImageFont::SetLayerColor(const DualString& layerName, const Color& color)
{
    Prepare();
    for (const auto& layer : activeLayers) {
        if (DualString(layer->baseLayer->name).CompareNoCase(layerName) == 0)
            layer->colorAddOverride = color;
    }
}

// The multiplying counterpart of SetLayerColor, with the same lifetime.
void ImageFont::SetLayerColor2(const DualString& layerName, const Color& color)
{
    Prepare();
    for (const auto& layer : activeLayers) {
        if (DualString(layer->baseLayer->name).CompareNoCase(layerName) == 0)
            layer->colorMultOverride = color;
    }
}

void ImageFont::SetTextureGroup(int group)
{
    Prepare();
    for (const auto& layer : activeLayers) {
        if (MemoryImage* picture = layer->GetImage())
            picture->SetSharedTextureGroup(group);
    }
}

// Replaces the spacing of all active layers until the next rebuild, which takes it from the base
// layers again.
void ImageFont::SetSpacing(int spacing)
{
    Prepare();
    for (const auto& layer : activeLayers)
        layer->spacing = spacing;
}

void ImageFont::PrecacheImages(bool flag)
{
    Prepare();
    for (const auto& layer : activeLayers) {
        if (MemoryImage* picture = layer->GetImage())
            picture->Precache(flag);
    }
}

// Unlike its neighbours this does not call Prepare, so it releases nothing for a font whose active
// layers have not been built.
void ImageFont::CommitImages()
{
    for (const auto& layer : activeLayers) {
        if (MemoryImage* picture = layer->GetImage())
            picture->ReleaseMemory();
    }
}

std::unique_ptr<Font> ImageFont::Duplicate() const
{
    return std::make_unique<ImageFont>(*this);
}

bool ImageFont::SharesDataWith(const Font* font) const
{
    // The cast yields null for a null font as well as for another kind of font, and both give
    // false.
    const auto* other = dynamic_cast<const ImageFont*>(font);
    return other != nullptr && other->data == data;
}

void ImageFont::RebuildActiveLayers()
{
    if (!data->loaded)
        return;
    activeLayers.clear();
    ascentPadding = MetricUnset;
    lineSpacingOffset = MetricUnset;
    ascent = 0;
    height = 0;
    // The range starts inverted, minimum above maximum, and stays so when no layer is selected.
    minOrder = 10000;
    maxOrder = -10000;
    AddLayersFrom(*data, scale);
    if (ascentPadding == MetricUnset)
        ascentPadding = 0;
    if (lineSpacingOffset == MetricUnset)
        lineSpacingOffset = 0;
}

void ImageFont::AddLayersFrom(FontData& fontData, float layerScale)
{
    for (const auto& layerOwner : fontData.layers) {
        FontLayer& layer = *layerOwner;
        // A layer must have all its required tags present and none of its excluded ones. Empty
        // lists select the layer, since all_of is true and any_of false on an empty range.
        const bool required = std::all_of(layer.requiredTags.begin(), layer.requiredTags.end(),
                                          [this](const std::string& tag) { return HasTag(tag); });
        const bool excluded = std::any_of(layer.excludedTags.begin(), layer.excludedTags.end(),
                                          [this](const std::string& tag) { return HasTag(tag); });
        if (!required || excluded)
            continue;

        minOrder = std::min(minOrder, layer.baseOrder);
        maxOrder = std::max(maxOrder, layer.baseOrder);
        for (const CharData& record : layer.characters) {
            // A record's order is relative to the layer: base order 10 with records from -2 to 3
            // widens the font's range to 8 through 13.
            const int order = layer.baseOrder + record.order;
            minOrder = std::min(minOrder, order);
            maxOrder = std::max(maxOrder, order);
        }

        auto active = std::make_unique<ActiveFontLayer>();
        active->baseLayer = &layer;
        active->scale = layerScale;
        active->spacing = layer.spacing;
        // With scaledLayerImages off, a scaled font keeps the unscaled image and active->scale
        // carries the factor. That image is wrapped without ownership, because it belongs to the
        // base layer.
        if (layerScale != 1.0f && scaledLayerImages)
            BuildScaledLayerImage(*active, layerScale);
        else if (MemoryImage* picture = layer.image.GetImage())
            active->image = new RefCountWrap<MemoryImage>(picture, false);

        // Layers without an image stay in the list but do not influence the metrics.
        if (active->GetImage() != nullptr) {
            const double s = layerScale;
            const int layerHeight = layer.height != 0 ? layer.height : layer.defaultHeight;
            // Ascent is truncated while the other metrics are rounded: at scale 0.5 an ascent of
            // 15 gives 7, and a height of 21 gives 11.
            ascent = std::max(ascent, TruncToInt32(s * layer.ascent));
            height = std::max(height, RoundToInt(s * layerHeight));
            ascentPadding = std::min(ascentPadding, RoundToInt(s * layer.ascentPadding));
            lineSpacingOffset = std::min(lineSpacingOffset, RoundToInt(s * layer.lineSpacingOffset));
        }
        activeLayers.push_back(std::move(active));
    }
}

// Packs the scaled glyphs side by side in one row, with rectangles in the same index order as the
// base characters. At scale 0.5, widths 10, 7 and 8 become 5, 3 and 4, placed at x 0, 5 and 8 in
// an image 12 wide. Returning early leaves the active layer with neither image nor rectangles.
void ImageFont::BuildScaledLayerImage(ActiveFontLayer& layer, float layerScale)
{
    MemoryImage* source = layer.baseLayer->image.GetImage();
    // A layer without an image has nothing to scale; it stays without image, as unscaled.
    if (source == nullptr)
        return;
    const auto& characters = layer.baseLayer->characters;
    std::vector<Rect> rects;
    rects.reserve(characters.size());
    int64_t totalWidth = 0;
    int64_t maxHeight = 0;
    for (const CharData& record : characters) {
        // Truncation can shrink a thin glyph to nothing: width 1 at scale 0.5 becomes 0. It keeps
        // its rectangle entry so the indices still match, but is not drawn.
        const int w = std::max(0, TruncToInt32(static_cast<double>(layerScale) * record.imageRect.width));
        const int h = std::max(0, TruncToInt32(static_cast<double>(layerScale) * record.imageRect.height));
        // Beyond the largest image the program makes, the scaled copy is not built.
        if (totalWidth + w > ImageLib::MaxImageSide || h > ImageLib::MaxImageSide)
            return;
        rects.emplace_back(static_cast<int32_t>(totalWidth), 0, w, h);
        totalWidth += w;
        maxHeight = std::max<int64_t>(maxHeight, h);
    }
    auto scaled = std::make_unique<MemoryImage>(data->app);
    scaled->Create(static_cast<int>(totalWidth), static_cast<int>(maxHeight));
    if (totalWidth > 0 && maxHeight > 0) {
        Graphics g(scaled.get());
        for (size_t i = 0; i < characters.size(); ++i) {
            if (rects[i].width > 0 && rects[i].height > 0)
                g.DrawImage(source, rects[i], characters[i].imageRect);
        }
    }
    // Comes after the drawing, so that it works on the finished glyphs.
    scaled->Palletize();
    layer.scaledRects = std::move(rects);
    // The wrapper takes ownership. Copies of the active layer share it, and the image is deleted
    // with the last of them.
    layer.image = new RefCountWrap<MemoryImage>(scaled.release(), true);
}

// Does no scaling itself; the work waits for the next Prepare, so several changes in a row cost
// one rebuild.
void ImageFont::SetScale(float newScale)
{
    if (newScale == scale)
        return;
    scale = newScale;
    activeLayersReady = false;
}

bool ImageFont::AddTag(const std::string& tag)
{
    std::string upper = UpperCase(tag);
    // HasTag compares exactly, so the tag has to be upper-cased before this test.
    if (HasTag(upper))
        return false;
    tags.push_back(std::move(upper));
    activeLayersReady = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    const auto found = std::find(tags.begin(), tags.end(), UpperCase(tag));
    if (found == tags.end())
        return false;
    // Erasing one entry is enough, as AddTag refuses duplicates.
    tags.erase(found);
    activeLayersReady = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

DualString ImageFont::GetDefine(const std::string& name)
{
    const DataElement* element = data->GetDefine(DualString(name));
    return element != nullptr ? DescParser::ElementToText(*element) : DualString();
}

void ImageFont::Prepare()
{
    if (activeLayersReady)
        return;
    RebuildActiveLayers();
    activeLayersReady = true;
    // Purging follows the rebuild because BuildScaledLayerImage draws from the layer images.
    if (purgeLayerImages)
        PurgeLayerImages();
}

// Acts on the shared data, so other fonts using it are affected as well. The flag makes Prepare
// repeat this after later rebuilds; an image without texture data yet is only marked.
void ImageFont::PurgeLayerImages()
{
    purgeLayerImages = true;
    for (const auto& layer : data->layers) {
        MemoryImage* picture = layer->image.GetImage();
        if (picture == nullptr)
            continue;
        if (picture->textureData != nullptr)
            picture->PurgeBits();
        else
            picture->purgeRequested = true;
    }
}

void ImageFont::KeepLayerImages()
{
    purgeLayerImages = false;
    for (const auto& layer : data->layers) {
        if (MemoryImage* picture = layer->image.GetImage())
            picture->purgeAllowed = false;
    }
}

// Builds the layer aside and hands it to the data at the end, so a refused file leaves the data
// unloaded and without a new layer.
bool ImageFont::LoadSimple(MemoryImage* image, const std::string& widthFilePath)
{
    if (data->loaded || image == nullptr)
        return false;
    // Read through the pak layer like every other data file.
    Buffer buffer;
    if (!ReadFileToBuffer(widthFilePath, buffer))
        return false;
    const auto* bytes = reinterpret_cast<const char*>(buffer.GetDataPtr());
    const std::string text(bytes, static_cast<size_t>(buffer.GetDataLen()));
    WidthFileReader reader(text);

    auto layer = std::make_unique<FontLayer>(data);
    layer->image = image;
    layer->ascent = image->height;
    layer->defaultHeight = image->height;

    int64_t blankWidth = 0;
    int64_t layerAscent = 0;
    if (!reader.ReadInt(blankWidth) || !reader.ReadInt(layerAscent))
        return false;
    // Keeps the low 16 bits, as a "%hd" field would: 70000 becomes 4464 and 65535 becomes -1.
    layer->GetCharData(' ').width = static_cast<int16_t>(static_cast<uint16_t>(blankWidth & 0xFFFF));
    layer->ascent = static_cast<int32_t>(std::clamp<int64_t>(layerAscent, INT_MIN, INT_MAX));

    int64_t x = 0;
    uint8_t ch = 0;
    int64_t width = 0;
    // Ends at the first character or number that cannot be read. What follows is ignored and the
    // glyphs so far are kept.
    while (reader.ReadChar(ch) && reader.ReadInt(width)) {
        // A glyph must lie inside the image; a file that says otherwise is refused whole.
        if (width < 0 || x + width > image->width || width > INT16_MAX)
            return false;
        if (ch == 0) {
            // Code 0 is the record that stands for missing characters; it never gets a glyph.
            x += width;
            continue;
        }
        // If a character occurs twice, the later pair replaces its rectangle, while x has advanced
        // past both.
        CharData& record = layer->GetCharData(ch);
        record.imageRect = Rect(static_cast<int32_t>(x), 0, static_cast<int32_t>(width), image->height);
        record.width = static_cast<int16_t>(width);
        x += width;
    }

    data->layerTable[layer->name] = layer.get();
    data->layers.push_back(std::move(layer));
    const FontLayer& built = *data->layers.back();
    // Lets a font with one letter case show text in the other: if only 'A' has a width, 'a' is
    // mapped to it. A missing letter reads as width 0 through the record of code 0. The two passes
    // cannot both map the same pair, since each needs the opposite letter to be the missing one.
    for (int upper = 'A'; upper <= 'Z'; ++upper) {
        const int lower = upper - 'A' + 'a';
        if (built.FindCharData(upper).width == 0 && built.FindCharData(lower).width != 0)
            data->SetCharMap(upper, lower);
    }
    for (int lower = 'a'; lower <= 'z'; ++lower) {
        const int upper = lower - 'a' + 'A';
        if (built.FindCharData(lower).width == 0 && built.FindCharData(upper).width != 0)
            data->SetCharMap(lower, upper);
    }
    data->sourcePath = widthFilePath;
    // RebuildActiveLayers does nothing until this is set, so it comes after the layer and the
    // character map are complete.
    data->loaded = true;
    return true;
}

// The active layers go first because they point into the old data. Other fonts sharing that data
// keep it, since only this font's reference is released; tags and scale stay as they were.
void ImageFont::ResetData()
{
    activeLayers.clear();
    activeLayersReady = false;
    FontData* fresh = new FontData();
    fresh->Retain();
    data->Release();
    data = fresh;
}

} // namespace Vorn
