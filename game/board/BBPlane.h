#pragma once

#include "game/board/Particle.h"

#include "VornAppFramework/base/DualString.h"

#include <cstdint>
#include <vector>

namespace Vorn {

class Board;
class Image;
class SoundInstance;

// The plane that pulls the hint banner across the top of the play field, right to left, 2 pixels
// a tick from x 850 at y 140 (1 while the whole banner text is in view), its engine looping and
// fading over the last 50 pixels before the banner's end leaves the screen. Then the robot flies
// home (an inbound BBExit after 20 ticks).
// Bumps run along the banner cloth in two trains. The board outlives its particles.
class BBPlane : public Particle {
public:
    static constexpr int32_t StartX = 850;
    static constexpr int32_t LineY = 140;
    static constexpr int32_t Speed = 2;
    static constexpr int32_t ReadingSpeed = 1;
    static constexpr int32_t FadePixels = 50;
    static constexpr int32_t HomeDelay = 20;

    BBPlane(Board& owner, const DualString& bannerText);
    ~BBPlane() override;

    void Draw(Graphics& g) override;
    bool Update(ParticleMgr& manager) override;
    // The engine pauses with the particles and goes on with them.
    void SetPaused(bool paused) override;

    int32_t GetX() const { return planeX; }
    // The text width plus 120.
    int32_t GetBannerLength() const { return bannerLength; }
    // Where the banner's right end is, less the plane's own lead: the flight ends when it reaches 0.
    int32_t GetTailX() const { return planeX + tailOffset + 241; }
    // The left end of the banner text.
    int32_t GetTextX() const;
    // The whole text, not an empty one, lies inside the board.
    bool IsTextInView() const;
    // The cel of the robot's head: it turns toward the player while the plane is in view.
    static int32_t HeadCel(int32_t atX);
    const std::vector<float>& GetLeadWaves() const { return leadWaves; }
    const std::vector<float>& GetTrailWaves() const { return trailWaves; }

private:
    void StopEngine();
    // Moves a train of bumps along and keeps one starting every wave width.
    void MoveWaves(std::vector<float>& waves, float first, float speed, float limit);
    void DrawBanner(Graphics& g);

    Board* board = nullptr;
    int32_t bannerLength = 0;
    int32_t textWidth = 0;
    // The text width plus 8.
    int32_t tailOffset = 0;
    int32_t planeX = StartX;
    int32_t planeY = LineY;
    // Owned by the sound manager; this particle releases it.
    SoundInstance* engine = nullptr;
    bool engineStarted = false;
    DualString text;
    Image* wave = nullptr;
    int32_t waveWidth = 0;
    // Positions of the bumps from the banner's left end, oldest first.
    std::vector<float> leadWaves;
    std::vector<float> trailWaves;
};

} // namespace Vorn
