#pragma once

#include "KelLib/KelParser.h"
#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/graphics/AnimInfo.h"
#include "VornAppFramework/graphics/SharedImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/resources/RefCount.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class Font;
class Image;
class MemoryImage;
class VornAppBase;

// Thrown by the resource manager's throwing lookups when the id names no loaded resource.
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(const DualString& text);

    // The message as narrow text, taken when the exception was built.
    const char* what() const noexcept override;

    DualString message;

private:
    std::string narrowText;
};

// The resource manifest ("properties/resources.xml") and its records: every image, sound and font
// of the program, sorted into named groups, with the defaults, id prefixes and parameter
// substitution of the manifest applied. Reading the manifest loads nothing. Created and owned by
// the application.
//
// Paths in the manifest name files inside the data folder (DataFolder): they are resolved against
// it (and the path prefix in force), and an absolute path or one whose ".." climbs above the data
// folder fails the parse with the manifest's file and line. The check is the text's: a symbolic
// link in the data folder is the installation's own (a font folder linked to a system package)
// and is followed.
//
// Loading turns records into objects, a group at a time or one record per call (so that a loading
// thread can count progress and stop between resources), and single images on demand. Every
// failed load is answered false with the error recorded (HadError, GetErrorText). The manager
// takes no lock of its own: while the loading thread walks one group, the main thread may look up
// records of groups loaded before, because loading changes only the records' loaded objects,
// never the maps or lists.
class ResourceManager : public KelParser {
public:
    enum class ResKind : int32_t {
        Image = 0,
        Sound = 1,
        Font = 2,
    };

    // One manifest entry. Records are shared between the kind's map, their group and the list of
    // all records; they stay when a later entry fails the parse.
    class BaseRes : public RefCount {
    public:
        explicit BaseRes(ResKind resKind) : kind(resKind) {}
        ~BaseRes() override;

        // Frees the loaded object; the record stays.
        virtual void DeleteResource();
        // Resets the kind's own options to the manifest's defaults.
        virtual void ApplyDefaults();

        ResKind kind = ResKind::Image;
        int32_t texGroup = 0;
        // The id prefix in force, then the entry's id.
        std::string id;
        std::string group;
        // Resolved inside the data folder, or a "!" form as written.
        std::string path;
        // The entry's attributes, kept when save attributes was on.
        std::map<std::string, std::string> extraAttrs;
        bool isProgram = false;
        bool isEmpty = false;
        bool reload = false;
        bool delay = false;
        // Failed load attempts since the last success.
        int32_t failCount = 0;
    };

    class ImageRes : public BaseRes {
    public:
        ImageRes() : BaseRes(ResKind::Image) {}

        void DeleteResource() override;
        void ApplyDefaults() override;

        SharedImageRef image;
        std::string alphaImage;
        std::string alphaGrid;
        std::string variant;
        int32_t flags = 0;
        // Look for an alpha image named after the image with "_" appended.
        bool findAlphaImage = true;
        bool palettize = false;
        bool ddSurface = false;
        bool purgeBits = false;
        int32_t rows = 1;
        int32_t cols = 1;
        int32_t minAlpha16 = 0;
        int32_t alphaColor = 0xFFFFFF;
        AnimInfo anim;
    };

    class SoundRes : public BaseRes {
    public:
        SoundRes() : BaseRes(ResKind::Sound) {}

        void DeleteResource() override;

        // -1 not loaded, -2 given up or "!empty", else the sound manager's id.
        int32_t soundId = -1;
        // Negative: the sound manager's default.
        double volume = -1.0;
        int32_t pan = 0;
    };

    class FontRes : public BaseRes {
    public:
        FontRes();
        ~FontRes() override;

        void DeleteResource() override;

        // Null while not loaded.
        std::unique_ptr<Font> font;
        // The image of a simple font, owned.
        std::unique_ptr<Image> fontImage;
        std::string imagePath;
        std::string tags;
        float scale = 1.0f;
        bool purgeBits = false;
        bool isSysFont = false;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int32_t shadowX = 0;
        int32_t shadowY = 0;
        // Packed 0xAARRGGBB; a top byte of 0 means opaque.
        int32_t shadowColor = 0;
        int32_t outlineColor = 0;
        int32_t size = 0;
        int32_t outline = 0;
    };

    using ResMap = std::map<std::string, RefPtr<BaseRes>>;
    using ResList = std::vector<RefPtr<BaseRes>>;

    explicit ResourceManager(VornAppBase* owner);
    ~ResourceManager() override;

    // Reads the manifest once; false with the error text (GetErrorText) on failure. The
    // application decides what a failure means.
    bool LoadResourcesFile(const std::string& path);
    // Reads the manifest again (the remembered one when path is empty): entries already known
    // update their records in place, new ones are added. A failure asks Retry or Cancel.
    bool ReparseManifest(const std::string& path);
    // Defines a "$(name)" parameter for "SetDefaults" values, replacing an older value.
    void SetParamSub(const std::string& name, const std::string& value);

    // Reads the manifest; see the class comment.
    void ParseDocument() override;

    // Clears the error and puts the load cursor on the group's first record; an unknown group
    // loads as empty.
    virtual void StartLoadResources(const std::string& group);
    // Loads the current group's next record that needs it ("!program" records are skipped). True
    // when one was loaded; false when the group is done, an error is recorded, or the load failed.
    virtual bool LoadNextResource();
    // Clears the error and loads the whole group; false when an error was recorded.
    virtual bool LoadResources(const std::string& group);
    // Loads the record by its kind unless it is loaded already; then false with skipped set.
    bool LoadResource(BaseRes& record, bool& skipped);
    // Loads the group's records of the given kinds in the group's order, on the calling thread,
    // ahead of a group load that then finds them loaded and skips them: a helper thread can load
    // sounds and fonts while the program waits for something else. Only while no other thread
    // loads. Stops when stop is set, and at the first record that fails, recording nothing: the
    // next group load of the group fails on that record with its error instead of trying it
    // again. Answers how many records it loaded.
    int32_t LoadGroupAhead(const std::string& group, const std::vector<ResKind>& kinds, const std::atomic<bool>& stop);
    // The image, sound and font records of the group, "!program" records not counted; an empty
    // name counts every record of the maps.
    int32_t GetNumResources(const std::string& group) const;
    int32_t CountGroupResources(const std::string& group, ResKind kind) const;
    // The load requests of the group's picture records that a group load would decode, in the
    // group's order: none for records loaded already, empty, deferred or "!program".
    std::vector<ImageLoadRequest> GetGroupImageRequests(const std::string& group) const;
    // Makes the group's picture records, but those whose ids are in decodeNow, deferred: a group
    // load then reads only their size, and their pixels are decoded where they are first drawn or
    // read (MemoryImage::ReloadBits). For a program that loads more pictures than its first
    // screens show. Only while nothing loads the group.
    void DeferGroupPictures(const std::string& group, const std::vector<std::string>& decodeNow);

    // The loaded image; a known record that is not loaded (and not "!program") is loaded now.
    // Empty for an unknown id or a failed load (which records its error). Never throws.
    SharedImageRef GetImage(const std::string& id);
    // The loaded object of a known, loaded record (a sound id of -2 counts). Otherwise the error
    // "... resource not found: <id>" is recorded and thrown as ResourceManagerException. They
    // never load. The font belongs to the manager and lives until its record is freed.
    virtual SharedImageRef GetImageThrow(const std::string& id);
    virtual int32_t GetSoundThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);
    // The loaded font of a font record, or null; owned by the manager.
    Font* GetFontRef(const std::string& id) const;

    // Gives back the pixels of every loaded picture last drawn before the frame (as
    // Image::lastDrawnFrame counts), so that it holds no more than a deferred picture: the image
    // stays where it is held, with its size, and its pixels are decoded again from its file where
    // it is next drawn or read. A picture drawn at or after the frame is in use and keeps its
    // pixels, and so does one whose pixels are no longer the file's. Answers how many pictures
    // gave theirs back. For the main thread, while nothing loads.
    int32_t ReleasePicturesNotDrawnSince(int32_t frame);
    // Frees the loaded objects of the group (of every record for an empty name); the records
    // stay and load again on the next group load. The deletion hook hears of each of these
    // records once its object is freed (also of one that held none).
    virtual void DeleteResources(const std::string& group);
    // Lets a layer above that keeps copies of loaded objects (the game's resource globals) forget
    // them when DeleteResources frees them. One hook per manager; null removes it. It may be set
    // from the loading thread while the main thread deletes a group.
    using DeletionHook = void (*)(ResourceManager& manager, const BaseRes& record);
    void SetDeletionHook(DeletionHook hook) { deletionHook.store(hook); }
    // Reads the manifest again, then frees and loads again the records marked reload (every
    // loaded record with all). An image or font that fails to load gets a placeholder, and the
    // failures are recorded together; the result is false only when the manifest failed.
    bool ReloadResources(bool all);

protected:
    // What loading the record's picture asks the image library for.
    static ImageLoadRequest MakeImageRequest(const ImageRes& record);
    virtual bool DoLoadImage(ImageRes& record);
    virtual bool DoLoadFont(FontRes& record);
    // wantedId below 0 lets the sound manager choose the id.
    virtual bool DoLoadSound(SoundRes& record, int32_t wantedId);
    // Called after every successful load; a subclass may track them.
    virtual void ResourceLoaded(BaseRes& record);

    // The records of a group; an empty list for an unknown one.
    const ResList& GroupList(const std::string& group) const;
    // A new display image of the given size, or a plain memory image without a display.
    std::unique_ptr<MemoryImage> NewImage(int32_t imageWidth, int32_t imageHeight) const;

    // The parts every entry shares; inserts the new record, or with redefinition allowed updates
    // the record already there. Returns the record the kind's parser fills further.
    virtual RefPtr<BaseRes> ParseCommonResource(const RefPtr<BaseRes>& record, ResMap& map);
    virtual void ParseSoundResource();
    virtual void ParseImageResource();
    virtual void ParseFontResource();
    virtual void ParseSetDefaults();
    virtual void ParseSetParamSub();
    // Throws "Invalid Section '<name>'" for the current element.
    [[noreturn]] virtual void InvalidSection();
    // Reads the current group's entries up to its end element.
    virtual void ParseResourcesSection();

    // A path named by the manifest, inside the data folder and (withPrefix) the path prefix;
    // throws for a path that would leave the data folder, by its text or on the disk.
    std::string ResolveManifestPath(const std::string& path, bool withPrefix);
    // Replaces every "$(name)" in the value by the parameter's text. Throws once the parameter
    // texts put in during this parse pass MaxParamSubCharacters.
    std::string SubstituteParams(const std::string& value);

    // Enough for any set of folder names; a value naming a long parameter many times could
    // otherwise grow to gigabytes.
    static constexpr size_t MaxParamSubCharacters = 1024 * 1024;

    std::map<std::string, std::string> paramSubs;
    std::string platform = "pc";
    ResMap images;
    ResMap sounds;
    ResMap fonts;
    std::string manifestPath;
    VornAppBase* app = nullptr;
    std::string curGroupName;
    std::string defaultPath;
    std::string defaultIdPrefix;
    bool defaultPalettize = false;
    bool defaultPurgeBits = false;
    bool defaultDelay = false;
    bool defaultReload = false;
    bool defaultSaveAttr = false;
    int32_t defaultTexGroup = 0;
    bool allowRedefine = false;
    // Every record in manifest order.
    ResList allResources;
    // The records of each group, in manifest order.
    std::map<std::string, ResList> groups;
    // The group being filled (null outside a "Resources" element), then the group being loaded
    // (null before the first StartLoadResources).
    ResList* curGroupList = nullptr;
    // The next record of the group being loaded.
    size_t loadCursor = 0;
    // What an unknown group loads; kept out of the group map, which loading never changes.
    ResList noRecords;
    // Parameter text put into "SetDefaults" values during this parse.
    size_t paramSubCharacters = 0;
    std::atomic<DeletionHook> deletionHook {nullptr};
    // The record LoadGroupAhead stopped at and the error its load recorded; taken by the group
    // load that reaches it.
    RefPtr<BaseRes> aheadFailure;
    DualString aheadFailureText;
};

} // namespace Vorn
