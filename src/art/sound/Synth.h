#pragma once
/// Small building blocks for the procedural sounds: a fast table sine, a seeded noise source, filters and
/// envelope helpers. Everything works on plain float buffers at one sample rate.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class AudioClip;

namespace synth {

inline constexpr int kRate = 22050;
inline constexpr float kTwoPi = 6.28318530718f;

inline constexpr int kSineTable = 4096;
/// kSineTable + 1 entries of one period (the last repeats the first, for interpolation).
const float* SineTable();

/// sin(2π · cycles), from a table; plenty for tones that end up in a game mix.
inline float Sine(double cycles) {
  double p = cycles - double(int64_t(cycles));  // cheaper than floor, a call on baseline x86-64
  if (p < 0) p += 1;
  const double x = p * kSineTable;
  int i = int(x);
  if (i >= kSineTable) i = kSineTable - 1;
  const float f = float(x - i);
  const float* t = SineTable();
  return t[i] + (t[i + 1] - t[i]) * f;
}

using Buffer = std::vector<float>;

/// Deterministic noise, so every start-up makes the very same sounds.
class Noise {
public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  /// Uniform in [-1, 1).
  float White() { return float(int32_t(Next())) * (1.f / 2147483648.f); }
  /// Uniform in [a, b).
  float Range(float a, float b) { return a + (b - a) * float(Next() >> 8) * (1.f / 16777216.f); }

private:
  uint32_t s_;
};

/// One-pole low-pass; `cutoff` in Hz.
class LowPass {
public:
  void Set(float cutoff) { a_ = 1.f - std::exp(-kTwoPi * cutoff / kRate); }
  float operator()(float x) { return y_ += a_ * (x - y_); }

private:
  float a_ = 1, y_ = 0;
};

/// State-variable filter (Chamberlin): low, band and high outputs of one second-order section. It runs
/// twice per sample, which keeps it stable up to a quarter of the sample rate for q of 0.5 and above.
class Svf {
public:
  void Set(float cutoff, float q) {
    f_ = 2.f * std::sin(3.14159265f * std::fmin(cutoff, kRate * 0.25f) / (2.f * kRate));
    damp_ = 1.f / std::fmax(q, 0.5f);
  }
  void Run(float x) {
    for (int k = 0; k < 2; ++k) {
      low += f_ * band;
      high = x - low - damp_ * band;
      band += f_ * high;
    }
  }
  float low = 0, band = 0, high = 0;

private:
  float f_ = 0.1f, damp_ = 1;
};

/// e^(−rate·t) stepped one sample at a time: a multiply instead of an exponential.
class Decay {
public:
  explicit Decay(float rate) : k_(std::exp(-rate / kRate)) {}
  float operator()() {
    const float v = v_;
    v_ *= k_;
    return v;
  }

private:
  float v_ = 1, k_;
};

inline Buffer Silence(float seconds) { return Buffer(size_t(seconds * kRate + 0.5f), 0.f); }
inline float TimeOf(size_t i) { return float(i) / kRate; }

/// Linear fade in and out over the given seconds.
void Fade(Buffer& b, float in, float out);
/// Scales so that the loudest sample reaches `peak`, then clamps to [-1, 1].
void Normalize(Buffer& b, float peak);
/// Gentle saturation that keeps small signals as they are (a rational stand-in for tanh).
inline float Warm(float x) {
  if (x >= 3.f) return 1.f;
  if (x <= -3.f) return -1.f;
  const float x2 = x * x;
  return x * (27.f + x2) / (27.f + 9.f * x2);
}

/// Scales the loudest sample to 1, then saturates with `drive` (1 barely colours, 2 growls).
void Saturate(Buffer& b, float drive);

/// e^x to about five digits, several times cheaper than std::exp; envelopes call it for every sample.
inline float FastExp(float x) {
  float y = x * 1.44269504f;
  if (y < -126.f) return 0.f;
  if (y > 126.f) y = 126.f;
  int i = int(y);
  if (float(i) > y) --i;
  const float f = y - float(i);
  const float p = 1.f + f * (0.6931472f + f * (0.2402265f + f * (0.0555041f + f * 0.0096139f)));
  const uint32_t bits = uint32_t(i + 127) << 23;
  float scale;
  std::memcpy(&scale, &bits, sizeof scale);
  return scale * p;
}

/// Runs a stateful per-sample process over a looping buffer twice and keeps the second pass, so that the
/// filter state at the end matches the start and the loop has no seam.
template <class F>
void Cyclic(Buffer& b, F&& process) {
  for (float x : b) process(x);
  for (float& x : b) x = process(x);
}

/// Adds `src` into `dst` starting at sample `at`, wrapping past the end (for events in a loop).
void AddWrapped(Buffer& dst, const Buffer& src, long at);
/// Adds `src` into `dst` at sample `at`; what falls past the end is dropped.
void AddAt(Buffer& dst, const Buffer& src, long at);

/// Odd harmonics 1, 3, 5, … up to `count` of them: a rounded square wave at phase `cycles`.
float Square(double cycles, int count);
/// Harmonics 1 … `count`: a rounded sawtooth.
float Saw(double cycles, int count);

std::unique_ptr<AudioClip> ToClip(Buffer b, float peak);

/// Readies a clip's samples (at kRate) for the mixer: takes out its DC offset (which would only push the speakers off centre and
/// click where the clip starts and stops) and, for a clip that plays once, starts and ends it at silence
/// with a few milliseconds' fade. A loop keeps its seam: a constant shift leaves it as smooth as it was.
void Settle(Buffer& samples, bool loop);

}  // namespace synth
