#!/usr/bin/env bash
# A script run in the window (here through the offscreen driver): its screenshots show the frame drawn, at
# the window's size, also after the script resizes the window past the size it was opened with; the
# console's keys steer there as they do headless.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
rm -f "$dir"/*.png
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cat >"$dir/shots.scn" <<SCN
prefs clear
ads empty
load 3
until World.isStarted == true max 300
key down left
frames 20
key up left
frames 30
expect @Hero.position.x < -0.5
screenshot $dir/window.png
screen 1280 720
frames 2
screenshot $dir/wide.png
SCN

if ! out=$("$exe" --windowed --script "$dir/shots.scn" --prefs "$dir/prefs.json" --set video.fps=0 2>&1); then
  echo "script in the window failed:"; echo "$out" | sed 's/^/  /'; exit 1
fi

# check FILE WIDTH HEIGHT: the picture has the window's size and is a drawn frame, not black or one colour.
check() {
  python3 - "$@" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[-1])
import pngread
path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
w, h, bpp, rows = pngread.load(path)
if (w, h) != (want_w, want_h):
    sys.exit(f'{path}: {w}x{h}, expected {want_w}x{want_h}')
colours, dark = set(), 0
samples = 0
for line in rows[::4]:
    for x in range(0, w * bpp, bpp * 4):
        r, g, b = line[x], line[x + 1], line[x + 2]
        colours.add((r >> 3, g >> 3, b >> 3))
        dark += r + g + b < 24
        samples += 1
if len(colours) < 50:
    sys.exit(f'{path}: only {len(colours)} distinct colours: not a drawn frame')
if dark > samples // 10:
    sys.exit(f'{path}: {100 * dark // samples}% of it is black: part of the window was not drawn')
PY
}

failures=0
check "$dir/window.png" 576 768 || failures=$((failures + 1))
check "$dir/wide.png" 1280 720 || failures=$((failures + 1))
[ "$failures" -eq 0 ] && echo "script in the window: ok"
exit $((failures > 0))
