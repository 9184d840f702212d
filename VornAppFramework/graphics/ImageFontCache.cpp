// The binary cache of a font description and the load sequence that chooses between them.

#include "VornAppFramework/graphics/ImageFont.h"

#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/VornFileTablePak.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

// The fewest bytes one character record takes: a flag byte and a code byte from version 6 on;
// before, kerning count, code, rectangle, offsets, width and order.
constexpr int MinCharBytesV6 = 2;
// Adds up to 37 bytes: count 4, code 1, rectangle 16, offsets 8, width 4 and order 4, for a record
// with an empty kerning table.
constexpr int MinCharBytesOld = 4 + 1 + 4 * 4 + 2 * 4 + 4 + 4;

// Writing: a value the format cannot hold would come back changed, so the cache is not written.
void RequireRange(int64_t value, int64_t low, int64_t high)
{
    // Both bounds are allowed values. The exception leaves FontData::Sync and is caught in
    // SaveCache, which then returns false before any byte reaches the disk.
    if (value < low || value > high)
        throw KelException("FontData: value does not fit the cache format");
}

void SyncColourBytes(DataSync& sync, Color& color)
{
    for (int32_t* component : {&color.red, &color.green, &color.blue, &color.alpha}) {
        // Only writing needs the check: a component read back comes from one byte and cannot leave
        // 0 to 255.
        if (sync.IsWriting())
            RequireRange(*component, 0, 255);
        sync.SyncByteToInt(*component);
    }
}

void SyncStringElement(DataSync& sync, std::string& text)
{
    sync.SyncStdString(text);
}

void SyncByteElement(DataSync& sync, uint8_t& value)
{
    sync.SyncByte(value);
}

bool FileTableHas(const std::string& path)
{
    const VornFileTable* table = VornFileTable::GetGlobal();
    // With no global table nothing counts as listed, so callers need no null check of their own.
    return table != nullptr && table->Find(path) != nullptr;
}

// One path component as a file name that cannot be mistaken for a folder step: "%" and ":" are
// escaped, so "." and ".." become names of their own.
std::string EncodeComponent(const std::string& component)
{
    // The loop below leaves dots alone, so a parent step needs its own spelling here to stay
    // inside the cache folder.
    if (component == "..")
        return "%2E%2E";
    std::string encoded;
    for (char ch : component) {
        // The escape sign is escaped too, which keeps different names apart: "a:b" becomes
        // "a%3Ab", while a literal "a%3Ab" becomes "a%253Ab".
        if (ch == '%')
            encoded += "%25";
        else if (ch == ':')
            encoded += "%3A";
        else
            encoded += ch;
    }
    return encoded;
}

} // namespace

// The same statements read and write, so their order is the file format. Swapping two of them, or
// changing a field's size, makes existing cache files unreadable unless the version number decides
// between the forms.
void CharData::Sync(DataSync& sync, int version)
{
    if (version < 6) {
        sync.SyncVector(kerning, SyncByteElement, 1);
        sync.SyncByteToUShort(code);
        for (int32_t* field : {&imageRect.x, &imageRect.y, &imageRect.width, &imageRect.height, &offsetX, &offsetY})
            sync.SyncLong(*field);
        // The old format holds width and order as 32-bit values, while the record keeps 16 and 8
        // bits. They pass through locals, and only the low bits are kept on reading: 65535 becomes
        // a width of -1.
        int32_t advance = width;
        sync.SyncLong(advance);
        int32_t drawOrder = order;
        sync.SyncLong(drawOrder);
        if (sync.IsReading()) {
            width = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(advance) & 0xFFFFu));
            order = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(drawOrder) & 0xFFu));
        }
        return;
    }

    // When writing, these flags describe the record. When reading, SyncBool overwrites them with
    // the stored bits, and the rest of the method follows those. A field whose flag is clear is
    // not touched, so a record being read must start with its default values.
    bool wideCode = code >= 256;
    bool hasKerning = !kerning.empty();
    bool hasRect = imageRect.width > 0;
    bool hasOffsetX = offsetX != 0;
    bool hasOffsetY = offsetY != 0;
    bool hasWidth = width != 0;
    bool hasOrder = order != 0;
    for (bool* flag : {&wideCode, &hasKerning, &hasRect, &hasOffsetX, &hasOffsetY, &hasWidth, &hasOrder})
        sync.SyncBool(*flag);
    // The seven flags are closed off before whole bytes follow. Both directions must flush at the
    // same place, or the code after it would be read from the wrong position.
    sync.FlushBits();

    // Code 65 takes one byte, code 300 takes two.
    if (wideCode)
        sync.SyncUShort(code);
    else
        sync.SyncByteToUShort(code);
    if (hasKerning) {
        sync.SyncVector(kerning, SyncByteElement, 1);
        // The starting code of the kerning table is stored only together with a table, as it has
        // no meaning without one.
        sync.SyncByte(kerningFirst);
    }
    if (hasRect) {
        for (int32_t* field : {&imageRect.x, &imageRect.y, &imageRect.width, &imageRect.height}) {
            // Coordinates are stored in 16 unsigned bits, so a negative or larger one stops the
            // writing instead of being cut short.
            if (sync.IsWriting())
                RequireRange(*field, 0, UINT16_MAX);
            sync.SyncUShortToInt(*field);
        }
    }
    if (hasOffsetX || hasOffsetY) {
        // Each offset is stored on its own: with offsetX 0 and offsetY 3 only one 16-bit value is
        // in the file.
        for (auto [present, field] : {std::pair {hasOffsetX, &offsetX}, std::pair {hasOffsetY, &offsetY}}) {
            if (!present)
                continue;
            if (sync.IsWriting())
                RequireRange(*field, INT16_MIN, INT16_MAX);
            sync.SyncShortToInt(*field);
        }
    }
    if (hasWidth) {
        // The sign survives the trip through an unsigned value of the same size: -2 is stored as
        // 65534 and cast back to -2. The order below does the same in 8 bits.
        auto bits = static_cast<unsigned short>(width);
        sync.SyncUShort(bits);
        width = static_cast<int16_t>(bits);
    }
    if (hasOrder) {
        auto bits = static_cast<uint8_t>(order);
        sync.SyncByte(bits);
        order = static_cast<int8_t>(bits);
    }
}

void FontLayer::Sync(DataSync& sync, int version)
{
    // These two flags come first because later parts of the layer depend on them: dense decides
    // whether a base code follows, hasInsets whether the inset block does.
    if (version >= 6) {
        sync.SyncBool(dense);
        sync.SyncBool(hasInsets);
        sync.FlushBits();
    }
    sync.SyncStdString(name);
    sync.SyncVector(requiredTags, SyncStringElement, 2);
    sync.SyncVector(excludedTags, SyncStringElement, 2);
    SyncColourBytes(sync, colorMult);
    SyncColourBytes(sync, colorAdd);
    for (int32_t* field : {&drawMode, &offsetX, &offsetY, &spacing})
        sync.SyncLong(*field);
    // Three values are read and dropped, and written as zero. They hold their place in the format,
    // so the fields after them stay aligned.
    for (int i = 0; i < 3; ++i) {
        int32_t reserved = 0;
        sync.SyncLong(reserved);
    }
    sync.SyncLong(ascent);
    sync.SyncLong(ascentPadding);
    if (version >= 5) {
        // From version 5 on one height is stored: the set one if it is positive, otherwise the one
        // derived from the characters. With height 0 and defaultHeight 15 the file holds 15, and
        // both fields are 15 after reading.
        int32_t storedHeight = height > 0 ? height : defaultHeight;
        sync.SyncLong(storedHeight);
        if (sync.IsReading()) {
            height = storedHeight;
            defaultHeight = storedHeight;
        }
    } else {
        sync.SyncLong(height);
        sync.SyncLong(defaultHeight);
    }
    sync.SyncLong(lineSpacingOffset);
    sync.SyncLong(baseOrder);
    sync.SyncVector(
        characters, [version](DataSync& s, CharData& record) { record.Sync(s, version); },
        version >= 6 ? MinCharBytesV6 : MinCharBytesOld);
    sync.SyncStdString(imagePath);
    if (version >= 6 && dense)
        sync.SyncUShort(denseBaseCode);
    if (version >= 6 && hasInsets) {
        // The insets stand in a block after all characters, four fields' worth of reading that
        // relies on the rectangles already being known. Records without a rectangle have no entry,
        // so writer and reader must skip by the same test.
        for (CharData& record : characters) {
            if (record.imageRect.width <= 0)
                continue;
            for (uint8_t& inset : record.insets)
                sync.SyncByte(inset);
        }
    }
    if (!sync.IsReading())
        return;

    // Lookups return the record at index 0 for missing characters, and sparse lookups search
    // by code: a table that breaks either is not a cache this program wrote.
    if (characters.empty())
        throw KelException("FontData: layer without characters");
    // Up to version 2 the position in the table is the code, so the stored byte is replaced by the
    // index.
    if (version <= 2) {
        for (size_t i = 0; i < characters.size(); ++i)
            characters[i].code = static_cast<uint16_t>(i);
    }
    // Old layers hold one record per code starting at 0. Both fields are set before
    // ConvertOldKerning, because it looks characters up in this layer.
    if (version < 6) {
        dense = true;
        denseBaseCode = 0;
        ConvertOldKerning();
        return;
    }
    // A sparse layer must begin with code 0 and then rise strictly: 0, 32, 65 passes, while 0, 65,
    // 65 is refused as a duplicate.
    if (!dense) {
        if (characters.front().code != 0)
            throw KelException("FontData: sparse layer without its missing-character record");
        for (size_t i = 1; i < characters.size(); ++i) {
            if (characters[i].code <= characters[i - 1].code)
                throw KelException("FontData: sparse layer out of order");
        }
    }
    UpdateCodeRange();
}

// Turns the pair tables around. An old record holds the kerning for the characters that may follow
// it; now the second character of a pair holds it, keyed by the first. If the record of code 65
// has 254 at position 86, the record of code 86 receives -2 for first code 65.
void FontLayer::ConvertOldKerning()
{
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> oldTables;
    // All old tables are taken out before any new value is set, since both forms use the same
    // field and would otherwise mix.
    for (CharData& record : characters) {
        if (!record.kerning.empty())
            oldTables.emplace_back(record.code, std::move(record.kerning));
        record.kerning.clear();
        record.kerningFirst = 0;
    }
    for (const auto& [pairFirst, table] : oldTables) {
        for (size_t second = 0; second < table.size() && second <= UINT16_MAX; ++second) {
            if (table[second] == 0)
                continue;
            const auto index = static_cast<size_t>(FindCharDataIndex(static_cast<int>(second)));
            // Index 0 is the missing-character record. A pair whose second character has no record
            // of its own is dropped, as its kerning would otherwise apply to every missing
            // character.
            if (index == 0 || characters[index].code != second)
                continue;
            characters[index].SetKern(pairFirst, static_cast<int8_t>(table[second]));
        }
    }
}

void FontData::Sync(DataSync& sync)
{
    int32_t version = CacheVersion;
    sync.SyncLong(version);
    if (version < OldestCacheVersion || version > CacheVersion)
        throw KelException("Invalid FontData version");
    int32_t pointSize = defaultPointSize;
    sync.SyncLong(pointSize);
    // Before version 4 a path stood here. It is read only to move past it.
    if (version < 4) {
        std::string oldSourcePath;
        sync.SyncStdString(oldSourcePath);
    }
    // The map is synced through a copy, so a failure in a later layer leaves the current one in
    // place.
    std::array<uint8_t, 256> map = charMap;
    sync.SyncBytes(map.data(), static_cast<int>(map.size()));
    int32_t layerCount = static_cast<int32_t>(layers.size());
    sync.SyncLong(layerCount);

    if (sync.IsWriting()) {
        for (const auto& layer : layers)
            layer->Sync(sync, version);
        return;
    }

    if (layerCount < 0)
        throw KelException("FontData: negative layer count");
    // Built aside: a cache that fails part-way leaves this data as it was.
    std::vector<std::unique_ptr<FontLayer>> readLayers;
    std::map<std::string, FontLayer*> readTable;
    for (int32_t i = 0; i < layerCount; ++i) {
        auto layer = std::make_unique<FontLayer>(this);
        layer->Sync(sync, version);
        readTable[layer->name] = layer.get();
        readLayers.push_back(std::move(layer));
    }
    // Every read has succeeded by now, so the new state is installed. The table's pointers stay
    // valid, because moving the vector moves ownership and not the layers themselves.
    defaultPointSize = pointSize;
    charMap = map;
    layers = std::move(readLayers);
    layerTable = std::move(readTable);
    loaded = true;
    ApplyFixedCharMap();
}

bool FontData::LoadCache(ImageRegistry* application, const std::string& path, const std::string& imageFolder)
{
    app = application;
    sourcePath = path;
    Buffer buffer;
    // A file that cannot be read is a failure unless the file table lists it; then the font counts
    // as loaded without any layer being added.
    if (!ReadFileToBuffer(path, buffer)) {
        // The file table lists entries the pak may not serve; such a font is known but empty.
        if (FileTableHas(path)) {
            loaded = true;
            return true;
        }
        return false;
    }
    try {
        DataSync sync;
        sync.InitRead(buffer);
        Sync(sync);
    } catch (const KelException&) {
        return false;
    }
    // Image paths are resolved from the folder of the cache file unless the caller names another.
    // LoadFromPath does so for generated caches, which lie in the cache folder and not beside the
    // images.
    const std::string folder = imageFolder.empty() ? GetFileDir(path, true) : AddTrailingSlash(imageFolder);
    // Sync has already set loaded and installed the layers, so a failure here must take the flag
    // back. The layers stay, which is why LoadFromPath calls ResetData after a false result.
    if (!LoadLayerImages(folder)) {
        loaded = false;
        return false;
    }
    // A rectangle outside its picture would cut glyphs from beyond the image: such a cache is
    // not used.
    if (app != nullptr && !CharRectsFitImages())
        loaded = false;
    return loaded;
}

bool FontData::SaveCache(const std::string& path)
{
    // Only a completely loaded font is worth keeping; a partial one would come back as if it were
    // whole.
    if (!loaded)
        return false;
    DataSync sync;
    try {
        sync.InitWrite(1024);
        Sync(sync);
    } catch (const KelException&) {
        return false;
    }
    const int length = sync.GetDataLen();
    return WriteBytesToDiskFile(path, sync.GetDataPtr(), static_cast<size_t>(length));
}

// Mirrors the description's path below the cache folder, without its extension. An empty result
// means there is no cache folder and no caching.
std::string FontData::CacheFilePath(const std::string& descriptionPath)
{
    const std::string cacheFolder = GetCacheFolder();
    if (cacheFolder.empty())
        return {};
    std::string folder;
    std::string name;
    std::string extension;
    SplitPath(descriptionPath, folder, name, extension);
    const std::string stem = folder + name;

    std::string relative;
    // Marks a rooted path, so "/fonts/a" and "fonts/a" get different files. A real folder of that
    // name cannot collide, because its "%" would be escaped.
    if (!stem.empty() && (stem[0] == '/' || stem[0] == '\\'))
        relative = "%2F/";
    size_t start = 0;
    while (start <= stem.size()) {
        size_t end = stem.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = stem.size();
        const std::string component = stem.substr(start, end - start);
        const bool last = end == stem.size();
        // The last component is the file name and gets no slash. Empty and "." folders are left
        // out before it: the stem "/fonts/./../a" gives "%2F/fonts/%2E%2E/a".
        if (last) {
            relative += EncodeComponent(component);
        } else if (!component.empty() && component != ".") {
            relative += EncodeComponent(component) + "/";
        }
        start = end + 1;
    }
    return AddTrailingSlash(cacheFolder) + relative + ".bin";
}

void ImageFont::LoadFromPath(ImageRegistry* application, const std::string& path, bool useCache)
{
    std::string folder;
    std::string name;
    std::string extension;
    SplitPath(path, folder, name, extension, true);

    std::string file = path;
    if (extension.empty()) {
        const std::string binary = path + ".bin";
        // Without an extension a binary file is preferred over the text. If a file table exists it
        // alone decides, and the disk is not asked.
        const bool useBinary = VornFileTable::GetGlobal() != nullptr ? FileTableHas(binary) : FileExists(binary);
        extension = useBinary ? ".bin" : ".txt";
        file = path + extension;
    }

    if (extension == ".bin") {
        if (!data->LoadCache(application, file, ""))
            ResetData();
    } else {
        std::string cacheFile;
        int64_t descriptionTime = 0;
        bool cacheUsed = false;
        if (useCache)
            cacheFile = FontData::CacheFilePath(file);
        // Without a cache folder the description is read every time.
        useCache = useCache && !cacheFile.empty();
        if (useCache) {
            descriptionTime = GetFileDate(file);
            // A cache is current when its date equals that of the description, not merely when it
            // is newer. An older description put back in place therefore also causes a new parse.
            if (descriptionTime == GetDiskFileDate(cacheFile)) {
                if (data->LoadCache(application, cacheFile, folder))
                    cacheUsed = true;
                else
                    ResetData();
            }
        }
        // Reached with nothing loaded when there was no usable cache. Load refuses data that is
        // already loaded, so a cache that worked is not parsed over.
        if (!data->loaded)
            data->Load(application, file);
        if (useCache && !cacheUsed && data->loaded) {
            // The new file is given the description's date, which is what the comparison above
            // looks for at the next start.
            if (data->SaveCache(cacheFile))
                SetFileDate(cacheFile, descriptionTime);
        }
    }
    // Done on every path, also after a failed load, so the active layers never refer to layers
    // from before.
    RebuildActiveLayers();
    activeLayersReady = true;
}

} // namespace Vorn
