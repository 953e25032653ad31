#include <memory>

#include "engine/services/ServicesModule.h"
#include "engine/DevHooks.h"
#include "engine/Engine.h"
#include "engine/ads/DemoAdNetwork.h"
#include "engine/services/LocalGameServices.h"
#include "platform/Describe.h"
#include "platform/MainThread.h"

void InterstitialAd::Reflect(TypeBuilder<InterstitialAd>& t) {
  t.readonly<bool>("isLoaded", [](const InterstitialAd& a) { return a.IsLoaded(); });
  t.readonly<std::string>("adUnitId", [](const InterstitialAd& a) { return a.adUnitId(); });
}
void RewardedAd::Reflect(TypeBuilder<RewardedAd>& t) {
  t.readonly<bool>("isLoaded", [](const RewardedAd& a) { return a.IsLoaded(); });
  t.readonly<std::string>("adUnitId", [](const RewardedAd& a) { return a.adUnitId(); });
}
void BannerView::Reflect(TypeBuilder<BannerView>& t) {
  t.readonly<bool>("isLoaded", [](const BannerView& a) { return a.IsLoaded(); });
  t.readonly<std::string>("adUnitId", [](const BannerView& a) { return a.adUnitId(); });
}

namespace {

/// The two stand-in SDKs in the frame: their events and callbacks reach the game at the frame start, and
/// their full-screen views sit over everything the game draws.
class ServicesSystem : public System {
public:
  ServicesSystem() : ads_(std::make_unique<DemoAdNetwork>()) {
    GameServices::Reset();
    Ads::SetNetwork(ads_.get());
    GameServices::SetBackend(&services_);
    DevHooks::Get().ads = [this](const std::string& c) { return ads_->Command(c); };
    DevHooks::Get().advertState = [this] { return std::string(ads_->State()); };
    DevHooks::Get().signin = [this](const std::string& o) { return services_.Command(o); };
    DevHooks::Get().overlayOnScreen = [this] { return ads_->onScreen() || services_.leaderboardOpen(); };
    // The topmost view, as a player who waits for its close control: an advert may lie over the leaderboard.
    DevHooks::Get().closeOverlay = [this] {
      if (!ads_->PressCloseWhenDone()) services_.CloseLeaderboard();
    };
  }
  ~ServicesSystem() override {
    DevHooks::Get().ads = nullptr;
    DevHooks::Get().advertState = nullptr;
    DevHooks::Get().signin = nullptr;
    DevHooks::Get().overlayOnScreen = nullptr;
    DevHooks::Get().closeOverlay = nullptr;
    if (Ads::Network() == ads_.get()) Ads::SetNetwork(nullptr);
    if (GameServices::Backend() == &services_) GameServices::SetBackend(nullptr);
    GameServices::Reset();
    // Stop the workers first, then drop what they and the services posted, so that nothing of this engine runs
    // in a later one.
    ads_.reset();
    services_.StopWriter();
    MainThread::Clear();
  }
  const char* name() const override { return "services"; }

  void BeginFrame(Scene&, float frameSeconds) override {
    ads_->BeginFrame(frameSeconds);
    services_.BeginFrame();
    MainThread::Drain();
    // The topmost full-screen view takes the input.
    if (!ads_->HandleFullScreenInput() && !services_.HandleInput()) ads_->HandleBannerInput();
  }
  void Gui(Scene&) override {
    ads_->DrawBanners();
    services_.Draw();
    ads_->DrawFullScreen();
  }

private:
  std::unique_ptr<DemoAdNetwork> ads_;
  LocalGameServices services_;
};

}  // namespace

void RegisterServiceTypes() {
  RegisterClass<InterstitialAd>("InterstitialAd");
  RegisterClass<RewardedAd>("RewardedAd");
  RegisterClass<BannerView>("BannerView");
}

void InstallServices(Engine& engine) {
  MainThread::Clear();
  engine.AddSystem(std::make_unique<ServicesSystem>());
}
