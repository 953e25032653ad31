#!/usr/bin/env bash
# The name box's question counts the run's points as a player reads them: "1 point", "2 points".
set -u
exe=$1
dir=$2
mkdir -p "$dir"
rm -f "$dir/prefs.json"*
cat >"$dir/prompt.scn" <<'SCN'
seed 3
prefs clear
ads empty
load 3
until HUD.scorenew == 1 max 400
send @World EnvCrash
until HighScoreEntry.asking == true max 30
expect HighScoreEntry.pendingScore == 1
get HighScoreEntry.prompt
load 3
until HUD.scorenew == 2 max 400
send @World EnvCrash
until HighScoreEntry.asking == true max 30
expect HighScoreEntry.pendingScore == 2
get HighScoreEntry.prompt
SCN
"$exe" --headless --script "$dir/prompt.scn" --prefs "$dir/prefs.json" --set services.db_path=:memory: >"$dir/out.txt" 2>&1 ||
  { echo "the runs failed:"; sed 's/^/  /' "$dir/out.txt"; exit 1; }
fail=0
for want in '"Top ten on level 1!\n1 point. Your name:"' '"Top ten on level 1!\n2 points. Your name:"'; do
  grep -qxF "HighScoreEntry.prompt = $want" "$dir/out.txt" || { echo "no prompt $want in:"; sed 's/^/  /' "$dir/out.txt"; fail=1; }
done
[ $fail -eq 0 ] && echo "top ten prompt: one point, two points"
exit $fail
