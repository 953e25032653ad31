#!/usr/bin/env bash
# The layers by their includes: what each folder may include, that nothing below app/ includes it, that the
# advert network and the game services stay apart, that no header includes one that includes it back, and that
# no two folders have headers that include each other (World and HUD talk both ways through their sources only). The link of each layer alone is checked by the
# build (tests/layers). Usage: layers.sh BINARY WORKDIR (the binary is not used).
set -euo pipefail
src="$(cd "$(dirname "$0")/../../src" && pwd)"
cd "$src"
game='run vehicle collectibles hud bars environment menus services game art'
backends='SDL|SDL2/|epoxy/|GL/|bt[A-Z]|BulletCollision/|BulletDynamics/|LinearMath/|ft2build|freetype|sqlite3'
fail=0
complain() { echo "layers: $*" >&2; fail=1; }

# includes FOLDERS… : "file:included" for every quoted and angled include of those folders' files
includes() {
  grep -rHoE '#include [<"][^>"]+[>"]' "$@" --include='*.h' --include='*.cpp' | sed -E 's/:#include [<"]([^>"]+)[>"]$/:\1/'
}

# rule LAYER PATTERN FOLDERS… : no file of the folders includes a path matching the (extended) pattern
rule() {
  local layer=$1 pattern=$2; shift 2
  local bad
  bad=$(includes "$@" | grep -E ":($pattern)" || true)
  [ -z "$bad" ] || complain "$layer includes what it must not:"$'\n'"$bad"
}

# shellcheck disable=SC2086
{
  rule platform "app/|engine/|${game// /\/|}/|$backends" platform
  rule engine "app/|${game// /\/|}/" engine
  rule game "app/|engine/|$backends" $game
  # The score server is a program of its own: none of the game's layers, only its own folder and libraries.
  rule server "app/|engine/|platform/|${game// /\/|}/" server
  # The demo advert network and the local game services share their drawing through engine/overlay/ (the
  # services module installs both).
  rule engine/ads "engine/services/" engine/ads
  rule engine/services "engine/ads/" $(ls engine/services/* | grep -v /ServicesModule)
}

# Headers that include each other, directly.
while IFS=: read -r file inc; do
  [ -f "$inc" ] && [[ "$inc" == *.h ]] || continue
  if grep -qE "#include \"$file\"" "$inc"; then complain "$file and $inc include each other"; fi
done < <(includes . | grep -E '\.h:' | sed 's#^\./##')

# Folders whose headers include each other's headers.
edges=$(includes . | grep -E '^\./[^:]+\.h:' | sed -E 's#^\./([a-z]+)/[^:]*:([a-z]+)/.*#\1 \2#' | awk '$1 != $2' | sort -u)
while read -r a b; do
  [ -n "$a" ] || continue
  if grep -qx "$b $a" <<<"$edges"; then complain "the headers of $a/ and $b/ include each other"; fi
done <<<"$edges"

[ $fail -eq 0 ] && echo "layers: every folder keeps to its layer"
exit $fail
