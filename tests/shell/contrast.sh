#!/usr/bin/env bash
# Text contrast measured on rendered frames at every window shape players use: the intro titles and
# descriptions, the game-complete subtitle, a meter's count, the first tutorial hint over the road, the
# game-over titles and score (crashed and busted) and the level-complete title and its score line stand out
# at least 4.5 : 1 from what lies behind them, and the running score's letters from the rim that keeps them
# readable over the sky and the sea. Each size is one game played by a script in the window.
set -u
exe=$1
dir=$2
here=$(dirname "$0")
mkdir -p "$dir"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
sizes="576x768 768x1024 1280x720 1920x1080 2560x1440 720x1600"

script() {  # script DIR: the screens to measure, each a screenshot in DIR
  cat <<SCN
prefs clear
ads empty
seed 3
load 2
frames 120
screenshot $1/intro1.png
load 6
frames 120
screenshot $1/intro3.png
load 10
frames 200
screenshot $1/complete.png
load 3
frames 210
screenshot $1/hint.png
send @World EnvCrash
until HUD.GameOver == true max 30
until HighScoreEntry.asking == true max 30
call HighScoreEntry.Skip
frames 60
screenshot $1/crashed.png
load 5
frames 125
send @World CarCrash World.VehiclesOnRoad[0]
until World.PoliceReleased == true max 1500
send @World Busted
until HUD.GameOver == true max 30
until HighScoreEntry.asking == true max 30
call HighScoreEntry.Skip
frames 60
screenshot $1/busted.png
prefs clear
load 3
frames 125
set World.CrashCount 2
send @World Levelup
until HUD.GameOver == true max 200
until HighScoreEntry.asking == true max 30
call HighScoreEntry.Skip
frames 60
screenshot $1/levelup.png
SCN
}

shoot() {  # shoot WxH: plays the script in a window of that size
  local out=$dir/$1 w=${1%x*} h=${1#*x}
  mkdir -p "$out"
  script "$out" >"$out/shots.scn"
  "$exe" --windowed --script "$out/shots.scn" --prefs "$out/prefs.json" --set services.db_path=:memory: \
    --set video.fixed_dt=1 --set video.fps=0 --set video.width="$w" --set video.height="$h" >"$out/log" 2>&1 ||
    { echo "the screens at $1 did not render:"; sed 's/^/  /' "$out/log"; return 1; }
}

measure() {  # measure WxH FILE X Y W H LABEL [rimmed]: the rectangle in 768 x 1024 reference units
  local at=$1 file=$dir/$1/$2; shift 2
  python3 "$here/contrast.py" "$file" "$1" "$2" "$3" "$4" "$5 at $at" 4.5 ${6:-}
}

measure_size() {  # measure_size WxH: every text of the list at that size; the count of failures is the status
  local s=$1 failed=0
  while read -r file x y w h label; do
    [ -n "$file" ] && { measure "$s" "$file" "$x" "$y" "$w" "$h" "$label" || failed=$((failed + 1)); }
  done <<LIST
intro1.png 44 37 680 100 level 1 intro title
intro3.png 44 37 680 100 level 3 intro title
intro1.png 74 667 620 150 level 1 intro description
complete.png 136 846 496 40 game-complete subtitle
hint.png 190 440 390 90 first tutorial hint
crashed.png 84 187 600 120 crashed title
crashed.png 84 592 600 90 crashed score
busted.png 84 187 600 120 busted title
busted.png 84 592 600 90 busted score
levelup.png 84 147 600 130 level-complete title
levelup.png 94 434 580 56 level-complete score line
LIST
  # The score hangs from the top of the safe area, which on the phone lies 320 reference units above the
  # fitted 768 x 1024 reference.
  local top=20
  [ "$s" = 720x1600 ] && top=-300
  measure "$s" hint.png 284 "$top" 200 80 "running score" rimmed || failed=$((failed + 1))
  # The meters hang from the top-left corner of the window, which is the reference's only on a 3:4 area.
  [ "$s" = 720x1600 ] || measure "$s" hint.png 96 21 140 28 "coin meter count" || failed=$((failed + 1))
  return "$failed"
}

failures=0
for s in $sizes; do shoot "$s" & done
for job in $(jobs -p); do wait "$job" || failures=$((failures + 1)); done
for s in $sizes; do measure_size "$s" >"$dir/$s.txt" 2>&1 & done
for job in $(jobs -p); do wait "$job"; failures=$((failures + $?)); done
cat "$dir"/*.txt
[ "$failures" -eq 0 ] || { echo "$failures contrast checks failed"; exit 1; }
