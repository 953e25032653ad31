#!/usr/bin/env bash
# Two copies of the game on one store lose nothing: a copy that read the store before the other saved
# changes one key and exits last, and the other copy's won level and deleted key stay as it left them.
# Then both play at once, each changing its own keys, and every last value is on disk.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
prefs="$dir/prefs.json"
rm -rf "$prefs"*
game() { "$exe" --headless --set services.db_path=:memory: --prefs "$prefs" --script "$@"; }
fail() { echo "$1"; exit 1; }

printf 'prefs set Old int 1\nprefs set CurrentGameLevel int 3\nframes 1\n' > "$dir/setup.scn"
game "$dir/setup.scn" || fail "setup failed"

# Copy B starts and reads the store, then waits on its console while copy A plays and exits.
mkfifo "$dir/b.in"
game - < "$dir/b.in" > "$dir/b.out" 2>&1 &
b=$!
exec 3> "$dir/b.in"
echo 'pref CurrentGameLevel' >&3
for _ in $(seq 200); do grep -q '^pref CurrentGameLevel = 3' "$dir/b.out" && break; sleep 0.05; done
grep -q '^pref CurrentGameLevel = 3' "$dir/b.out" || fail "copy B did not start: $(cat "$dir/b.out")"
printf 'prefs set CurrentGameLevel int 5\nprefs delete Old\nframes 2\n' > "$dir/a.scn"
game "$dir/a.scn" || fail "copy A failed"
printf 'prefs set SoundEnabled int 0\nframes 2\n' >&3
exec 3>&-
wait "$b" || fail "copy B failed: $(cat "$dir/b.out")"

printf 'expect pref CurrentGameLevel == 5\nexpect pref Old missing\nexpect pref SoundEnabled == 0\n' > "$dir/check.scn"
game "$dir/check.scn" || fail "the copy that saved last undid the other's changes"

# Both at once: each sets its own keys many times over, saving as it goes.
for copy in A B; do
  { for i in $(seq 1 40); do printf 'prefs set Copy%s int %d\nframes 3\nprefs set Copy%sText string v%d\nframes 3\n' $copy $i $copy $i; done; } > "$dir/$copy.scn"
done
game "$dir/A.scn" > "$dir/A.out" 2>&1 & a=$!
game "$dir/B.scn" > "$dir/B.out" 2>&1 & b=$!
wait "$a" || fail "copy A failed: $(cat "$dir/A.out")"
wait "$b" || fail "copy B failed: $(cat "$dir/B.out")"
printf 'expect pref %s\n' 'CopyA == 40' 'CopyB == 40' 'CopyAText == "v40"' 'CopyBText == "v40"' 'CurrentGameLevel == 5' > "$dir/check2.scn"
game "$dir/check2.scn" || fail "a copy playing at the same time lost the other's keys"
ls "$prefs"*.damaged* >/dev/null 2>&1 && fail "a store was set aside as damaged"
echo "two copies kept each other's keys"
