/*
 * Keeps the sounding clicks packed at the front of a fixed array, oldest first. ButtonClick
 * appends, Advance ages and compacts, and the span from Now views that same array, so either call
 * changes what it shows.
 */
#include "platform/InterfaceSound.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"

namespace InterfaceSound {
namespace {
constexpr int kMaxPlaying = 4;  // a burst of taps keeps its latest clicks
Playing g_playing[kMaxPlaying];
int g_count = 0;
uint32_t g_serial = 0;
}  // namespace

void ButtonClick() {
  const AudioClip* click = AssetTraits<AudioClip>::Find("click");
  if (!click || click->length() <= 0) return;
  if (g_count == kMaxPlaying) {
    // Rotating brings the oldest entry to the end, where the lowered count lets the new click
    // overwrite it.
    std::rotate(g_playing, g_playing + 1, g_playing + kMaxPlaying);
    --g_count;
  }
  g_playing[g_count++] = {click, 0, ++g_serial};
}

std::span<const Playing> Now() { return {g_playing, size_t(g_count)}; }

void Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  int kept = 0;
  for (int i = 0; i < g_count; ++i) {
    Playing p = g_playing[i];
    p.time += seconds;
    if (p.time < p.clip->length()) g_playing[kept++] = p;
  }
  g_count = kept;
}
}  // namespace InterfaceSound
