#!/usr/bin/env bash
# Whole runs as a player plays them, in a real window at real frame times (the offscreen driver, frames
# paced as in play, each standing for the time it took): a crash, the video watched to its reward, the run
# continued, a second crash, the name given once, MENU, the interstitial closed by its control, the menu;
# a second run whose interstitial closes by itself, then the leaderboard button opening the device's top
# ten; then all of it again with the back key pressed at every end-of-run screen. The screen checks fail the script if an advert, dialog or panel stays up past its time
# or two dialogs share the screen; the score file must hold one entry a run, each its run's final score.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# script BACK: the two runs; BACK is what the player does at each end-of-run screen before going on.
script() {
  local back=$1
  cat <<SCN
prefs clear
clock real
check screens on
load 3
until World.isStarted == true max 1200
frames 30
send @World EnvCrash
until @VideoAdConfirmationScreen.localScale.x == 1 max 300
$back
click VideoYesButton
until advert up max 10
until advert done max 1200
ads tap-close
until advert none max 10
until @VideoAdConfirmationScreen.localScale.x == 0 max 120
expect log "HandleRewardedAdRewarded event received for 1 Continue"
expect HUD.GameOver == false
expect HUD.Paused == false
expect HighScoreEntry.asking == false
until @PauseUI.localScale.x == 0 max 120
frames 60
expect World.HeroAccelerating == true
expect HUD.scorenew > 5
send @World EnvCrash
until @VideoAdConfirmationScreen.localScale.x == 1 max 300
$back
click VideoNoButton
until HighScoreEntry.asking == true max 300
expect @GameOverByCrashUI.localScale.x == 0
$back
# The box is modal: a press beside it (on the pause panel's MENU when the back key opened that) does nothing.
tap 384 747
frames 2
expect HighScoreEntry.asking == true
expect World.StateBeforeAdWasOpened == ""
type "Ada"
frames 1
tap 249 535
until @GameOverByCrashUI.localScale.x == 1 max 300
expect HighScoreEntry.asking == false
get HUD.scorenew
$back
click MenuButton
until advert up max 10
$back
until advert done max 300
ads tap-close
until scene 1 max 60
click PlayButton
until scene 2 max 10
click PlayButton
until scene 3 max 10
until World.isStarted == true max 1200
frames 30
send @World EnvCrash
until @VideoAdConfirmationScreen.localScale.x == 1 max 300
$back
click VideoNoButton
until HighScoreEntry.asking == true max 300
$back
tap 249 535
until @GameOverByCrashUI.localScale.x == 1 max 300
get HUD.scorenew
$back
click MenuButton
until advert up max 10
until scene 1 max 600
click LeaderboardButton
frames 3
expect @LocalBoardPanel.active == true
expect @BoardName0:Text.text == "1. Ada"
expect @BoardName1:Text.text == "2. Ada"
expect @BoardName2:Text.text == ""
check screens off
SCN
}

failures=0
for variant in plain back; do
  back=""
  [ "$variant" = back ] && back=$'back\nframes 40'
  db="$dir/$variant.db"
  rm -f "$db" "$dir/$variant.json"*
  script "$back" >"$dir/$variant.scn"
  if ! out=$(timeout 240 "$exe" --windowed --script "$dir/$variant.scn" --prefs "$dir/$variant.json" \
      --set services.db_path="$db" 2>&1); then
    echo "$variant: the runs failed:"; echo "$out" | sed 's/^/  /'; failures=$((failures + 1)); continue
  fi
  # One entry a run on level 1's board, each the score its run ended with.
  finals=$(echo "$out" | sed -n 's/^HUD.scorenew = //p' | sort -n | tr '\n' ' ')
  kept=$(python3 -c 'import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute("SELECT value FROM scores WHERE leaderboard = ? ORDER BY value",
                                            ("local.level1",)).fetchall()
print(" ".join(str(v) for (v,) in rows) + " ")' "$db")
  if [ "$kept" != "$finals" ]; then
    echo "$variant: the top ten holds [$kept], the runs ended with [$finals]"; failures=$((failures + 1))
  fi
done
# The checks themselves catch what they are for (headless: only the screens' state matters here).
breach() {  # breach WHAT EXPECTED: the video offer up, then WHAT; the script must fail with EXPECTED
  printf 'prefs clear\ncheck screens on\nload 3\nuntil World.isStarted == true max 300\nsend @World EnvCrash\n%s\n%s\nframes 2\n' \
    'until @VideoAdConfirmationScreen.localScale.x == 1 max 300' "$1" >"$dir/breach.scn"
  out=$("$exe" --headless --script "$dir/breach.scn" --prefs "$dir/breach.json" --set services.db_path=:memory: 2>&1)
  case $out in
    *"check screens: "*"$2"*) ;;
    *) echo "the screen checks missed: $2"; echo "$out" | sed 's/^/  /'; failures=$((failures + 1)) ;;
  esac
}
breach 'set HighScoreEntry.asking true' "the video offer and the name box are on screen together"
breach 'set @PauseUI.localScale 1.3 1.3 1' "the pause panel shows beside the video offer"
breach $'set @VideoAdConfirmationScreen.localScale 0 0 0\nset HighScoreEntry.asking true\nframes 1\nset HighScoreEntry.asking false\nframes 1\nset HighScoreEntry.asking true' \
  "the run asks for a top-ten name a second time"
breach $'set @VideoAdConfirmationScreen.localScale 0.5 0.5 1\nframes 60' "the video offer is stuck halfway open"

[ "$failures" -eq 0 ] && echo "end of run in the window: ok"
exit $((failures > 0))
