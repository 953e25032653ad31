#!/usr/bin/env bash
# The plain game binary against the Godot 3 peer on equal work, interleaved. Each round times the peer on the
# counts scene 9 keeps on its road (run.sh 6000 --counts=2,1,1,10,0,4: its own wall-clock µs per frame, median
# of 5), the peer's CPU time per frame (a run of 120 + 6000 frames less one of 120, user + system), then the
# game headless with the autopilot over scene 9's road under the round's seed the same way: 121 + 6000 frames
# less 121 (the start and the start delay), wall and CPU time per frame. On a busy machine the wall figures
# carry the waits for a core; the CPU figures do not.
#   bench/peer-compare.sh BINARY PEER_RUN_SH [ROUNDS]
set -euo pipefail
bin=$1 peer=$2 rounds=${3:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
peerdir=$(dirname "$peer")
mkdir "$dir/peer" && cp "$peerdir"/project.godot "$peerdir"/main.tscn "$peerdir"/road.gd "$dir/peer/"
timed() {  # command… → "wall cpu" in seconds
  /usr/bin/time -f "%e %U %S" -o "$dir/t" "$@" >/dev/null 2>&1
  awk '{printf "%s %s\n", $1, $2 + $3}' "$dir/t"
}
game() { timed "$bin" --headless --autopilot --scene 9 --seed "$2" --frames "$1" --prefs "$dir/prefs.json" \
           --set services.db_path=:memory:; rm -f "$dir"/prefs*; }
godot() { (cd "$dir/peer" && timed godot3-server --path . --fixed-fps 60 --frames="$1" --counts=2,1,1,10,0,4); }
perframe() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (a - b) / 6000 * 1e6}'; }
echo "round peer_wall_us peer_cpu_us game_wall_us game_cpu_us wall_ratio cpu_ratio"
for ((r = 1; r <= rounds; ++r)); do
  pw=$("$peer" 6000 --counts=2,1,1,10,0,4)
  read -r _ plc < <(godot 6000)
  read -r _ psc < <(godot 1)
  read -r glw glc < <(game 6121 "$r")
  read -r gsw gsc < <(game 121 "$r")
  pc=$(perframe "$plc" "$psc") gw=$(perframe "$glw" "$gsw") gc=$(perframe "$glc" "$gsc")
  awk -v r="$r" -v pw="$pw" -v pc="$pc" -v gw="$gw" -v gc="$gc" \
    'BEGIN {printf "%d %.2f %.2f %.2f %.2f %.2f %.2f\n", r, pw, pc, gw, gc, pw / gw, pc / gc}'
done | tee "$dir/rounds"
for col in 6 7; do
  sort -n -k$col "$dir/rounds" | awk -v c=$col -v name="$([ $col = 6 ] && echo wall || echo cpu)" \
    '{a[NR] = $c} END {printf "%s ratio min / median / max: %.2f / %.2f / %.2f\n", name, a[1], a[int((NR + 1) / 2)], a[NR]}'
done
