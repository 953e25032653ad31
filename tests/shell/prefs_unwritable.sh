#!/usr/bin/env bash
# A store that cannot be written: the game plays on, the log says so once per cause, --demo-report says
# progress was not saved and why, and a store file that cannot be read is never replaced by defaults.
# Permissions do not bind root, so those cases run as the unprivileged user "nobody".
set -u
exe=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
chmod 755 "$dir"
fail=0
as_player=()
[ "$(id -u)" -eq 0 ] && as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
check() { echo "$1"; fail=1; }

# play NAME PREFS [prefix command…]: an unattended run, report and echoed log in NAME.out (through a
# pipe, so that FULL=1, which leaves no room for any file, limits only the game's own files)
play() {
  local name=$1 prefs=$2; shift 2
  ( if [ -n "${FULL:-}" ]; then trap '' XFSZ; ulimit -f 0; fi
    exec "$@" "$exe" --headless --autopilot --demo-report --verbose --scene 3 --frames 1500 --prefs "$prefs" \
      --set services.db_path=:memory: 2>&1 ) | cat >"$dir/$name.out"
  [ "${PIPESTATUS[0]}" -eq 0 ] || check "$name: the game failed: $(tail -5 "$dir/$name.out")"
  grep -q '^Tilt Highway demo: 1500 frames' "$dir/$name.out" || check "$name: the run stopped early"
}
# reported NAME REASON: the report names the reason and the log says it once
reported() {
  grep -qF "progress NOT saved: $2" "$dir/$1.out" || { check "$1: the report does not say why: $(grep -i 'saved' "$dir/$1.out")"; return; }
  local n
  n=$(grep -c "could not be written: $2" "$dir/$1.out")
  [ "$n" -eq 1 ] || check "$1: the log says it $n times"
}

# A read-only folder.
mkdir -m 755 "$dir/readonly"
play readonly "$dir/readonly/prefs.json" "${as_player[@]}"
reported readonly "Permission denied"

# A store that exists but may not be read: kept as it is, never replaced.
mkdir -m 777 "$dir/locked"
printf 'expect pref CurrentGameLevel == 9\n' > "$dir/check.scn"
printf 'prefs set CurrentGameLevel int 9\n' > "$dir/set.scn"
"$exe" --headless --prefs "$dir/locked/prefs.json" --set services.db_path=:memory: --script "$dir/set.scn"
chmod 600 "$dir/locked/prefs.json"
before=$(md5sum < "$dir/locked/prefs.json")
play locked "$dir/locked/prefs.json" "${as_player[@]}"
reported locked "the preference file cannot be read: Permission denied"
[ "$(md5sum < "$dir/locked/prefs.json")" = "$before" ] || check "locked: the unreadable store was overwritten"
"$exe" --headless --prefs "$dir/locked/prefs.json" --set services.db_path=:memory: --script "$dir/check.scn" ||
  check "locked: the saved game is gone"

# A store linked to a device: refused, never renamed nor replaced.
ln -s /dev/full "$dir/device.json"
play device "$dir/device.json"
reported device "the preference file is not a regular file"
[ -L "$dir/device.json" ] && [ -c /dev/full ] || check "device: the link or the device was replaced"

# No room for the file (the file size limit stands in for a full disk).
FULL=1 play full "$dir/full.json"
reported full "File too large"
exit $fail
