// Traffic horns and the convoy's sirens.
#include <cmath>
#include <vector>

#include "art/sound/Sounds.h"
#include "art/sound/Synth.h"
#include "platform/Audio.h"

using namespace synth;

namespace {

/// Attack and release of a held horn tone between `on` and `off` seconds.
float Gate(float t, float on, float off, float attack, float release) {
  if (t < on || t > off) return 0;
  return std::fmin(1.f, std::fmin((t - on) / attack, (off - t) / release));
}

/// A siren tone following `freq` (Hz per sample, one period of a loop): the frequencies are scaled by a hair
/// so that the loop holds a whole number of cycles and wraps without a seam.
Buffer SirenTone(const std::vector<float>& freq, float (*voice)(double)) {
  double cycles = 0;
  for (float f : freq) cycles += f / kRate;
  const double scale = std::round(cycles) / cycles;
  Buffer b(freq.size());
  double ph = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    b[i] = voice(ph);
    ph += freq[i] * scale / kRate;
  }
  return b;
}

}  // namespace

namespace sounds {

std::unique_ptr<AudioClip> Horn1() {
  // The everyday car horn: two square-ish tones a minor third apart, a little flat as the diaphragm starts.
  Buffer b = Silence(0.55f);
  double a = 0, c = 0;
  LowPass lp;
  lp.Set(3500);
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = TimeOf(i);
    const float bend = 1.f - 0.04f * FastExp(-t * 60.f);
    a += 420.f * bend / kRate;
    c += 500.f * bend / kRate;
    const float v = Square(a, 5) + Square(c, 5);
    b[i] = lp(v) * Gate(t, 0, 0.55f, 0.008f, 0.05f);
  }
  Saturate(b, 1.5f);
  return ToClip(std::move(b), 0.85f);
}

std::unique_ptr<AudioClip> Horn2() {
  // A bright double toot.
  Buffer b = Silence(0.5f);
  double a = 0, c = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = TimeOf(i);
    a += 620.f / kRate;
    c += 740.f / kRate;
    const float gate = Gate(t, 0, 0.18f, 0.006f, 0.025f) + Gate(t, 0.26f, 0.47f, 0.006f, 0.03f);
    b[i] = (Saw(a, 6) + 0.8f * Saw(c, 6)) * gate;
  }
  Saturate(b, 1.4f);
  return ToClip(std::move(b), 0.8f);
}

std::unique_ptr<AudioClip> Horn3() {
  // A long, low bus honk with a touch of wobble that sags at the end.
  Buffer b = Silence(0.75f);
  double a = 0, c = 0;
  LowPass lp;
  lp.Set(2500);
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = TimeOf(i);
    const float sag = t > 0.6f ? 1.f - 0.2f * (t - 0.6f) : 1.f;
    const float wob = 1.f + 0.006f * Sine(5.5 * t);
    a += 300.f * sag * wob / kRate;
    c += 357.f * sag * wob / kRate;
    b[i] = lp(Saw(a, 10) + Saw(c, 10)) * Gate(t, 0, 0.75f, 0.015f, 0.08f);
  }
  Saturate(b, 1.5f);
  return ToClip(std::move(b), 0.85f);
}

std::unique_ptr<AudioClip> Siren() {
  // Police wail: up over 0.6 s, down over 0.4 s, twice in the loop.
  std::vector<float> freq(size_t(2 * kRate));
  for (size_t i = 0; i < freq.size(); ++i) {
    const float u = std::fmod(TimeOf(i), 1.f);
    const float shape = u < 0.6f ? 0.5f - 0.5f * std::cos(3.14159265f * u / 0.6f)
                                 : 0.5f + 0.5f * std::cos(3.14159265f * (u - 0.6f) / 0.4f);
    freq[i] = 680.f + 620.f * shape;
  }
  Buffer b = SirenTone(freq, [](double ph) { return Sine(ph) + 0.3f * Sine(2 * ph) + 0.15f * Sine(3 * ph); });
  Saturate(b, 1.2f);
  return ToClip(std::move(b), 0.8f);
}

std::unique_ptr<AudioClip> AmbulanceSiren() {
  // Hi-lo: 960 and 770 Hz for 0.4 s each with a short glide between, twice in the loop.
  std::vector<float> freq(size_t(1.6f * kRate));
  constexpr float kGlide = 0.012f;
  for (size_t i = 0; i < freq.size(); ++i) {
    const float u = std::fmod(TimeOf(i), 0.8f);
    float hi;  // 1 on the high tone, 0 on the low one
    if (u < kGlide) hi = u / kGlide;
    else if (u < 0.4f) hi = 1;
    else if (u < 0.4f + kGlide) hi = 1 - (u - 0.4f) / kGlide;
    else hi = 0;
    freq[i] = 770.f + 190.f * hi;
  }
  Buffer b = SirenTone(freq, [](double ph) { return Square(ph, 3); });
  Saturate(b, 1.2f);
  return ToClip(std::move(b), 0.8f);
}

}  // namespace sounds
