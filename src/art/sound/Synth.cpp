#include "art/sound/Synth.h"

#include <algorithm>
#include <array>

#include "platform/Audio.h"

namespace synth {
const float* SineTable() {
  // One extra entry closes the turn, so a read just past the last step needs no wrap.
  static const std::array<float, kSineTable + 1> t = [] {
    std::array<float, kSineTable + 1> a{};
    for (int i = 0; i <= kSineTable; ++i) a[i] = float(std::sin(double(i) * 6.283185307179586 / kSineTable));
    return a;
  }();
  return t.data();
}

void Fade(Buffer& b, float in, float out) {
  const size_t n = b.size();
  const size_t ni = std::min(n, size_t(in * kRate)), no = std::min(n, size_t(out * kRate));
  for (size_t i = 0; i < ni; ++i) b[i] *= float(i) / float(ni);
  for (size_t i = 0; i < no; ++i) b[n - 1 - i] *= float(i) / float(no);
}

void Normalize(Buffer& b, float peak) {
  float m = 0;
  for (float x : b) m = std::max(m, std::fabs(x));
  // A silent buffer gets gain 0 instead of a division by zero.
  const float g = m > 1e-9f ? peak / m : 0.f;
  for (float& x : b) x = std::clamp(x * g, -1.f, 1.f);
}

void Saturate(Buffer& b, float drive) {
  // With the peak at 1 first, drive alone sets how hard the curve is pushed, however loud the mix.
  Normalize(b, 1.f);
  for (float& x : b) x = Warm(drive * x);
}

void AddWrapped(Buffer& dst, const Buffer& src, long at) {
  const long n = long(dst.size());
  if (n == 0) return;
  // The remainder keeps the sign of at: with n = 100, -30 stays -30, then becomes 70.
  long j = ((at % n) + n) % n;
  for (float x : src) {
    dst[size_t(j)] += x;
    if (++j == n) j = 0;
  }
}

void AddAt(Buffer& dst, const Buffer& src, long at) {
  for (size_t k = 0; k < src.size(); ++k) {
    const long j = at + long(k);
    if (j >= 0 && j < long(dst.size())) dst[size_t(j)] += src[k];
  }
}

// Harmonics by the recurrence sin(kθ) = 2 cos θ · sin((k−1)θ) − sin((k−2)θ): two table reads per sample.
float Square(double cycles, int count) {
  const float s1 = Sine(cycles), c2 = 2.f * Sine(cycles + 0.25);
  float prev = 0, cur = s1, v = 0;
  // A count of 3 runs to h = 5 and sums harmonics 1, 3 and 5; even ones only feed the recurrence.
  for (int h = 1; h <= 2 * count - 1; ++h) {
    if (h & 1) v += cur / float(h);
    const float next = c2 * cur - prev;
    prev = cur;
    cur = next;
  }
  return v;
}

float Saw(double cycles, int count) {
  const float s1 = Sine(cycles), c2 = 2.f * Sine(cycles + 0.25);
  float prev = 0, cur = s1, v = 0;
  for (int h = 1; h <= count; ++h) {
    v += cur / float(h);
    const float next = c2 * cur - prev;
    prev = cur;
    cur = next;
  }
  return v;
}

void Settle(Buffer& b, bool loop) {
  if (b.empty()) return;
  // A one-shot fades in and out; the offset is then taken out under the same fades, so that its ends stay
  // at silence and its mean comes to 0 exactly. The clip keeps the peak it was made with.
  float peak = 0;
  for (float x : b) peak = std::max(peak, std::fabs(x));
  Buffer shape(b.size(), 1.f);
  if (!loop) {
    Fade(b, 0.001f, 0.008f);
    Fade(shape, 0.001f, 0.008f);
  }
  double sum = 0, weight = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    sum += b[i];
    weight += shape[i];
  }
  if (weight <= 0) return;
  const float offset = float(sum / weight);
  for (size_t i = 0; i < b.size(); ++i) b[i] -= offset * shape[i];
  Normalize(b, peak);
}

std::unique_ptr<AudioClip> ToClip(Buffer b, float peak) {
  Normalize(b, peak);
  return std::make_unique<AudioClip>(std::move(b), kRate);
}

}  // namespace synth
