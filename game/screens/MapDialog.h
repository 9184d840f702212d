#pragma once

#include "VornAppFramework/widgets/ButtonWidget.h"
#include "VornAppFramework/widgets/SimpleDialog.h"

#include <cstdint>
#include <memory>

namespace Vorn {

class MapScreen;
class MemoryImage;
class SimpleLabelButton;

// The oval dialog beside the map's selected pip: the level's number and name, the player's best
// score and rating for it, Play for the newest level or Replay for an earlier one, and a
// translucent wedge pointing at the pip. The map screen owns it and registers it as dialog 7.
class MapDialog : public SimpleDialog {
public:
    struct Point2 {
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const Point2& other) const { return x == other.x && y == other.y; }
        bool operator!=(const Point2& other) const { return !(*this == other); }
    };

    explicit MapDialog(MapScreen& owner);
    ~MapDialog() override;

    void CreateButtons();
    void RemoveButtons();
    // Both hidden while a restaurant zooms; else Play for the newest level, Replay for another.
    void UpdateButtons();
    // The wedge's three points, in screen coordinates, for the selected pip.
    void ComputeTail();
    // Zooms in over 15 frames from the selected pip.
    void StartAppear();

    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    // Only where the dialog's picture is nearly opaque, so its corners let clicks through.
    bool IsPointVisible(int pointX, int pointY) override;
    void Update() override;
    void Draw(Graphics& g) override;

    std::unique_ptr<SimpleLabelButton> playButton;
    std::unique_ptr<SimpleLabelButton> replayButton;
    Point2 tailTip;
    Point2 tailPoint1;
    Point2 tailPoint2;
    bool tailValid = false;

private:
    void DrawTail(Graphics& g);
    void DrawLevelTexts(Graphics& g);

    MapScreen& screen;
    std::unique_ptr<MemoryImage> cachedWedge;
    Point2 lastTip;
    Point2 lastPoint1;
    Point2 lastPoint2;
    Point2 wedgeOrigin;
};

// The invisible click area over a restaurant (or the billboard) that replays its story chapter;
// a pip in front of it takes the click within 20 pixels.
class BuildingButton : public ButtonWidget {
public:
    BuildingButton(int buttonId, MapScreen& owner);

    bool IsPointVisible(int pointX, int pointY) override;
    void MouseLeave() override;
    void Draw(Graphics& g) override;

private:
    MapScreen& screen;
};

} // namespace Vorn
