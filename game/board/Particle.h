#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/RecycledStorage.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstdint>

namespace Vorn {

class Graphics;
class ParticleMgr;

// A short-lived effect of the play field: a kind, an age in ticks and a lifetime. A negative age
// is a start delay: the particle neither moves nor draws until its age reaches 0. Reference
// counted; a ParticleMgr keeps it until Update answers false. Main thread only.
class Particle : public RefCount, public RecycledStorage {
public:
    enum Kind : int32_t {
        // Draws nothing and does not move: the base of particles with their own behaviour.
        Plain = 0,
        // Additive, tinted by the colour, its cels played over the lifetime.
        Sparkle = 1,
        // The Money power-up's coin and label: flies in for 20 ticks, then sheds sparkles.
        Money = 2,
        SpeedBolt = 3,
        // Moves and draws nothing.
        Mover = 4,
        // Falls a little faster every tick.
        HappyGas = 5,
        BigSmiley = 6,
        // Rises a pixel a tick and sways sideways.
        Heart = 7,
    };

    explicit Particle(int32_t particleKind);
    ~Particle() override;

    virtual void Draw(Graphics& g);
    // The manager was paused or resumed; nothing here.
    virtual void SetPaused(bool paused);
    // One tick; false when the particle has finished.
    virtual bool Update(ParticleMgr& manager);

    // 0xRRGGBB.
    uint32_t colour = 0xFFFFFF;
    // A live, started particle with this set keeps its manager active.
    bool countsAsActive = true;
    // 0 or less: no end.
    int32_t lifetime = 100;
    // The last ticks over which happy gas and the big smiley fade out.
    int32_t fadeLength = 0;
    // Where a heart's sideways sway starts, in degrees.
    int32_t phase = 0;
    float x = 0.0f;
    float y = 0.0f;
    // The path of the money label, the speed bolt and item particles.
    float fromX = 0.0f;
    float fromY = 0.0f;
    float toX = 0.0f;
    float toY = 0.0f;
    // The money label.
    DualString text;
    int32_t kind = Plain;
    int32_t age = 0;
    // Pixels per tick.
    float vx = 0.0f;
    float vy = 0.0f;

protected:
    // 255, or the fade over the last fadeTicks of the lifetime.
    int32_t FadeAlpha(int32_t fadeTicks) const;

private:
    void EmitMoneySparkles(ParticleMgr& manager);
    void DrawMoney(Graphics& g);
};

} // namespace Vorn
