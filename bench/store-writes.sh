#!/usr/bin/env bash
# Writes of the preference store in play: the windowed game (offscreen on llvmpipe without a display) at its
# real 60 fps frame pace, the autopilot driving, traced for every rename. Each save of the store renames its
# temporary file onto the store and then onto the backup; both count as one write here.
#   bench/store-writes.sh BINARY [SECONDS] [SCENE]
# Prints the writes, the writes per minute, and the renames of the store made on the main thread (the first
# process of the trace, which execs the game; 0 expected). Event saves (a run's end, a retry's scene load)
# count among the writes.
set -euo pipefail
bin=$1 seconds=${2:-60} scene=${3:-9}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
frames=$((seconds * 60))
start=$(date +%s.%N)
strace -f -qq -e trace=execve,rename,renameat,renameat2 -o "$dir/trace" \
  "$bin" --windowed --autopilot --scene "$scene" --frames "$frames" --verbose --prefs "$dir/prefs.json" \
  --set services.db_path=:memory: 2>"$dir/log" >/dev/null
main=$(awk 'NR == 1 {print $1}' "$dir/trace")
writes=$(grep -c "prefs.json.tmp\", [^)]*prefs.json\"" "$dir/trace" || true)
on_main=$(grep "rename.*prefs.json" "$dir/trace" | awk -v m="$main" '$1 == m' | wc -l)
# Per minute of wall time: a machine that cannot keep 60 fps plays fewer frames in a minute, not more saves.
elapsed=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
echo "store writes: $writes in $elapsed s of play ($frames frames) ($(awk -v w="$writes" -v s="$elapsed" 'BEGIN { printf "%.1f", w * 60 / s }') a minute)"
echo "renames of the store on the main thread: $on_main"
