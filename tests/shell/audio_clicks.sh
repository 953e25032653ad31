#!/usr/bin/env bash
# What a player hears of the buttons and of a crash, recorded from the mixer through SDL's disk driver in
# the real window at real frame times: every button gives a short click (a retained one, and the GUI's Play
# that changes the scene at once), under the effects volume; a crash in the middle of a chase starts
# without a click. sox gives the figures; pcm.py finds the clicks.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
here=$(dirname "$0")
command -v sox >/dev/null || { echo "sox is missing (scripts/setup installs it)"; exit 1; }

record() {  # record SCRIPT RAW: the script in the window, its sound into RAW
  rm -f "$2" "$dir/prefs.json"*
  if ! out=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$2" \
      "$exe" --windowed --script "$1" --prefs "$dir/prefs.json" --set services.db_path=:memory: 2>&1); then
    echo "$1 failed:"; echo "$out" | grep -v CRITICAL | sed 's/^/  /'; exit 1
  fi
}
stat() {  # stat RAW: sox's figures of the recording
  sox -t raw -r 48000 -e floating-point -b 32 -c 2 "$1" -n stat 2>&1
}

# The menus make no sound of their own: what sounds is the buttons.
for effects in 100 0; do
  cat >"$dir/buttons.scn" <<SCN
screen 768 1024
prefs clear
prefs set HelpSeen int 1
prefs set SoundEnabled int 1
prefs set EffectsVolume int $effects
load 1
frames 90
tap 604 832
frames 60
expect @SettingsBasePanel.active == true
load LegacyMenu
frames 60
tap 395 770
frames 60
expect scene 2
SCN
  record "$dir/buttons.scn" "$dir/buttons$effects.raw"
  peak=$(stat "$dir/buttons$effects.raw" | awk '/Maximum amplitude/ {print $3}')
  echo "effects at $effects %: peak $peak"
  if [ "$effects" = 0 ]; then
    python3 -c "import sys; sys.exit(0 if float('$peak') < 1e-4 else 'clicks with the effects turned off')" || exit 1
    continue
  fi
  python3 - "$dir/buttons$effects.raw" "$here" <<'PY' || exit 1
import math, sys
sys.path.insert(0, sys.argv[2])
import pcm
left, _ = pcm.load(sys.argv[1])
found = pcm.bursts(left)
print('clicks:', ', '.join(f'{at:.2f} s at {20 * math.log10(peak):.1f} dBFS' for at, peak in found))
if len(found) != 2: sys.exit(f'{len(found)} sounds for two button presses')
for at, peak in found:
    if not -30 <= 20 * math.log10(peak) <= -10: sys.exit(f'the click at {at:.2f} s is at {20 * math.log10(peak):.1f} dBFS')
PY
done

# A crash during a chase, the siren and the engines going.
cat >"$dir/crash.scn" <<'SCN'
prefs clear
prefs set HelpSeen int 1
prefs set SoundEnabled int 1
seed 4
ads empty
load 5
frames 200
call World.CarCrash World.VehiclesOnRoad[0]
frames 30
send @World EnvCrash
frames 120
SCN
record "$dir/crash.scn" "$dir/crash.raw"
stat "$dir/crash.raw" | grep -E "Maximum amplitude|RMS     amplitude|Maximum delta"
python3 - "$dir/crash.raw" "$here" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import pcm
problems = []
for name, x in zip(('left', 'right'), pcm.load(sys.argv[1])):
    ratio, at = pcm.worst_click(x)
    jump = max(abs(x[i] - x[i - 1]) for i in range(1, len(x)))
    print(f'{name}: sharpest lone jump {ratio:.1f} x its surroundings (at {at:.2f} s), largest step {jump:.3f}')
    if ratio > 4: problems.append(f'{name} clicks at {at:.2f} s')
if problems: sys.exit('; '.join(problems))
print('buttons and crash: ok')
PY
