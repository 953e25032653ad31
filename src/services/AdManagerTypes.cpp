/*
 * Binds the advert manager's members to string names and registers the class under its own name.
 * Reflect hands each field and operation to the type builder as a pair of text key and member
 * pointer, and RegisterAdManagerTypes adds the class itself.
 */
#include "services/AdScript.h"
#include "services/ServiceTypes.h"

void AdScript::Reflect(TypeBuilder<AdScript>& t) {
  // The key is a plain string beside the member pointer, so the compiler does not check that the
  // two agree. After renaming a member, the string keeps the old key until it is edited as well.
  t.field("rewardedAdUnitId", &AdScript::rewardedAdUnitId)
      .field("interstitialAdUnitId", &AdScript::interstitialAdUnitId)
      .field("World", &AdScript::World)
      .field("MainCamera", &AdScript::MainCamera)
      .field("interstitial", &AdScript::interstitial)
      .field("rewardedAd", &AdScript::rewardedAd)
      .op("RequestInterstitial", &AdScript::RequestInterstitial)
      .op("RequestRewarded", &AdScript::RequestRewarded)
      .op("CheckInterstitialReadyOrNot", &AdScript::CheckInterstitialReadyOrNot)
      .op("CheckRewardedReadyOrNot", &AdScript::CheckRewardedReadyOrNot)
      .op("ShowInterstitialAd", &AdScript::ShowInterstitialAd)
      .op("ShowRewardedAd", &AdScript::ShowRewardedAd)
      .op("HandleOnAdLoaded", &AdScript::HandleOnAdLoaded)
      .op("HandleOnAdFailedToLoad", &AdScript::HandleOnAdFailedToLoad)
      .op("HandleOnAdOpened", &AdScript::HandleOnAdOpened)
      .op("HandleOnAdClosed", &AdScript::HandleOnAdClosed)
      .op("HandleOnAdLeavingApplication", &AdScript::HandleOnAdLeavingApplication)
      .op("HandleRewardedAdLoaded", &AdScript::HandleRewardedAdLoaded)
      .op("HandleRewardedAdFailedToLoad", &AdScript::HandleRewardedAdFailedToLoad)
      .op("HandleRewardedAdOpening", &AdScript::HandleRewardedAdOpening)
      .op("HandleRewardedAdFailedToShow", &AdScript::HandleRewardedAdFailedToShow)
      .op("HandleUserEarnedReward", &AdScript::HandleUserEarnedReward)
      .op("HandleRewardedAdClosed", &AdScript::HandleRewardedAdClosed);
}

// RegisterGameServiceTypes calls this before it registers the leaderboard and banner group.
void RegisterAdManagerTypes() { RegisterClass<AdScript>("AdScript"); }
