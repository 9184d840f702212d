/*
 * Turns an XML resource manifest into records of images, sounds and fonts, filed by id and by
 * group. ParseDocument resets the running defaults, checks the root tag and walks the sections;
 * inside a Resources section each tag goes to the parser of its kind, which has
 * ParseCommonResource read the shared attributes, then reads its own from the same current element
 * and consumes the end tag. SetDefaults and SetParamSub change state that later elements use, so
 * the order of tags in the manifest matters. When allowRedefine is on, a known id updates its
 * existing record instead of failing.
 */
#include "VornAppFramework/loading/ResourceManager.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/Image.h"
#include "VornAppFramework/resources/XMLElement.h"
#include "VornAppFramework/sound/SoundManager.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorn {

namespace {

std::string LowerCase(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(LowerAscii(static_cast<unsigned char>(ch)));
    return text;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && LowerCase(a) == LowerCase(b);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Like the "%d" scan: leading white space and a sign, then digits up to the first other
// character. Clamped rather than wrapped, so a long run of digits cannot overflow. False (and
// value untouched) without digits; next is where the scan stopped.
bool ScanDecimal(const std::string& text, size_t start, int32_t& value, size_t& next)
{
    size_t i = start;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t digitsStart = i;
    int64_t magnitude = 0;
    // One more than INT32_MAX, so that -2147483648 still comes out exactly, while the same digits
    // without a sign are clamped to 2147483647 below.
    constexpr int64_t Limit = static_cast<int64_t>(INT32_MAX) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), Limit);
    if (i == digitsStart)
        return false;
    next = i;
    value = static_cast<int32_t>(std::clamp<int64_t>(negative ? -magnitude : magnitude, INT32_MIN, INT32_MAX));
    return true;
}

// Integers separated by ",", each scanned from just after the previous comma; an item without
// digits gives 0.
std::vector<int32_t> ParseIntList(const std::string& text)
{
    std::vector<int32_t> values;
    if (text.empty())
        return values;
    size_t start = 0;
    for (;;) {
        int32_t value = 0;
        size_t stop = 0;
        static_cast<void>(ScanDecimal(text, start, value, stop));
        values.push_back(value);
        // Searched from the start of the item, not from where the scan stopped, so anything behind
        // the digits is skipped: "5x,,7" gives 5, 0, 7. A comma at the end adds a last 0.
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}

AnimType ParseAnimType(const std::string& text)
{
    const std::string lower = LowerCase(text);
    if (lower == "none")
        return AnimType::None;
    if (lower == "once")
        return AnimType::Once;
    if (lower == "loop")
        return AnimType::Loop;
    if (lower == "pingpong")
        return AnimType::PingPong;
    // FailText does not return, so no value is needed here.
    KelParser::FailText("Invalid animation type.");
}

// A cel grid needs at least one row and column: the loaders divide the picture by them.
int32_t ReadGridCount(const XMLElement& element, const char* name)
{
    const int32_t count = element.GetInt(name, 1);
    if (count < 1)
        KelParser::Fail("Invalid %s: %d (1 or more expected)", name, count);
    return count;
}

} // namespace

ResourceManager::BaseRes::~BaseRes() = default;

void ResourceManager::BaseRes::DeleteResource() {}

void ResourceManager::BaseRes::ApplyDefaults() {}

void ResourceManager::ImageRes::DeleteResource()
{
    image.Release();
}

// Runs when a manifest redefines a known image. ParseImageResource sets flag bits with "or" and
// uses several current values as fallbacks, so settings of the earlier definition would otherwise
// survive. The loaded image itself is not touched.
void ResourceManager::ImageRes::ApplyDefaults()
{
    alphaImage.clear();
    alphaGrid.clear();
    variant.clear();
    flags = 0;
    findAlphaImage = true;
    palettize = false;
    ddSurface = false;
    purgeBits = false;
    rows = 1;
    cols = 1;
    minAlpha16 = 0;
    alphaColor = 0xFFFFFF;
    anim = AnimInfo();
}

void ResourceManager::SoundRes::DeleteResource()
{
    if (soundId >= 0 && gVornApp != nullptr && gVornApp->soundManager != nullptr)
        gVornApp->soundManager->ReleaseSound(soundId);
    // Forgetting the id makes a second call harmless; a negative id means that no sound is held.
    soundId = -1;
}

ResourceManager::FontRes::FontRes() : BaseRes(ResKind::Font) {}

ResourceManager::FontRes::~FontRes() = default;

void ResourceManager::FontRes::DeleteResource()
{
    // The font first: a simple font draws from the image.
    font.reset();
    fontImage.reset();
}

ResourceManager::ResourceManager(VornAppBase* owner) : app(owner) {}

ResourceManager::~ResourceManager() = default;

bool ResourceManager::LoadResourcesFile(const std::string& path)
{
    manifestPath = path;
    return LoadFile(path, false);
}

// Reads a manifest again over the known records, by default the one last given to
// LoadResourcesFile. allowRedefine lets ParseCommonResource update records it would otherwise
// reject, and afterwards goes back to its previous value, which may already have been true.
bool ResourceManager::ReparseManifest(const std::string& path)
{
    const bool wasAllowed = allowRedefine;
    allowRedefine = true;
    const bool ok = LoadFile(path.empty() ? manifestPath : path, true);
    allowRedefine = wasAllowed;
    return ok;
}

// Replaces an existing value without asking. A value set here before loading also wins over a
// SetParamSub tag of the manifest, unless that tag carries _force.
void ResourceManager::SetParamSub(const std::string& name, const std::string& value)
{
    paramSubs[name] = value;
}

void ResourceManager::ParseDocument()
{
    // The running defaults start afresh with each document, so none leak from one manifest into
    // the next. The parameters in paramSubs are kept, and only the count of substituted characters
    // restarts.
    paramSubCharacters = 0;
    defaultPath.clear();
    defaultIdPrefix.clear();
    defaultTexGroup = 0;
    defaultReload = false;
    defaultDelay = false;
    defaultPurgeBits = false;
    defaultSaveAttr = false;
    // The program has no setting to palettise images by default (the game would leave it off).
    defaultPalettize = false;
    curGroupName.clear();
    curGroupList = nullptr;

    ExpectElement(XMLElement::TypeStart, true);
    if (element.value != "ResourceManifest")
        FailText("Expecting ResourceManifest tag");

    while (NextElement(true)) {
        if (element.type != XMLElement::TypeStart) {
            // Most likely the end of the root; it goes back so that ExpectEnd below can read it.
            PutBack();
            break;
        }
        if (element.value == "Resources") {
            const std::string id = element.GetStringRequired("id");
            if (id.empty())
                FailText("No id specified.");
            curGroupName = id;
            // Creates the group on first sight. A second section with the same id appends to the
            // same list.
            curGroupList = &groups[id];
            ParseResourcesSection();
            // Cleared so that the assertion in ParseCommonResource catches a record parsed outside
            // a Resources section.
            curGroupList = nullptr;
        } else if (element.value == "SetDefaults") {
            ParseSetDefaults();
        } else if (element.value == "SetParamSub") {
            ParseSetParamSub();
        } else {
            // Recorded, not thrown: the root's end is still expected, so a section with content
            // ends in the expecting error instead.
            FailWithLocation(DualString("Invalid Section '") + element.value + "'");
            break;
        }
    }
    ExpectEnd(true);
}

// Handles tags until the section's own end tag. Each parser called here must consume the end tag
// of its element, because any end tag seen by this loop is taken as the end of the section.
void ResourceManager::ParseResourcesSection()
{
    for (;;) {
        if (!NextElement(true))
            FailText("Never got Resources end tag.");
        switch (element.type) {
        case XMLElement::TypeStart:
            if (element.value == "Image")
                ParseImageResource();
            else if (element.value == "Sound")
                ParseSoundResource();
            else if (element.value == "Font")
                ParseFontResource();
            else if (element.value == "SetDefaults")
                ParseSetDefaults();
            else if (element.value == "SetParamSub")
                ParseSetParamSub();
            else
                InvalidSection();
            break;
        case XMLElement::TypeEnd:
            return;
        case XMLElement::TypeText:
            FailText(DualString("Element Not Expected '") + element.value + "'");
        default:
            break;
        }
    }
}

void ResourceManager::InvalidSection()
{
    FailText(DualString("Invalid Section '") + element.value + "'");
}

// Resolves a path against the data folder, with the path of SetDefaults appended when withPrefix
// is set. A path that cannot be resolved ends the parse with the resolver's message, so callers
// need not check the result.
std::string ResourceManager::ResolveManifestPath(const std::string& path, bool withPrefix)
{
    std::string from = AddTrailingSlash(DataFolder);
    if (withPrefix)
        from += defaultPath;
    std::string resolved;
    std::string error;
    if (!ResolveDataPath(path, from, resolved, error))
        FailText(error);
    return resolved;
}

// Reads the attributes shared by the three kinds into the new record and files it in the map, the
// current group and the list of all resources. If the id is already known, the older record is
// updated and returned instead, so callers must go on with the returned record and not with the
// one they passed in. Each kind has its own map, so an image and a sound may share an id.
RefPtr<ResourceManager::BaseRes> ResourceManager::ParseCommonResource(const RefPtr<BaseRes>& record, ResMap& map)
{
    const std::string path = element.GetStringRequired("path");
    if (defaultSaveAttr)
        record->extraAttrs = element.attributes;
    record->reload = element.GetBool("reload", defaultReload);
    record->delay = element.GetBool("delay", defaultDelay);
    record->isProgram = false;
    record->isEmpty = false;
    // Paths starting with "!" are markers, not files, and are kept as written; ParseFontResource
    // relies on this to recognise "!sys:".
    if (StartsWith(path, "!")) {
        record->path = path;
        record->isProgram = path == "!program";
        record->isEmpty = path == "!empty";
    } else {
        record->path = ResolveManifestPath(path, true);
    }
    record->group = curGroupName;
    // The prefix becomes part of the id used for lookup: prefix "IMG_" and id "LOGO" file the
    // record as "IMG_LOGO".
    record->id = defaultIdPrefix + element.GetStringRequired("id");
    record->texGroup = element.GetInt("tex", defaultTexGroup);

    // emplace leaves an existing entry alone, so slot then points to the older record and the new
    // one is only a carrier for its values.
    const auto [slot, inserted] = map.emplace(record->id, record);
    if (inserted) {
        assert(curGroupList != nullptr);
        curGroupList->push_back(record);
        allResources.push_back(record);
        return record;
    }
    if (!allowRedefine)
        FailText("Resource already defined.");
    // The known record keeps its place in the lists and whatever is loaded into it.
    BaseRes& existing = *slot->second;
    existing.texGroup = record->texGroup;
    existing.group = record->group;
    existing.path = record->path;
    existing.extraAttrs = record->extraAttrs;
    existing.isProgram = record->isProgram;
    existing.isEmpty = record->isEmpty;
    existing.reload = record->reload;
    existing.delay = record->delay;
    existing.ApplyDefaults();
    return slot->second;
}

void ResourceManager::ParseImageResource()
{
    const RefPtr<BaseRes> base = ParseCommonResource(RefPtr<BaseRes>(new ImageRes()), images);
    ImageRes& res = static_cast<ImageRes&>(*base);
    // The manifest defaults go in first, because the attribute reads below fall back on the
    // current values.
    res.palettize = defaultPalettize;
    res.purgeBits = defaultPurgeBits;

    res.rows = ReadGridCount(element, "rows");
    res.cols = ReadGridCount(element, "cols");
    std::string flagText;
    if (element.TryGetString("flags", flagText)) {
        // Flags are found as substrings in either case, so any separator between them will do.
        // "MinSubdivide|A8R8G8B8" gives flags 9.
        const std::string lower = LowerCase(flagText);
        if (lower.find("a8r8g8b8") != std::string::npos)
            res.flags |= 8;
        if (lower.find("minsubdivide") != std::string::npos)
            res.flags |= 1;
        if (lower.find("genmipmap") != std::string::npos)
            res.flags |= 0x10;
        // Only the first match of these three counts, in this order and not in that of the text:
        // "noalpha ddsurface" sets ddSurface and leaves findAlphaImage as it was.
        if (lower.find("screenalign") != std::string::npos)
            res.flags |= 0x20000;
        else if (lower.find("ddsurface") != std::string::npos)
            res.ddSurface = true;
        else if (lower.find("noalpha") != std::string::npos)
            res.findAlphaImage = false;
    }
    res.palettize = element.GetBool("pal", res.palettize);
    res.purgeBits = element.GetBool("purgebits", res.purgeBits);
    std::string alphaPath;
    // alphaimage takes precedence; alphagrid is looked at only when alphaimage is absent or empty.
    if (element.TryGetString("alphaimage", alphaPath) && !alphaPath.empty())
        res.alphaImage = ResolveManifestPath(alphaPath, true);
    else if (element.TryGetString("alphagrid", alphaPath) && !alphaPath.empty())
        res.alphaGrid = ResolveManifestPath(alphaPath, true);
    res.alphaColor = element.GetInt("alphacolor", res.alphaColor);
    res.minAlpha16 = element.GetInt("minalpha16", res.minAlpha16);
    res.variant = element.GetString("variant");

    std::string animText;
    if (element.TryGetString("anim", animText))
        res.anim.type = ParseAnimType(animText);
    // The timing attributes are ignored for an image that is not animated.
    if (res.anim.type != AnimType::None) {
        res.anim.frameDelay = element.GetInt("framedelay", res.anim.frameDelay);
        const int32_t beginDelay = element.GetInt("begindelay", 0);
        const int32_t endDelay = element.GetInt("enddelay", 0);
        std::string listText;
        if (element.TryGetString("perframedelay", listText)) {
            // The position in the list is the frame number, so an item left empty still holds its
            // place: "100,,50" gives frame 1 a delay of 0.
            const std::vector<int32_t> delays = ParseIntList(listText);
            for (size_t frame = 0; frame < delays.size(); ++frame)
                res.anim.SetPerFrameDelay(static_cast<int32_t>(frame), delays[frame]);
        }
        if (element.TryGetString("framemap", listText))
            res.anim.frameMap = ParseIntList(listText);
        // The longer side of the grid serves as the number of cels: 1 row and 8 columns give 8.
        // The call comes after the frame delays and the frame map have been stored.
        res.anim.Compute(std::max(res.rows, res.cols), beginDelay, endDelay);
    }
    ExpectEnd(false);
}

void ResourceManager::ParseSoundResource()
{
    const RefPtr<BaseRes> base = ParseCommonResource(RefPtr<BaseRes>(new SoundRes()), sounds);
    SoundRes& res = static_cast<SoundRes&>(*base);
    // Without a volume attribute the record holds -1.
    res.volume = static_cast<double>(element.GetFloat("volume", -1.0f));
    res.pan = element.GetInt("pan", 0);
    ExpectEnd(false);
}

void ResourceManager::ParseFontResource()
{
    const RefPtr<BaseRes> base = ParseCommonResource(RefPtr<BaseRes>(new FontRes()), fonts);
    FontRes& res = static_cast<FontRes&>(*base);
    std::string text;
    if (element.TryGetString("image", text))
        res.imagePath = text.empty() ? std::string() : ResolveManifestPath(text, false);
    if (element.TryGetString("tags", text))
        res.tags = text;
    float scale = 1.0f;
    if (element.TryGetFloat("scale", scale))
        res.scale = scale;
    res.purgeBits = element.GetBool("purgebits", defaultPurgeBits);
    if (StartsWith(res.path, "!sys:")) {
        res.isSysFont = true;
        // Cuts off the five characters of "!sys:", so "!sys:Arial" leaves the face name "Arial" in
        // path. The point size is mandatory for such a font only.
        res.path.erase(0, 5);
        res.size = element.GetInt("size", 0);
        if (res.size <= 0)
            FailText("SysFont needs point size");
    }
    // Presence alone counts: bold="false" still makes the font bold.
    res.bold = element.HasAttribute("bold");
    res.italic = element.HasAttribute("italic");
    res.underline = element.HasAttribute("underline");
    res.outline = element.GetInt("outline", 0);
    res.outlineColor = element.GetInt("outlinecolor", 0);
    int32_t colour = 0;
    if (element.TryGetInt("shadowcolor", colour))
        res.shadowColor = colour;
    // "x,y" as a "%d,%d" scan: the comma must follow the first number directly.
    if (element.TryGetString("shadow", text)) {
        size_t next = 0;
        int32_t x = 0;
        if (ScanDecimal(text, 0, x, next)) {
            res.shadowX = x;
            int32_t y = 0;
            // "2,3" sets both offsets, while "2" or "2 ,3" sets shadowX alone and leaves shadowY
            // as it was.
            if (next < text.size() && text[next] == ',' && ScanDecimal(text, next + 1, y, next))
                res.shadowY = y;
        }
    }
    ExpectEnd(false);
}

// Replaces each "$(name)" with its parameter. With size set to "big", "img/$(size)/a" becomes
// "img/big/a"; an unknown name is replaced by nothing, giving "img//a". Inserted text is not
// scanned again, so a parameter that mentions itself cannot cause endless expansion.
std::string ResourceManager::SubstituteParams(const std::string& value)
{
    std::string result;
    size_t at = 0;
    for (;;) {
        const size_t open = value.find("$(", at);
        if (open == std::string::npos) {
            result.append(value, at, std::string::npos);
            return result;
        }
        result.append(value, at, open - at);
        const size_t close = value.find(')', open + 2);
        if (close == std::string::npos) {
            // An unclosed "$(" is dropped; what follows it stays as written.
            result.append(value, open + 2, std::string::npos);
            return result;
        }
        const auto found = paramSubs.find(value.substr(open + 2, close - open - 2));
        if (found != paramSubs.end()) {
            // Adds up over the whole document, as ParseDocument alone sets it back here. The check
            // comes before the append, so the text that would pass the limit is never added.
            paramSubCharacters += found->second.size();
            if (paramSubCharacters > MaxParamSubCharacters)
                Fail("Parameter substitution adds more than %zu characters", MaxParamSubCharacters);
            result += found->second;
        }
        at = close + 1;
    }
}

void ResourceManager::ParseSetDefaults()
{
    // Done before any attribute is read, so that even target may be written with a parameter.
    for (auto& attribute : element.attributes)
        attribute.second = SubstituteParams(attribute.second);

    const std::string target = element.GetString("target");
    // Defaults naming another platform are skipped, but the end tag below is still consumed.
    // Without a target they apply on any platform.
    if (target.empty() || EqualNoCase(target, platform)) {
        std::string text;
        if (element.TryGetString("path", text)) {
            defaultPath = text;
            // ResolveManifestPath appends this directly to the data folder and puts nothing behind
            // it, so the slash has to be part of the value.
            AddTrailingSlashInPlace(defaultPath);
        }
        if (element.TryGetString("idprefix", text)) {
            defaultIdPrefix = text;
            RemoveTrailingSlashInPlace(defaultIdPrefix);
        }
        // Each default falls back on its current value, so a later SetDefaults changes only what
        // it names.
        defaultTexGroup = element.GetInt("tex", defaultTexGroup);
        defaultReload = element.GetBool("reload", defaultReload);
        defaultDelay = element.GetBool("delay", defaultDelay);
        defaultPurgeBits = element.GetBool("purgebits", defaultPurgeBits);
        defaultSaveAttr = element.GetBool("saveattr", defaultSaveAttr);
    }
    ExpectEnd(false);
}

void ResourceManager::ParseSetParamSub()
{
    const bool force = element.GetBool("_force", false);
    // Removed before the loop, which would otherwise store it as a parameter of that name.
    element.attributes.erase("_force");
    for (const auto& [name, value] : element.attributes) {
        // Without _force the first definition stays: if size is already "big", a tag with
        // size="small" changes nothing.
        if (force || paramSubs.count(name) == 0)
            paramSubs[name] = value;
    }
    ExpectEnd(false);
}

} // namespace Vorn
