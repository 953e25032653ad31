#!/usr/bin/env bash
# The mix a player hears, recorded from the mixer through SDL's disk driver over 30 s of level 1 driven by
# the autopilot: a level comfortable for an hour (RMS −24 … −14 dBFS), peaks held under −1 dBFS by the
# limiter, no DC offset, no clicks (where a clip starts, stops or loops) and left and right apart (sounds
# are placed where they happen on the road).
set -u
exe=$1
dir=$2
mkdir -p "$dir"
raw="$dir/mix.raw"
rm -f "$raw"

cat >"$dir/play.scn" <<'SCN'
prefs clear
prefs set SoundEnabled int 1
seed 4
load 3
autopilot on
frames 1800
SCN

if ! out=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
    "$exe" --windowed --script "$dir/play.scn" --prefs "$dir/prefs.json" --set services.db_path=:memory: 2>&1); then
  echo "the recorded run failed:"; echo "$out" | sed 's/^/  /'; exit 1
fi

# The device stream: 32-bit float stereo at 48 kHz (what the mixer asks SDL for).
python3 - "$raw" "$(dirname "$0")" <<'PY'
import math, sys
sys.path.insert(0, sys.argv[2])
import pcm
rate = pcm.RATE
whole_left, whole_right = pcm.load(sys.argv[1])
left, right = whole_left[2 * rate:], whole_right[2 * rate:]  # from 2 s in: the run is under way
if len(left) < rate * 20:
    sys.exit(f'only {len(left) / rate:.1f} s recorded')
db = lambda v: 20 * math.log10(max(v, 1e-12))
def rms(x):
    return math.sqrt(math.fsum(v * v for v in x) / len(x))
figures = {}
for name, x in (('left', left), ('right', right)):
    figures[name] = (db(rms(x)), db(max(max(x), -min(x))), math.fsum(x) / len(x))
apart = rms([l - r for l, r in zip(left, right)]) / max(rms([l + r for l, r in zip(left, right)]), 1e-12)
problems = []
for name, (level, peak, mean) in figures.items():
    print(f'{name}: RMS {level:.1f} dBFS, peak {peak:.2f} dBFS, mean {mean:+.5f}')
    if not -24 <= level <= -14: problems.append(f'{name} RMS {level:.1f} dBFS is outside -24 … -14')
    if peak > -1: problems.append(f'{name} peaks at {peak:.2f} dBFS, above -1')
    if abs(mean) >= 0.002: problems.append(f'{name} has a DC offset of {mean:+.4f}')
# Clicks over the whole recording (clips start from its first block).
for name, x in (('left', whole_left), ('right', whole_right)):
    ratio, at = pcm.worst_click(x)
    print(f'{name}: sharpest lone jump {ratio:.1f} x its surroundings (at {at:.2f} s)')
    if ratio > 4: problems.append(f'{name} clicks at {at:.2f} s ({ratio:.1f} x the jumps around it)')
print(f'left and right apart: {apart:.3f} (difference over sum)')
if apart < 0.05: problems.append('left and right are (nearly) the same: nothing is placed to a side')
if problems:
    sys.exit('; '.join(problems))
print('audio mix: ok')
PY
