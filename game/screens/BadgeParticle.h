#pragma once

#include "game/board/Particle.h"

#include "VornAppFramework/base/DualString.h"

#include <cstdint>

namespace Vorn {

class EndLevelScreen;
class Image;

// The expert or perfect badge of the results page: it lands scaled down from four times its size
// at the customers panel's corner, shows "+bonus", sends a line of sparks to the bonus line at
// age 25, fades the bonus line in from 26 to 65 and counts the bonus (and the total with it) up
// from 65 to 115. It lives until the page clears its particles.
class BadgeParticle : public Particle {
public:
    static constexpr int32_t ExpertKind = 1;
    static constexpr int32_t PerfectKind = 2;

    BadgeParticle(EndLevelScreen& owner, int32_t badgeKind, int32_t bonusAmount);

    void Draw(Graphics& g) override;
    bool Update(ParticleMgr& manager) override;
    // A newer badge takes the place: an expert badge shrinks into the corner, a perfect one stays.
    void ShrinkAway(ParticleMgr& manager);

    int32_t GetBadgeKind() const { return badgeKind; }

private:
    EndLevelScreen& screen;
    Image* picture = nullptr;
    DualString moneyText;
    int32_t textX = 0;
    int32_t textY = 0;
    int32_t countFrom = 0;
    int32_t countTo = 0;
    int32_t totalAtStart = 0;
    float sparkX = 0.0f;
    float sparkY = 0.0f;
    int32_t badgeKind = ExpertKind;
    int32_t bonus = 0;
    bool ended = false;
};

// A replaced expert badge flying to the corner of the page while it shrinks to 0.4.
class MiniBadgeParticle : public Particle {
public:
    static constexpr float TargetX = 580.0f;
    static constexpr float TargetY = 220.0f;

    MiniBadgeParticle(Image* badgePicture, float startX, float startY);

    void Draw(Graphics& g) override;

private:
    Image* picture = nullptr;
};

} // namespace Vorn
