/*
 * Both screens derive from ModeCarousel and differ in how input reaches them: one exposes
 * operations by name, the other handles presses while drawing.
 */
#pragma once
/// The game-complete screen (a retained-UI scene that loads an interstitial advert) and the level-1-complete
/// carousel drawn in the immediate-mode GUI.
#include <memory>
#include <string>

#include "menus/ModeCarousel.h"
#include "platform/Ads.h"
#include "platform/Routine.h"

class LevelCompleteScript : public ModeCarousel {
public:
  std::string interstitialAdUnitId;
  // Owned by the screen. It is null before RequestInterstitial and again after HandleOnAdClosed,
  // so test it before use.
  std::unique_ptr<InterstitialAd> interstitial;
  const Texture* DescTexture1 = nullptr;
  const Texture* Sparkle = nullptr;

  LevelCompleteScript();
  void Start() override;
  void Update() override;
  void GotoLevel1();
  void RequestInterstitial();

  // RequestInterstitial arranges for these handlers to run on the main loop, so they may touch
  // members without a lock.
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

  static void Reflect(TypeBuilder<LevelCompleteScript>& t);
};

class Level1CompleteScript : public ModeCarousel {
public:
  Level1CompleteScript();
  void Start() override;
  void Update() override;
  void OnGUI() override;
  static void Reflect(TypeBuilder<Level1CompleteScript>& t);

private:
  Routine LoadAfterPause();
};
