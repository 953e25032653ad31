#!/usr/bin/env bash
# The saved game survives a kill at any moment: the game plays unattended and is killed with SIGKILL at
# random moments; every time, the preference file must read back whole (never torn, never set aside).
# KILLS (default 40) sets how many times; the full check is KILLS=1000.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
prefs="$dir/prefs.json"
rm -f "$prefs"*
kills=${KILLS:-40}
check="$dir/check.scn"
printf 'expect nolog "damaged"\n' > "$check"
for ((i = 0; i < kills; i++)); do
  "$exe" --headless --autopilot --set services.db_path=:memory: --scene $((3 + 2 * (i % 4))) --prefs "$prefs" --seed "$i" --frames 1000000 >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 80 + 10))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ls "$prefs"*.damaged >/dev/null 2>&1; then echo "kill $i: the preference file was set aside as damaged"; exit 1; fi
  if ! "$exe" --headless --prefs "$prefs" --script "$check" >/dev/null; then echo "kill $i: reading the store logged damage"; exit 1; fi
done
[ -f "$prefs" ] || { echo "the game never saved"; exit 1; }
grep -q '"tilt-highway-prefs"' "$prefs" || { echo "not a preference file: $prefs"; exit 1; }
echo "prefs survived $kills kills"
