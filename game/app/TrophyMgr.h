#pragma once

#include "game/items/core/ItemTypes.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class Graphics;
class Image;
struct LevelDef;
class LevelParser;
class MemoryImage;
class MyApp;
class QuorvaneProfile;
class ResourceManager;

// One trophy: what earns it, how it looks and what the last check found. Earned state is never
// saved; every check derives it again from the profile's statistics.
class TrophyInfo : public RefCount {
public:
    // "None" of the item-type ranges (items-served trophies).
    static constexpr int32_t NoItemType = ItemTypeNone;
    // The unset colour while a definition is built.
    static constexpr int32_t UnsetColour = 3;

    TrophyInfo();
    ~TrophyInfo() override;

    // The condition kind (TrophyMgr::CheckCondition).
    int32_t kind = 0;
    // The threshold the condition compares against (a medal number for Challenge medals).
    int32_t count = 0;
    // The trophy's position in its group (restaurant or stage); the customer picture id, or
    // QuorvaneProfile::AllKinds, for customers of a type; -1 when unset.
    int32_t subject = -1;
    // 0 the story campaign, 1 the expert one.
    int32_t campaign = 0;
    DualString description;
    int32_t firstType = NoItemType;
    int32_t firstType2 = NoItemType;
    bool earned = false;
    // Position in the trophy list; the profile's trophy flags are addressed by it.
    int32_t index = 0;
    // Composed on demand (TrophyMgr::EnsurePicture); null until then.
    std::unique_ptr<MemoryImage> picture;
    // Height of the composed picture without its caption: callers put the picture's top at
    // (base line - pictureHeight) so that every shape stands on one line.
    int32_t pictureHeight = 0;
    int32_t shareNumber = 0;
    int32_t lastType = NoItemType;
    int32_t lastType2 = NoItemType;
    DualString title;
    DualString pluralName;
    // Appended to the description of an earned counting trophy.
    DualString progressText;
    // Higher comes first in the new-trophy queue.
    int32_t priority = 0;
    // How far the player is; written by the last check.
    DualString statusText;
    // -1 any level mode, 0 Adventure, 1 Challenge.
    int32_t mode = -1;
    DualString singularName;
    // The description is the next string id.
    int32_t titleStringId = 0;
    // 0 plain, 1 and 2 tinted.
    int32_t colour = UnsetColour;
    // Bit set of decoration pictures (TrophyMgr::FlairLaurel and the rest).
    int32_t decorations = 0;
    // 1 to 7, the trophy picture.
    int32_t shape = 0;
};

// A relax-mode badge: reached at its threshold of relax money.
class RelaxBadgeInfo : public RefCount {
public:
    ~RelaxBadgeInfo() override;

    // The first badge's picture: its label text drawn in the badge font; the badge owns it.
    void MakeTextPicture();
    // Centre column x, top y; the threshold as money below, its line's top at labelY (none for
    // the first badge). Nothing without a picture.
    void Draw(Graphics& g, int32_t x, int32_t y, int32_t labelY);
    // 0 without a picture.
    int32_t GetImageHeight() const;
    // The label font's height when a threshold label is drawn, else 0.
    int32_t GetLabelHeight() const;
    bool IsPictureOwned() const { return ownedPicture != nullptr; }

    // Borrowed from the manager's caches, or ownedPicture.
    Image* picture = nullptr;
    // 0 for the last badge.
    int32_t nextThreshold = 0;
    // 0 for the first badge.
    int32_t previousThreshold = 0;
    int32_t threshold = 0;
    // 3 until the picture is chosen, then the tint it was drawn with (0 or 1).
    int32_t colourKind = 3;

private:
    std::unique_ptr<MemoryImage> ownedPicture;
};

// The application's one manager of the 120 trophies and the 20 relax badges. Init builds the
// trophies from their table and the string table (texts and most parameters are string
// attributes); CheckAwards decides which are earned for a player and queues the new ones for the
// trophy dialog. Pictures are composed on demand from the "Trophy" resource group and kept until
// ReleaseBadgeImages. Main thread only.
class TrophyMgr {
public:
    static constexpr int32_t TrophyCount = 120;
    static constexpr int32_t BadgeCount = 20;
    static constexpr int32_t TrophiesPerPage = 8;

    // Decoration bits. 1 to 128 are drawn behind the trophy's shape, the others over it.
    static constexpr int32_t FlairLaurel = 1;
    static constexpr int32_t FlairButterflyWings = 2;
    static constexpr int32_t FlairRing = 4;
    static constexpr int32_t FlairHorseshoe = 8;
    static constexpr int32_t FlairBirdWings = 16;
    static constexpr int32_t FlairBirdWingsWide = 32;
    static constexpr int32_t FlairBigRibbon = 64;
    static constexpr int32_t FlairRibbon = 128;
    static constexpr int32_t FlairBigStar = 256;
    static constexpr int32_t FlairCrown = 512;
    static constexpr int32_t FlairThreeStars = 1024;
    static constexpr int32_t FlairCount = 11;
    static constexpr int32_t FirstFrontFlair = FlairBigStar;
    // GetFlairOffset's answer where a decoration has no place on a shape.
    static constexpr int32_t NoFlairOffset = -1000;

    // Reads its level parser from the application (MyApp::GetLevelParser) and pictures through
    // the application's resource manager.
    explicit TrophyMgr(MyApp& app);
    // For callers without an application: the level records and the picture source given; a null
    // resource manager gives every picture as a blank stand-in.
    TrophyMgr(LevelParser& levels, ResourceManager* resources);
    ~TrophyMgr();
    TrophyMgr(const TrophyMgr&) = delete;
    TrophyMgr& operator=(const TrophyMgr&) = delete;

    // Rebuilds the relax badges, the placeholder and every trophy from the string table. False
    // when a definition is wrong: the message (GetErrorText) names the title string's key; the
    // trophies defined before it stay.
    [[nodiscard]] bool Init();
    const DualString& GetErrorText() const { return errorText; }
    // Adds one trophy of the running definition group; kind 0 takes the group's kind. The
    // decorations apply when the title string has no "flair" attribute. Throws KelException for
    // a wrong definition. The manager keeps the trophy.
    TrophyInfo* AddTrophy(int32_t shape, int32_t colour, int32_t decorations, int32_t kind = 0);

    // Re-evaluates the trophies for the player and fills the new-trophy queue with those earned
    // since the last check. modeFilter -1 checks every trophy and queues none (the first check of
    // a run); 0 to 3 is the level mode just played: trophies of other modes are skipped, and with
    // 0 also the other campaign's. Nothing happens without a profile.
    void CheckAwards(QuorvaneProfile* profile, int32_t modeFilter);
    // Whether the trophy is earned for the profile (whose current campaign is the trophy's);
    // rewrites the trophy's status and progress texts.
    bool CheckCondition(TrophyInfo& trophy, QuorvaneProfile& profile);
    bool CheckChallengeMedal(TrophyInfo& trophy, QuorvaneProfile& profile);
    bool CheckRelaxMedal(TrophyInfo& trophy, QuorvaneProfile& profile);
    bool CheckStageLevels(TrophyInfo& trophy, QuorvaneProfile& profile);
    bool CheckAllMedals(TrophyInfo& trophy, QuorvaneProfile& profile);
    bool CheckCustomerType(TrophyInfo& trophy, QuorvaneProfile& profile);
    bool CheckItemsServed(TrophyInfo& trophy, QuorvaneProfile& profile);
    bool CheckPerfectLevels(TrophyInfo& trophy, QuorvaneProfile& profile);
    bool CheckCustomersServed(TrophyInfo& trophy, QuorvaneProfile& profile);
    bool CheckCampaignTotal(TrophyInfo& trophy, QuorvaneProfile& profile);

    // Highest priority first; campaign completions, then medals, perfect and expert stages.
    void SortNewTrophies();
    // The queue becomes trophies 42 to 45, for previews of the trophy dialog.
    void QueueSampleTrophies();
    // A level's end forgets what earlier checks found; the results page checks again.
    void ClearNewTrophies() { newTrophies.clear(); }
    // Null outside the list; composePicture composes a missing picture.
    TrophyInfo* GetTrophy(int32_t index, bool composePicture);
    void EnsurePicture(TrophyInfo& trophy);
    // Pages of eight trophies (at least one).
    int32_t GetPageCount() const;
    int32_t CountEarned() const;
    bool AllTrophiesEarned() const;
    // In definition order; valid until the next Init.
    const std::vector<RefPtr<TrophyInfo>>& GetTrophies() const { return trophies; }
    // The trophies the last check found, in the order the dialog shows them.
    const std::vector<RefPtr<TrophyInfo>>& GetNewTrophies() const { return newTrophies; }

    void BuildRelaxBadges();
    // The badge reached at the score, with its picture chosen; null for a negative score or when
    // no picture could be had. The manager keeps the badge.
    RelaxBadgeInfo* GetRelaxBadge(int32_t score);
    // The threshold of the next badge above the score (0 past the last); lower, when given,
    // receives the threshold of the badge below the reached one (0 when none).
    int32_t GetRelaxBadgeBounds(int32_t score, int32_t* lower = nullptr) const;
    const std::vector<RefPtr<RelaxBadgeInfo>>& GetRelaxBadges() const { return relaxBadges; }
    // Drops every composed trophy picture and tinted copy and the relax badges; the badges come
    // back with the next Init.
    void ReleaseBadgeImages();

    // The picture of a "Trophy" resource (shapes, badges, decorations) in colour 0 to 3; 1 and 2
    // are tinted copies the manager keeps. A picture that cannot be loaded gives a blank 10 x 10
    // picture, kept by the manager. Valid until ReleaseBadgeImages or the manager's end.
    Image* GetTrophyPicture(int32_t id, int32_t colour);
    // The decoration's picture in the trophy's colour and its offset from the shape picture's
    // top-left corner; null when the trophy lacks the bit, the shape has no place for it, or the
    // layer excludes it (-1 back decorations only, 1 front ones only, 0 both).
    Image* GetFlairPicture(const TrophyInfo& trophy, int32_t bit, Point& offset, int32_t layer);
    // The trophy's shape with its decorations and its title underneath; the trophy owns the
    // result and its pictureHeight is set.
    MemoryImage* ComposePicture(TrophyInfo& trophy);
    void ResetPlaceholder();
    // Chooses the picture of the badge at that position in the badge list, once.
    void EnsureBadgePicture(RelaxBadgeInfo& badge, int32_t position);

private:
    struct DefinitionState {
        int32_t kind = 0;
        int32_t defaultCount = 0;
        int32_t subjectCounter = 0;
        int32_t priority = 0;
        int32_t mode = -1;
        int32_t campaign = 0;
        int32_t nextStringId = 0;
    };

    void DefineTrophies();
    void SetGroup(int32_t kind, int32_t defaultCount, int32_t priority, int32_t mode, int32_t campaign);
    void ParseCustomerType(TrophyInfo& trophy);
    void ParseItemRange(TrophyInfo& trophy);
    int32_t GetItemTypeAttr(const TrophyInfo& trophy, const char* name);
    void ParseFlair(TrophyInfo& trophy, const std::string& text);
    [[noreturn]] void Fail(const TrophyInfo& trophy, const std::string& message) const;
    // The first levels of the Challenge and Relax stages, as the level file has them now.
    void RefreshModeLevels();
    // The level record of the restaurant at that position of a mode's stage; null without one.
    const LevelDef* GetRestaurantLevel(int32_t firstLevel, int32_t position);

    LevelParser* levelParser = nullptr;
    ResourceManager* resourceManager = nullptr;
    int32_t challengeFirstLevel = -1;
    int32_t relaxFirstLevel = -1;
    DefinitionState state;
    DualString errorText;
    TrophyInfo* lastAdded = nullptr;
    std::vector<RefPtr<TrophyInfo>> newTrophies;
    std::vector<RefPtr<RelaxBadgeInfo>> relaxBadges;
    RefPtr<TrophyInfo> placeholder;
    std::vector<RefPtr<TrophyInfo>> trophies;
    // Tinted copies for colours 1 and 2, by resource id - first trophy resource.
    std::array<std::array<std::unique_ptr<MemoryImage>, 28>, 2> tintCache;
    // Blank stand-ins for pictures that could not be loaded.
    std::map<int32_t, std::unique_ptr<MemoryImage>> blankPictures;
    bool captionFlag = true;
};

// Where a decoration's picture goes relative to the shape picture's top-left corner, by shape 1
// to 7 and decoration bit; (-1000, -1000) where it has no place.
Point GetFlairOffset(int32_t shape, int32_t bit);
// The bit of a decoration name (any case); 0 for an unknown name.
int32_t GetFlairBit(const std::string& name);
// Served counts of the item types first to last inclusive (first alone when last is none); 0 when
// first is none.
int32_t SumServedRange(int32_t first, int32_t last, const QuorvaneProfile& profile);

} // namespace Vorn
