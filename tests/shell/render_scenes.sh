#!/usr/bin/env bash
# Every scene renders a frame that shows what it should, checked on the picture itself: not blank; a game
# scene shows sky, grass, a grey road and the orange pause button; a screen of the menus shows its
# pictures; a crashed run shows its end panel over the last frame. Every frame stands for 1/60 s
# (video.fixed_dt), so that a shot shows the same moment of the run however fast the machine draws.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failures=0

shoot() {  # shoot NAME ARGS… → $dir/NAME.png
  local name=$1; shift
  rm -f "$dir/$name.png"
  if ! "$exe" --prefs "$dir/prefs-$name.json" --set services.db_path=:memory: --set video.fixed_dt=1 \
      --set video.width=288 --set video.height=384 --screenshot "$dir/$name.png" "$@" \
      >"$dir/$name.log" 2>&1; then
    echo "$name: the game failed"; sed 's/^/  /' "$dir/$name.log"; return 1
  fi
}

check() {  # check FILE KIND
  python3 - "$@" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[-1])
import pngread
path, kind = sys.argv[1], sys.argv[2]
w, h, bpp, rows = pngread.load(path)
stride = w * bpp

def px(x, y):
    line = rows[min(h - 1, int(y * h))]
    i = min(w - 1, int(x * w)) * bpp
    return line[i], line[i + 1], line[i + 2]

def share(x0, y0, x1, y1, test):
    hits = total = 0
    for yi in range(20):
        for xi in range(20):
            r, g, b = px(x0 + (x1 - x0) * xi / 20, y0 + (y1 - y0) * yi / 20)
            hits += test(r, g, b)
            total += 1
    return hits / total

colours = {tuple(v >> 3 for v in px(xi / 40, yi / 40)) for xi in range(40) for yi in range(40)}
problems = []
if len(colours) < 12:
    problems.append(f'only {len(colours)} colours: blank or flat')
grey = lambda r, g, b: abs(r - g) < 18 and abs(g - b) < 18 and 30 < r < 170
green = lambda r, g, b: g > r + 15 and g > b + 15
blue = lambda r, g, b: b > r + 20 and b >= g
orange = lambda r, g, b: r > 180 and 70 < g < 190 and b < 90
bright = lambda r, g, b: r > 200 and g > 180 and b > 140
if kind == 'game':
    if share(0.35, 0.75, 0.65, 0.95, grey) < 0.3: problems.append('no grey road in the lower middle')
    if share(0.0, 0.45, 0.3, 0.7, green) + share(0.7, 0.45, 1.0, 0.7, green) < 0.2: problems.append('no grass beside the road')
    if share(0.0, 0.0, 1.0, 0.08, blue) < 0.3: problems.append('no sky at the top')
    if share(0.0, 0.66, 0.2, 0.8, orange) < 0.05: problems.append('no pause button at the lower left')
elif kind == 'panel':
    if share(0.2, 0.2, 0.8, 0.8, bright) < 0.15: problems.append('no end panel over the frame')
elif kind == 'screen':
    if len(colours) < 25: problems.append(f'a plain screen: {len(colours)} colours')
if problems:
    print(f'{path}: ' + '; '.join(problems))
    sys.exit(1)
PY
}

# The shots run side by side (each is a game of its own), then each picture is checked.
for s in 0 1 2 4 6 8 10; do (shoot "scene$s" --scene $s --frames 90 && check "$dir/scene$s.png" screen) & done
for s in 3 5 7 9; do (shoot "scene$s" --scene $s --autopilot --frames 400 && check "$dir/scene$s.png" game) & done
# Left alone in the centre lane the rickshaw soon meets a road block: the end panel shows over the last frame.
(shoot crash --scene 3 --frames 2400 && check "$dir/crash.png" panel) &
for job in $(jobs -p); do wait "$job" || failures=$((failures + 1)); done
[ "$failures" -eq 0 ] && echo "every scene rendered what it should"
exit $((failures > 0))
