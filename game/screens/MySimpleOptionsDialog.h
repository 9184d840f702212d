#pragma once

#include "VornAppFramework/widgets/SimpleOptionsDialog.h"

#include <cstdint>
#include <memory>

namespace Vorn {

// The game's options dialog (id 5): the framework's volumes and screen boxes in the game's layout,
// with the recipe book (8) and jukebox (9) buttons side by side, help, credits outside a level, the
// wide-screen stretch box, and in a level the main-menu button (0) beside the button that
// restarts the level (10) or ends the Challenge or Relax run (11). mode: the running level's
// mode, -1 outside a level.
class MySimpleOptionsDialog : public SimpleOptionsDialog {
public:
    static constexpr int RecipeBookId = 8;
    static constexpr int JukeboxId = 9;
    static constexpr int StretchBoxId = 12;
    static constexpr int LeaveLevelId = 10;
    static constexpr int EndRunId = 11;

    MySimpleOptionsDialog(int id, int32_t mode);
    ~MySimpleOptionsDialog() override;

    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void ButtonDepress(int id) override;
    void CheckboxChecked(int id, bool checked) override;
    // Shows the wide-screen box only with full screen and 3D ticked; with layOut the rows move to
    // make room for it or close up.
    void UpdateStretchBox(bool layOut);
    // The current player's recipe book over the options; nothing without a player.
    void ShowRecipeBook();
    // Four sparkles about the sliders and the full-screen box, in place of the skin's random ones.
    void PlaceSparkles();

    std::unique_ptr<SimpleCheckbox> stretchCheckbox;
    std::unique_ptr<DialogButton> levelButton;
    std::unique_ptr<DialogButton> recipeBookButton;
    std::unique_ptr<DialogButton> jukeboxButton;
};

} // namespace Vorn
