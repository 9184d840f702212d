// The commands of the bitmap font description language.

#include "VornAppFramework/graphics/ImageFont.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/Numeric.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

namespace {

// Keeps the low 16 bits and reads them as signed: 70000 becomes 4464 and 40000 becomes -25536. The
// steps through unsigned types keep the narrowing well defined.
int16_t Low16(int value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

// The same for 8 bits: 200 becomes -56.
int8_t Low8(int value)
{
    return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu));
}

// Wrapping addition: offsets from data must not overflow into undefined behaviour.
int AddWrapping(int a, int b)
{
    // Unsigned arithmetic wraps by definition, so INT_MAX plus 1 gives INT_MIN here.
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

// Executes one command on a FontData: the argument conversions, their error reports and one
// handler per command word.
class FontCommandRunner {
public:
    // Keeps references to the font and to the command's own elements and copies neither, so both
    // must outlive the runner. HandleCommand builds one for each command and drops it after Run.
    FontCommandRunner(FontData& fontData, ListDataElement& command) : data(fontData), args(command.elements) {}

    bool Run();

private:
    using Handler = bool (FontCommandRunner::*)();
    // One row of the command table. The count includes the command word itself, so 3 means two
    // arguments.
    struct Command {
        const char* name;
        size_t count;
        Handler handler;
    };

    // Both reports hand back the result of data.Error, which lets a handler report and leave in
    // one statement.
    bool TypeError() { return data.Error("Invalid Paramater Type"); }
    bool SizeMismatch() { return data.Error("List Size Mismatch"); }

    // There is no bounds check. Run compares the argument count with the table before it calls a
    // handler, so a handler may use the indexes below its own count and no others.
    const DataElement& Arg(size_t index) const { return *args[index]; }
    // The token as written; false for a list.
    bool Token(size_t index, DualString& out) const
    {
        const DataElement& element = Arg(index);
        // The flag must be tested before the cast, since the static_cast is only valid for an
        // element that is not a list.
        if (element.isList)
            return false;
        out = static_cast<const SingleDataElement&>(element).value;
        return true;
    }
    // An int as written (no define lookup).
    bool Int(size_t index, int& out) const
    {
        DualString text;
        return Token(index, text) && StringToInt(text, out);
    }
    bool Double(size_t index, double& out) const
    {
        DualString text;
        return Token(index, text) && StringToDouble(text, out);
    }
    // Lists are converted by the font data, unlike the single tokens above, which are taken as
    // they are written.
    bool Strings(size_t index, std::vector<DualString>& out) { return data.DataToStringList(Arg(index), out); }
    bool Ints(size_t index, std::vector<int>& out) { return data.DataToIntVector(Arg(index), out); }
    // The layer named by the argument; null after reporting (a missing layer also reports
    // "Undefined Layer").
    FontLayer* Layer(size_t index)
    {
        DualString text;
        if (!Token(index, text)) {
            TypeError();
            return nullptr;
        }
        FontLayer* layer = data.FindLayer(text.ToNarrowString());
        if (layer == nullptr) {
            data.Error("Undefined Layer");
            TypeError();
        }
        return layer;
    }
    // A layer command with one int argument stored into a field of the layer.
    bool SetLayerInt(int32_t FontLayer::*field)
    {
        FontLayer* layer = Layer(1);
        if (layer == nullptr)
            return false;
        int value = 0;
        if (!Int(2, value))
            return TypeError();
        layer->*field = value;
        return true;
    }
    // A layer command over a list of single characters and a parallel int list.
    template <typename Apply>
    bool ForCharsAndInts(Apply apply)
    {
        // The layer is looked up first, so a wrong layer name is reported even if the lists are
        // wrong as well.
        FontLayer* layer = Layer(1);
        if (layer == nullptr)
            return false;
        std::vector<DualString> chars;
        std::vector<int> values;
        if (!Strings(2, chars) || !Ints(3, values))
            return TypeError();
        // Lists of different length change nothing, because it would be unclear which value
        // belongs to which character.
        if (chars.size() != values.size())
            return SizeMismatch();
        bool allGood = true;
        for (size_t i = 0; i < chars.size(); ++i) {
            // An entry that is not exactly one character is skipped and the others still take
            // effect. One type error is reported at the end, however many were skipped.
            if (chars[i].Length() != 1) {
                allGood = false;
                continue;
            }
            apply(*layer, chars[i].CharAt(0), values[i]);
        }
        return allGood || TypeError();
    }
    // Reads a colour from one packed int or from a list of fractions. It reports nothing itself;
    // SetColour does that when the result is false.
    bool Colour(size_t index, bool forAdd, Color& out);
    // The new layer under the name of argument 1: appended; entered in the table unless the name
    // is taken.
    bool AddLayer(std::unique_ptr<FontLayer> layer);

    bool Define();
    bool CreateHorzSpanRectList();
    bool SetDefaultPointSize();
    bool SetCharMap();
    bool SetCharMap2();
    bool CreateLayer();
    bool CreateLayerFrom();
    bool LayerRequireTags() { return AddTags(&FontLayer::requiredTags); }
    bool LayerExcludeTags() { return AddTags(&FontLayer::excludedTags); }
    // Adds to the list instead of replacing it, so repeated commands for one layer collect their
    // tags.
    bool AddTags(std::vector<std::string> FontLayer::*tags);
    bool LayerPointRange();
    bool LayerSetPointSize();
    bool LayerSetHeight() { return SetLayerInt(&FontLayer::height); }
    bool LayerSetImage();
    bool LayerSetDrawMode();
    bool LayerSetColorMult() { return SetColour(false); }
    bool LayerSetColorAdd() { return SetColour(true); }
    bool SetColour(bool forAdd);
    bool LayerSetAscent() { return SetLayerInt(&FontLayer::ascent); }
    bool LayerSetAscentPadding() { return SetLayerInt(&FontLayer::ascentPadding); }
    bool LayerSetLineSpacingOffset() { return SetLayerInt(&FontLayer::lineSpacingOffset); }
    bool LayerSetOffset() { return Offset(false); }
    bool LayerAddOffset() { return Offset(true); }
    bool Offset(bool add);
    bool LayerSetCharWidths();
    bool LayerSetSpacing() { return SetLayerInt(&FontLayer::spacing); }
    bool LayerSetSpacingMult();
    bool LayerSetSpacingAdd();
    bool LayerSetImageMap();
    bool LayerSetCharOffsets();
    bool LayerSetKerningPairs();
    bool LayerSetKerningPairs2();
    bool LayerSetBaseOrder() { return SetLayerInt(&FontLayer::baseOrder); }
    bool LayerSetCharOrders();

    // Defined after the class, because the rows need the addresses of the handlers declared above.
    static const Command Commands[];

    FontData& data;
    std::vector<std::unique_ptr<DataElement>>& args;
};

// A new command needs a row here and a handler. The count is the exact number of elements
// including the word, and Run accepts no other.
const FontCommandRunner::Command FontCommandRunner::Commands[] = {
    {"Define", 3, &FontCommandRunner::Define},
    {"CreateHorzSpanRectList", 4, &FontCommandRunner::CreateHorzSpanRectList},
    {"SetDefaultPointSize", 2, &FontCommandRunner::SetDefaultPointSize},
    {"SetCharMap", 3, &FontCommandRunner::SetCharMap},
    {"SetCharMap2", 2, &FontCommandRunner::SetCharMap2},
    {"CreateLayer", 2, &FontCommandRunner::CreateLayer},
    {"CreateLayerFrom", 3, &FontCommandRunner::CreateLayerFrom},
    {"LayerRequireTags", 3, &FontCommandRunner::LayerRequireTags},
    {"LayerExcludeTags", 3, &FontCommandRunner::LayerExcludeTags},
    {"LayerPointRange", 4, &FontCommandRunner::LayerPointRange},
    {"LayerSetPointSize", 3, &FontCommandRunner::LayerSetPointSize},
    {"LayerSetHeight", 3, &FontCommandRunner::LayerSetHeight},
    {"LayerSetImage", 3, &FontCommandRunner::LayerSetImage},
    {"LayerSetDrawMode", 3, &FontCommandRunner::LayerSetDrawMode},
    {"LayerSetColorMult", 3, &FontCommandRunner::LayerSetColorMult},
    {"LayerSetColorAdd", 3, &FontCommandRunner::LayerSetColorAdd},
    {"LayerSetAscent", 3, &FontCommandRunner::LayerSetAscent},
    {"LayerSetAscentPadding", 3, &FontCommandRunner::LayerSetAscentPadding},
    {"LayerSetLineSpacingOffset", 3, &FontCommandRunner::LayerSetLineSpacingOffset},
    {"LayerSetOffset", 3, &FontCommandRunner::LayerSetOffset},
    {"LayerAddOffset", 3, &FontCommandRunner::LayerAddOffset},
    {"LayerSetCharWidths", 4, &FontCommandRunner::LayerSetCharWidths},
    {"LayerSetSpacing", 3, &FontCommandRunner::LayerSetSpacing},
    {"LayerSetSpacingMult", 3, &FontCommandRunner::LayerSetSpacingMult},
    {"LayerSetSpacingAdd", 3, &FontCommandRunner::LayerSetSpacingAdd},
    {"LayerSetImageMap", 4, &FontCommandRunner::LayerSetImageMap},
    {"LayerSetCharOffsets", 4, &FontCommandRunner::LayerSetCharOffsets},
    {"LayerSetKerningPairs", 4, &FontCommandRunner::LayerSetKerningPairs},
    {"LayerSetKerningPairs2", 3, &FontCommandRunner::LayerSetKerningPairs2},
    {"LayerSetBaseOrder", 3, &FontCommandRunner::LayerSetBaseOrder},
    {"LayerSetCharOrders", 4, &FontCommandRunner::LayerSetCharOrders},
};

bool FontCommandRunner::Run()
{
    // An empty command, or one that starts with a list, has no word to look up and is reported as
    // unknown.
    DualString word;
    if (args.empty() || !Token(0, word))
        return data.Error("Unknown Command");
    // Both sides of the comparison are put in upper case, so the spelling of a command word does
    // not depend on case.
    const std::string name = UpperCaseNarrow(word.ToNarrowString());
    for (const Command& command : Commands) {
        if (name != UpperCaseNarrow(command.name))
            continue;
        // The search ends at the first matching name, so a wrong count is reported as such and not
        // as an unknown command.
        if (args.size() != command.count)
            return data.Error("Invalid Number of Parameters");
        return (this->*command.handler)();
    }
    return data.Error("Unknown Command");
}

// Stores a value under a name. References are resolved now and not at use: after A is defined as 5
// and B as A, B holds its own 5 and keeps it when A is defined again.
bool FontCommandRunner::Define()
{
    DualString name;
    // A name that begins like a number is refused, since it could not be told apart from a number
    // where it is used.
    if (!Token(1, name) || DescParser::IsNumberStart(name))
        return TypeError();
    // Names are stored in upper case.
    name.ToUpper();
    std::unique_ptr<DataElement> value;
    const DataElement& source = Arg(2);
    if (source.isList) {
        auto list = std::make_unique<ListDataElement>();
        // The names inside a list are replaced while it is copied. If that fails, the define is
        // not made and an earlier one of the same name stays.
        if (!data.DerefList(static_cast<const ListDataElement&>(source), *list))
            return false;
        value = std::move(list);
    } else if (const DataElement* named = data.GetDefine(static_cast<const SingleDataElement&>(source).value)) {
        // The define table owns its values, so the named value is duplicated. This also makes it
        // possible to define a name from its own current value.
        value = named->Duplicate();
    } else {
        // A word that names no define is kept as plain text.
        value = source.Duplicate();
    }
    data.SetDefine(name, std::move(value));
    return true;
}

// Cuts a row of side-by-side rectangles. From the rectangle (10, 20, 99, 16) and the widths 5 and
// 7 come (10, 20, 5, 16) and (15, 20, 7, 16). The third number of the rectangle must be present
// but is not used.
bool FontCommandRunner::CreateHorzSpanRectList()
{
    DualString name;
    std::vector<int> rect;
    std::vector<int> widths;
    if (!Token(1, name) || !Ints(2, rect) || rect.size() != 4 || !Ints(3, widths))
        return TypeError();
    name.ToUpper();
    auto list = std::make_unique<ListDataElement>();
    // The running position has 64 bits, so adding a width cannot overflow before the range test in
    // the next pass sees it.
    int64_t x = rect[0];
    for (int width : widths) {
        // Positions past the int range would wrap into nonsense rectangles.
        if (x > INT_MAX || x < INT_MIN)
            return TypeError();
        auto item = std::make_unique<ListDataElement>();
        // The numbers are stored as text elements, the same form parsed input has, so the list can
        // be passed to commands such as LayerSetImageMap like a written one.
        for (int64_t value : {x, int64_t {rect[1]}, int64_t {width}, int64_t {rect[3]}})
            item->elements.push_back(
                std::make_unique<SingleDataElement>(DualString(std::to_string(value))));
        list->elements.push_back(std::move(item));
        x += width;
    }
    // Set only when the whole list is built; an early return leaves the defines alone.
    data.SetDefine(name, std::move(list));
    return true;
}

bool FontCommandRunner::SetDefaultPointSize()
{
    int value = 0;
    // A failed conversion leaves the default size unchanged.
    if (!Int(1, value))
        return TypeError();
    data.defaultPointSize = value;
    return true;
}

bool FontCommandRunner::SetCharMap()
{
    std::vector<DualString> from;
    std::vector<DualString> to;
    if (!Strings(1, from) || !Strings(2, to))
        return TypeError();
    // The two lists run in parallel, so they must be equally long before any mapping is changed.
    if (from.size() != to.size())
        return SizeMismatch();
    bool allGood = true;
    for (size_t i = 0; i < from.size(); ++i) {
        // A bad pair is passed over, the remaining pairs are still mapped, and the error follows
        // after the loop.
        if (from[i].Length() != 1 || to[i].Length() != 1) {
            allGood = false;
            continue;
        }
        data.SetCharMap(from[i].CharAt(0), to[i].CharAt(0));
    }
    return allGood || TypeError();
}

// The same mapping as SetCharMap with both characters in one string: "aA" maps a to A. No length
// comparison is needed, because a pair cannot lose its partner.
bool FontCommandRunner::SetCharMap2()
{
    std::vector<DualString> pairs;
    if (!Strings(1, pairs))
        return TypeError();
    bool allGood = true;
    for (const DualString& pair : pairs) {
        if (pair.Length() != 2) {
            allGood = false;
            continue;
        }
        data.SetCharMap(pair.CharAt(0), pair.CharAt(1));
    }
    return allGood || TypeError();
}

// The vector owns the layer and the table only points to it. The pointer stays good when the
// vector grows, since that moves the unique_ptr and not the layer.
bool FontCommandRunner::AddLayer(std::unique_ptr<FontLayer> layer)
{
    FontLayer* added = layer.get();
    data.layers.push_back(std::move(layer));
    // emplace does not replace an entry, so with a repeated name the table keeps the first layer.
    // The second is still in the vector, but the table does not lead to it.
    if (!data.layerTable.emplace(added->name, added).second)
        data.Error("Layer Already Exists"); // reported, yet the command succeeds
    return true;
}

bool FontCommandRunner::CreateLayer()
{
    DualString name;
    if (!Token(1, name))
        return TypeError();
    auto layer = std::make_unique<FontLayer>(&data);
    // Layer names are stored in upper case here and in CreateLayerFrom, so two spellings that
    // differ only in case count as the same name in the table.
    layer->name = UpperCaseNarrow(name.ToNarrowString());
    return AddLayer(std::move(layer));
}

bool FontCommandRunner::CreateLayerFrom()
{
    DualString name;
    if (!Token(1, name))
        return TypeError();
    // The source must exist already; a copy can only be made from a layer created by an earlier
    // command.
    FontLayer* source = Layer(2);
    if (source == nullptr)
        return false;
    // The image path is copied with the image, so that a cache of the font can load the copy's
    // image again instead of refusing the cache at every start.
    auto layer = std::make_unique<FontLayer>(*source);
    // The name is changed before AddLayer, which enters the layer in the table under the name it
    // has at that moment.
    layer->name = UpperCaseNarrow(name.ToNarrowString());
    return AddLayer(std::move(layer));
}

bool FontCommandRunner::AddTags(std::vector<std::string> FontLayer::*tags)
{
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    std::vector<DualString> values;
    if (!Strings(2, values))
        return TypeError();
    // Tags are put in upper case on entry, like layer names. A repeated tag is simply added again.
    for (const DualString& value : values)
        (layer->*tags).push_back(UpperCaseNarrow(value.ToNarrowString()));
    return true;
}

bool FontCommandRunner::LayerPointRange()
{
    if (Layer(1) == nullptr)
        return false;
    int low = 0;
    int high = 0;
    if (!Int(2, low) || !Int(3, high))
        return TypeError();
    return true;
}

bool FontCommandRunner::LayerSetPointSize()
{
    if (Layer(1) == nullptr)
        return false;
    int size = 0;
    if (!Int(2, size))
        return TypeError();
    return true;
}

bool FontCommandRunner::LayerSetImage()
{
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    std::string path;
    if (!data.DataToString(Arg(2), path))
        return TypeError();
    // The path is recorded even when no image is loaded, since FontLayer::Sync writes it to the
    // cache and the image is loaded from it later.
    layer->imagePath = path;
    // Without an application the command succeeds with the path alone. LayerSetImageMap makes the
    // same exception, so such a description can still be run to its end.
    if (data.app == nullptr)
        return true;
    // The image is sought from the folder of the description, which is why Load sets sourcePath
    // before it runs any command.
    return layer->LoadImageFrom(AddTrailingSlash(GetFileDir(data.sourcePath)), true);
}

bool FontCommandRunner::LayerSetDrawMode()
{
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    int mode = 0;
    // 0 and 1 are the only draw modes accepted; anything else leaves the layer as it was.
    if (!Int(2, mode) || (mode != 0 && mode != 1))
        return TypeError();
    layer->drawMode = mode;
    return true;
}

bool FontCommandRunner::Colour(size_t index, bool forAdd, Color& out)
{
    const DataElement& element = Arg(index);
    if (!element.isList) {
        int packed = 0;
        // A packed colour must be written as a number, because Int does not look up defines.
        if (!Int(index, packed))
            return false;
        out = Color(packed);
        // A colour written as 0xRRGGBB adds nothing to the alpha.
        if (forAdd && (static_cast<uint32_t>(packed) & 0xFF000000u) == 0)
            out.alpha = 0;
        return true;
    }
    std::vector<double> parts;
    // At least four parts are needed, in the order red, green, blue, alpha. Further parts are
    // ignored.
    if (!data.DataToDoubleVector(element, parts) || parts.size() < 4)
        return false;
    // Fractions are scaled so that 1.0 becomes 255. Nothing is clamped at this point, but
    // SyncColourBytes refuses a component outside 0 to 255 when the cache is written.
    out = Color(TruncToInt32(parts[0] * 255), TruncToInt32(parts[1] * 255), TruncToInt32(parts[2] * 255),
                TruncToInt32(parts[3] * 255));
    return true;
}

bool FontCommandRunner::SetColour(bool forAdd)
{
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    Color color;
    // The colour is read into a local first, so a bad argument does not leave the layer with half
    // a colour.
    if (!Colour(2, forAdd, color))
        return TypeError();
    (forAdd ? layer->colorAdd : layer->colorMult) = color;
    return true;
}

bool FontCommandRunner::Offset(bool add)
{
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    std::vector<int> offset;
    // Exactly two numbers are needed, x and then y.
    if (!Ints(2, offset) || offset.size() != 2)
        return TypeError();
    // Setting replaces the layer's offset and adding moves it: an x of 3 with an argument of 4
    // becomes 4 or 7. Only the sum can overflow, so only it uses the wrapping addition.
    layer->offsetX = add ? AddWrapping(layer->offsetX, offset[0]) : offset[0];
    layer->offsetY = add ? AddWrapping(layer->offsetY, offset[1]) : offset[1];
    return true;
}

// The width is cut to the 16 bits a record holds. The lambda is called only for entries that are
// exactly one character long.
bool FontCommandRunner::LayerSetCharWidths()
{
    return ForCharsAndInts(
        [](FontLayer& layer, int code, int width) { layer.GetCharData(code).width = Low16(width); });
}

bool FontCommandRunner::LayerSetSpacingMult()
{
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    double factor = 0;
    if (!Double(2, factor))
        return TypeError();
    // A half is added before the conversion to round to the nearest whole width: 7 times 1.5 is
    // 10.5, which becomes 11. All records of the layer are scaled, and a width of 0 stays 0 for
    // factors that round to nothing.
    for (CharData& record : layer->characters)
        record.width = Low16(TruncToInt32(record.width * factor + 0.5));
    return true;
}

bool FontCommandRunner::LayerSetSpacingAdd()
{
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    double amount = 0;
    if (!Double(2, amount))
        return TypeError();
    for (CharData& record : layer->characters) {
        // A record with neither width nor picture is left at zero, so that characters without
        // content do not gain an advance. A character with a width but no picture, such as a
        // space, does get the amount.
        if (record.width != 0 || record.imageRect.width != 0)
            record.width = Low16(TruncToInt32(record.width + amount));
    }
    return true;
}

// Gives characters their rectangles in the layer's image and then derives the layer's default
// height. The image must have been set by an earlier LayerSetImage.
bool FontCommandRunner::LayerSetImageMap()
{
    // Without an application no image is loaded, so there is nothing to map.
    if (data.app == nullptr)
        return true;
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    std::vector<DualString> chars;
    ListDataElement rects;
    if (!Strings(2, chars) || !data.DataToList(Arg(3), rects))
        return TypeError();
    if (chars.size() != rects.elements.size())
        return SizeMismatch();
    // The picture is needed for its size, against which each rectangle is checked.
    const MemoryImage* picture = layer->image.GetImage();
    if (picture == nullptr)
        return data.Error("Layer image not set");
    bool allGood = true;
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> rect;
        // Each rectangle is itself a list of four numbers: x, y, width and height. An entry of
        // another form is skipped and reported after the loop.
        if (chars[i].Length() != 1 || !data.DataToIntVector(*rects.elements[i], rect) || rect.size() != 4) {
            allGood = false;
            continue;
        }
        // Negative sizes are refused with the rest: a glyph is a part of the image.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] < 0 || rect[3] < 0 ||
            int64_t {rect[0]} + rect[2] > picture->width || int64_t {rect[1]} + rect[3] > picture->height)
            return data.Error("Image rectangle out of bounds");
        // Reached only for a rectangle that lies within the picture. In an image 100 wide, x 90
        // with width 10 is accepted and width 11 is not. A refusal ends the command, while
        // rectangles set before it stay.
        layer->GetCharData(chars[i].CharAt(0)).imageRect = Rect(rect[0], rect[1], rect[2], rect[3]);
    }
    // The height is the lowest edge of all records, not just those named in this command. Offset 3
    // with height 12 and offset 0 with height 14 give 15. Offsets count as they are now, so
    // LayerSetCharOffsets has to come earlier to have an effect. Starting at 0 keeps the result
    // from being negative.
    int64_t defaultHeight = 0;
    for (const CharData& record : layer->characters)
        defaultHeight = std::max(defaultHeight, int64_t {record.offsetY} + record.imageRect.height);
    // The sum has 64 bits because an offset from the data can be near INT_MAX; it is limited
    // before it goes back into 32 bits.
    layer->defaultHeight = static_cast<int32_t>(std::min<int64_t>(defaultHeight, INT_MAX));
    return allGood || TypeError();
}

// Replaces the offsets of single characters, which are separate from the layer's own offset set by
// Offset.
bool FontCommandRunner::LayerSetCharOffsets()
{
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    std::vector<DualString> chars;
    ListDataElement offsets;
    if (!Strings(2, chars) || !data.DataToList(Arg(3), offsets))
        return TypeError();
    // Checked before the loop, so with unequal lists no record changes.
    if (chars.size() != offsets.elements.size())
        return SizeMismatch();
    bool allGood = true;
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int> offset;
        if (chars[i].Length() != 1 || !data.DataToIntVector(*offsets.elements[i], offset) || offset.size() != 2) {
            allGood = false;
            continue;
        }
        CharData& record = layer->GetCharData(chars[i].CharAt(0));
        // No limit applies here, but the cache stores offsets in 16 signed bits. CharData::Sync
        // refuses larger ones on writing, and the font is then parsed again at each start.
        record.offsetX = offset[0];
        record.offsetY = offset[1];
    }
    return allGood || TypeError();
}

bool FontCommandRunner::LayerSetKerningPairs()
{
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    std::vector<DualString> pairs;
    std::vector<int> values;
    if (!Strings(2, pairs) || !Ints(3, values))
        return TypeError();
    if (pairs.size() != values.size())
        return SizeMismatch();
    bool allGood = true;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // A pair is exactly two characters, first and second in text order. Others are skipped
        // without shifting the values, because both lists use the same index.
        if (pairs[i].Length() != 2) {
            allGood = false;
            continue;
        }
        layer->SetKerning(pairs[i].CharAt(0), pairs[i].CharAt(1), values[i]);
    }
    return allGood || TypeError();
}

// The form with pair and value in one string: "AV -2" sets -2 between A and V, and "AV-2" does the
// same.
bool FontCommandRunner::LayerSetKerningPairs2()
{
    FontLayer* layer = Layer(1);
    if (layer == nullptr)
        return false;
    std::vector<DualString> items;
    if (!Strings(2, items))
        return TypeError();
    bool allGood = true;
    for (const DualString& item : items) {
        // Two characters for the pair and at least one for the number are the shortest possible
        // item.
        if (item.Length() < 3) {
            allGood = false;
            continue;
        }
        // The search for the number begins after the pair, so a blank may itself be one of the two
        // characters.
        int start = 2;
        while (item.CharAt(start) == ' ' || item.CharAt(start) == '\t')
            ++start;
        int value = 0;
        // A number that cannot be read ends the command at once and the message quotes the item.
        // Pairs set before it stay, and later ones are not reached, unlike items that are merely
        // too short.
        if (!StringToInt(item.Substr(start), value))
            return data.Error(DualString("InvalidKern: ") + item);
        layer->SetKerning(item.CharAt(0), item.CharAt(1), value);
    }
    return allGood || TypeError();
}

// The order is cut to the signed 8 bits of the record, so values from -128 to 127 keep their
// meaning.
bool FontCommandRunner::LayerSetCharOrders()
{
    return ForCharsAndInts(
        [](FontLayer& layer, int code, int order) { layer.GetCharData(code).order = Low8(order); });
}

// Runs a text description into this data. The return value only says whether loading was
// attempted; whether it worked is in loaded, which LoadFromPath tests before it saves a cache.
bool FontData::Load(ImageRegistry* application, const std::string& path)
{
    // Commands add layers to those present, so running a second description over a loaded font
    // would mix the two.
    if (loaded)
        return false;
    // All of this is set before LoadDescriptor, because the commands run inside it use app and
    // sourcePath for images.
    app = application;
    commandText.Clear();
    errorPrefix = "Font Descriptor Error in " + path + "\r\n";
    sourcePath = path;
    loaded = LoadDescriptor(path);
    return true;
}

bool FontData::HandleCommand(ListDataElement& command)
{
    // A fresh runner for each command means no state passes from one to the next except what is
    // stored in the font itself.
    return FontCommandRunner(*this, command).Run();
}

} // namespace Vorn
