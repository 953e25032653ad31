#!/usr/bin/env bash
# Long unattended play: the autopilot walks the whole flow from the first scene, and plays runs started in
# each game scene, with no error and no growth in live objects. The game prints the live object count each
# time a scene is built; every later visit of a scene must come back to no more than its first visit did.
# SOAK_FRAMES (default 20000) is the whole budget; the full soak is SOAK_FRAMES=1000000.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
total=${SOAK_FRAMES:-20000}
fail=0

# soak NAME NEED [game options…]: one process (NEED 1: some scene must be visited three times); checks its exit, its error output and the object counts.
soak() {
  local name=$1 need=$2; shift 2
  local out="$dir/$name.out" err="$dir/$name.err"
  rm -f "$dir/prefs-$name.json"*
  if ! "$exe" --headless --report-objects --seed 7 --prefs "$dir/prefs-$name.json" \
      --set services.db_path=:memory: "$@" >"$out" 2>"$err"; then
    echo "$name: the game failed"; tail -20 "$out" "$err"; fail=1; return
  fi
  if [ -s "$err" ]; then echo "$name: the game wrote errors"; tail -20 "$err"; fail=1; fi
  # The first visit of a scene may make what lives on (audio, shared assets): the second is the baseline,
  # and no later visit may have more.
  awk -v name="$name" -v need="$need" '
    /^objects: scene / {
      idx = $3; live = $NF; n = ++visits[idx]
      if (n == 2) base[idx] = live
      if (n > 2 && live > worst[idx]) worst[idx] = live
    }
    END {
      bad = 0; checked = 0
      for (i in visits) {
        if (visits[i] < 3) continue
        checked++
        if (worst[i] > base[i]) {
          printf "%s: scene %s grew from %d to %d live objects over %d visits\n", name, i, base[i], worst[i], visits[i]
          bad = 1
        }
      }
      if (need && checked == 0) { printf "%s: no scene was visited three times\n", name; bad = 1 }
      exit bad
    }' "$out" || fail=1
}

# Half the budget: the autopilot walks the flow from the first scene (menus, intros, runs, end panels).
flow=$((total / 2))
soak flow 0 --autopilot --demo-report --frames $flow --scene 0
grep -q "^Tilt Highway demo: $flow frames" "$dir/flow.out" || { echo "flow: did not play $flow frames"; fail=1; }

# The other half: every scene of the game in a loop, the autopilot playing each for a while (runs in the game
# scenes, taps in the menus, which may move on by themselves).
scenes=(0 1 2 3 4 5 6 7 8 9 10 12 13 14)
cycles=$((total >= 100000 ? 10 : 4))
per=$(( (total - flow) / (cycles * ${#scenes[@]}) ))
script="$dir/loop.scn"
{
  echo "autopilot on"
  for ((c = 0; c < cycles; c++)); do
    for s in "${scenes[@]}"; do printf 'load %d\nframes %d\n' "$s" "$per"; done
  done
} >"$script"
soak loop 1 --script "$script"
for s in 3 5 7 9; do
  [ "$(grep -c "^objects: scene $s " "$dir/loop.out")" -ge "$cycles" ] || { echo "loop: scene $s was not played $cycles times"; fail=1; }
done
exit $fail
