#!/usr/bin/env bash
# The layers by their includes: what each folder may include, that nothing below app/ includes it, that the
# advert network and the game services stay apart, that no header includes one that includes it back, and that
# the game's folders keep to their order. The link of each layer alone is checked by the build (tests/layers).
# Usage: layers.sh BINARY WORKDIR (the binary is not used).
set -euo pipefail
src="$(cd "$(dirname "$0")/../../src" && pwd)"
cd "$src"
game='run vehicle collectibles hud bars environment menus services game art'
# The game's folders are one build target, so this order is the only thing that holds them, from the top:
#   run        the run's hub (World): the one folder whose headers may name the subsystems' classes
#   vehicle collectibles hud bars environment menus services
#              the subsystems: their components find and call each other (World, HUD, the meters) through
#              their sources, so their headers include no other subsystem's header
#   game art   what every subsystem shares (scene table, store keys, reference canvas, top ten) and the
#              procedural art: they include no subsystem at all
subsystems='vehicle collectibles hud bars environment menus services'
shared='game art'
backends='SDL|SDL2/|epoxy/|GL/|bt[A-Z]|BulletCollision/|BulletDynamics/|LinearMath/|ft2build|freetype|sqlite3|curl/'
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

# The order of the game's folders.
for folder in $subsystems; do
  others=$(tr ' ' '\n' <<<"run $subsystems" | grep -vx "$folder" | paste -sd '|')
  bad=$(includes $folder | grep -E "^[^:]+\.h:($others)/" || true)
  [ -z "$bad" ] || complain "a header of $folder/ includes the run's or another subsystem's header:"$'\n'"$bad"
done
# shellcheck disable=SC2086
bad=$(includes $shared | grep -E ":(run|${subsystems// /|})/" || true)
[ -z "$bad" ] || complain "game/ and art/ include a subsystem:"$'\n'"$bad"

# Headers that include each other, directly.
while IFS=: read -r file inc; do
  [ -f "$inc" ] && [[ "$inc" == *.h ]] || continue
  if grep -qE "#include \"$file\"" "$inc"; then complain "$file and $inc include each other"; fi
done < <(includes . | grep -E '\.h:' | sed 's#^\./##')

[ $fail -eq 0 ] && echo "layers: every folder keeps to its layer"
exit $fail
