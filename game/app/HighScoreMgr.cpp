/*
 * Keeps the high-score tables in memory and carries them to and from one file. LoadAndFillDefaults
 * reads the file through Load and then tops up short lists with built-in entries. The submit
 * methods place an entry with HighScoreList::Insert, fill in its remaining fields and save at
 * once. Sync is a single routine for both directions, so the order of its calls is the file
 * format. Load also records whether the old file was unreadable, and WriteFile consults that
 * before replacing it.
 */
#include "game/app/HighScoreMgr.h"

#include "game/app/QuorvaneProfile.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/userdata/Profile.h"
#include "VornAppFramework/userdata/ProfileMgr.h"
#include "VornAppFramework/userdata/UserDataMgr.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace Vorn {

// Paired by index with CampaignDefaults. FillRelaxListDefaults reorders this array, so the
// campaign list has to be filled first for 50000 to go to "Ada".
std::array<const char*, 10> DefaultHighScoreNames = { "Ada",   "Bruno", "Clara", "Dmitri", "Elena",
                                                      "Felix", "Greta", "Hugo",  "Ines",   "Jonas" };

namespace {

// Must equal the member defaults of HighScoreInfo, because Sync decides by comparison with it
// which values are written.
constexpr int32_t Absent = -1;
constexpr float AbsentRating = -1.0f;
// Every entry reference in the file is an int32.
constexpr int ReferenceBytes = 4;

struct CampaignDefault {
    int32_t score;
    int32_t level;
    float rating;
};

constexpr std::array<CampaignDefault, 10> CampaignDefaults = { {
    { 50000, 120, 4.2f },
    { 45000, 109, 4.1f },
    { 40000, 99, 3.9f },
    { 35000, 89, 3.7f },
    { 30000, 79, 3.8f },
    { 25000, 69, 4.4f },
    { 20000, 59, 3.2f },
    { 15000, 49, 3.5f },
    { 10000, 39, 3.8f },
    { 5000, 29, 3.9f },
} };

constexpr int32_t HighestDefaultRound = 11;

// Works both ways because the flag is settled first: computed from the value when writing, read
// from the file when reading. A skipped value keeps the -1 it was reset to.
void SyncPresentLong(DataSync& sync, bool present, int32_t& value)
{
    if (present)
        sync.SyncLong(value);
}

void SyncList(DataSync& sync, HighScoreList& list)
{
    // The first inner lambda supplies a blank entry where one has to be created; the second hands
    // its contents to HighScoreInfo::Sync.
    sync.SyncVector(
        list.entries,
        [](DataSync& inner, RefPtr<HighScoreInfo>& entry) {
            inner.SyncSharedObject(
                entry, [] { return new HighScoreInfo(); },
                [](DataSync& body, HighScoreInfo& info) { info.Sync(body); });
        },
        ReferenceBytes);
    // An empty slot is legal in the format but names no entry; the tables never hold one.
    if (sync.IsReading()) {
        auto& entries = list.entries;
        // Insert and RefreshNames dereference entries without a check, so null ones must go here.
        // remove_if keeps the others in order, which preserves the ranking.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const RefPtr<HighScoreInfo>& entry) { return entry.Get() == nullptr; }),
                      entries.end());
    }
}

} // namespace

void HighScoreInfo::Sync(DataSync& sync)
{
    if (sync.IsReading()) {
        // Whatever the flags leave out reads as absent.
        *this = HighScoreInfo();
    }
    // These values matter only when writing. When reading, the reset above makes them all false
    // and the SyncBool calls then overwrite them. A built-in relax entry, for example, sets only
    // the served and play-time flags, so just those two numbers follow its name and score.
    bool hasProfileId = profileId != Absent;
    bool hasCampaignKey = campaignKey != Absent;
    bool hasServed = served != Absent;
    bool hasPlayTime = playTime != Absent;
    bool hasLevel = level != Absent;
    bool hasRating = rating != AbsentRating;
    sync.SyncBool(hasProfileId);
    sync.SyncBool(hasCampaignKey);
    sync.SyncBool(hasServed);
    sync.SyncBool(hasPlayTime);
    sync.SyncBool(hasLevel);
    sync.SyncBool(hasRating);
    sync.SyncBool(secondCampaign);
    // Ends the group of seven flags before the name. Reader and writer both pass here, so they
    // stay in step.
    sync.FlushBits();
    sync.SyncString(name);
    sync.SyncLong(score);
    SyncPresentLong(sync, hasProfileId, profileId);
    SyncPresentLong(sync, hasCampaignKey, campaignKey);
    SyncPresentLong(sync, hasServed, served);
    SyncPresentLong(sync, hasPlayTime, playTime);
    SyncPresentLong(sync, hasLevel, level);
    if (hasRating)
        sync.SyncFloat(rating);
}

HighScoreList::~HighScoreList() = default;

// Works in two stages: first the player's own older entry is looked up and possibly removed, then
// the place for the new score is searched in what remains. Callers get the entry that now sits in
// the table and fill in the other fields through it.
RefPtr<HighScoreInfo> HighScoreList::Insert(int32_t score, int32_t profileId, int32_t campaignKey,
                                            bool secondCampaign)
{
    if (profileId != Absent) {
        const auto own = std::find_if(entries.begin(), entries.end(), [&](const RefPtr<HighScoreInfo>& entry) {
            return entry->profileId == profileId && entry->secondCampaign == secondCampaign
                && (campaignKey == Absent || entry->campaignKey == campaignKey);
        });
        if (own != entries.end()) {
            // Only a strictly higher old score wins. With 500 stored and 500 submitted, the old
            // entry is removed and the new one goes below any other 500.
            if ((*own)->score > score)
                return nullptr;
            // Must come before the search for a place: erasing shifts the later entries, and the
            // old entry would otherwise count towards the rank.
            entries.erase(own);
        }
    }
    // The strict comparison passes over equal scores: 700 submitted to 900, 700, 700, 500 gets
    // index 3.
    const auto place = std::find_if(entries.begin(), entries.end(),
                                    [&](const RefPtr<HighScoreInfo>& entry) { return entry->score < score; });
    // When no lower score is found, place is the end: index 4 in a list of four is accepted, index
    // 10 in a full list of ten is refused.
    if (place - entries.begin() >= maxEntries)
        return nullptr;
    RefPtr<HighScoreInfo> entry(new HighScoreInfo());
    entry->score = score;
    entry->profileId = profileId;
    entry->campaignKey = campaignKey;
    entry->secondCampaign = secondCampaign;
    entry->isNew = true;
    entries.insert(place, entry);
    return entry;
}

HighScoreMgr::HighScoreMgr(VornAppBase* owner)
    : application(owner)
{
}

HighScoreMgr::~HighScoreMgr() = default;

std::string HighScoreMgr::GetFileName() const
{
    // The two parts are joined without a separator, so the folder string has to bring its own.
    return ProfileMgr::GetUsersFolder() + FileName;
}

HighScoreList* HighScoreMgr::GetModeList(int32_t restaurant)
{
    if (restaurant < 1 || restaurant > ModeListCount)
        return nullptr;
    return &modeLists[static_cast<size_t>(restaurant - 1)];
}

std::vector<HighScoreList*> HighScoreMgr::ListsInFileOrder()
{
    // This order is part of the file format; changing it would load scores into the wrong tables.
    std::vector<HighScoreList*> lists { &campaignList, &relaxList };
    for (HighScoreList& list : modeLists)
        lists.push_back(&list);
    return lists;
}

void HighScoreMgr::ClearLists()
{
    for (HighScoreList* list : ListsInFileOrder())
        list->entries.clear();
}

bool HighScoreMgr::LoadAndFillDefaults()
{
    // The lists are topped up whatever the result, since a failed load leaves them empty. Built-in
    // entries do not set dirty, so filling alone causes no save.
    const bool loaded = Load();
    if (campaignList.entries.size() < 10)
        FillCampaignListDefaults();
    if (relaxList.entries.size() < 10)
        FillRelaxListDefaults();
    for (int32_t restaurant = 1; restaurant <= ModeListCount; ++restaurant) {
        if (GetModeList(restaurant)->entries.size() < 10)
            FillModeListDefaults(restaurant);
    }
    return loaded;
}

bool HighScoreMgr::Load()
{
    // Forgets what an earlier Load found, so a file that has become readable is no longer blocked.
    unreadablePending = false;
    unreadableBytes.clear();
    fileBlocked = false;
    ClearLists();
    const std::string fileName = GetFileName();
    Buffer bytes;
    // Two failures differ here: a missing file simply returns false and a later save may create
    // it, while one that exists but cannot be read sets fileBlocked.
    if (application == nullptr || !application->ReadUserData(fileName, bytes)) {
        if (application != nullptr && application->userData != nullptr
            && application->userData->FileExists(fileName, true)) {
            OutputDebug("%s exists but cannot be read; no new high scores are saved over it", fileName.c_str());
            fileBlocked = true;
        }
        return false;
    }
    const auto keepUnreadable = [&] {
        unreadablePending = true;
        const uint8_t* data = bytes.GetDataPtr();
        unreadableBytes.assign(reinterpret_cast<const char*>(data),
                               data == nullptr ? 0 : static_cast<size_t>(bytes.GetDataLen()));
    };
    DataSync sync;
    sync.InitRead(bytes);
    try {
        Sync(sync);
    } catch (const KelException& error) {
        OutputDebug("%s is damaged (%s); the built-in high scores are used and the file is kept aside when "
                    "they are saved",
                    fileName.c_str(), error.what());
        // The exception may arrive with some lists already read, and half a file must not mix with
        // the defaults.
        ClearLists();
        keepUnreadable();
        return false;
    }
    // Another version was not read: its tables must not be lost to the first save either.
    if (sync.GetLastVersion() != FileVersion)
        keepUnreadable();
    return true;
}

void HighScoreMgr::Sync(DataSync& sync)
{
    // When writing, this value goes out unchanged and the mismatch branch is never entered; when
    // reading, SyncLong replaces it with the file's number.
    int32_t version = FileVersion;
    sync.SyncLong(version);
    if (version != FileVersion) {
        sync.SetLastVersion(version);
        ClearLists();
        return;
    }
    sync.SetLastVersion(FileVersion);
    for (HighScoreList* list : ListsInFileOrder())
        SyncList(sync, *list);
}

bool HighScoreMgr::Save()
{
    // What failed has said so; the change stays due for the next save.
    dirty = !WriteFile();
    return !dirty;
}

bool HighScoreMgr::WriteFile()
{
    const std::string fileName = GetFileName();
    UserDataMgr* store = application != nullptr ? application->userData.get() : nullptr;
    if (store == nullptr || fileBlocked) {
        OutputDebug("%s not saved: %s", fileName.c_str(),
                    store == nullptr ? "there is no user-data store"
                                     : "the file there cannot be read, and it is not replaced unseen");
        return false;
    }
    DataSync sync;
    sync.InitWrite(1024);
    // The tables are serialised into memory first, so an exception here comes before the stored
    // file is touched.
    try {
        Sync(sync);
    } catch (const KelException& error) {
        OutputDebug("%s not saved: %s", fileName.c_str(), error.what());
        return false;
    }
    return store->ReplaceKeepingUnreadable(fileName, sync.GetDataPtr(), sync.GetDataLen(), unreadablePending,
                                           unreadableBytes);
}

bool HighScoreMgr::SaveIfDirty()
{
    return !dirty || Save();
}

bool HighScoreMgr::SubmitScore(const Profile& profile, int32_t restaurant, int32_t score, int32_t round,
                               int32_t served)
{
    HighScoreList* list = GetModeList(restaurant);
    if (list == nullptr)
        return false;
    // Passing Absent as the profile id makes Insert skip its search for an older entry, which is
    // how one player can hold several places. The real id is filled in afterwards.
    RefPtr<HighScoreInfo> entry = list->Insert(score, Absent, Absent, false);
    if (entry.Get() == nullptr)
        return false;
    entry->name = profile.name;
    entry->profileId = profile.id;
    entry->level = round;
    entry->served = served;
    dirty = true;
    // A failed save has said so and stays due for the save at exit.
    static_cast<void>(Save());
    return true;
}

bool HighScoreMgr::SubmitCampaign(const QuorvaneProfile& profile)
{
    // Here the real id and key go in, so Insert looks for this playthrough's earlier total.
    RefPtr<HighScoreInfo> entry = campaignList.Insert(profile.GetCampaignTotal(), profile.id,
                                                      profile.GetCampaignKey(), profile.campaignIndex != 0);
    if (entry.Get() == nullptr)
        return false;
    entry->name = profile.name;
    entry->level = profile.GetLevel();
    entry->rating = profile.GetAverageRating();
    dirty = true;
    static_cast<void>(Save());
    return true;
}

void HighScoreMgr::RefreshNames(const ProfileMgr& profiles)
{
    std::map<int32_t, DualString> names;
    for (const RefPtr<Profile>& profile : profiles.GetProfiles())
        names.emplace(profile->id, profile->name);
    for (HighScoreList* list : ListsInFileOrder()) {
        for (const RefPtr<HighScoreInfo>& entry : list->entries) {
            if (entry->profileId == Absent)
                continue;
            const auto found = names.find(entry->profileId);
            // Comparing first keeps dirty unchanged when no name differs, so SaveIfDirty has
            // nothing to write. Entries whose player is not listed keep their stored name.
            if (found != names.end() && !(entry->name == found->second)) {
                entry->name = found->second;
                dirty = true;
            }
        }
    }
}

int HighScoreMgr::Draw()
{
    return random != nullptr ? random() : std::rand();
}

void HighScoreMgr::FillCampaignListDefaults()
{
    // Starts at the highest default each time: a list of seven gains 50000, 45000 and 40000, then
    // stops at ten.
    for (size_t i = 0; i < CampaignDefaults.size() && campaignList.entries.size() < 10; ++i) {
        RefPtr<HighScoreInfo> entry = campaignList.Insert(CampaignDefaults[i].score, Absent, Absent, false);
        if (entry.Get() == nullptr)
            return;
        entry->level = CampaignDefaults[i].level;
        entry->rating = CampaignDefaults[i].rating;
        entry->name = DualString(DefaultHighScoreNames[i]);
    }
}

void HighScoreMgr::FillRelaxListDefaults()
{
    // A shuffle from the end: each slot i swaps with a drawn slot from 0 to i. The ten names stay
    // distinct, so no built-in name repeats within one filling.
    for (size_t i = DefaultHighScoreNames.size() - 1; i > 0; --i)
        std::swap(DefaultHighScoreNames[i], DefaultHighScoreNames[static_cast<size_t>(Draw()) % (i + 1)]);
    for (int32_t i = 0; i < 10 && relaxList.entries.size() < 10; ++i) {
        RefPtr<HighScoreInfo> entry = relaxList.Insert(10000 - 1000 * i, Absent, Absent, false);
        if (entry.Get() == nullptr)
            return;
        entry->name = DualString(DefaultHighScoreNames[static_cast<size_t>(i)]);
        // For the first entry 10000 / 15 gives 666, so served lies between 666 and 765.
        entry->served = Draw() % 100 + entry->score / 15;
        // Needs served from the line above: 666 served gives 9990 to 10989 seconds, stored in
        // hundredths.
        entry->playTime = (entry->served * 15 + Draw() % 1000) * 100;
    }
}

void HighScoreMgr::FillModeListDefaults(int32_t restaurant)
{
    HighScoreList* list = GetModeList(restaurant);
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < 10 && list->entries.size() < 10; ++i) {
        RefPtr<HighScoreInfo> entry = list->Insert(1300 - 100 * i, Absent, Absent, false);
        if (entry.Get() == nullptr)
            return;
        // Drawn anew for each entry, so unlike in the relax list a name can appear twice.
        entry->name = DualString(DefaultHighScoreNames[static_cast<size_t>(Draw() % 10)]);
        entry->served = Draw() % 10 + entry->score / 13;
        // A score of 1300 gives 6 plus a draw of 0 to 2, so round 6 to 8; a score of 400 gives 2
        // to 4.
        entry->level = std::min(Draw() % 3 + entry->score / 200, HighestDefaultRound);
    }
}

} // namespace Vorn
