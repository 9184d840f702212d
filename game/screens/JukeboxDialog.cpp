/*
 * Builds one row per listed song, a play button and a playlist checkbox, and turns clicks on them
 * into changes of the application's music. A widget's id alone tells CheckboxChecked what was
 * clicked. Playlist and shuffle changes go to the application and, when there is a current
 * profile, to that profile too. Update compares the current song with the one last shown, so the
 * play buttons also follow songs that change without a click here.
 */
#include "game/screens/JukeboxDialog.h"

#include "game/app/MyApp.h"
#include "game/app/QuorvaneProfile.h"
#include "game/items/drawing/GameState.h"
#include "game/items/drawing/GameStrings.h"
#include "game/resources/ResourceIds.h"

#include "VornAppFramework/widgets/DialogSkin.h"
#include "VornAppFramework/widgets/SimpleCheckbox.h"

#include <algorithm>

namespace Vorn {

namespace {

// A song's label is the string of its id plus this; the labels of songs 10 to 15 end just
// below the shuffle label, so a seventh song would show another text as its name.
constexpr int32_t SongLabelOffset = StringId::Song1 - MyApp::FirstSongId;
constexpr int32_t LastListedSong = StringId::JukeboxShuffle - SongLabelOffset - 1;
// Dark on the game's light dialog ground, like the other texts the code draws on panels.
constexpr int32_t LabelGrey = 0x494744;
constexpr int32_t FirstRowY = 150;
constexpr int32_t MinWidth = 400;
constexpr char16_t CarriageReturn = 13;
constexpr char16_t LineFeed = 10;

} // namespace

JukeboxDialog::JukeboxDialog(MyApp& application)
    : SimpleDialog(DialogId, true, GetLocString(StringId::JukeboxTitle), GetLocString(StringId::JukeboxText),
                   GetLocString(StringId::ButtonOk), 3)
    , app(application)
{
    DialogSkin& currentSkin = RequireCurrentDialogSkin("the jukebox");
    // An empty song order falls back to the full song list; the same condition hides the shuffle
    // box further down.
    const std::vector<int32_t>& songs = !app.songOrder.empty() ? app.songOrder : app.allSongs;
    int32_t rowY = FirstRowY;
    int32_t widest = MinWidth;
    for (const int32_t song : songs) {
        if (song < MyApp::FirstSongId || song > LastListedSong)
            continue;
        // Song 12 gets a track box with id 1012 and a play button with id 12, so neither collides
        // with the shuffle id 42.
        std::unique_ptr<SimpleCheckbox> track(currentSkin.MakeCheckbox(GetLocString(song + SongLabelOffset), song + TrackIdOffset, this));
        track->labelColor = Color(LabelGrey);
        auto play = std::make_unique<SimpleCheckbox>(DualString(""), song, this, IMAGE_JUKEBUTTON);
        // The button is placed first because the track box's x is derived from its right edge.
        play->Resize(40, rowY, play->width, play->height);
        track->Resize(play->x + play->width + 5, rowY, track->width, track->height);
        AddWidget(track.get());
        AddWidget(play.get());
        widest = std::max(widest, track->x + track->width);
        rowY += play->height + 5;
        // The raw pointers stay good after the moves below, which pass on ownership and leave the
        // widgets where they are.
        trackBoxes.push_back(track.get());
        playButtons.push_back(play.get());
        owned.push_back(std::move(track));
        owned.push_back(std::move(play));
    }
    shuffleBox.reset(currentSkin.MakeCheckbox(GetLocString(StringId::JukeboxShuffle), ShuffleId, this));
    AddWidget(shuffleBox.get());
    if (!app.songOrder.empty()) {
        shuffleBox->SetChecked(app.shuffle, false);
        shuffleBox->Resize(60, rowY + 10, shuffleBox->width, shuffleBox->height);
        rowY += shuffleBox->height + 15;
    } else {
        shuffleBox->SetVisible(false);
    }
    width = widest + 40;
    height = rowY + 90;
    RefreshPlayButtons();
    RefreshTrackBoxes();
}

JukeboxDialog::~JukeboxDialog()
{
    // The unique_ptr members destroy the widgets after this body, so the dialog has to let go of
    // them first.
    RemoveAllWidgets(false, false);
}

void JukeboxDialog::RefreshPlayButtons()
{
    shownSong = app.currentSong;
    for (SimpleCheckbox* play : playButtons)
        play->SetChecked(play->id == shownSong, false);
}

void JukeboxDialog::RefreshTrackBoxes()
{
    for (SimpleCheckbox* track : trackBoxes) {
        const int32_t song = track->id - TrackIdOffset;
        track->SetChecked(std::find(app.playlist.begin(), app.playlist.end(), song) != app.playlist.end(), false);
    }
}

void JukeboxDialog::CheckboxChecked(int id, bool checked)
{
    // The order matters: 42 is tested before the range from 1000 up, and what remains is taken as
    // a song id.
    if (id == ShuffleId) {
        app.SetShuffle(checked);
        if (QuorvaneProfile* profile = app.GetCurrentProfile())
            profile->SetShuffle(checked);
        return;
    }
    if (id >= TrackIdOffset) {
        OnTrackToggled(id - TrackIdOffset, checked);
        return;
    }
    // The checked value is ignored; the refresh sets the buttons from the current song, whatever
    // the click did to them.
    app.PlayJukeboxSong(id, true);
    RefreshPlayButtons();
}

void JukeboxDialog::OnTrackToggled(int32_t song, bool checked)
{
    std::vector<int32_t> songs = app.playlist;
    if (QuorvaneProfile* profile = app.GetCurrentProfile())
        static_cast<void>(profile->SetSongOff(song, !checked));
    const auto found = std::find(songs.begin(), songs.end(), song);
    // Removal moves the last song into the gap, so order is not kept: taking 11 out of 10, 11, 12,
    // 13 leaves 10, 13, 12. A song already in the wanted state changes nothing.
    if (!checked && found != songs.end()) {
        *found = songs.back();
        songs.pop_back();
    } else if (checked && found == songs.end()) {
        songs.push_back(song);
    }
    app.playlist = songs;
    app.ApplySongOrder();
    // A current song of -1 counts as silence, so ticking a first song starts the music.
    if (app.currentSong == -1 && !app.playlist.empty())
        app.PlayNextSong();
}

void JukeboxDialog::Update()
{
    SimpleDialog::Update();
    if (app.currentSong != shownSong)
        RefreshPlayButtons();
}

void JukeboxDialog::KeyChar(char16_t character)
{
    if (!IsCheatMode())
        return;
    if (character == CarriageReturn)
        app.PlayNextSong();
    else if (character == LineFeed)
        app.SkipToSongEnd();
}

} // namespace Vorn
