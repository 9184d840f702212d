#include "game/board/ParticleMgr.h"

#include "game/items/drawing/GameStrings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vorn {

namespace {

constexpr int32_t SparkleLifetime = 20;
constexpr float MoneyDisplayX = 20.0f;
constexpr float MoneyDisplayY = 70.0f;
constexpr int32_t MoneyLineSpread = 20;
constexpr uint32_t MoneyColour = 0x890088;
constexpr float MoneyLineSpacing = 5.0f;
constexpr int32_t MoneyLifetime = 300;
// A line never holds more sparkles than this, whatever its length and spacing.
constexpr double MostSparkles = 10000.0;
// Room for a busy board's particles before the first tick.
constexpr size_t InitialRoom = 512;

} // namespace

ParticleMgr::ParticleMgr()
{
    particles.reserve(InitialRoom);
}

ParticleMgr::~ParticleMgr() = default;

void ParticleMgr::AddParticle(Particle& particle)
{
    particles.emplace_back(&particle);
}

void ParticleMgr::Update()
{
    if (paused)
        SetPaused(false);
    bool mark = false;
    // Survivors move down over the finished ones in one pass; the swaps move references
    // without counting them. The size is read again each round, for particles added meanwhile.
    size_t kept = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle* particle = particles[i].Get();
        if (!particle->Update(*this)) {
            mark = true;
            continue;
        }
        if (particle->age >= 0 && particle->countsAsActive)
            mark = true;
        if (kept != i)
            particles[kept].Swap(particles[i]);
        ++kept;
    }
    // Only finished particles lie past the survivors now.
    while (particles.size() > kept)
        particles.pop_back();
    active = mark;
}

void ParticleMgr::Draw(Graphics& g)
{
    for (const RefPtr<Particle>& particle : particles) {
        if (particle->age >= 0)
            particle->Draw(g);
    }
}

void ParticleMgr::SetPaused(bool pause)
{
    if (pause == paused)
        return;
    paused = pause;
    for (const RefPtr<Particle>& particle : particles)
        particle->SetPaused(pause);
}

void ParticleMgr::Clear()
{
    particles.clear();
    active = true;
    paused = false;
}

Particle* ParticleMgr::FindByKind(int32_t kind) const
{
    for (const RefPtr<Particle>& particle : particles) {
        if (particle->kind == kind)
            return particle.Get();
    }
    return nullptr;
}

void ParticleMgr::AddSparkleLine(const FPoint& from, const FPoint& to, int32_t delaySpread, uint32_t colour,
                                 float spacing)
{
    const double dx = double { to.x } - from.x;
    const double dy = double { to.y } - from.y;
    // A spacing of 0 or less, or a NaN, makes the single sparkle at the start.
    const double perSpacing = spacing > 0.0f ? std::sqrt(dx * dx + dy * dy) / spacing : 0.0;
    const int32_t n = perSpacing >= 1.0 ? static_cast<int32_t>(std::min(perSpacing, MostSparkles)) : 1;
    for (int32_t i = 0; i < n; ++i) {
        const RefPtr<Particle> sparkle(new Particle(Particle::Sparkle));
        sparkle->lifetime = SparkleLifetime;
        sparkle->colour = colour;
        const double f = static_cast<double>(i) / n;
        sparkle->x = static_cast<float>(from.x + f * dx);
        sparkle->y = static_cast<float>(from.y + f * dy);
        sparkle->age = -static_cast<int32_t>(std::floor(static_cast<double>(i) * delaySpread / n));
        AddParticle(*sparkle);
    }
}

void ParticleMgr::AddMoneyEffect(const FPoint& point, int32_t amount)
{
    const FPoint display(MoneyDisplayX, MoneyDisplayY);
    AddSparkleLine(point, display, MoneyLineSpread, MoneyColour, MoneyLineSpacing);
    const RefPtr<Particle> money(new Particle(Particle::Money));
    money->fromX = money->x = point.x;
    money->fromY = money->y = point.y;
    money->toX = display.x;
    money->toY = display.y;
    money->lifetime = MoneyLifetime;
    money->text = DualString("+") + FormatNumber(amount, true);
    AddParticle(*money);
}

} // namespace Vorn
