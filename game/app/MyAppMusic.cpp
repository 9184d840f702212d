// The background music: the loading music, the playlist of songs and its order, and the pause
// around a level's end.
#include "game/app/MyApp.h"

#include "game/app/QuorvaneProfile.h"

#include "VornAppFramework/base/TwisterRandom.h"
#include "VornAppFramework/sound/MusicInterface.h"

#include <algorithm>
#include <cstdlib>

namespace Vorn {

namespace {

// Plays background songs one at a time from a playlist filtered by the player's profile.
// RebuildPlaylist fills the list and ApplySongOrder arranges it, shuffled or in songOrder. When a
// song ends, UpdateMusic lets PlayNextSong take the entry at playlistPosition, which marks the
// song to play next, not the one playing. currentSong ties these steps together and is -1 when
// nothing is chosen. The bookkeeping goes on without a music interface, hence the null tests
// around calls to it.
constexpr int32_t RandomBits = 15;
constexpr uint64_t RandomRange = 1u << RandomBits;

// A uniform index in 0..limit with the 15-bit draws of random, combined while the range needs
// more bits.
size_t DrawIndex(int (*random)(), size_t limit)
{
    const uint64_t range = static_cast<uint64_t>(limit) + 1;
    uint64_t span = 1;
    uint64_t value = 0;
    // With limit 39 one draw is enough: span goes from 1 to 32768, and a draw of 100 gives 100 %
    // 40 = 20. Limit 0 returns 0 without drawing.
    while (span < range) {
        value = (value << RandomBits) | (static_cast<uint64_t>(random()) & (RandomRange - 1));
        span <<= RandomBits;
    }
    return static_cast<size_t>(value % range);
}

int RuntimeRand()
{
    return std::rand();
}

} // namespace

void MyApp::ShufflePlaylist()
{
    int (*random)() = shuffleRandom != nullptr ? shuffleRandom : &RuntimeRand;
    // Fisher-Yates from the front: entry i trades places with one of 0..i, itself included.
    // playlistPosition stays as it was.
    for (size_t i = 1; i < playlist.size(); ++i)
        std::swap(playlist[i], playlist[DrawIndex(random, i)]);
}

void MyApp::ApplySongOrder()
{
    if (songOrder.empty() || shuffle) {
        ShufflePlaylist();
        return;
    }
    std::vector<int32_t> ordered;
    // Playlist songs that songOrder does not name drop out here, until RebuildPlaylist fills the
    // list again.
    for (const int32_t song : songOrder) {
        if (std::find(playlist.begin(), playlist.end(), song) != playlist.end())
            ordered.push_back(song);
    }
    if (ordered.empty()) {
        ShufflePlaylist();
        return;
    }
    playlist = ordered;
    // Playback goes on after the current song: with the order 4, 7, 9 and 7 playing, the position
    // becomes 2, so 9 is next. If the current song is not listed, the position stays.
    const auto current = std::find(playlist.begin(), playlist.end(), currentSong);
    if (current != playlist.end())
        playlistPosition = static_cast<size_t>(current - playlist.begin()) + 1;
}

void MyApp::StartSong(int32_t song)
{
    currentSong = song;
    if (musicInterface == nullptr)
        return;
    musicInterface->SetSongVolume(song, 1.0);
    musicInterface->StopAllMusic();
    musicInterface->PlayMusic(song, 0, true);
}

void MyApp::PlayNextSong()
{
    if (playlist.empty()) {
        currentSong = -1;
        if (musicInterface != nullptr)
            musicInterface->StopAllMusic();
        firstSong = false;
        return;
    }
    if (playlist.size() == 1) {
        firstSong = false;
        StartSong(playlist.front());
        return;
    }
    if (playlistPosition >= playlist.size()) {
        ApplySongOrder();
        // A song never plays twice in a row across the wrap.
        if (playlist.front() == currentSong) {
            // With five songs this picks one of the indices 1 to 4, so the front entry is not
            // swapped with itself.
            const size_t other = 1 + static_cast<size_t>(Rand()) % (playlist.size() - 1);
            std::swap(playlist[0], playlist[other]);
        }
        playlistPosition = 0;
    }
    // Only the first pick without a fixed order comes here. FirstSongId gives up the front, unless
    // the FirstSong setting asks for it.
    if (firstSong && songOrder.empty()) {
        if (playlist[0] == FirstSongId)
            std::swap(playlist[0], playlist[1]);
        const int32_t wanted = GetInteger("FirstSong", -1);
        if (wanted >= 0) {
            // The setting counts from 1, so 1 means FirstSongId itself. The search skips entry 0,
            // which needs no swap.
            const auto found = std::find(playlist.begin() + 1, playlist.end(), wanted + FirstSongId - 1);
            if (found != playlist.end())
                std::swap(playlist[0], *found);
        }
    }
    firstSong = false;
    // Steps past the song that is already current. repeatGuard limits this to one nested call, so
    // a list of repeats cannot recurse without end.
    if (playlist[playlistPosition] == currentSong && !repeatGuard) {
        ++playlistPosition;
        repeatGuard = true;
        PlayNextSong();
        repeatGuard = false;
        return;
    }
    const int32_t song = playlist[std::min(playlistPosition, playlist.size() - 1)];
    ++playlistPosition;
    StartSong(song);
}

void MyApp::UpdateMusic()
{
    if (musicInterface == nullptr || !musicInterface->TakeSongEnded())
        return;
    // The loading music does not lead into the playlist, and a song's end is ignored while
    // currentSong is still playing.
    if (currentSong != LoadingMusicId && !musicInterface->IsPlaying(currentSong))
        PlayNextSong();
}

void MyApp::RebuildPlaylist()
{
    const QuorvaneProfile* profile = GetCurrentProfile();
    if (profile == nullptr)
        return;
    shuffle = profile->shuffle;
    std::vector<int32_t> songs = allSongs;
    for (const int32_t off : profile->songsOff) {
        const auto found = std::find(songs.begin(), songs.end(), off);
        if (found != songs.end()) {
            // Removal by swapping with the last entry disturbs the order, which ApplySongOrder
            // then sets anew.
            std::swap(*found, songs.back());
            songs.pop_back();
        }
    }
    playlist = songs;
    ApplySongOrder();
    // The song now playing has just been switched off, so another takes over at once.
    if (currentSong > 0 && std::find(playlist.begin(), playlist.end(), currentSong) == playlist.end())
        PlayNextSong();
}

// The running song goes on. Turning shuffle off restores songOrder, but with an empty songOrder
// the list is shuffled again.
void MyApp::SetShuffle(bool on)
{
    shuffle = on;
    ApplySongOrder();
}

void MyApp::PlayJukeboxSong(int32_t song, bool advance)
{
    StartSong(song);
    // If the chosen song was next in line anyway, the position moves past it so that it does not
    // follow itself.
    if (advance && playlistPosition < playlist.size() && playlist[playlistPosition] == currentSong)
        ++playlistPosition;
}

void MyApp::SkipToSongEnd()
{
    // The music layer counts from the end in bytes of the decoded stream.
    constexpr int BytesBeforeEnd = 1000000;
    if (musicInterface != nullptr && currentSong >= 0)
        musicInterface->SeekMusicFromEnd(currentSong, BytesBeforeEnd);
}

void MyApp::PlayLoadingMusic()
{
    currentSong = LoadingMusicId;
    if (musicInterface == nullptr)
        return;
    musicInterface->StopAllMusic();
    musicInterface->PlayMusic(LoadingMusicId, 0, false);
}

void MyApp::StopMusic()
{
    currentSong = -1;
    if (musicInterface != nullptr)
        musicInterface->StopAllMusic();
}

// Starts nothing and only records selectedTrack. Tracks 0 and 1 stay as they are and higher ones
// shift down, so 3 becomes song 2; -1 clears the selection.
void MyApp::PlayMusicTrack(int32_t track)
{
    const int32_t song = track >= 2 ? track - 1 : track;
    selectedTrack = musicInterface != nullptr && musicInterface->IsLoaded(song) ? song : -1;
}

void MyApp::PauseMusic()
{
    // Pauses are not counted: after several calls, one ResumeMusic is enough.
    if (musicPaused)
        return;
    musicPaused = true;
    if (musicInterface != nullptr)
        musicInterface->PauseAllMusic();
}

void MyApp::ResumeMusic()
{
    if (!musicPaused)
        return;
    musicPaused = false;
    if (musicInterface != nullptr)
        musicInterface->ResumeAllMusic();
}

} // namespace Vorn
