#!/usr/bin/env bash
# `check run` catches what it is there for: each case breaks one invariant of a live run by hand and the
# script must fail at that frame with status 1, naming the seed and the object; an unbroken run passes.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
fail=0

# expect_breach NAME "TEXT" SETUP…: a run of level 1 that, a few seconds in, does SETUP (console lines) and
# plays on; it must fail with a breach whose message holds TEXT.
expect_breach() {
  local name=$1 text=$2; shift 2
  {
    printf 'prefs clear\nseed 4\nload 3\ncheck run on\nautopilot on\nframes 420\n'
    printf '%s\n' "$@"
    printf 'frames 60\ncheck run off\n'
  } >"$dir/$name.scn"
  "$exe" --headless --script "$dir/$name.scn" --prefs "$dir/prefs-$name.json" --set services.db_path=:memory: >"$dir/$name.out" 2>&1
  local status=$?
  if [ $status -ne 1 ] || ! grep -q "actual: check run: frame [0-9]* seed 4 scene 3: .*$text" "$dir/$name.out"; then
    echo "$name: expected a breach naming \"$text\", got status $status:"; cat "$dir/$name.out"; fail=1
  fi
}

expect_breach state "World.state is 0" "set World.state 0"
expect_breach on_end "World.VehiclesOnRoad\[0\] \"Car\" .* degrees off upright" \
  "until World.VehiclesOnRoad.count > 0 max 600" "set World.VehiclesOnRoad[0].eulerAngles 0 180 0"
expect_breach sunk "World.VehiclesOnRoad\[0\] \"Car\" .* off the road surface" \
  "until World.VehiclesOnRoad.count > 0 max 600" "set World.VehiclesOnRoad[0].position 1.9 -1 30"
expect_breach paused "World.VehiclesOnRoad\[0\] \"Car\" moved while paused" \
  "until World.VehiclesOnRoad.count > 0 max 600" "autopilot off" "back" "frames 5" "set World.VehiclesOnRoad[0].position 1 0 20"
expect_breach score "HUD.ctime went from" "autopilot off" "back" "frames 5" "set HUD.ctime 1000"
expect_breach meter "@CoinMeter Slider.value went from" "set @CoinMeter:Slider.value 50"
expect_breach stuck "World.state has been STATE_CARS for" "set World.StateTime 1000" "frames 1800"

# The same start, left alone, passes and says what it checked.
printf 'prefs clear\nseed 4\nload 3\ncheck run on\nautopilot on\nframes 900\ncheck run off\n' >"$dir/clean.scn"
if ! "$exe" --headless --script "$dir/clean.scn" --prefs "$dir/prefs-clean.json" --set services.db_path=:memory: >"$dir/clean.out" 2>&1 ||
    ! grep -q "^check run: scene 3: 900 frames" "$dir/clean.out"; then
  echo "clean: the unbroken run did not pass:"; cat "$dir/clean.out"; fail=1
fi
exit $fail
