#!/usr/bin/env bash
# Samples the resident memory (VmRSS of /proc/PID/status) of a rendered run once a second.
#   bench/rss-curve.sh BINARY SECONDS [game options…]
# Prints "seconds MiB" lines, then the first-minute and last-minute maxima and the overall maximum.
set -euo pipefail
bin=$1 seconds=$2; shift 2
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
"$bin" --prefs "$prefs/prefs.json" --set services.db_path=:memory: "$@" >/dev/null 2>&1 &
pid=$!
samples=()
for ((s = 1; s <= seconds; ++s)); do
  sleep 1
  kb=$(awk '/^VmRSS:/{print $2}' "/proc/$pid/status" 2>/dev/null) || break
  [ -n "$kb" ] || break
  samples+=("$kb")
  printf '%d %.1f\n' "$s" "$(echo "$kb / 1024" | bc -l)"
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
n=${#samples[@]}
[ "$n" -gt 0 ] || { echo "the run ended before the first sample" >&2; exit 1; }
window=$(( n < 60 ? n : 60 ))
printf '%s\n' "${samples[@]}" | awk -v n="$n" -v w="$window" '
  { v[NR] = $1; if ($1 > max) max = $1 }
  END {
    for (i = 1; i <= w; ++i) if (v[i] > a) a = v[i]
    for (i = n - w + 1; i <= n; ++i) if (v[i] > b) b = v[i]
    printf "max first %d s: %.1f MiB, max last %d s: %.1f MiB, max: %.1f MiB\n", w, a / 1024, w, b / 1024, max / 1024
  }'
