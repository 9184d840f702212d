#pragma once

#include "VornAppFramework/graphics/AnimInfo.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

class Graphics;
class Image;

// Plays a cel animation of one picture at a point, with a pause between runs in which nothing is
// shown. Ticks are the caller's updates. The picture is not owned and must outlive the helper.
class AnimHelper {
public:
    AnimHelper() = default;
    virtual ~AnimHelper();
    AnimHelper(const AnimHelper&) = delete;
    AnimHelper& operator=(const AnimHelper&) = delete;

    void SetImage(Image* newImage, int32_t atX, int32_t atY);
    // mode "once" plays every cel in order, "pingpong" forth and back (both without regard to
    // case); any other text is a frame list ("3:20,2,1", frames 1-based) played once. A pause of
    // basePause plus a random share of randomPause comes before each run; a frameDelay above 0
    // replaces the frame delay. Set the image first: the animation is fitted to its cels.
    void SetAnimation(const std::string& mode, int32_t newBasePause, int32_t newRandomPause, int32_t newFrameDelay);
    // One tick; true when the shown cel changed.
    bool Update();
    // The shown cel, or nothing during a pause.
    void Draw(Graphics& g);
    // -1 while nothing is shown.
    int32_t GetCel() const { return cel; }

private:
    void DrawPause();
    void ShowCelAt(int32_t t);

    int32_t ticks = 0;
    int32_t pause = 0;
    std::unique_ptr<AnimInfo> anim;
    int32_t basePause = 0;
    int32_t randomPause = 0;
    int32_t cel = -1;
    int32_t frameDelay = 8;
    Image* image = nullptr;
    int32_t cels = 0;
    int32_t x = 0;
    int32_t y = 0;
};

} // namespace Vorn
