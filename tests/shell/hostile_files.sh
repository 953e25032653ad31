#!/usr/bin/env bash
# What a cleaner, a sync tool or a hostile user leaves where the game's files belong: FIFOs, devices, huge
# files (fonts: FontFileTest), names at the system's limit, no usable data folder, a full disk under a screenshot; and the signals
# that end a session. Each case ends within 20 s, with a clear message, and nothing of the player's is lost.
set -u
exe=$(readlink -f "$1")
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
assets=$(dirname "$exe")/assets
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# expect NAME STATUS TEXT [env…] -- ARGS…: the game ends within 20 s with STATUS and says TEXT (stderr or
# stdout, the log echoed).
expect() {
  local name=$1 want=$2 text=$3; shift 3
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  out=$(cd "$dir" && env "${envs[@]}" timeout 20 "$exe" --verbose "$@" 2>&1)
  local got=$?
  if [ "$got" -eq 124 ]; then fail "$name: still running after 20 s"; return; fi
  [ "$got" -eq "$want" ] || { fail "$name: exit $got, expected $want"; echo "$out" | tail -5 | sed 's/^/  /'; return; }
  grep -qF -- "$text" <<<"$out" || { fail "$name: output lacks: $text"; echo "$out" | tail -5 | sed 's/^/  /'; }
}

# assets_with NAME FILE KIND: a copy of the game's data files in $dir/NAME whose FILE is a FIFO, a link to
# /dev/zero, or a sparse file of 64 MiB.
assets_with() {
  local copy=$dir/$1
  cp -r "$assets/." "$copy"
  rm -f "$copy/$2"
  case $3 in
    fifo) mkfifo "$copy/$2" ;;
    zero) ln -s /dev/zero "$copy/$2" ;;
    huge) truncate -s 64M "$copy/$2" ;;
  esac
}
H=(--headless --prefs "$dir/prefs.json" --set services.db_path=:memory:)
first_scene=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[0])' "$assets/scenes/scenes.json")

for kind in fifo zero huge; do
  assets_with "settings-$kind" settings.json $kind
  assets_with "scene-$kind" "scenes/$first_scene.json" $kind
done
expect settings-fifo 2 "settings.json:1: cannot read the settings file: it is not a regular file" -- "${H[@]}" --assets "$dir/settings-fifo" --frames 1
expect settings-zero 2 "settings.json:1: cannot read the settings file: it is not a regular file" -- "${H[@]}" --assets "$dir/settings-zero" --frames 1
expect settings-huge 2 "cannot read the settings file: it is larger than" -- "${H[@]}" --assets "$dir/settings-huge" --frames 1
expect scene-fifo 2 "cannot read the scene file: it is not a regular file" -- "${H[@]}" --assets "$dir/scene-fifo" --frames 1
expect scene-zero 2 "cannot read the scene file: it is not a regular file" -- "${H[@]}" --assets "$dir/scene-zero" --frames 1
expect scene-huge 2 "cannot read the scene file: it is larger than" -- "${H[@]}" --assets "$dir/scene-huge" --frames 1

# A damaged score file whose name leaves no room for a numbered copy: left as it is, said, never looped on.
long="$dir/$(printf 'n%.0s' $(seq 245)).db"
printf 'not a score file' > "$long"
printf 'load 1\nclick LeaderboardButton\nframes 3\nexpect log "cannot be set aside"\n' > "$dir/board.scn"
expect long-score-name 0 "" -- --headless --prefs "$dir/prefs.json" --set "services.db_path=$long" --script "$dir/board.scn"
[ "$(cat "$long")" = "not a score file" ] || fail "long-score-name: the damaged score file was overwritten"
# A score file that is a FIFO or a link to the player's own file: never opened as a database nor renamed.
mkfifo "$dir/scores.fifo"
printf 'my notes' > "$dir/notes.txt"
ln -s "$dir/notes.txt" "$dir/scores-link.db"
printf 'load 1\nclick LeaderboardButton\nframes 3\nexpect log "scores will not be kept"\n' > "$dir/refused.scn"
expect score-fifo 0 "" -- --headless --prefs "$dir/prefs.json" --set "services.db_path=$dir/scores.fifo" --script "$dir/refused.scn"
expect score-link 0 "" -- --headless --prefs "$dir/prefs.json" --set "services.db_path=$dir/scores-link.db" --script "$dir/refused.scn"
[ "$(cat "$dir/notes.txt")" = "my notes" ] && [ -L "$dir/scores-link.db" ] || fail "score-link: the player's file was touched"

# No usable data folder: the store goes to the one fixed place in the home folder, never the working folder.
printf 'prefs set Marker int 5\n' > "$dir/mark.scn"
touch "$dir/a-file"
for case in "relative XDG_DATA_HOME=relative" "a-file XDG_DATA_HOME=$dir/a-file"; do
  name=${case%% *}
  rm -rf "$dir/home"
  expect "data-$name" 0 "the game's files are kept in $dir/home/.local/share/TiltHighway/TiltHighway/" \
    "HOME=$dir/home" "${case#* }" -- --headless --set services.db_path=:memory: --script "$dir/mark.scn"
  grep -q '"Marker"' "$dir/home/.local/share/TiltHighway/TiltHighway/prefs.json" 2>/dev/null ||
    fail "data-$name: the store is not in the fixed place"
  find "$dir/relative" -name 'prefs.json*' 2>/dev/null | grep -q . && fail "data-$name: the store landed in the working folder"
done

# A screenshot that cannot be written whole is a failure, and leaves no cut file behind.
expect shot-device 1 "cannot write /dev/full" -- "${H[@]}" --frames 2 --screenshot /dev/full
[ -c /dev/full ] || fail "shot-device: /dev/full was replaced"
printf 'load 1\nframes 2\nscreenshot /dev/full\n' > "$dir/shot.scn"
expect shot-console 2 "cannot write /dev/full" -- "${H[@]}" --script "$dir/shot.scn"
( trap '' XFSZ; ulimit -f 0; exec timeout 20 "$exe" "${H[@]}" --frames 2 --screenshot "$dir/shot.png" ) >/dev/null 2>&1 &&
  fail "shot-full: a screenshot on a full disk exited 0"
ls "$dir"/shot.png* >/dev/null 2>&1 && fail "shot-full: a cut screenshot was left: $(ls "$dir"/shot.png*)"

# Hang-up, termination and interrupt end the game through its exit, which saves the store.
for sig in HUP TERM INT; do
  rm -f "$dir/sig.json"*
  "$exe" --headless --autopilot --scene 3 --frames 100000000 --prefs "$dir/sig.json" --set services.db_path=:memory: \
    >/dev/null 2>&1 &
  pid=$!
  for ((t = 0; t < 400; t++)); do [ -f "$dir/sig.json" ] && break; sleep 0.05; done
  sleep 0.5
  kill -s "$sig" "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "SIG$sig: the game ended with status $status, not through its exit"
  grep -q '"Movement Count"' "$dir/sig.json" 2>/dev/null || fail "SIG$sig: the exit did not save"
done

# Out of memory at the start: a message and status 1, not an abort (the sanitizers need the address space).
# Each limit lets the game start (0) or stops it with the message (1); at least one must reach the message.
# (Below about 40 MB the address space runs out for the main thread's stack before any allocation fails.)
if ! ldd "$exe" | grep -q libasan; then
  said=0
  for kb in 45000 50000 55000 60000 70000; do
    out=$( (ulimit -v "$kb"; exec timeout 20 "$exe" "${H[@]}" --frames 1) 2>&1 )
    status=$?
    if [ "$status" -eq 1 ] && grep -qF "tilt-highway: out of memory" <<<"$out"; then said=1
    elif [ "$status" -ne 0 ]; then fail "out-of-memory at $kb KiB: exit $status: $(tail -1 <<<"$out")"; fi
  done
  [ "$said" -eq 1 ] || fail "out-of-memory: no limit reached the message"
fi
[ "$failures" -eq 0 ] && echo "hostile files: all cases held"
exit $((failures > 0))
