// Engine sounds: the auto-rickshaw's two-stroke putter, the car's four-cylinder hum and the droning layer
// that joins at the higher gears. The camera's engine source plays around pitch 0.5, so the loops are
// voiced about an octave above a real idle.
#include <cmath>

#include "art/sound/Sounds.h"
#include "art/sound/Synth.h"
#include "platform/Audio.h"

using namespace synth;

namespace {

/// One firing of the two-stroke: a falling thump, a puff of exhaust noise and a sharp crack at the start.
Buffer Putt(Noise& rng, float amp, float thumpHz, float puff) {
  Buffer p = Silence(0.07f);
  Svf lp, snapLp;
  lp.Set(1200, 0.7f);
  snapLp.Set(3500, 0.7f);
  double ph = 0;
  Decay bend(90), body(48), exhaust(70), snap(500);
  for (size_t i = 0; i < p.size(); ++i) {
    ph += thumpHz * (1.f + 0.8f * bend()) / kRate;
    const float thump = Sine(ph) * body();
    lp.Run(rng.White());
    snapLp.Run(rng.White());
    const float smoke = lp.low * exhaust() * 2.f;
    const float crack = snapLp.low * snap() * 0.5f;
    p[i] = amp * (0.9f * thump + puff * smoke + crack);
  }
  return p;
}

/// A clunk of the kick-start lever.
Buffer Clunk(Noise& rng) {
  Buffer p = Silence(0.08f);
  LowPass lp;
  lp.Set(2500);
  for (size_t i = 0; i < p.size(); ++i) {
    const float t = TimeOf(i);
    p[i] = 0.5f * lp(rng.White()) * FastExp(-t * 70.f) * 2.f + 0.4f * Sine(170.0 * t) * FastExp(-t * 45.f);
  }
  return p;
}

/// Four-cylinder hum at phase `ph` of the firing frequency; `half` is half that rate (uneven cylinders).
float Hum(double ph, double half) {
  const float v = 0.55f * Sine(ph) + 0.9f * Sine(2 * ph + 0.1) + 0.45f * Sine(3 * ph + 0.3) +
                  0.3f * Sine(4 * ph + 0.5) + 0.18f * Sine(6 * ph + 0.2) + 0.1f * Sine(8 * ph + 0.7);
  return v * (1.f + 0.18f * Sine(half));
}

}  // namespace

namespace sounds {

std::unique_ptr<AudioClip> EngineLoopAuto() {
  constexpr int kFirings = 24;  // per second; the loop is one second, so every period fits whole
  Noise rng(11);
  Buffer b = Silence(1.f);
  const long n = long(b.size());
  for (int k = 0; k < kFirings; ++k) {
    const long at = long(k) * n / kFirings + long(rng.Range(-30.f, 30.f));
    AddWrapped(b, Putt(rng, rng.Range(0.8f, 1.f), rng.Range(100.f, 115.f), 0.6f), at);
  }
  // Rattle of the body panels, shaken by every firing.
  Buffer rattle(b.size());
  for (float& x : rattle) x = rng.White();
  Svf bp;
  bp.Set(1900, 4);
  Cyclic(rattle, [&](float x) { bp.Run(x); return bp.band; });
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = TimeOf(i);
    const float shake = 0.5f + 0.5f * Sine(kFirings * t);
    b[i] += 0.12f * rattle[i] * shake + 0.1f * Sine(2.0 * kFirings * t);
  }
  Saturate(b, 1.6f);
  return ToClip(std::move(b), 0.9f);
}

std::unique_ptr<AudioClip> EngineStartAuto() {
  Noise rng(12);
  Buffer b = Silence(2.3f);
  AddAt(b, Clunk(rng), long(0.04f * kRate));
  // Firing rate over time: slow compressions while kicked, a catch, a rev, then the idle of the loop.
  double phase = 0;
  bool caught = false;
  for (size_t i = size_t(0.25f * kRate); i < b.size(); ++i) {
    const float t = TimeOf(i);
    // The engine catching: firing rate, loudness, the thump's pitch and the exhaust's puff.
    struct Beat {
      float rate, amp, thump, puff;
    } beat;
    if (t < 0.95f) {
      beat = {5.f + 5.f * (t - 0.25f) / 0.7f, 0.35f, 65.f, 1.f};
    } else if (t < 1.35f) {
      const float u = (t - 0.95f) / 0.4f;
      beat = {12.f + 30.f * u * (2.f - u), 0.7f + 0.3f * u, 90.f + 50.f * u, 0.6f};
    } else {
      beat = {24.f + 18.f * FastExp(-(t - 1.35f) * 5.f), 0.9f, 108.f, 0.6f};
    }
    auto [rate, amp, thump, puff] = beat;
    const double before = phase;
    phase += rate / kRate;
    if (std::floor(phase) != std::floor(before)) {
      if (t >= 0.95f && !caught) {
        caught = true;
        amp = 1.2f;  // the first real bang
      }
      AddAt(b, Putt(rng, amp * rng.Range(0.85f, 1.f), thump * rng.Range(0.95f, 1.05f), puff), long(i));
    }
  }
  Saturate(b, 1.6f);
  Fade(b, 0.002f, 0.08f);
  return ToClip(std::move(b), 0.9f);
}

std::unique_ptr<AudioClip> EngineLoopCar() {
  constexpr double kFiring = 50;  // Hz; whole periods in the one-second loop
  Noise rng(21);
  Buffer b = Silence(1.f);
  Buffer intake(b.size());
  for (float& x : intake) x = rng.White();
  Svf lp;
  lp.Set(300, 0.7f);
  Cyclic(intake, [&](float x) { lp.Run(x); return lp.low; });
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = TimeOf(i);
    const float pulse = 0.6f + 0.4f * Sine(kFiring * t);
    b[i] = Hum(kFiring * t, kFiring * 0.5 * t) + 0.5f * intake[i] * pulse;
  }
  Saturate(b, 1.5f);
  return ToClip(std::move(b), 0.85f);
}

std::unique_ptr<AudioClip> EngineStartCar() {
  Noise rng(22);
  Buffer b = Silence(1.8f);
  constexpr float kCatch = 0.72f;
  double crank = 0, starter = 0, firing = 0;
  Svf lp;
  lp.Set(300, 0.7f);
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = TimeOf(i);
    lp.Run(rng.White());
    // Starter motor: a geared whine pulsing with each compression, gone shortly after the catch.
    const float crankRate = 9.5f + 1.5f * t / kCatch;
    crank += crankRate / kRate;
    starter += (210.f + 25.f * t) / kRate;
    const float comp = 0.55f + 0.45f * Sine(crank);
    const float starterGain = t < kCatch ? 1.f : FastExp(-(t - kCatch) * 25.f);
    float v = starterGain * (0.35f * Saw(starter, 4) * comp * comp + 0.5f * Sine(crank * 4) * comp);
    // The engine itself: catches, revs up, settles on the loop's idle.
    if (t >= kCatch) {
      const float u = t - kCatch;
      const float f = u < 0.28f ? 25.f + 70.f * (u / 0.28f) : 50.f + 45.f * FastExp(-(u - 0.28f) * 6.f);
      firing += f / kRate;
      const float gain = std::fmin(1.f, u / 0.04f);
      v += gain * (Hum(firing, firing * 0.5) + 0.5f * lp.low);
    }
    b[i] = v;
  }
  Saturate(b, 1.5f);
  Fade(b, 0.005f, 0.1f);
  return ToClip(std::move(b), 0.85f);
}

std::unique_ptr<AudioClip> Humming() {
  // Two seconds; every partial (and the beating between 110 and 110.5 Hz) fits a whole number of times.
  Noise rng(31);
  Buffer b = Silence(2.f);
  Buffer road(b.size());
  for (float& x : road) x = rng.White();
  Svf bp;
  bp.Set(350, 0.8f);
  Cyclic(road, [&](float x) { bp.Run(x); return bp.band; });
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = TimeOf(i);
    const float drone = 0.5f * Sine(55 * t) + 0.8f * Sine(110 * t) + 0.6f * Sine(110.5 * t) +
                        0.35f * Sine(165 * t + 0.25) + 0.2f * Sine(220.5 * t) + 0.1f * Sine(330 * t + 0.5);
    b[i] = (drone + 0.35f * road[i]) * (1.f + 0.12f * Sine(0.5 * t));
  }
  return ToClip(std::move(b), 0.8f);
}

}  // namespace sounds
