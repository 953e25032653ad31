#!/usr/bin/env bash
# What the console writes into the store is what a restart reads back: an integer out of an int's range
# is refused (never wrapped), and a key that is not UTF-8 is refused when it is set.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
prefs="$dir/prefs.json"
rm -rf "$prefs"*
fail=0
game() { "$exe" --headless --set services.db_path=:memory: --prefs "$prefs" --script "$1"; }

for n in 4294967299 -2147483649 99999999999999999999; do
  printf 'prefs set Score int %s\n' "$n" > "$dir/range.scn"
  out=$(game "$dir/range.scn"); rc=$?
  [ $rc -eq 2 ] || { echo "prefs set Score int $n: exit $rc, expected 2 ($out)"; fail=1; }
done
printf 'prefs set Score int 2147483647\nprefs set Low int -2147483648\n' > "$dir/edge.scn"
game "$dir/edge.scn" || { echo "the int range edges were refused"; fail=1; }
printf 'prefs set Bad\377Key int 1\nexpect pref Bad\377Key missing\nexpect log "not valid UTF-8"\n' > "$dir/utf8.scn"
game "$dir/utf8.scn" || { echo "a key that is not UTF-8 was stored"; fail=1; }
printf 'expect pref Score == 2147483647\nexpect pref Low == -2147483648\nexpect nolog "left out"\nexpect nolog "damaged"\n' > "$dir/check.scn"
game "$dir/check.scn" || { echo "the saved values did not read back"; fail=1; }
exit $fail
