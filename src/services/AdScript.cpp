/*
 * Runs the life cycle of the two adverts: request, readiness check, show, close and request again.
 * Each request builds a new advert object, wires its events through OnMain and then starts
 * loading. Readiness goes to the World object as messages, and showing does nothing unless the
 * advert has loaded. Closing is where the game moves on: a closed rewarded video sends a continue
 * message to World and the camera, while a closed interstitial reads StateBeforeAdWasOpened to
 * pick retry or menu. Most other handlers only write to the log.
 */
#include "services/AdScript.h"

#include <cstdio>

#include "hud/HUD.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Messages.h"
#include "run/World.h"

namespace {
/// Wraps a handler so that it runs on the main loop, and only while the manager still exists: an advert
/// that closes after its scene was left does nothing.
template <class F>
auto OnMain(AdScript* self, F f) {
  // The handle is captured instead of the pointer, because the event may arrive after the
  // component is gone; the handle can still be looked up then, while a raw pointer would dangle.
  const Handle owner = self->handle();
  return [owner, f](auto&&... args) {
    // The arguments are captured by value, since the posted job can run after the event call has
    // returned and its own arguments have ended.
    MainThread::Post(owner, [owner, f, args...] {
      // The lookup happens inside the posted job, not when the event arrives, so a component
      // destroyed in between is noticed and the handler is skipped.
      if (auto* s = static_cast<AdScript*>(Object::Resolve(owner))) f(*s, args...);
    });
  };
}
}  // namespace

void AdScript::Start() {
  // The completion callback is empty; both requests follow at once without waiting for it.
  Ads::Initialize([] {});
  RequestInterstitial();
  RequestRewarded();
}

void AdScript::RequestInterstitial() {
  // Assigning the new object destroys the one held before, so an advert is used for one load and
  // the handlers must be attached afresh each time.
  interstitial = std::make_unique<InterstitialAd>(interstitialAdUnitId);
  interstitial->OnAdLoaded += OnMain(this, [](AdScript& s) { s.HandleOnAdLoaded(); });
  interstitial->OnAdFailedToLoad += OnMain(this, [](AdScript& s, std::string m) { s.HandleOnAdFailedToLoad(m); });
  interstitial->OnAdOpening += OnMain(this, [](AdScript& s) { s.HandleOnAdOpened(); });
  interstitial->OnAdClosed += OnMain(this, [](AdScript& s) { s.HandleOnAdClosed(); });
  interstitial->OnAdLeavingApplication += OnMain(this, [](AdScript& s) { s.HandleOnAdLeavingApplication(); });
  // Loading starts last, after every handler is attached, so that a quick result cannot be missed.
  interstitial->LoadAd(AdRequest{});
}

void AdScript::RequestRewarded() {
  // Follows the same pattern as RequestInterstitial: replace the object, attach the handlers, then
  // load.
  rewardedAd = std::make_unique<RewardedAd>(rewardedAdUnitId);
  rewardedAd->OnAdLoaded += OnMain(this, [](AdScript& s) { s.HandleRewardedAdLoaded(); });
  rewardedAd->OnAdFailedToLoad += OnMain(this, [](AdScript& s, std::string m) { s.HandleRewardedAdFailedToLoad(m); });
  rewardedAd->OnAdOpening += OnMain(this, [](AdScript& s) { s.HandleRewardedAdOpening(); });
  rewardedAd->OnAdFailedToShow += OnMain(this, [](AdScript& s, std::string m) { s.HandleRewardedAdFailedToShow(m); });
  rewardedAd->OnUserEarnedReward +=
      OnMain(this, [](AdScript& s, std::string type, double amount) { s.HandleUserEarnedReward(type, amount); });
  rewardedAd->OnAdClosed += OnMain(this, [](AdScript& s) { s.HandleRewardedAdClosed(); });
  rewardedAd->LoadAd(AdRequest{});
}

void AdScript::CheckInterstitialReadyOrNot() {
  Log::Write("Checking whether Interstitial Ad Is Ready Or Not");
  // The pointer is tested first because it is empty until Start has made the first request. A
  // missing advert and one still loading both report false.
  if (interstitial && interstitial->IsLoaded()) {
    Log::Write("Interstital Ad is ready for showing");
    SendMessage(World, "InterstitialAdStatus", Value(true));
  } else {
    SendMessage(World, "InterstitialAdStatus", Value(false));
    Log::Write("Interstitial Ad is not ready. Ads will not show. Please wait.");
  }
}

void AdScript::CheckRewardedReadyOrNot() {
  Log::Write("Checking whether Rewarded Ad Is Ready Or Not");
  if (rewardedAd && rewardedAd->IsLoaded()) {
    Log::Write("Rewarded Ad is ready for showing");
    SendMessage(World, "RewardedAdStatus", Value(true));
  } else {
    SendMessage(World, "RewardedAdStatus", Value(false));
    Log::Write("Rewarded Ad is not ready. Ads will not show. Please wait.");
  }
}

void AdScript::ShowInterstitialAd() {
  // Checks again rather than relying on an earlier status message; if the advert is not loaded,
  // the call quietly does nothing.
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdScript::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void AdScript::HandleOnAdLoaded() { Log::Write("HandleAdLoaded event received"); }
void AdScript::HandleOnAdFailedToLoad(std::string message) {
  Log::Write("HandleFailedToReceiveAd event received with message: " + message);
}
void AdScript::HandleOnAdOpened() { Log::Write("HandleAdOpened event received"); }
void AdScript::HandleOnAdLeavingApplication() { Log::Write("HandleAdLeavingApplication event received"); }
void AdScript::HandleRewardedAdLoaded() { Log::Write("HandleRewardedAdLoaded event received"); }
void AdScript::HandleRewardedAdFailedToLoad(std::string message) {
  Log::Write("HandleRewardedAdFailedToLoad event received with message: " + message);
}
void AdScript::HandleRewardedAdOpening() { Log::Write("HandleRewardedAdOpening event received"); }
void AdScript::HandleRewardedAdFailedToShow(std::string message) {
  Log::Write("HandleRewardedAdFailedToShow event received with message: " + message);
}
void AdScript::HandleUserEarnedReward(std::string type, double amount) {
  char number[32];
  // The %g format drops trailing zeros, so an amount of 10.0 is logged as 10 and 0.5 as 0.5.
  std::snprintf(number, sizeof number, "%g", amount);
  Log::Write("HandleRewardedAdRewarded event received for " + std::string(number) + " " + type);
}

void AdScript::HandleRewardedAdClosed() {
  // The next video is requested before the continue messages go out, so loading is already under
  // way when the run resumes.
  RequestRewarded();
  SendMessage(World, "ContinueGameAfterRewardedVideo");
  SendMessage(MainCamera, "ContinueGameAfterRewardedVideo");
  Log::Write("HandleRewardedAdClosed event received");
}

void AdScript::HandleOnAdClosed() {
  // Destroy is called on the closed advert before RequestInterstitial replaces the object that
  // holds it.
  if (interstitial) interstitial->Destroy();
  RequestInterstitial();
  Log::Write("HandleAdClosed event received");
  ::World* world = World ? World->GetComponent<::World>() : nullptr;
  // The replacement advert has already been requested by this point, so a missing World only skips
  // the retry or menu step.
  if (!world) return;
  HUD* hud = MainCamera ? MainCamera->GetComponent<HUD>() : nullptr;
  // World holds the pending action as text. It is cleared before the HUD is called, so a later
  // close does not repeat it; any other text is left alone and nothing follows.
  if (world->StateBeforeAdWasOpened == "RetryGameAfterAdIsClosed") {
    world->StateBeforeAdWasOpened.clear();
    if (hud) hud->RetryGameAfterAdIsClosed();
  } else if (world->StateBeforeAdWasOpened == "GoToMenuAfterAdIsClosed") {
    world->StateBeforeAdWasOpened.clear();
    if (hud) hud->GoToMenuAfterAdIsClosed();
  }
}
