#!/usr/bin/env bash
# The game as a desktop program: `cmake --install` into a temporary prefix puts the binary, the data files, the
# launcher entry, the icon and the metainfo in their standard places; the installed tree, moved elsewhere, runs
# from any working directory (headless frames, a console script, a rendered frame); --assets names another
# data folder and a wrong one is refused.
set -u
exe=$1
dir=$2
build=$(dirname "$exe")
rm -rf "$dir" && mkdir -p "$dir/elsewhere"
failures=0
fail() { echo "install: $*"; failures=$((failures + 1)); }
export SDL_AUDIODRIVER=dummy

if ! out=$(cmake --install "$build" --prefix "$dir/prefix" 2>&1); then
  echo "install: cmake --install failed"; echo "$out" | sed 's/^/  /'; exit 1
fi
# A desktop program is moved with its folder: nothing may point back at the build or the checkout.
mv "$dir/prefix" "$dir/moved"
root=$dir/moved
for f in bin/tilt-highway share/tilt-highway/settings.json share/tilt-highway/scenes/scenes.json \
         share/applications/tilt-highway.desktop share/icons/hicolor/256x256/apps/tilt-highway.png \
         share/metainfo/tilt-highway.metainfo.xml; do
  [ -s "$root/$f" ] || fail "$f is missing"
done
[ -x "$root/bin/tilt-highway" ] || fail "the binary is not executable"

python3 - "$root" "$(dirname "$0")" "$("$root/bin/tilt-highway" --version)" <<'PY' || failures=$((failures + 1))
import configparser, sys, xml.etree.ElementTree as ET
root, here, version = sys.argv[1], sys.argv[2], sys.argv[3].split()[-1]
sys.path.insert(0, here)
import pngread
w, h, bpp, rows = pngread.load(f'{root}/share/icons/hicolor/256x256/apps/tilt-highway.png')
assert (w, h, bpp) == (256, 256, 4), f'icon is {w}x{h}, {bpp} bytes a pixel'
alpha = [line[x] for line in rows for x in range(3, w * 4, 4)]
assert min(alpha) == 0 and max(alpha) == 255, 'the icon has no transparent surround or no solid shape'
entry = configparser.ConfigParser(interpolation=None)
entry.read(f'{root}/share/applications/tilt-highway.desktop')
d = entry['Desktop Entry']
assert (d['Type'], d['Exec'], d['Icon']) == ('Application', 'tilt-highway', 'tilt-highway'), dict(d)
meta = ET.parse(f'{root}/share/metainfo/tilt-highway.metainfo.xml').getroot()
assert meta.get('type') == 'desktop-application'
assert meta.findtext('launchable') == 'tilt-highway.desktop'
assert meta.findtext('provides/binary') == 'tilt-highway'
releases = [r.get('version') for r in meta.iter('release')]
assert releases and releases[0] == version, f'newest release {releases[:1]} is not the binary\'s {version}'
PY

cd "$dir/elsewhere" || exit 1
run() {  # run NAME ARGS…: the installed binary succeeds from a folder that holds nothing of the game
  local name=$1; shift
  if ! out=$("$root/bin/tilt-highway" --prefs "$dir/prefs-$name.json" --set services.db_path=:memory: "$@" 2>&1); then
    fail "$name: failed: $*"; echo "$out" | sed 's/^/  /'
  fi
}
run frames --headless --scene 3 --frames 120 --seed 3
printf 'load 1\nframes 10\nload 3\nframes 130\nexpect World.isStarted == true\n' > script.scn
run script --headless --script script.scn
SDL_VIDEODRIVER=offscreen run rendered --scene 1 --frames 5 --screenshot "$dir/menu.png"
[ -s "$dir/menu.png" ] || fail "the rendered run wrote no frame"

# The data files in use are the installed ones (the error for an unknown setting names their folder).
out=$("$root/bin/tilt-highway" --headless --set no.such=1 2>&1)
grep -qF "$root/share/tilt-highway/settings.json" <<<"$out" || fail "the installed game reads other data files: $out"

# --assets: another copy of the data files is used; a folder without them is refused with its name.
cp -r "$root/share/tilt-highway" "$dir/data"
run assets --headless --assets "$dir/data" --scene 3 --frames 10
out=$("$root/bin/tilt-highway" --headless --assets "$dir/nowhere" --frames 1 2>&1)
status=$?
[ $status -eq 2 ] || fail "--assets of a missing folder exits $status, expected 2"
grep -q "$dir/nowhere/settings.json" <<<"$out" || fail "--assets of a missing folder does not name it: $out"
[ -z "$(ls -A "$dir/elsewhere" | grep -v '^script.scn$')" ] || fail "the game wrote into its working directory"

[ $failures -eq 0 ] && echo "install: the installed game runs from anywhere"
exit $((failures > 0))
