#pragma once

#include <cstdint>

namespace Vorn {

class Board;
class Dialog;

// What the board's menu button, its dialogs and its keys need of the game's application and of
// the screens above the board. The application's board host hands one out; a host without one
// leaves the board without menu, dialogs that need the screens, or developer leaps between
// screens. Main thread only.
class BoardMenuHost {
public:
    virtual ~BoardMenuHost() = default;

    // The options dialog over the running level, sliding in.
    virtual void ShowOptionsDialog() = 0;
    // The keys of the other desktop's texts: P pauses, Space serves by right click.
    virtual bool UsesMacKeys() = 0;
    // True for the one update after the application's texts were loaded again.
    virtual bool TextsJustChanged() = 0;

    // Screens (developer keys).
    virtual void TransitionToBeginLevel() = 0;

    // The dialogs of the screens layer, or null where the game has none. The board places,
    // registers and answers them.
    virtual Dialog* MakeCustomerIntroDialog(int32_t kind) = 0;
    // The item chooser (id 6): the choices made so far with history, the catalogue entries of
    // the level key with levelItems.
    virtual Dialog* MakeItemChooser(bool history, bool levelItems, int32_t levelKey) = 0;
    // The catalogue entry chosen in the chooser, -1 for none.
    virtual int32_t GetChosenItem(Dialog& chooser) = 0;

    // The player's saved switches and progress that only the developer keys change. Each change
    // marks the profile dirty.
    virtual bool GetStillBackground() = 0;
    virtual void SetStillBackground(bool on) = 0;
    virtual void SetLevelReached(int32_t index) = 0;
    virtual void ResetTutorials() = 0;
    virtual void MarkProfileDirty() = 0;

    // The conveyor belt's item spacing, program-wide.
    virtual int32_t GetBeltSpacing() = 0;
    virtual void SetBeltSpacing(int32_t spacing) = 0;
};

} // namespace Vorn
