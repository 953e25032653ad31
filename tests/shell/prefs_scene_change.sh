#!/usr/bin/env bash
# A value written before a scene change is on disk once the next scene runs: the game is killed (no exit
# save) right after the scene change, and a restart finds the value. The key changes twice within the
# second in which saves are coalesced, so only the scene change can have saved it.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
prefs="$dir/prefs.json"
rm -rf "$prefs"* "$dir/in"
fail() { echo "$1"; exit 1; }

mkfifo "$dir/in"
"$exe" --headless --set services.db_path=:memory: --prefs "$prefs" --script - < "$dir/in" > "$dir/out" 2>&1 &
pid=$!
exec 3> "$dir/in"
printf 'prefs set Marker int 1\nframes 1\nprefs set Marker int 7\nframes 1\nload 1\nframes 1\npref Marker\n' >&3
for _ in $(seq 400); do grep -q '^pref Marker = 7' "$dir/out" && break; sleep 0.05; done
grep -q '^pref Marker = 7' "$dir/out" || fail "the next scene does not read the value: $(cat "$dir/out")"
sleep 0.5  # the writer's own time, not the game's
kill -9 "$pid"
wait "$pid" 2>/dev/null
exec 3>&-
printf 'expect pref Marker == 7\nexpect nolog "damaged"\n' > "$dir/check.scn"
"$exe" --headless --set services.db_path=:memory: --prefs "$prefs" --script "$dir/check.scn" ||
  fail "a restart after the scene change lost the value"
echo "the scene change saved the value"
