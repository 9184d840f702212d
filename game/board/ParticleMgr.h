#pragma once

#include "game/board/Particle.h"

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/resources/RefCount.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorn {

class Graphics;

// The particles of one screen, in the order they were added. The board ticks its manager in its
// tick and draws it after the seats; the manager updates every particle once a tick, draws the
// started ones and drops the finished ones. Updating does not allocate: the list only grows
// when particles are added. Main thread only.
class ParticleMgr {
public:
    ParticleMgr();
    virtual ~ParticleMgr();
    ParticleMgr(const ParticleMgr&) = delete;
    ParticleMgr& operator=(const ParticleMgr&) = delete;

    // Adds the manager's own reference; particles added during an update are updated in the
    // same pass.
    void AddParticle(Particle& particle);
    // Lifts a pause first, then updates every particle in order, removing the finished ones.
    void Update();
    // Every particle whose age is 0 or more, in order.
    void Draw(Graphics& g);
    // Tells every particle when the state changes.
    void SetPaused(bool pause);
    void Clear();
    // The first particle of the kind; null when none.
    Particle* FindByKind(int32_t kind) const;
    // Sparkles (lifetime 20) every spacing pixels along the segment, at least one at its start;
    // the later ones start up to delaySpread ticks later.
    void AddSparkleLine(const FPoint& from, const FPoint& to, int32_t delaySpread, uint32_t colour, float spacing);
    // The Money power-up: sparkles from the point to the money display, then the coin with "+"
    // and the amount flying there.
    void AddMoneyEffect(const FPoint& point, int32_t amount);

    // After the last update some started particle that counts was alive, or a particle ended.
    bool IsActive() const { return active; }
    bool IsPaused() const { return paused; }
    size_t GetCount() const { return particles.size(); }
    // In the order they were added; valid until the next Add, Update or Clear.
    const std::vector<RefPtr<Particle>>& GetParticles() const { return particles; }

private:
    bool active = true;
    std::vector<RefPtr<Particle>> particles;
    bool paused = false;
};

} // namespace Vorn
