// Crash, pickups, weather and the UI click.
#include <cmath>

#include "art/sound/Sounds.h"
#include "art/sound/Synth.h"
#include "platform/Audio.h"

using namespace synth;

namespace {

/// A short decaying sine, for glass, sparkles and raindrops.
Buffer Ping(float hz, float seconds, float decay, float amp) {
  Buffer p = Silence(seconds);
  Decay env(decay);
  for (size_t i = 0; i < p.size(); ++i) {
    const float t = TimeOf(i);
    p[i] = amp * Sine(double(hz) * t) * env() * std::fmin(1.f, t * 2000.f);
  }
  return p;
}

}  // namespace

namespace sounds {

std::unique_ptr<AudioClip> Crash() {
  Noise rng(41);
  Buffer b = Silence(1.3f);
  // Body: a falling thump under a burst of noise that darkens as it dies.
  Svf burst;
  double thump = 0;
  constexpr float kPartials[][3] = {  // Hz, level, decay: bent sheet metal rings inharmonically
      {383, 0.30f, 3.5f}, {871, 0.28f, 4.5f}, {1407, 0.22f, 5.f}, {2131, 0.2f, 6.5f},
      {2957, 0.15f, 8.f}, {3779, 0.12f, 10.f}, {4621, 0.08f, 13.f}};
  float start[7];
  for (float& s : start) s = rng.Range(0, 1);
  Decay ring[7] = {Decay(kPartials[0][2]), Decay(kPartials[1][2]), Decay(kPartials[2][2]), Decay(kPartials[3][2]),
                   Decay(kPartials[4][2]), Decay(kPartials[5][2]), Decay(kPartials[6][2])};
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = TimeOf(i);
    thump += (40.f + 45.f * FastExp(-t * 15.f)) / kRate;
    burst.Set(500.f + 6000.f * FastExp(-t * 8.f), 0.7f);
    burst.Run(rng.White());
    float v = 0.9f * Sine(thump) * FastExp(-t * 10.f);
    v += 1.1f * burst.low * FastExp(-t * 6.f) * std::fmin(1.f, t / 0.003f);
    const float wobble = 1.f + 0.003f * Sine(7.0 * t);
    float metal = 0;
    for (int k = 0; k < 7; ++k) metal += kPartials[k][1] * Sine(start[k] + kPartials[k][0] * wobble * t) * ring[k]();
    b[i] = v + metal * std::fmin(1.f, t / 0.002f);
  }
  // Debris and glass settling.
  for (int k = 0; k < 14; ++k) {
    const float at = rng.Range(0.08f, 0.9f);
    AddAt(b, Ping(rng.Range(2500, 6000), 0.06f, 60.f, 0.18f * FastExp(-at * 2.f)), long(at * kRate));
  }
  Saturate(b, 1.5f);
  Fade(b, 0, 0.1f);
  return ToClip(std::move(b), 0.95f);
}

std::unique_ptr<AudioClip> Coin() {
  // The classic two-note blip, B5 then E6.
  Buffer b = Silence(0.3f);
  double ph = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = TimeOf(i);
    const bool second = t >= 0.075f;
    ph += (second ? 1318.5f : 987.8f) / kRate;
    const float env = second ? FastExp(-(t - 0.075f) * 12.f) : 1.f;
    b[i] = Square(ph, 4) * env * std::fmin(1.f, t / 0.002f);
  }
  Fade(b, 0, 0.02f);
  return ToClip(std::move(b), 0.8f);
}

std::unique_ptr<AudioClip> Fuel() {
  // Three glugs rising in pitch, a slosh under them and a small chime when the can is in.
  Noise rng(51);
  Buffer b = Silence(0.6f);
  constexpr float kGlugs[][3] = {{0.f, 160, 380}, {0.14f, 190, 430}, {0.28f, 230, 520}};
  for (const auto& g : kGlugs) {
    Buffer p = Silence(0.12f);
    double ph = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      const float t = TimeOf(i);
      ph += (g[1] + (g[2] - g[1]) * std::pow(std::fmin(t / 0.09f, 1.f), 0.7f)) / kRate;
      p[i] = Sine(ph) * FastExp(-t * 30.f) * std::fmin(1.f, t / 0.004f);
    }
    AddAt(b, p, long(g[0] * kRate));
  }
  LowPass lp;
  lp.Set(600);
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = TimeOf(i);
    const float slosh = t < 0.45f ? std::sin(3.14159265f * t / 0.45f) : 0.f;
    b[i] += 0.6f * lp(rng.White()) * slosh;
    if (t >= 0.42f) {
      const float u = t - 0.42f;
      b[i] += 0.25f * (Sine(1568.0 * u) + 0.6f * Sine(2349.0 * u)) * FastExp(-u * 14.f);
    }
  }
  Fade(b, 0, 0.03f);
  return ToClip(std::move(b), 0.85f);
}

std::unique_ptr<AudioClip> Star() {
  // A quick rising arpeggio in C with a shimmer of tiny high pings.
  Noise rng(61);
  Buffer b = Silence(0.75f);
  constexpr float kNotes[] = {1046.5f, 1318.5f, 1568.f, 2093.f, 2637.f};
  for (int k = 0; k < 5; ++k) {
    Buffer p = Silence(0.5f);
    for (size_t i = 0; i < p.size(); ++i) {
      const float t = TimeOf(i);
      p[i] = (Sine(double(kNotes[k]) * t) + 0.4f * Sine(2.01 * kNotes[k] * t)) * FastExp(-t * 9.f) *
             std::fmin(1.f, t / 0.002f);
    }
    AddAt(b, p, long(0.05f * k * kRate));
  }
  for (int k = 0; k < 24; ++k)
    AddAt(b, Ping(rng.Range(3000, 7000), 0.08f, 40.f, 0.15f), long(rng.Range(0.05f, 0.6f) * kRate));
  Fade(b, 0, 0.05f);
  return ToClip(std::move(b), 0.8f);
}

std::unique_ptr<AudioClip> Rain() {
  // Two seconds of hiss and drops; the noise is filtered round the loop and the drops wrap, so no seam.
  Noise rng(71);
  Buffer b(size_t(2 * kRate));
  for (float& x : b) x = rng.White();
  Svf hp;
  hp.Set(500, 0.7f);
  Cyclic(b, [&](float x) { hp.Run(x); return hp.high; });
  LowPass lp;
  lp.Set(5000);
  Cyclic(b, [&](float x) { return lp(x); });
  for (size_t i = 0; i < b.size(); ++i) b[i] *= 0.5f * (1.f + 0.15f * Sine(0.5 * TimeOf(i)));
  for (int k = 0; k < 300; ++k)
    AddWrapped(b, Ping(rng.Range(1500, 4500), 0.008f, 600.f, rng.Range(0.1f, 0.4f)),
               long(rng.Range(0, 2.f) * kRate));
  return ToClip(std::move(b), 0.7f);
}

std::unique_ptr<AudioClip> Click() {
  Noise rng(81);
  Buffer b = Silence(0.05f);
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = TimeOf(i);
    b[i] = Sine(1800.0 * t) * FastExp(-t * 220.f) + 0.4f * Sine(3150.0 * t) * FastExp(-t * 400.f) +
           0.5f * rng.White() * FastExp(-t * 2000.f);
  }
  Fade(b, 0, 0.005f);
  return ToClip(std::move(b), 0.7f);
}

}  // namespace sounds
