#!/usr/bin/env bash
# Named high scores on the device's own board: a run's end in the top ten asks for a name, keeps the entry
# and remembers the name; the menu's leaderboard shows the level's top ten with names and dates; a score
# below a full top ten asks nothing. Each run gets a score file of its own.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
db="$dir/scores.db"
rm -f "$db" "$dir/prefs.json"*

run() {  # run SCRIPT: the script on the headless console with this test's score file
  "$exe" --headless --script "$1" --prefs "$dir/prefs.json" --set services.db_path="$db" >"$dir/out.txt" 2>&1 ||
    { echo "$1 failed:"; sed 's/^/  /' "$dir/out.txt"; exit 1; }
}

cat >"$dir/crash.scn" <<'SCN'
seed 3
prefs clear
ads empty
load 3
frames 125
send @World EnvCrash
until HUD.GameOver == true max 20
until HighScoreEntry.asking == true max 5
expect HighScoreEntry.playerName == ""
# Spaces at the ends go, from the board and the remembered name alike.
type " Ada L "
frames 1
expect HighScoreEntry.playerName == " Ada L "
tap 249 535
frames 3
expect HighScoreEntry.asking == false
expect pref PlayerName == "Ada L"
expect log "High score kept"
expect scene 3
load 1
click LeaderboardButton
frames 3
expect @LocalBoardPanel.active == true
expect @BoardLevel:Text.text == "Level 1"
expect @BoardName0:Text.text == "1. Ada L"
expect @BoardScore0:Text.text == "1"
expect @BoardDate0:Text.text != ""
expect @BoardName1:Text.text == ""
click BoardNextButton
frames 2
expect @BoardLevel:Text.text == "Level 2"
expect @BoardName0:Text.text == "No scores yet"
click BoardPreviousButton
click BoardPreviousButton
frames 2
expect @BoardLevel:Text.text == "Level 4"
click LocalBoardBackButton
expect @LocalBoardPanel.active == false
SCN
run "$dir/crash.scn"

# The name is remembered: the next entry offers it, and a skipped one keeps nothing.
cat >"$dir/again.scn" <<'SCN'
seed 3
ads empty
load 3
frames 125
send @World EnvCrash
until HighScoreEntry.asking == true max 30
expect HighScoreEntry.playerName == "Ada L"
tap 519 535
frames 3
expect HighScoreEntry.asking == false
expect nolog "High score kept"
SCN
run "$dir/again.scn"

# A full top ten of better scores: the same run asks nothing.
python3 - "$db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("INSERT INTO scores(leaderboard, user_id, user_name, value, reported_at) VALUES(?,?,?,?,?)",
               [("local.level1", "entry:fill%d" % i, "Best %d" % i, 1000 + i, 1700000000) for i in range(10)])
db.commit()
PY
cat >"$dir/full.scn" <<'SCN'
seed 3
ads empty
load 3
frames 125
send @World EnvCrash
until HUD.GameOver == true max 20
frames 10
expect HighScoreEntry.asking == false
expect log "High score: not in the top ten"
load 1
click LeaderboardButton
frames 3
expect @BoardName0:Text.text == "1. Best 9"
expect @BoardName9:Text.text == "10. Best 0"
SCN
run "$dir/full.scn"

# A date of a damaged or planted row far in the future is shown as none, never as garbage.
python3 - "$db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT INTO scores(leaderboard, user_id, user_name, value, reported_at) VALUES(?,?,?,?,?)",
           ("local.level2", "entry:future", "Future", 50, 40000000000000000))
db.commit()
PY
cat >"$dir/future.scn" <<'SCN'
load 1
click LeaderboardButton
click BoardNextButton
frames 3
expect @BoardLevel:Text.text == "Level 2"
expect @BoardName0:Text.text == "1. Future"
expect @BoardDate0:Text.text == ""
SCN
run "$dir/future.scn"

# Names: at most 16 whole characters, the same typed, remembered and listed, from whatever source; a long
# one keeps to its column, clear of the score.
rm -f "$db"
python3 - "$dir/names.scn" <<'PY'
import sys
w16 = "W" * 16
grin = "\U0001F600"
open(sys.argv[1], "w", encoding="utf-8").write(f"""seed 3
prefs clear
prefs set PlayerName string {"W" * 20}
ads empty
load 3
frames 125
send @World EnvCrash
until HighScoreEntry.asking == true max 30
expect HighScoreEntry.playerName == "{w16}"
type "x"
frames 1
expect HighScoreEntry.playerName == "{w16}"
set HighScoreEntry.playerName ""
type "{grin * 20}"
frames 1
expect HighScoreEntry.playerName == "{grin * 16}"
set HighScoreEntry.playerName "{w16}"
tap 249 535
frames 3
expect pref PlayerName == "{w16}"
load 1
click LeaderboardButton
frames 3
expect @BoardName0:Text.text == "1. Zoe"
expect @BoardName1:Text.text == "2. {w16}"
expect @BoardName1:Text.fontSize < 28
expect @BoardName0:Text.fontSize == 28
""")
PY
cat >"$dir/make.scn" <<'SCN'
# The game makes the score file's table on its first start.
load 1
click LeaderboardButton
frames 3
SCN
run "$dir/make.scn"
python3 - "$db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
# A name from a damaged or foreign score file: a cut emoji and a stray byte, stored as raw bytes.
db.execute("INSERT INTO scores(leaderboard, user_id, user_name, value, reported_at) VALUES(?,?,CAST(? AS TEXT),?,?)",
           ("local.level1", "entry:odd", b"Zo\xf0\x9f\x98e\x80", 5000, 1700000000))
db.commit()
PY
run "$dir/names.scn"
echo ok
