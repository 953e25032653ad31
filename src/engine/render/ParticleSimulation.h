#pragma once
/// The particle step of a frame, run by the engine headless and rendered alike (the renderer only draws):
/// every emitter on an active object ages, moves and emits its particles by the frame's scaled time. An
/// emitter that is off (its object inactive in the hierarchy, or the component disabled) drops its
/// particles at once, so none of them come back when it is switched on again.
#include <cstdint>

class ParticleSystem;
class Scene;

class ParticleSimulation {
public:
  enum class Effect { Smoke, Rain, Sparks, Halo, Confetti };

  /// One step of `dt` seconds for every emitter of the scene.
  void Step(Scene& scene, float dt);
  /// Starts the emission noise afresh (a scene's particles come out the same in every run).
  void Reseed() { rng_ = kSeed; }

private:
  static constexpr uint32_t kSeed = 0x9E3779B9u;
  void Advance(ParticleSystem& ps, Effect kind, float dt);
  void Emit(ParticleSystem& ps, Effect kind, float dt);
  float Rand01();
  float RandRange(float a, float b) { return a + (b - a) * Rand01(); }
  uint32_t rng_ = kSeed;
};
