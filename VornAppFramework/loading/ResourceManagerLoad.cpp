/*
 * Turns manifest records into live images, sounds and fonts, hands them out by id, and frees or
 * reloads them. A group load sets a cursor on a record list and steps through it; each step
 * dispatches on the record's kind to a loader, which stores the object in the record. Whether a
 * record counts as loaded is read from that stored object, so freeing it makes the record loadable
 * again. The recorded error is shared state: once set, it stops the stepping until a new group
 * load clears it. Starting a group load must therefore come before stepping.
 */
#include "VornAppFramework/loading/ResourceManager.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/display/DDImage.h"
#include "VornAppFramework/display/NativeImage.h"
#include "VornAppFramework/graphics/Color.h"
#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/graphics/ImageFont.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/graphics/SysFont.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/sound/SoundManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

// A sound id of -2 counts as loaded here, so an empty or given-up sound is skipped by later group
// loads, while -1 is tried again. The casts rely on kind matching the record's class.
bool IsLoaded(const ResourceManager::BaseRes& record)
{
    switch (record.kind) {
    case ResourceManager::ResKind::Image:
        return !static_cast<const ResourceManager::ImageRes&>(record).image.IsNull();
    case ResourceManager::ResKind::Sound:
        return static_cast<const ResourceManager::SoundRes&>(record).soundId != -1;
    case ResourceManager::ResKind::Font:
        return static_cast<const ResourceManager::FontRes&>(record).font != nullptr;
    }
    return false;
}

// Holds the sound manager's lock for a whole load, so that no other thread sees a half-loaded id.
class SoundLockScope {
public:
    explicit SoundLockScope(SoundManager& lockedManager) : manager(lockedManager) { manager.Lock(); }
    ~SoundLockScope() { manager.Unlock(); }
    // A copy would unlock the manager a second time when it is destroyed, so copying is ruled out.
    SoundLockScope(const SoundLockScope&) = delete;
    SoundLockScope& operator=(const SoundLockScope&) = delete;

private:
    SoundManager& manager;
};

// A font's tags are separated by commas, blanks, line ends and tabs; empty pieces are dropped.
std::vector<std::string> SplitTags(const std::string& text)
{
    std::vector<std::string> tags;
    size_t start = 0;
    while (start < text.size()) {
        const size_t stop = text.find_first_of(", \r\n\t", start);
        const size_t end = stop == std::string::npos ? text.size() : stop;
        if (end > start)
            tags.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return tags;
}

} // namespace

// The narrow text is stored as a member because what() returns a pointer into it and may not
// throw, so no conversion can be left for that moment.
ResourceManagerException::ResourceManagerException(const DualString& text)
    : message(text), narrowText(text.ToNarrowString())
{
}

const char* ResourceManagerException::what() const noexcept
{
    return narrowText.c_str();
}

// Looks the group up without inserting it. The reference points into the manager itself, so it
// follows later changes to the list.
const ResourceManager::ResList& ResourceManager::GroupList(const std::string& group) const
{
    const auto found = groups.find(group);
    return found != groups.end() ? found->second : noRecords;
}

// Falls back to a plain memory image both without an application and when the application returns
// no display image. The caller owns the result either way.
std::unique_ptr<MemoryImage> ResourceManager::NewImage(int32_t imageWidth, int32_t imageHeight) const
{
    std::unique_ptr<MemoryImage> image;
    if (app != nullptr) {
        if (DDImage* displayImage = app->CreateDisplayImage())
            image.reset(displayImage);
    }
    if (image == nullptr)
        image = std::make_unique<MemoryImage>(app);
    image->Create(imageWidth, imageHeight);
    return image;
}

// Leaves a failure kept by LoadGroupAhead in place, so that LoadNextResource can still report it
// when the cursor reaches that record.
void ResourceManager::StartLoadResources(const std::string& group)
{
    hadError = false;
    errorText = DualString();
    curGroupName = group;
    // Found, not inserted: the main thread may be reading the group map meanwhile.
    const auto found = groups.find(group);
    // The empty list stands in for an unknown group, so the pointer is non-null from here on and
    // LoadNextResource simply finds nothing to do.
    curGroupList = found != groups.end() ? &found->second : &noRecords;
    loadCursor = 0;
}

// False has two meanings, a finished group and a failure; callers tell them apart by hadError, as
// LoadResources does. Records that are loaded already are passed over within one call, so each
// true stands for one resource really loaded, which keeps a progress count right.
bool ResourceManager::LoadNextResource()
{
    if (hadError || curGroupList == nullptr)
        return false;
    while (loadCursor < curGroupList->size()) {
        BaseRes& record = *(*curGroupList)[loadCursor];
        // Moved on before the load, so the cursor is already past a record that fails. Starting
        // the group again returns to the first record and skips those that did load.
        ++loadCursor;
        if (record.isProgram)
            continue;
        if (&record == aheadFailure.Get()) {
            // Failed ahead: the group fails on it with that error, as if it had been tried now.
            hadError = true;
            errorText = aheadFailureText;
            // Taken once: the next load of the group tries the record afresh.
            aheadFailure = nullptr;
            return false;
        }
        bool skipped = false;
        if (LoadResource(record, skipped))
            return true;
        if (!skipped)
            return false;
    }
    return false;
}

bool ResourceManager::LoadResources(const std::string& group)
{
    StartLoadResources(group);
    while (LoadNextResource()) {
    }
    return !hadError;
}

// Three outcomes: true for a load done now, false with skipped set for a record loaded before, and
// false with skipped clear for a failure. Callers must look at skipped before treating false as an
// error.
bool ResourceManager::LoadResource(BaseRes& record, bool& skipped)
{
    skipped = false;
    if (IsLoaded(record)) {
        skipped = true;
        return false;
    }
    switch (record.kind) {
    case ResKind::Image:
        return DoLoadImage(static_cast<ImageRes&>(record));
    case ResKind::Sound:
        return DoLoadSound(static_cast<SoundRes&>(record), -1);
    case ResKind::Font:
        return DoLoadFont(static_cast<FontRes&>(record));
    }
    return false;
}

// Walks the list on its own and leaves the load cursor and current group untouched, so the later
// group load starts from the first record as usual.
int32_t ResourceManager::LoadGroupAhead(const std::string& group, const std::vector<ResKind>& kinds,
                                        const std::atomic<bool>& stop)
{
    int32_t loaded = 0;
    for (const RefPtr<BaseRes>& held : GroupList(group)) {
        if (stop.load())
            break;
        BaseRes& record = *held;
        if (record.isProgram || std::find(kinds.begin(), kinds.end(), record.kind) == kinds.end())
            continue;
        const int32_t failsBefore = record.failCount;
        bool skipped = false;
        if (LoadResource(record, skipped)) {
            ++loaded;
            continue;
        }
        // A record loaded already is no failure, so the walk goes on to the next one.
        if (skipped)
            continue;
        // The group load reports it in its place: a second try would count the failure twice and
        // show a font's pop-up again.
        record.failCount = failsBefore;
        // The error text must be copied before the two lines below clear it. Holding a reference
        // keeps the record alive until the group load compares against it.
        aheadFailure = held;
        aheadFailureText = errorText;
        hadError = false;
        errorText = DualString();
        break;
    }
    return loaded;
}

int32_t ResourceManager::GetNumResources(const std::string& group) const
{
    return CountGroupResources(group, ResKind::Image) + CountGroupResources(group, ResKind::Sound) +
           CountGroupResources(group, ResKind::Font);
}

int32_t ResourceManager::CountGroupResources(const std::string& group, ResKind kind) const
{
    // The map sizes include "!program" records, unlike the count for a named group below.
    if (group.empty()) {
        const ResMap& map = kind == ResKind::Image ? images : kind == ResKind::Sound ? sounds : fonts;
        return static_cast<int32_t>(map.size());
    }
    int32_t count = 0;
    for (const RefPtr<BaseRes>& record : GroupList(group)) {
        if (record->kind == kind && !record->isProgram)
            ++count;
    }
    return count;
}

// A named alpha image wins over an alpha grid, and the grid's rows and columns are passed only in
// the grid case. DoLoadImage and GetGroupImageRequests both build their requests here, so pictures
// requested ahead are described the same way as by the load itself.
ImageLoadRequest ResourceManager::MakeImageRequest(const ImageRes& record)
{
    ImageLoadRequest request(record.path, record.findAlphaImage);
    request.colour = record.alphaColor;
    request.deferred = record.delay;
    if (!record.alphaImage.empty()) {
        request.alphaPath = record.alphaImage;
    } else {
        request.alphaPath = record.alphaGrid;
        request.gridRows = record.rows;
        request.gridColumns = record.cols;
    }
    return request;
}

std::vector<ImageLoadRequest> ResourceManager::GetGroupImageRequests(const std::string& group) const
{
    std::vector<ImageLoadRequest> requests;
    for (const RefPtr<BaseRes>& record : GroupList(group)) {
        if (record->kind != ResKind::Image || record->isProgram || IsLoaded(*record))
            continue;
        const auto& image = static_cast<const ImageRes&>(*record);
        if (!image.isEmpty && !image.delay)
            requests.push_back(MakeImageRequest(image));
    }
    return requests;
}

// Only sets the flag that the next load reads; a picture loaded already keeps its pixels. Ids in
// decodeNow must match the record's full id, prefix included. A listed picture that the manifest
// itself marks as delayed stays delayed.
void ResourceManager::DeferGroupPictures(const std::string& group, const std::vector<std::string>& decodeNow)
{
    for (const RefPtr<BaseRes>& record : GroupList(group)) {
        if (record->kind == ResKind::Image && !record->isProgram && !record->isEmpty &&
            std::find(decodeNow.begin(), decodeNow.end(), record->id) == decodeNow.end())
            record->delay = true;
    }
}

// Obtains the image first, then applies the record's options to it. The record's image is set only
// after the error checks, so a failed load leaves the record as it was and a later call can try
// again. hasData is false for a deferred picture, and the steps that need pixels are then skipped
// or left as requests on the image.
bool ResourceManager::DoLoadImage(ImageRes& record)
{
    bool hasData = false;
    if (record.isEmpty) {
        record.image = NewImage(1, 1).release();
        // This image was created here and is not in the application's shared table, so the
        // reference itself has to free it.
        record.image.ownsOwnImage = true;
        hasData = true;
    } else {
        ImageLoadRequest request = MakeImageRequest(record);
        SharedImageRef handle;
        bool created = false;
        if (app != nullptr)
            app->GetSharedImage(handle, request, record.variant, created, true);
        MemoryImage* image = handle.GetImage();
        if (image == nullptr) {
            // Counted so that callers can tell a first failure from a repeated one; every
            // attempt records its text, which replaces the last, so nothing piles up.
            ++record.failCount;
            return FailWithLocation(FormatString("Failed to load image: %s", record.path.c_str()));
        }
        // An image that carries its own load request reports through that one; otherwise the text
        // is read from the local request passed to the application.
        const std::string& reason = image->loadRequest != nullptr ? image->loadRequest->errorText
                                                                   : request.errorText;
        if (!reason.empty()) {
            return FailWithLocation(FormatString("Failed to load image: %s\r\n\r\nReason: %s", record.path.c_str(),
                                                 reason.c_str()));
        }
        hasData = image->HasImageData();
        if (hasData)
            image->CommitBits();
        record.image = handle;
        record.image.ownsOwnImage = false;
    }

    MemoryImage& image = *record.image.GetImage();
    image.purgeRequested = record.purgeBits;
    if (record.texGroup > 0)
        image.sharedTextureGroup = record.texGroup;
    auto* nativeImage = dynamic_cast<NativeImage*>(&image);
    if (record.ddSurface) {
        image.CommitBits();
        // An image with alpha keeps its pixels here, unless the record's own purge option already
        // asked for them to go.
        if (!image.hasAlpha) {
            // Only a display image can live on its surface alone; a plain memory image keeps its
            // pixels.
            if (nativeImage != nullptr)
                nativeImage->surfaceOnly = true;
            image.purgeRequested = true;
        }
    }
    // Palettising needs pixels in memory. With none yet, or with the image living on its surface
    // alone, only the request is noted on the image.
    if (record.palettize) {
        const bool surfaceOnly = nativeImage != nullptr && nativeImage->surfaceOnly;
        if (!surfaceOnly && hasData)
            image.Palletize();
        else
            image.palettizeRequested = true;
    }
    image.textureFlags = static_cast<uint32_t>(record.flags);
    if (record.anim.type != AnimType::None)
        image.animInfo = std::make_unique<AnimInfo>(record.anim);
    image.rows = record.rows;
    image.columns = record.cols;
    // Purging comes last because the steps above may still read the pixels. A deferred picture has
    // nothing to purge yet and only carries the request.
    if (!image.purgeRequested)
        image.minAlpha16 = record.minAlpha16;
    else if (hasData)
        image.PurgeBits();

    record.failCount = 0;
    ResourceLoaded(record);
    return true;
}

// A negative wantedId may find a sound the manager already has for the path, while ReloadResources
// passes the old id to load into that same slot.
bool ResourceManager::DoLoadSound(SoundRes& record, int32_t wantedId)
{
    if (record.isEmpty) {
        record.soundId = -2;
        return true;
    }
    SoundManager* manager = app != nullptr ? app->soundManager.get() : nullptr;
    if (manager == nullptr)
        return FailWithLocation(FormatString("Failed to load sound: %s", record.path.c_str()));

    SoundLockScope scope(*manager);
    int32_t id = -1;
    if (wantedId < 0) {
        id = manager->FindOrLoadSound(record.path);
    } else if (manager->LoadSound(wantedId, record.path)) {
        id = wantedId;
    }
    if (id < 0) {
        // Tells a full sound table from a bad file, so that the error names the real cause.
        if (manager->GetFreeSoundId() < 0)
            return FailWithLocation("Out of free sound ids");
        return FailWithLocation(FormatString("Failed to load sound: %s", record.path.c_str()));
    }
    // A volume of 0 is a real setting and is applied; only negative values leave the manager's
    // default.
    if (record.volume >= 0.0)
        manager->SetBaseVolume(id, record.volume);
    if (record.pan != 0)
        manager->SetBasePan(id, record.pan);
    record.soundId = id;
    ResourceLoaded(record);
    return true;
}

// Picks one of four sources in this order: a system font, a simple font over one image, a copy of
// another font, or a font description. Font and image stay in locals until everything has
// succeeded, so an early return frees them and leaves the record unchanged.
bool ResourceManager::DoLoadFont(FontRes& record)
{
    std::unique_ptr<Font> font;
    std::unique_ptr<Image> fontImage;
    if (record.isSysFont) {
        if (app != nullptr)
            font.reset(app->CreateSysFont(DualString(record.path), record.size, record.bold, record.italic,
                                          record.underline, false));
        if (font == nullptr)
            return FailWithLocation(FormatString("Failed to load font: %s", record.path.c_str()));
        if (auto* sysFont = dynamic_cast<SysFont*>(font.get())) {
            sysFont->shadowOn = record.shadowX != 0 || record.shadowY != 0;
            sysFont->shadowOffsetX = record.shadowX;
            sysFont->shadowOffsetY = record.shadowY;
            sysFont->shadowColor = Color(record.shadowColor);
            sysFont->outlineWidth = record.outline;
            sysFont->outlineColor = Color(record.outlineColor);
        }
    } else if (!record.imagePath.empty()) {
        ImageLoadRequest request(record.imagePath, true);
        MemoryImage* image = app != nullptr ? app->GetImage(request, true, true) : nullptr;
        if (image == nullptr)
            return FailWithLocation(FormatString("Failed to load image: %s", record.imagePath.c_str()));
        fontImage.reset(image);
        font = std::make_unique<ImageFont>(image, record.path);
    } else if (record.path.rfind("!ref:", 0) == 0) {
        // Drops the five characters of "!ref:", so "!ref:Main" looks up "Main". The lookup never
        // loads, so the target must be loaded before this record, for example by standing earlier
        // in the same group.
        const std::string target = record.path.substr(5);
        const Font* original = GetFontRef(target);
        if (original != nullptr)
            font = original->Duplicate();
        if (font == nullptr) {
            ++record.failCount;
            return FailWithLocation(DualString("Ref font not found: ") + target);
        }
    } else {
        // The game keeps the program-wide font-cache setting off, so descriptions are parsed.
        font = std::make_unique<ImageFont>(app, record.path, false);
    }

    // Scale, tags and layer purging exist only for image fonts. The test is on the object, not the
    // source, so a copied font is treated by what it really is.
    if (auto* imageFont = dynamic_cast<ImageFont*>(font.get())) {
        if (!imageFont->IsLoaded())
            return FailWithLocation(FormatString("Failed to load font: %s", record.path.c_str()));
        const bool scaled = record.scale != 1.0f;
        if (scaled)
            imageFont->SetScale(record.scale);
        const std::vector<std::string> tagList = SplitTags(record.tags);
        for (const std::string& tag : tagList)
            imageFont->AddTag(tag);
        // Prepared once after the scale and all tags are set, and not at all when neither changed
        // anything.
        if (!tagList.empty() || scaled)
            imageFont->Prepare();
        if (record.purgeBits)
            imageFont->PurgeLayerImages();
        else
            imageFont->KeepLayerImages();
    }
    if (record.texGroup > 0)
        font->SetTextureGroup(record.texGroup);

    // The font first: a simple font draws from the image.
    record.font = std::move(font);
    record.fontImage = std::move(fontImage);
    record.failCount = 0;
    ResourceLoaded(record);
    return true;
}

void ResourceManager::ResourceLoaded(BaseRes& /*record*/) {}

// A failed load leaves the record's image null, so each further call for that id tries the file
// again.
SharedImageRef ResourceManager::GetImage(const std::string& id)
{
    const auto found = images.find(id);
    if (found == images.end())
        return SharedImageRef();
    auto& record = static_cast<ImageRes&>(*found->second);
    if (record.image.IsNull() && !record.isProgram)
        static_cast<void>(DoLoadImage(record));
    return record.image;
}

// An unknown id and a known record that is not loaded give the same error; use GetImage where
// loading on demand is wanted.
SharedImageRef ResourceManager::GetImageThrow(const std::string& id)
{
    const auto found = images.find(id);
    if (found != images.end()) {
        const auto& record = static_cast<const ImageRes&>(*found->second);
        if (!record.image.IsNull())
            return record.image;
    }
    FailWithLocation(FormatString("Image resource not found: %s", id.c_str()));
    throw ResourceManagerException(errorText);
}

int32_t ResourceManager::GetSoundThrow(const std::string& id)
{
    const auto found = sounds.find(id);
    if (found != sounds.end()) {
        const auto& record = static_cast<const SoundRes&>(*found->second);
        if (record.soundId != -1)
            return record.soundId;
    }
    FailWithLocation(FormatString("Sound resource not found: %s", id.c_str()));
    throw ResourceManagerException(errorText);
}

Font* ResourceManager::GetFontThrow(const std::string& id)
{
    if (Font* font = GetFontRef(id))
        return font;
    FailWithLocation(FormatString("Font resource not found: %s", id.c_str()));
    throw ResourceManagerException(errorText);
}

Font* ResourceManager::GetFontRef(const std::string& id) const
{
    const auto found = fonts.find(id);
    if (found == fonts.end())
        return nullptr;
    return static_cast<const FontRes&>(*found->second).font.get();
}

void ResourceManager::DeleteResources(const std::string& group)
{
    const ResList& records = group.empty() ? allResources : GroupList(group);
    // Read once, so the whole pass reports to the same hook even if another thread replaces it
    // meanwhile.
    const DeletionHook hook = deletionHook.load();
    for (const RefPtr<BaseRes>& record : records) {
        record->DeleteResource();
        if (hook != nullptr)
            hook(*this, *record);
    }
}

int32_t ResourceManager::ReleasePicturesNotDrawnSince(int32_t frame)
{
    int32_t released = 0;
    for (const auto& entry : images) {
        MemoryImage* image = static_cast<const ImageRes&>(*entry.second).image.GetImage();
        // With frame 100, a picture last drawn in frame 99 may go and one drawn in frame 100
        // stays. Pictures without pixels are passed over, so deferred ones are not counted.
        if (image == nullptr || !image->CanReload() || !image->HasImageData() || image->lastDrawnFrame >= frame)
            continue;
        // Decoded again, the picture is palettised the way its load left it.
        if (!image->palette.empty())
            image->palettizeRequested = true;
        image->ReleaseMemory();
        // Counted by the result, since the image may still hold its data after the call.
        if (!image->HasImageData())
            ++released;
    }
    return released;
}

// Works in two passes: sounds are freed and loaded again on the spot, while images and fonts are
// all freed first and loaded after the shared table is cleaned. Records that were not loaded stay
// unloaded, even with all set. The raw pointers collected here stay valid because allResources
// holds the records.
bool ResourceManager::ReloadResources(bool all)
{
    if (!ReparseManifest(std::string()))
        return false;

    std::vector<ImageRes*> reloadImages;
    std::vector<FontRes*> reloadFonts;
    std::string failed;
    for (const RefPtr<BaseRes>& base : allResources) {
        if (!base->reload && !all)
            continue;
        switch (base->kind) {
        case ResKind::Image:
            if (IsLoaded(*base)) {
                base->DeleteResource();
                reloadImages.push_back(static_cast<ImageRes*>(base.Get()));
            }
            break;
        case ResKind::Sound: {
            auto& sound = static_cast<SoundRes&>(*base);
            if (sound.soundId == -1)
                break;
            const int32_t oldId = sound.soundId;
            sound.DeleteResource();
            // Asks for the old id, so a sound that had id 7 gets 7 again and ids kept elsewhere
            // still fit. An old -2 names no slot, so the manager chooses one.
            if (!DoLoadSound(sound, oldId == -2 ? -1 : oldId)) {
                // Marks the sound as given up, so lookups answer -2 instead of throwing and group
                // loads skip it.
                sound.soundId = -2;
                failed += sound.id + "\r\n";
            }
            break;
        }
        case ResKind::Font:
            if (IsLoaded(*base)) {
                base->DeleteResource();
                reloadFonts.push_back(static_cast<FontRes*>(base.Get()));
            }
            break;
        }
    }

    if (app != nullptr) {
        // Pending deletes run first, so that the images they free are gone when the table is
        // cleaned.
        app->ProcessDelayedDeletes();
        // Freed images leave their table entries until a clean-up pass; without one the reload
        // would find the old entry and never read the file again.
        app->CleanSharedImages();
    }

    for (ImageRes* record : reloadImages) {
        if (DoLoadImage(*record))
            continue;
        failed += record->id + "\r\n";
        // One pixel per cell is enough to keep the cell division valid: 3 rows and 4 columns give
        // an image 4 wide and 3 high.
        const bool grid = record->rows > 1 || record->cols > 1;
        std::unique_ptr<MemoryImage> placeholder = grid ? NewImage(record->cols, record->rows) : NewImage(10, 10);
        if (grid) {
            placeholder->rows = record->rows;
            placeholder->columns = record->cols;
        }
        record->image = placeholder.release();
        record->image.ownsOwnImage = true;
    }
    // Fonts load in manifest order, so a "!ref:" font finds its target again when the target
    // stands before it.
    for (FontRes* record : reloadFonts) {
        if (DoLoadFont(*record))
            continue;
        failed += record->id + "\r\n";
        if (app != nullptr)
            record->font.reset(app->CreateSysFont("Arial", 10, false, false, false, false));
    }

    // Replaces the single errors with one list of ids. The result stays true, so callers must
    // check the recorded error to learn of these failures.
    if (!failed.empty())
        FailWithLocation(DualString("Failed to load resources:\r\n\r\n") + failed);
    return true;
}

} // namespace Vorn
