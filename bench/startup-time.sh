#!/usr/bin/env bash
# Start-up and exit times of the windowed game (offscreen on llvmpipe without a display), each run with a
# fresh preference file: from the process's start to its first drawn menu frame, and to its exit.
#   bench/startup-time.sh BINARY [RUNS]
# Prints each run's two figures in milliseconds, then their medians.
set -euo pipefail
bin=$1 runs=${2:-9}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for ((i = 1; i <= runs; ++i)); do
  rm -f "$dir"/prefs*
  start=$(date +%s.%N)
  "$bin" --scene 1 --frames 1 --verbose --prefs "$dir/prefs.json" --set services.db_path=:memory: 2>"$dir/log"
  end=$(date +%s.%N)
  drawn=$(sed -n 's/.*First frame drawn at \([0-9.]*\) s.*/\1/p' "$dir/log" | head -1)
  awk -v s="$start" -v d="$drawn" -v e="$end" 'BEGIN { printf "%.1f %.1f\n", (d - s) * 1000, (e - s) * 1000 }'
done | tee "$dir/runs"
sort -n -k1 "$dir/runs" | awk '{a[NR] = $1} END {printf "median to the first frame: %.1f ms\n", a[int((NR + 1) / 2)]}'
sort -n -k2 "$dir/runs" | awk '{a[NR] = $2} END {printf "median to the exit: %.1f ms\n", a[int((NR + 1) / 2)]}'
