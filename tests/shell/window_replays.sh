#!/usr/bin/env bash
# Replays: a run recorded in the window at real frame times, and one steered through the console, verify
# headless; every edit a cheat could make, and every broken file, is rejected with its reason.
set -euo pipefail
bin=$1
dir=$2
edit=$(dirname "$bin")/tests/replay-edit
rm -rf "$dir" && mkdir -p "$dir"
fail() { echo "FAIL: $*"; exit 1; }

# verify FILE [OPTIONS…]: the verifier's one line in $line, its exit status in $status.
verify() {
  local file=$1; shift
  set +e
  line=$(HOME="$dir/home" USER=nobody-in-particular "$bin" --replay "$file" --headless --verify "$@" 2>"$dir/stderr")
  status=$?
  set -e
  [ "$(printf '%s\n' "$line" | wc -l)" -eq 1 ] || fail "$file: not one line: $line"
}
expect_verified() {
  verify "$1"
  [ $status -eq 0 ] || fail "$1 was not verified: $line"
  [[ $line =~ ^verify\ result=verified\ level=1\ scene=3\ score=([0-9]+)\ claimed=([0-9]+)\ frames=[1-9][0-9]*\ hashes=([0-9]+)/([0-9]+)\ bot=$2\ run=[0-9a-f]{64}\ reason=\"\"$ ]] ||
    fail "unexpected line for $1: $line"
  [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] && [ "${BASH_REMATCH[3]}" = "${BASH_REMATCH[4]}" ] || fail "$line"
}
expect_rejected() {  # FILE REASON [OPTIONS…]
  local file=$1 reason=$2; shift 2
  verify "$file" "$@"
  [ $status -eq 1 ] || fail "$file: status $status, not 1: $line"
  [[ $line =~ ^verify\ result=rejected\ level=-?[0-9]+\ scene=-?[0-9]+\ score=-?[0-9]+\ claimed=-?[0-9]+\ frames=[0-9]+\ hashes=[0-9]+/[0-9]+\ bot=(yes|no)\ run=[0-9a-f]{64}\ reason=\"[^\"]+\"$ ]] ||
    fail "malformed rejection: $line"
  [[ $line == *"reason=\"$reason"* ]] || fail "$file: expected the reason \"$reason…\": $line"
}

# The window at real frame times, the autopilot driving: verified, and known for the autopilot's.
SDL_VIDEODRIVER=offscreen "$bin" --windowed --scene 3 --autopilot --frames 900 --prefs "$dir/window.json" \
  --set services.db_path=:memory: --record "$dir/window" >/dev/null
window=$(ls "$dir"/window/*.thr)
expect_verified "$window" yes
# Watched in the window (bounded by --frames, as a player closing it).
SDL_VIDEODRIVER=offscreen "$bin" --replay "$window" --frames 120 || fail "the window cannot play it back"
[ -s "$dir/window-replays/last.thr" ] && [ -s "$dir/window-replays/best-level1.thr" ] || fail "no last and best run beside the store"

# A player's run through the console, begun a while after the start: steering, a key, a pause and its resume.
cat >"$dir/play.scn" <<'SCN'
prefs clear
record DIR
seed 11
load 1
frames 47
load 3
tilt 0.3 -0.9 0
frames 200
key down left
frames 100
key up left
back
frames 30
tap 384 512
tilt -0.2 -0.95 0
frames 700
load 3
tilt 0.1 -0.99 0
frames 650
SCN
sed -i "s|DIR|$dir/console|" "$dir/play.scn"
"$bin" --headless --script "$dir/play.scn" --prefs "$dir/console.json" --set services.db_path=:memory:
# The second run of the process starts from what the first left behind: the same as a fresh start.
expect_verified "$(ls "$dir"/console/*-2.thr)" no
played=$(ls "$dir"/console/*-1.thr)
expect_verified "$played" no
verify "$played"
id=${line##*run=}
id=${id%% *}
# The same inputs recorded again are the same run, whatever the file around them.
rm -rf "$dir/console"
"$bin" --headless --script "$dir/play.scn" --prefs "$dir/console.json" --set services.db_path=:memory:
played=$(ls "$dir"/console/*-1.thr)
verify "$played"
[[ $line == *"run=$id "* ]] || fail "the same run got another name: $line"

# What a cheat edits, and what the verifier says of it.
while read -r change reason; do
  "$edit" "$played" "$dir/edited.thr" "$change"
  expect_rejected "$dir/edited.thr" "$reason"
  # The run's name is its inputs: an edited claim or hash leaves it, an edited input or origin changes it.
  case $change in
    score=* | level=* | hash=* | drop-hash) [[ $line == *"run=$id "* ]] || fail "$change: the run got another name" ;;
    *) [[ $line != *"run=$id "* ]] || fail "$change: the edited run kept its name" ;;
  esac
done <<'EDITS'
score=99999 edited score
level=2 edited level
seed=12345 hash mismatch at frame 240 (random
tilt=700 hash mismatch at frame 720 (hero
hash=1 hash mismatch at frame 240 (score)
build=commit=0 another build
dt=50 absurd frame time at frame 51
drop-hash missing state hash at frame 960
EDITS

# Broken files.
: >"$dir/empty.thr"
head -c "$(($(stat -c %s "$played") / 2))" "$played" >"$dir/truncated.thr"
head -c 1200000 /dev/urandom >"$dir/huge.thr"
{ printf '\x28\xb5\x2f\xfd'; head -c 500 /dev/urandom | base64 -w0; } >"$dir/garbage.thr"
echo "not a replay at all" >"$dir/text.thr"
"$edit" - "$dir/bomb.thr" bomb
while read -r file reason; do expect_rejected "$dir/$file" "$reason"; done <<'FILES'
empty.thr empty file
truncated.thr truncated
huge.thr too large
garbage.thr damaged compression
text.thr not a replay
bomb.thr decompresses past the bound
FILES
expect_rejected "$dir/missing.thr" "cannot read the file"
expect_rejected "$played" "never ends (" --max-frames 100

# The verifier keeps to the file: nothing of the user's is read or written.
[ ! -e "$dir/home" ] || fail "the verifier touched the user's home: $(find "$dir/home")"

# Usage errors.
set +e
"$bin" --verify --headless >/dev/null 2>&1; [ $? -eq 2 ] || fail "--verify without --replay"
"$bin" --replay "$played" --verify >/dev/null 2>&1; [ $? -eq 2 ] || fail "--verify without --headless"
"$bin" --replay "$played" --headless --verify --scene 5 >/dev/null 2>&1; [ $? -eq 2 ] || fail "--replay with --scene"
set -e
echo "window replays: ok"
