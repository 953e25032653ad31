#!/usr/bin/env bash
# Hostile or mistaken input ends quickly with a clear message and a nonzero status, or runs in bounded time:
# command-line numbers and names, console frame times and screen sizes, a folder for a script, no display.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# expect NAME STATUS TEXT [env…] -- ARGS…: the game ends within 20 s with STATUS (any nonzero for "nonzero")
# and says TEXT on standard error or output.
expect() {
  local name=$1 want=$2 text=$3; shift 3
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  out=$(env "${envs[@]}" timeout 20 "$exe" --prefs "$dir/prefs.json" "$@" 2>&1)
  local got=$?
  if [ "$got" -eq 124 ]; then fail "$name: still running after 20 s"; return; fi
  if { [ "$want" = nonzero ] && [ "$got" -eq 0 ]; } || { [ "$want" != nonzero ] && [ "$got" -ne "$want" ]; }; then
    fail "$name: exit $got, expected $want"; echo "$out" | tail -5 | sed 's/^/  /'; return
  fi
  grep -qF -- "$text" <<<"$out" || { fail "$name: output lacks: $text"; echo "$out" | tail -5 | sed 's/^/  /'; }
}

H=(--headless --set services.db_path=:memory:)
expect frames-negative 2 "--frames: must be a whole number" -- "${H[@]}" --frames -5
expect frames-huge 2 "--frames: must be a whole number" -- "${H[@]}" --frames 99999999999999999999
expect frames-float 2 "--frames: must be a whole number" -- "${H[@]}" --frames 1e3
expect seed-negative 2 "--seed: must be a whole number" -- "${H[@]}" --seed -1 --frames 1
expect scene-wraps 2 "no scene with build index 4294967299" -- "${H[@]}" --scene 4294967299 --frames 1
expect scene-range 2 "no scene with build index 99" -- "${H[@]}" --scene 99 --frames 1
expect set-no-equals 2 "--set video.fps: expected key=value" -- "${H[@]}" --set video.fps --frames 1
expect set-unknown 2 'unknown setting "video.fsp"' -- "${H[@]}" --set video.fsp=30 --frames 1
expect good-options 0 "" -- "${H[@]}" --scene 1 --frames 3 --seed 0 --set video.fps=30

mkdir -p "$dir/folder.scn"
expect script-folder 2 "ERROR line 0: cannot read $dir/folder.scn" -- --headless --script "$dir/folder.scn"
printf 'load EngineTest\ndt 1e30\nframes 3\ndt 3e38\nframes 2\nscene\n' > "$dir/dt.scn"
expect dt-huge 0 '"EngineTest"' -- "${H[@]}" --script "$dir/dt.scn"
printf 'dt 1e39\n' > "$dir/dt-float.scn"
expect dt-beyond-float 2 "ERROR line 1" -- --headless --script "$dir/dt-float.scn"
printf 'screen 46341 46341\n' > "$dir/screen.scn"
expect screen-huge 2 "ERROR line 1: screen W H: whole numbers from 1 to 8192" -- --headless --script "$dir/screen.scn"
printf 'load 4294967299\n' > "$dir/load-wraps.scn"
expect load-wraps 2 "ERROR line 1: no scene with build index 4294967299" -- --headless --script "$dir/load-wraps.scn"
printf 'load EngineTest\nframes 99999999999999999999\n' > "$dir/frames-huge.scn"
expect frames-saturates 2 "ERROR line 2" -- "${H[@]}" --script "$dir/frames-huge.scn"
printf 'prefs set Score int 4294967299\n' > "$dir/prefs-wraps.scn"
expect prefs-int-wraps 2 "ERROR line 1: prefs set KEY int takes a whole number of 32 bits" -- --headless --script "$dir/prefs-wraps.scn"
printf 'screen 8192 8192\nload EngineTest\nframes 1\n' > "$dir/screen-max.scn"
expect screen-max 0 "" -- "${H[@]}" --script "$dir/screen-max.scn"

# No display: SDL would fall back to a driver that shows nothing; the game says so and stops.
expect no-display nonzero "no window can be opened: there is no display" -u DISPLAY -u WAYLAND_DISPLAY \
  -u SDL_VIDEODRIVER -- --frames 100000 --set services.db_path=:memory:
expect no-driver nonzero "no window can be opened: cannot open the video device" SDL_VIDEODRIVER=nonexistent \
  -- --frames 100000 --set services.db_path=:memory:
exit $((failures > 0))
