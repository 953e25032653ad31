/*
 * Creates the banner, starts its loading and logs what happens to it. Start initialises the advert
 * library and calls RequestBanner, which replaces any earlier banner and wires its events. Each
 * event is posted to the main loop with the component's handle, and the handler runs only if that
 * handle still resolves.
 */
#include "services/AdsDemoScript.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Settings.h"

void AdsDemoScript::Start() {
  Ads::Initialize([] {});
  RequestBanner();
}

void AdsDemoScript::RequestBanner() {
  // The old banner is torn down explicitly before its holder is replaced; on the first call there
  // is none.
  if (bannerView) bannerView->Destroy();
  bannerView = std::make_unique<BannerView>(Settings::Get("ads.banner_unit"), AdSize::Banner(), AdPosition::Bottom);
  // The network raises these on its worker thread: hand each over to the main loop, for this component only.
  const Handle self = handle();
  // Turns a handler without arguments into an event callback: the outer lambda runs when the event
  // is raised, the inner one later on the main loop. The failure event carries a message, so it is
  // wired by hand below.
  auto post = [self](void (AdsDemoScript::*fn)()) {
    return [self, fn] {
      MainThread::Post(self, [self, fn] {
        if (auto* s = static_cast<AdsDemoScript*>(Object::Resolve(self))) (s->*fn)();
      });
    };
  };
  bannerView->OnAdLoaded += post(&AdsDemoScript::HandleOnAdLoaded);
  bannerView->OnAdFailedToLoad += [self](const std::string& message) {
    // The message arrives by reference, but the inner lambda stores a copy, because the posted job
    // may run after the original string is gone.
    MainThread::Post(self, [self, message] {
      if (auto* s = static_cast<AdsDemoScript*>(Object::Resolve(self))) s->HandleOnAdFailedToLoad(message);
    });
  };
  bannerView->OnAdOpening += post(&AdsDemoScript::HandleOnAdOpened);
  bannerView->OnAdClosed += post(&AdsDemoScript::HandleOnAdClosed);
  bannerView->OnAdLeavingApplication += post(&AdsDemoScript::HandleOnAdLeavingApplication);
  // Loading begins only once all handlers are attached, so no early event is lost.
  bannerView->LoadAd(AdRequest{});
}

void AdsDemoScript::DestroyBannerAd() {
  // The pointer stays set after Destroy; the object itself is released when RequestBanner replaces
  // it or the component goes away.
  if (bannerView) bannerView->Destroy();
}

void AdsDemoScript::HandleOnAdLoaded() { Log::Write("HandleAdLoaded event received"); }
void AdsDemoScript::HandleOnAdFailedToLoad(const std::string& message) {
  Log::Write("HandleFailedToReceiveAd event received with message: " + message);
}
void AdsDemoScript::HandleOnAdOpened() { Log::Write("HandleAdOpened event received"); }
void AdsDemoScript::HandleOnAdClosed() { Log::Write("HandleAdClosed event received"); }
void AdsDemoScript::HandleOnAdLeavingApplication() { Log::Write("HandleAdLeavingApplication event received"); }

void AdsDemoScript::Reflect(TypeBuilder<AdsDemoScript>& t) {
  t.field("bannerView", &AdsDemoScript::bannerView)
      .op("RequestBanner", &AdsDemoScript::RequestBanner)
      .op("DestroyBannerAd", &AdsDemoScript::DestroyBannerAd)
      .op("HandleOnAdLoaded", &AdsDemoScript::HandleOnAdLoaded)
      .op("HandleOnAdFailedToLoad", &AdsDemoScript::HandleOnAdFailedToLoad)
      .op("HandleOnAdOpened", &AdsDemoScript::HandleOnAdOpened)
      .op("HandleOnAdClosed", &AdsDemoScript::HandleOnAdClosed)
      .op("HandleOnAdLeavingApplication", &AdsDemoScript::HandleOnAdLeavingApplication);
}
