/*
 * Moves and emits particles on the CPU, with the emitter's `kind` string choosing the motion. For
 * each live emitter Step reserves room, clears it if switched off, then runs Advance before Emit,
 * so that new particles are not aged in the step that made them and the places of spent ones can
 * be refilled at once. Particles and emission debt live in the ParticleSystem; the simulation
 * holds just the noise state, which the emitters share, so adding or reordering emitters changes
 * the numbers the others draw.
 */
#include "engine/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

#include "platform/Rendering.h"
#include "platform/Scene.h"

using Effect = ParticleSimulation::Effect;

namespace {
Effect EffectOf(const ParticleSystem& ps) {
  const std::string& k = ps.kind;
  if (k == "Rain") return Effect::Rain;
  if (k == "Sparks") return Effect::Sparks;
  if (k == "Halo") return Effect::Halo;
  if (k == "Confetti") return Effect::Confetti;
  return Effect::Smoke;
}

int Capacity(const ParticleSystem& ps) { return math::Clamp(ps.maxParticles, 0, 20000); }
}  // namespace

// A xorshift step, which never takes a nonzero state to zero. The top 24 bits fit a float exactly,
// so the result runs from 0 to just below 1 and cannot round up to 1.
float ParticleSimulation::Rand01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return float(rng_ >> 8) * (1.f / 16777216.f);
}

void ParticleSimulation::Step(Scene& scene, float dt) {
  static const TypeInfo* tEmitter = TypeOf<ParticleSystem>();
  const auto& all = scene.ComponentsOf(tEmitter);
  for (size_t i = 0; i < all.size(); ++i) {
    if (!all[i]->alive()) continue;
    ParticleSystem& ps = *static_cast<ParticleSystem*>(all[i]);
    // Room for every particle from the start, so that switching an emitter on later allocates nothing.
    if (ps.particles.capacity() < size_t(Capacity(ps))) ps.particles.reserve(size_t(Capacity(ps)));
    if (!ps.enabled || !ps.gameObject().activeInHierarchy()) {
      ps.Clear();
      continue;
    }
    // Skips NaN as well as zero. It follows the switch-off test, so an emitter disabled while time
    // stands still is cleared all the same.
    if (!(dt > 0)) continue;
    const Effect kind = EffectOf(ps);
    Advance(ps, kind, dt);
    Emit(ps, kind, dt);
  }
}

namespace {
/// Ages every particle by `dt`, lets the spent ones go (each replaced by the last, which the drawing order
/// expects) and moves the others by `move`: one tight loop for each kind of emitter.
template <class Move>
void AgeAndMove(std::vector<Particle>& list, float dt, Move&& move) {
  Particle* const all = list.data();
  size_t live = list.size();
  for (size_t i = 0; i < live;) {
    Particle& p = all[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = all[--live];  // not aged yet: its turn comes now
      continue;
    }
    move(p);
    ++i;
  }
  list.resize(live);
}
}  // namespace

void ParticleSimulation::Advance(ParticleSystem& ps, Effect kind, float dt) {
  auto& list = ps.particles;
  switch (kind) {
    case Effect::Sparks:
      AgeAndMove(list, dt, [dt](Particle& p) {
        p.velocity.y -= 9.8f * dt;
        p.position += p.velocity * dt;
      });
      break;
    case Effect::Confetti: {
      // The inner clamp keeps a long step from reversing the velocity: dt = 0.1 leaves 0.88 of it,
      // dt = 1 leaves none.
      const float drag = 1.f - std::min(1.f, 1.2f * dt);
      AgeAndMove(list, dt, [dt, drag](Particle& p) {
        p.velocity.y -= 2.5f * dt;
        p.velocity *= drag;
        p.spin += dt * (4 + p.seed * 6);
        p.position += p.velocity * dt;
      });
      break;
    }
    case Effect::Smoke: {  // slows and drifts up
      const float drag = 1.f - std::min(1.f, 0.8f * dt);
      AgeAndMove(list, dt, [dt, drag](Particle& p) {
        // Damping against lift settles the rise at 0.35 / 0.8, about 0.44 units per second.
        p.velocity *= drag;
        p.velocity.y += 0.35f * dt;
        p.position += p.velocity * dt;
      });
      break;
    }
    case Effect::Halo: {
      const Vector3 origin = ps.transform().position();
      // Here velocity is the whole way covered in a lifetime, not a speed. Positions are rebuilt
      // from the emitter's present place, so the halo follows it.
      AgeAndMove(list, dt, [origin](Particle& p) { p.position = origin + p.velocity * (p.age / p.lifetime); });
      break;
    }
    case Effect::Rain: AgeAndMove(list, dt, [dt](Particle& p) { p.position += p.velocity * dt; }); break;
  }
}

void ParticleSimulation::Emit(ParticleSystem& ps, Effect kind, float dt) {
  if (!ps.isPlaying() || ps.rate <= 0 || !std::isfinite(ps.rate)) {
    // Dropping the debt avoids a burst on resuming; particles already out live on through Advance.
    ps.emitDebt = 0;
    return;
  }
  const int cap = Capacity(ps);
  const Matrix4 model = ps.transform().localToWorld();
  const Vector3 forward = math::Normalized(Vector3(model[2]));
  // Fractions carry over: a rate of 30 at dt = 1/60 adds 0.5, so one particle comes every second
  // step. The upper bound limits the backlog that builds up while the list is full.
  ps.emitDebt = std::min(ps.emitDebt + ps.rate * dt, float(cap) + 1);
  const float life = std::max(ps.lifetime, 0.01f);
  auto& list = ps.particles;
  while (ps.emitDebt >= 1 && list.size() < size_t(cap)) {
    ps.emitDebt -= 1;
    Particle p;
    const Vector3 local(RandRange(-0.5f, 0.5f) * ps.shapeSize.x, RandRange(-0.5f, 0.5f) * ps.shapeSize.y,
                        RandRange(-0.5f, 0.5f) * ps.shapeSize.z);
    p.position = Vector3(model * Vector4(local, 1));
    p.seed = Rand01();
    p.lifetime = life * RandRange(0.75f, 1.f);
    p.size = ps.startSize * RandRange(0.8f, 1.2f);
    p.color = ps.startColor;
    const Vector3 jitter(RandRange(-1, 1), RandRange(-1, 1), RandRange(-1, 1));
    switch (kind) {
      case Effect::Rain: p.velocity = Vector3(0.4f, -ps.startSpeed, -0.15f * ps.startSpeed) * RandRange(0.85f, 1.15f); break;
      case Effect::Sparks: p.velocity = (forward + jitter * 0.8f + Vector3(0, 0.8f, 0)) * ps.startSpeed; break;
      case Effect::Halo: p.velocity = math::Normalized(Vector3(jitter.x, jitter.y * 0.5f, jitter.z)) * ps.startSize * 1.5f; break;
      case Effect::Confetti: {
        p.velocity = (Vector3(0, 1.5f, 0) + jitter) * ps.startSpeed;
        p.spin = Rand01() * 6.28f;
        // Cheerful hues around the start colour.
        const float h = Rand01() * 6.f;
        // h is a hue on a wheel of six: 0 gives red, 1 yellow, 2 green, 4 blue. Half of it is then
        // mixed with half of the start colour.
        const float r = math::Clamp01(std::abs(h - 3) - 1), g = math::Clamp01(2 - std::abs(h - 2)),
                    b = math::Clamp01(2 - std::abs(h - 4));
        const Color& s = ps.startColor;
        p.color = Color(r * 0.5f + s.r * 0.5f, g * 0.5f + s.g * 0.5f, b * 0.5f + s.b * 0.5f, s.a);
        break;
      }
      case Effect::Smoke: p.velocity = forward * ps.startSpeed + jitter * (0.25f * ps.startSpeed) + Vector3(0, 0.2f, 0); break;
    }
    list.push_back(p);
  }
}
