#!/usr/bin/env bash
# Rendered frames through the offscreen SDL backend: the screenshot file exists, has the window's size, and
# shows a real picture (sky above, road and cars below), not one flat colour.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
failures=0
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# check FILE WIDTH HEIGHT MIN_COLOURS: decodes the PNG with the standard library only.
check() {
  python3 - "$@" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[-1])
import pngread
path, want_w, want_h, min_colours = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
w, h, bpp, rows = pngread.load(path)
stride = w * bpp
if (w, h) != (want_w, want_h):
    sys.exit(f'{path}: {w}x{h}, expected {want_w}x{want_h}')
colours = set()
for line in rows[::4]:
    for x in range(0, stride, bpp * 4):
        colours.add((line[x] >> 3, line[x + 1] >> 3, line[x + 2] >> 3))
if len(colours) < min_colours:
    sys.exit(f'{path}: only {len(colours)} distinct colours, expected at least {min_colours}')
if min_colours > 1:
    def mean(r):
        line = rows[r]
        return sum(line[x] + line[x + 1] + line[x + 2] for x in range(0, stride, bpp)) / w
    if abs(mean(h // 10) - mean(h * 9 // 10)) < 10:
        sys.exit(f'{path}: the top and the bottom of the picture look alike')
PY
}

expect_ok() {  # expect_ok NAME ARGS...: the run succeeds
  local name=$1; shift
  if ! out=$("$exe" "$@" 2>&1); then
    echo "$name: failed: $*"; echo "$out" | sed 's/^/  /'; failures=$((failures + 1)); return 1
  fi
}

rm -f "$dir"/*.png
if expect_ok scene3 --scene 3 --frames 30 --screenshot "$dir/scene3.png"; then
  check "$dir/scene3.png" 576 768 1 || failures=$((failures + 1))
fi
if expect_ok rendertest --scene RenderTest --frames 30 --screenshot "$dir/shot.png"; then
  check "$dir/shot.png" 576 768 12 || failures=$((failures + 1))
fi
if expect_ok sized --windowed --scene RenderTest --frames 3 --set video.width=300 --set video.height=400 \
    --screenshot "$dir/sized.png"; then
  check "$dir/sized.png" 300 400 12 || failures=$((failures + 1))
fi
# Settings that are not numbers fall back to the defaults; sizes out of range are held to the nearest bound.
if expect_ok badsettings --scene RenderTest --frames 3 --set video.width=nan --set video.height=20 --set video.fps=-inf \
    --set video.msaa=x --set input.tilt_sensitivity=nan --screenshot "$dir/bad.png"; then
  check "$dir/bad.png" 576 64 1 || failures=$((failures + 1))
fi
# Headless: no renderer, a blank screen-sized capture.
if expect_ok headless --headless --scene RenderTest --frames 3 --screenshot "$dir/headless.png"; then
  check "$dir/headless.png" 768 1024 1 || failures=$((failures + 1))
fi
# A path that cannot be written is reported as a failure.
if "$exe" --scene RenderTest --frames 1 --screenshot "$dir/no/such/dir/x.png" >/dev/null 2>&1; then
  echo "unwritable screenshot path: reported success"; failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "render smoke: ok"
exit $((failures > 0))
