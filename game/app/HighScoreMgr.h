#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class DataSync;
class Profile;
class ProfileMgr;
class QuorvaneProfile;
class VornAppBase;

// One line of a high-score table. A value of -1 (-1.0 for the rating) means the list does not
// use it; only the values that are set take room in the file.
class HighScoreInfo : public RefCount {
public:
    // The file's body of one entry, both directions: a byte of presence flags (profile id,
    // campaign key, served, play time, level, rating, then the second-campaign flag itself),
    // the name, the score, then the present values in that order. Reading starts from the
    // defaults, so an absent value reads as -1. isNew is never stored.
    void Sync(DataSync& sync);

    // Average satisfaction of the campaign (campaign list).
    float rating = -1.0f;
    bool secondCampaign = false;
    // The player who made the entry; -1 for built-in entries.
    int32_t profileId = -1;
    // Placed during this run.
    bool isNew = false;
    // Campaign list: the campaign's next level (120 and above: completed); Challenge lists: the
    // round reached.
    int32_t level = -1;
    DualString name;
    int32_t served = -1;
    // The ranking value.
    int32_t score = -1;
    // Tells a player's playthroughs apart in the campaign list.
    int32_t campaignKey = -1;
    // Hundredths of a second (relax list).
    int32_t playTime = -1;
};

// Entries ordered by descending score. The list may hold more than maxEntries: entries pushed
// below the last place stay (and are saved); only new entries must reach the first maxEntries.
class HighScoreList {
public:
    virtual ~HighScoreList();

    // Places a new entry for the score (score, profile id, campaign key and flag set, isNew on,
    // everything else at its default) below every entry of an equal score; none when that place
    // is not among the first maxEntries. With a profile id other than -1 the player's first
    // entry of the same campaign flag (and key, unless the key is -1) is replaced: a higher old
    // score refuses the new one and changes nothing; otherwise the old entry goes even when the
    // new one is not placed.
    RefPtr<HighScoreInfo> Insert(int32_t score, int32_t profileId, int32_t campaignKey, bool secondCampaign);

    int32_t maxEntries = 10;
    std::vector<RefPtr<HighScoreInfo>> entries;
};

// The ten first names of the built-in entries; the relax list's defaults shuffle it in place.
extern std::array<const char*, 10> DefaultHighScoreNames;

// The machine's high-score tables, shared by all its players: the story-campaign totals, the
// relax results and the eight Challenge restaurants' results. They live in the users folder's
// "highscores.dat", read and written through the application's user-data store and replaced whole,
// so a failed or interrupted save leaves the previous file.
//
// A file that cannot be read (damaged, or of another version) is never replaced unseen: the next
// save first keeps its bytes as "highscores.dat.bad" (or ".bad2", ...); a file that exists but
// cannot even be read is not replaced at all.
class HighScoreMgr {
public:
    static constexpr int32_t FileVersion = 6;
    static constexpr int32_t ModeListCount = 8;
    static constexpr const char* FileName = "highscores.dat";

    // The application (whose user-data store holds the file) must outlive the manager.
    explicit HighScoreMgr(VornAppBase* application);
    virtual ~HighScoreMgr();
    HighScoreMgr(const HighScoreMgr&) = delete;
    HighScoreMgr& operator=(const HighScoreMgr&) = delete;

    // Load, then built-in entries into every list holding fewer than ten: the campaign list, the
    // relax list, then mode lists 1 to 8. What Load returned.
    bool LoadAndFillDefaults();
    // Replaces the lists with the file's. False, with every list empty, when there is no file or
    // it is damaged; a file of another version empties the lists and answers true.
    bool Load();
    // Clears dirty and replaces the file. False, with a line on standard error, when it could not
    // be written: dirty is set again and the previous file is untouched.
    bool Save();
    // False only when a save was due and failed.
    bool SaveIfDirty();
    // The whole file, both directions. Reading another version empties the lists and stops;
    // reading damaged data throws KelException with the lists part-filled.
    void Sync(DataSync& sync);

    // A Challenge result in restaurant 1 to 8 (money, round reached, customers served). The same
    // player may hold several places. False, changing nothing, for another restaurant number or
    // a score that does not reach the first ten; else the entry is placed and the file saved.
    bool SubmitScore(const Profile& profile, int32_t restaurant, int32_t score, int32_t round, int32_t served);
    // The player's campaign total after a story level: one entry per player, playthrough and
    // campaign, replaced by a total at least as high. False when not placed; else saved.
    bool SubmitCampaign(const QuorvaneProfile& profile);
    // Gives every entry of a listed player that player's current name; a change marks the
    // manager dirty (nothing is saved here).
    void RefreshNames(const ProfileMgr& profiles);

    // Built-in entries until the list holds ten (each stops at the first refused one).
    void FillCampaignListDefaults();
    void FillRelaxListDefaults();
    // Restaurant 1 to 8; nothing for another number.
    void FillModeListDefaults(int32_t restaurant);
    void ClearLists();

    // The users folder + FileName.
    std::string GetFileName() const;
    // Restaurant 1 to 8; null for another number.
    HighScoreList* GetModeList(int32_t restaurant);

    // Restaurant n's list is modeLists[n - 1].
    std::array<HighScoreList, ModeListCount> modeLists;
    bool dirty = false;
    HighScoreList relaxList;
    HighScoreList campaignList;
    // The draws of the built-in entries: 15-bit values, the runtime library's rand unless a test
    // sets another.
    int (*random)() = nullptr;

private:
    int Draw();
    // The file replaced by the tables; false, said on standard error, when it was not.
    bool WriteFile();
    // The lists in file order: campaign, relax, modes 1 to 8.
    std::vector<HighScoreList*> ListsInFileOrder();

    VornAppBase* application = nullptr;
    // The file could not be read: its bytes wait to be kept aside by the next save.
    bool unreadablePending = false;
    std::string unreadableBytes;
    // The file exists but could not even be read, so it cannot be kept aside: it is not replaced.
    bool fileBlocked = false;
};

} // namespace Vorn
