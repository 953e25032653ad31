#!/usr/bin/env bash
# Adverts in a real window at real frame times (the offscreen driver, frames paced to 60 a second as in
# play, each standing for the time it took): the rewarded video earns its reward and offers its close after
# its 5 s, the interstitial's close works after a second and it closes itself after 3 s. The bounds in
# frames leave room for a slow machine: a countdown that never ends fails them.
set -u
exe=$1
dir=$2
mkdir -p "$dir"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cat >"$dir/adverts.scn" <<'SCN'
prefs clear
clock real
load 3
until World.isStarted == true max 600
call AdScript.ShowRewardedAd
until advert up max 5
until advert done max 900
expect nolog "HandleRewardedAdRewarded"
ads tap-close
until advert none max 5
frames 2
expect log "HandleRewardedAdRewarded event received for 1 Continue"
expect log "HandleRewardedAdClosed event received"
call AdScript.ShowInterstitialAd
until advert up max 5
ads tap-close
frames 2
expect log "HandleAdOpened event received"
expect nolog "HandleAdClosed event received"
until advert done max 300
ads tap-close
until advert none max 5
frames 2
expect log "HandleAdClosed event received"
call AdScript.ShowInterstitialAd
until advert up max 5
until advert none max 600
SCN

if ! out=$(timeout 120 "$exe" --windowed --script "$dir/adverts.scn" --prefs "$dir/prefs.json" \
    --set services.db_path=:memory: 2>&1); then
  echo "adverts at real frame times failed:"; echo "$out" | sed 's/^/  /'; exit 1
fi
echo "adverts at real frame times: ok"
