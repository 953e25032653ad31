#!/usr/bin/env bash
# CPU time of verifying a three-minute run: the autopilot drives level 1 for 10800 frames (3 minutes at 60
# frames a second) through the console, which records it; the verifier then plays it back RUNS times.
#   bench/verify-time.sh BINARY [RUNS]
# Prints each verification's user + system CPU seconds, then their median and the runs verified per core
# per second it stands for.
set -euo pipefail
bin=$1 runs=${2:-9}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'prefs clear\nrecord %s/runs\nseed 21\nload 3\nautopilot on\nframes 10800\n' "$dir" >"$dir/run.scn"
"$bin" --headless --script "$dir/run.scn" --prefs "$dir/prefs.json" --set services.db_path=:memory:
file=$(ls "$dir"/runs/*.thr)
echo "replay: $(stat -c %s "$file") bytes"
for ((i = 1; i <= runs; ++i)); do
  /usr/bin/time -f "%U %S" -o "$dir/time" "$bin" --replay "$file" --headless --verify >"$dir/line"
  grep -q "result=verified" "$dir/line" || { cat "$dir/line"; exit 1; }
  awk '{printf "%.2f\n", $1 + $2}' "$dir/time"
done | tee "$dir/cpu"
sort -n "$dir/cpu" | awk '{a[NR] = $1} END {m = a[int((NR + 1) / 2)]; printf "median CPU per verification: %.2f s (%.1f runs per core per second)\n", m, 1 / m}'
