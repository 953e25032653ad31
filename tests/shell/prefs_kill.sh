#!/usr/bin/env bash
# The saved game survives a kill at any moment: the game plays unattended and is killed with SIGKILL at
# random moments; every time, the preference file must read back whole (never torn, never set aside).
# KILLS (default 25) sets how many times; the full check is KILLS=1000.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
prefs="$dir/prefs.json"
rm -f "$prefs"*
kills=${KILLS:-25}
check="$dir/check.scn"
printf 'expect nolog "damaged"\n' > "$check"
# How long the game takes to start and make its first save (slow under the sanitizers): kills come after it.
start=$(date +%s%N)
"$exe" --headless --autopilot --set services.db_path=:memory: --scene 3 --prefs "$prefs" --frames 1000000 >/dev/null 2>&1 &
pid=$!
t=0
while [ ! -f "$prefs" ] && [ $t -lt 600 ]; do sleep 0.05; t=$((t + 1)); done
kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
startup_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ -f "$prefs" ] || { echo "the game never saved"; exit 1; }
for ((i = 0; i < kills; i++)); do
  "$exe" --headless --autopilot --set services.db_path=:memory: --scene $((3 + 2 * (i % 4))) --prefs "$prefs" --seed "$i" --frames 1000000 >/dev/null 2>&1 &
  pid=$!
  ms=$((startup_ms + RANDOM % 900))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ls "$prefs"*.damaged* >/dev/null 2>&1; then echo "kill $i: the preference file was set aside as damaged"; exit 1; fi
  if ! "$exe" --headless --prefs "$prefs" --script "$check" >/dev/null; then echo "kill $i: reading the store logged damage"; exit 1; fi
done
grep -q '"tilt-highway-prefs"' "$prefs" || { echo "not a preference file: $prefs"; exit 1; }
echo "prefs survived $kills kills"
