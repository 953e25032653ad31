#!/usr/bin/env bash
# The autopilot wins levels by itself: from a fresh store it plays each level over a fixed block of seeds,
# and the share of runs it wins before anything ends the run (a crash, a bust or an empty fuel tank, which
# a rewarded video would continue) must reach the level's bar. The bars hold what the autopilot does today,
# with room for the luck of a short block (over seeds 1000-1099 it wins 51, 67, 30 of 100 in levels 1 to 3);
# AUTOPILOT_SEEDS (default 24) is how many seeds each level plays, from seed 1.
#
# Level 4 is its own case: its fuel cans come too few for its 6000 frames of road (about 120 in a level that
# drains 5000 more than the tank holds), so no run is won there without a continue. What the autopilot owes
# that level is to run dry rather than crash: its bar counts the runs that end on an empty tank.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
seeds=${AUTOPILOT_SEEDS:-24}
fail=0

# outcome SCENE SEED: "won", "dry" (level 4's tank ran empty) or "lost" (anything else ended the run first).
outcome() {
  local scene=$1 seed=$2 base="$dir/s$1-$2"
  printf 'prefs clear\nseed %s\nload %s\nautopilot on\nuntil scene %s max 40000\n' "$seed" "$scene" $((scene + 1)) >"$base.scn"
  rm -f "$base.json" "$base.json.bak"
  "$exe" --headless --verbose --script "$base.scn" --prefs "$base.json" --set services.db_path=:memory: >"$base.out" 2>"$base.err"
  local status=$?
  # 1 is a level not won in time; anything else is the game failing.
  if [ $status -gt 1 ]; then
    echo "failed"
    return
  fi
  # The log's first end of a run: a won level, a bust, or a crash, which names what was hit just before it
  # (an empty tank names nothing).
  awk '/^Rumble/ { next }
       /^Crashed/ { hit = prev ~ /^(Car|RoadBlock|Spike|Police|Ambulance|Politician)$/ }
       /^captureLevel[0-9]?UpScreen$/ { print "won"; exit }
       /^Busted$/ { print "lost"; exit }
       /^(captureScreen|captureScreenWithOutAdChecking)$/ { print (hit ? "lost" : "dry"); exit }
       { prev = $0 }' "$base.err"
}

# level SCENE BAR_PERCENT COUNTED: COUNTED outcomes ("won", or "dry" for level 4) in at least BAR % of the seeds.
level() {
  local scene=$1 bar=$2 counted=$3 good=0 seed result tally=""
  for ((seed = 1; seed <= seeds; seed++)); do
    result=$(outcome "$scene" "$seed")
    [ -z "$result" ] && result=timeout
    if [ "$result" = failed ]; then
      echo "scene $scene seed $seed: the game failed:"; tail -20 "$dir/s$scene-$seed.out" "$dir/s$scene-$seed.err"; fail=1
    fi
    tally="$tally $seed:$result"
    case "$counted:$result" in won:won | dry:dry | dry:won) good=$((good + 1)) ;; esac
  done
  echo "scene $scene: $good of $seeds seeds $counted (bar $bar %):$tally"
  if [ $((good * 100)) -lt $((bar * seeds)) ]; then
    echo "scene $scene: below the bar"
    fail=1
  fi
}

level 3 30 won
level 5 55 won
level 7 12 won
level 9 60 dry
exit $fail
