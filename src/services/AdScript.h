#pragma once
/// The advert manager of a game scene: keeps one interstitial and one rewarded video loaded, reports their
/// readiness to `World`, shows them, and turns their closing into the continue, retry or menu that waited.
/// The advertising SDK raises its events on a worker thread; every handler runs on the main loop.
#include <memory>
#include <string>

#include "platform/Ads.h"
#include "platform/Describe.h"

class AdScript : public Component {
public:
  std::string rewardedAdUnitId;
  std::string interstitialAdUnitId;
  Ref<GameObject> World;       ///< carries `World`
  Ref<GameObject> MainCamera;  ///< carries `HUD`
  std::unique_ptr<InterstitialAd> interstitial;
  std::unique_ptr<RewardedAd> rewardedAd;

  void Start() override;
  void RequestInterstitial();
  void RequestRewarded();
  void CheckInterstitialReadyOrNot();
  void CheckRewardedReadyOrNot();
  void ShowInterstitialAd();
  void ShowRewardedAd();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(std::string message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(std::string message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(std::string message);
  void HandleUserEarnedReward(std::string type, double amount);
  void HandleRewardedAdClosed();

  static void Reflect(TypeBuilder<AdScript>& t);
};
