#!/usr/bin/env bash
# Text contrast measured on rendered frames: the intro titles and descriptions, the game-complete subtitle,
# a meter's count and the first tutorial hint stand out at least 4.5 : 1 from what lies behind them, in a
# portrait window and in a landscape full-HD one (where the layout sits in the portrait safe area).
set -u
exe=$1
dir=$2
here=$(dirname "$0")
mkdir -p "$dir"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failures=0

shot() {  # shot SCENE FRAMES W H: renders into $dir/SCENE-WxH.png
  "$exe" --scene "$1" --frames "$2" --prefs "$dir/prefs-$1-$3.json" --screenshot "$dir/$1-$3x$4.png" \
    --set video.width="$3" --set video.height="$4" >/dev/null 2>&1 ||
    { echo "scene $1 at $3x$4 did not render"; failures=$((failures + 1)); }
}

measure() {  # measure FILE X Y W H LABEL...: the rectangle in 768 x 1024 reference units
  python3 "$here/contrast.py" "$@" 4.5 || failures=$((failures + 1))
}

for size in "768 1024" "1920 1080"; do
  set -- $size
  w=$1 h=$2
  shot 2 120 "$w" "$h" & shot 6 120 "$w" "$h" & shot 10 200 "$w" "$h" & shot 3 200 "$w" "$h" & wait
  at="at ${w}x${h}"
  measure "$dir/2-${w}x${h}.png" 44 37 680 100 "level 1 intro title $at"
  measure "$dir/6-${w}x${h}.png" 44 37 680 100 "level 3 intro title $at"
  measure "$dir/2-${w}x${h}.png" 74 699 620 150 "level 1 intro description $at"
  measure "$dir/10-${w}x${h}.png" 136 846 496 40 "game-complete subtitle $at"
  measure "$dir/3-${w}x${h}.png" 8 452 144 30 "coin meter count $at"
done
measure "$dir/3-768x1024.png" 230 378 310 70 "first tutorial hint at 768x1024"

[ "$failures" -eq 0 ] || { echo "$failures contrast checks failed"; exit 1; }
