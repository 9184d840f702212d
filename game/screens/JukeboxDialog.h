#pragma once

#include "VornAppFramework/widgets/CheckboxListener.h"
#include "VornAppFramework/widgets/SimpleDialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

class MyApp;
class SimpleCheckbox;

// The jukebox: which songs the playlist uses, a button that plays a song at once, and shuffle.
// It works on the application's music and stores the player's choices in the current profile,
// so the same playlist comes back the next time the player is chosen.
class JukeboxDialog : public SimpleDialog, public CheckboxListener {
public:
    static constexpr int32_t DialogId = 19;
    static constexpr int32_t ShuffleId = 42;
    // A track box's id is its song id plus this; a play button's id is the song id.
    static constexpr int32_t TrackIdOffset = 1000;

    explicit JukeboxDialog(MyApp& application);
    ~JukeboxDialog() override;

    void CheckboxChecked(int id, bool checked) override;
    void Update() override;
    void KeyChar(char16_t character) override;
    void RefreshPlayButtons();
    void RefreshTrackBoxes();

    const std::vector<SimpleCheckbox*>& GetTrackBoxes() const { return trackBoxes; }
    const std::vector<SimpleCheckbox*>& GetPlayButtons() const { return playButtons; }
    SimpleCheckbox* GetShuffleBox() const { return shuffleBox.get(); }

private:
    void OnTrackToggled(int32_t song, bool checked);

    MyApp& app;
    int32_t shownSong = -1;
    // Owned here, children of the dialog.
    std::vector<SimpleCheckbox*> trackBoxes;
    std::vector<SimpleCheckbox*> playButtons;
    std::vector<std::unique_ptr<SimpleCheckbox>> owned;
    std::unique_ptr<SimpleCheckbox> shuffleBox;
};

} // namespace Vorn
