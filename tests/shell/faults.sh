#!/usr/bin/env bash
# The game goes on without what it would like to have: no audio device, no font file, a window too small to
# draw in. Each case plays a while under the autopilot and must end normally, having played every frame.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
fail=0
# The GL driver leaves allocations the leak checker cannot name; the windowed cases run without it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# run NAME FRAMES [env…] -- [game options…]
run() {
  local name=$1 frames=$2; shift 2
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  rm -f "$dir/prefs-$name.json"*
  if ! env "${envs[@]}" "$exe" --autopilot --demo-report --verbose --frames "$frames" --prefs "$dir/prefs-$name.json" \
      --set services.db_path=:memory: "$@" >"$dir/$name.out" 2>"$dir/$name.err"; then
    echo "$name: the game failed"; tail -20 "$dir/$name.err"; fail=1; return 1
  fi
  grep -q "^Tilt Highway demo: $frames frames" "$dir/$name.out" || { echo "$name: stopped early"; cat "$dir/$name.out"; fail=1; return 1; }
  if grep -q "runtime error\|Sanitizer" "$dir/$name.err"; then echo "$name:"; grep -m5 "runtime error\|Sanitizer" "$dir/$name.err"; fail=1; return 1; fi
}

# No audio device: the mixer runs silent and the run plays on.
run noaudio 300 SDL_AUDIODRIVER=nonexistent SDL_VIDEODRIVER=offscreen -- --windowed --scene 3

# No font file: the run's text is drawn with the built-in face.
missing="$dir/no-such-font.ttf"
if run nofont 300 SDL_VIDEODRIVER=offscreen -- --windowed --scene 3 --set ui.font="$missing" --set ui.font_bold="$missing"; then
  grep -q "using the built-in face: $missing" "$dir/nofont.err" || { echo "nofont: no fallback to the built-in face"; fail=1; }
fi

# A 1 × 1 window asked for, in a menu and in a run.
for scene in 1 3; do
  run tiny$scene 200 SDL_VIDEODRIVER=offscreen -- --windowed --scene $scene --set video.width=1 --set video.height=1
done
exit $fail
