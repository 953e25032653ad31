/*
 * Declares the component that owns one banner view; RequestBanner fills it, and the handlers
 * receive its events.
 */
#pragma once
/// The main menu's banner advert along the bottom edge.
#include <memory>
#include <string>

#include "platform/Ads.h"
#include "platform/Describe.h"

class AdsDemoScript : public Component {
public:
  // Empty until RequestBanner first runs, so code using it must test for null.
  std::unique_ptr<BannerView> bannerView;

  void Start() override;
  void RequestBanner();
  void DestroyBannerAd();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

  static void Reflect(TypeBuilder<AdsDemoScript>& t);
};
