#!/usr/bin/env bash
# The scenario console's exit codes and printed forms, and the preference store across two processes.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
prefs="$dir/prefs.json"
rm -f "$prefs" "$prefs.bak"
failures=0

run() {  # run NAME EXPECTED_STATUS SCRIPT  → output in $out
  local name=$1 want=$2
  printf '%s\n' "$3" > "$dir/$name.scn"
  out=$("$exe" --headless --prefs "$prefs" --script "$dir/$name.scn" 2>&1)
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "$name: exit $got, expected $want"; echo "$out" | sed 's/^/  /'; failures=$((failures + 1))
  fi
}
has() {  # has NAME TEXT
  if ! grep -qF -- "$2" <<<"$out"; then echo "$1: output lacks: $2"; echo "$out" | sed 's/^/  /'; failures=$((failures + 1)); fi
}

run passes 0 '# a comment, then a blank line

prefs clear
load 3
scene
get @MainCamera.position
set @MainCamera.position 1 -2.5 3
expect @MainCamera.position == 1 -2.5 3
expect @MainCamera.position.y < -2
expect @MainCamera.name == "MainCamera"
pref Missing
expect pref Missing missing'
has passes 'scene 3 "AutoMode"'
has passes '@MainCamera.position = 0 3.29999995 -9.69999981'
has passes 'pref Missing missing'

run fails 1 'load 3
expect @MainCamera.position.x == 5'
has fails 'FAIL line 2: expect @MainCamera.position.x == 5'

run until_fails 1 'load 3
until @MainCamera.position.x > 1 max 5'
has until_fails 'FAIL line 2:'

for bad in 'frobnicate' 'get NoSuchClass.member' 'get @NoSuchObject.position' 'get @MainCamera.nosuch' \
           'set @MainCamera.position 1 2' 'set @MainCamera.active "yes"' 'expect @MainCamera.position ~ 1 2 3' \
           'call @MainCamera.Nothing' 'load 99' 'frames x'; do
  run malformed 2 "load 3
$bad"
  has malformed 'ERROR line 2:'
done

# `help` prints one usage line for every command, from the same table that runs them.
run help 0 'help'
for usage in 'seed N' 'until PATH OP VALUE max N | until scene N max M' 'send @Object NAME [ARG]' 'screenshot FILE'; do
  has help "$usage"
done

# Values survive the process: written by one run, read by the next.
run writer 0 'prefs clear
prefs set Score int 1500
prefs set GameOverBy string "LevelUp"
load 3
frames 1'
run reader 0 'expect pref Score == 1500
expect pref GameOverBy == "LevelUp"'

# A garbled file: the game starts with the backup copy, then with defaults, and never stops.
printf 'garbage{' > "$prefs"
run damaged 0 'expect pref Score == 1500'
printf 'garbage{' > "$prefs"; printf 'x' > "$prefs.bak"
run damaged_both 0 'expect pref Score missing
load 3
frames 2'

[ "$failures" -eq 0 ] && echo "console contract: all checks passed"
exit $((failures > 0))
