#include <atomic>
#include <cmath>
#include <chrono>
#include <mutex>
#include <thread>

#include "EngineFixture.h"
#include "engine/DevHooks.h"
#include "engine/DrawList.h"
#include "engine/ads/DemoAdNetwork.h"
#include "platform/Ads.h"
#include "platform/Describe.h"
#include "platform/Input.h"
#include "platform/MainThread.h"
#include "platform/Screen.h"
#include "platform/Settings.h"

namespace {

/// A component that owns adverts the way the game's advert manager does: every SDK event is handed to the
/// main loop keyed by this component, and recorded there with the frame it arrived in.
class AdListener : public Component {
public:
  struct Seen {
    std::string event;
    long frame;
    bool loaded;  // IsLoaded() of the advert when the event reached the main loop
  };
  std::vector<Seen> seen;
  std::unique_ptr<InterstitialAd> interstitial;
  std::unique_ptr<RewardedAd> rewarded;
  std::unique_ptr<BannerView> banner;
  // Pointer events and back-key presses that reached the game's per-frame tick.
  size_t pointerEvents = 0;
  int backPresses = 0;
  void Update() override {
    pointerEvents += Input::state().events.size();
    backPresses += Input::state().backDown;
  }

  /// Threads the events were raised on; shared with the handlers, which run on the worker and may outlive
  /// this component, so they never touch the component there.
  struct Threads {
    std::mutex mutex;
    std::vector<std::thread::id> ids;
  };
  std::shared_ptr<Threads> raisedOn = std::make_shared<Threads>();

  static void Hand(const std::shared_ptr<Threads>& threads, Ref<AdListener> self, std::string event, const Advert* ad) {
    {
      std::lock_guard lock(threads->mutex);
      threads->ids.push_back(std::this_thread::get_id());
    }
    MainThread::Post(self.handle(), [self, event = std::move(event), ad] {
      self->seen.push_back({event, Time::frameCount(), ad->IsLoaded()});
    });
  }

  template <class A>
  void Subscribe(A& ad) {
    const Ref<AdListener> self(this);
    const auto t = raisedOn;
    const Advert* a = &ad;  // read on the main thread only, while its owner (this component) lives
    ad.OnAdLoaded += [=] { Hand(t, self, "loaded", a); };
    ad.OnAdFailedToLoad += [=](const std::string& m) { Hand(t, self, "failed:" + m, a); };
    ad.OnAdOpening += [=] { Hand(t, self, "opening", a); };
    ad.OnAdClosed += [=] { Hand(t, self, "closed", a); };
    if constexpr (requires { ad.OnAdFailedToShow; })
      ad.OnAdFailedToShow += [=](const std::string& m) { Hand(t, self, "failed-show:" + m, a); };
    if constexpr (requires { ad.OnUserEarnedReward; })
      ad.OnUserEarnedReward += [=](const std::string& type, double amount) {
        Hand(t, self, "reward:" + type + ":" + std::to_string(int(amount)), a);
      };
    if constexpr (requires { ad.OnAdLeavingApplication; })
      ad.OnAdLeavingApplication += [=] { Hand(t, self, "leaving", a); };
  }

  /// Event names without their messages.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Seen& s : seen) {
      const size_t colon = s.event.find(':');
      out.push_back(s.event.substr(0, colon));
    }
    return out;
  }
};

}  // namespace

class AdsTest : public EngineTest {
protected:
  void SetUp() override {
    if (!TypeOf<AdListener>()) {
      RegisterClass<AdListener>("AdListener");
      Registry::Get().Finalize();
    }
    Settings::Set("ads.fill", "fill");
    Settings::Set("ads.latency_ms", "0");
    Settings::Set("ads.countdown_s", "0");
    Settings::Set("ads.interstitial_close_s", "0");
    EngineTest::SetUp();
    listener = scene().Create("Ads")->AddComponent<AdListener>();
    engine->AwakeAndStart(*listener);
    network = dynamic_cast<DemoAdNetwork*>(Ads::Network());
    ASSERT_NE(network, nullptr);
  }
  void TearDown() override {
    EngineTest::TearDown();
    for (const char* k : {"ads.fill", "ads.latency_ms", "ads.countdown_s", "ads.interstitial_close_s"}) Settings::Set(k, "");
  }
  InterstitialAd& NewInterstitial() {
    listener->interstitial = std::make_unique<InterstitialAd>("demo-interstitial");
    listener->Subscribe(*listener->interstitial);
    return *listener->interstitial;
  }
  RewardedAd& NewRewarded() {
    listener->rewarded = std::make_unique<RewardedAd>("demo-rewarded");
    listener->Subscribe(*listener->rewarded);
    return *listener->rewarded;
  }
  static bool Ads(const std::string& command) { return DevHooks::Get().ads && DevHooks::Get().ads(command); }
  void Tap(Vector2 at) {
    Input::state().events.push_back({Input::PointerEvent::Down, at});
    Input::state().events.push_back({Input::PointerEvent::Up, at});
  }
  /// Draw commands of the last frame that cover the whole screen.
  int FullScreenQuads() const {
    int n = 0;
    const DrawList& d = DrawList::Get();
    for (size_t i = 0; i < d.size(); ++i)
      if (d[i].type == DrawCommand::Quad && d[i].corners[0] == Vector2(0, 0) &&
          d[i].corners[2] == Vector2(float(Screen::width()), float(Screen::height())))
        ++n;
    return n;
  }
  AdListener* listener = nullptr;
  DemoAdNetwork* network = nullptr;
};

TEST_F(AdsTest, LoadedEventIsRaisedOnTheWorkerAndReachesTheGameAtTheNextFrameStart) {
  InterstitialAd& ad = NewInterstitial();
  const long f0 = Time::frameCount();
  ad.LoadAd(AdRequest{});
  // Even with the worker given ample time, nothing reaches the game inside the frame of the request.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ad.IsLoaded());
  EXPECT_TRUE(listener->seen.empty());

  Frames(1);
  ASSERT_EQ(listener->Names(), std::vector<std::string>{"loaded"});
  EXPECT_EQ(listener->seen[0].frame, f0 + 1);
  EXPECT_TRUE(listener->seen[0].loaded);  // the handler on the main loop already sees it loaded
  EXPECT_TRUE(ad.IsLoaded());
  std::lock_guard lock(listener->raisedOn->mutex);
  ASSERT_EQ(listener->raisedOn->ids.size(), 1u);
  EXPECT_NE(listener->raisedOn->ids[0], std::this_thread::get_id());
}

TEST_F(AdsTest, FillModesDecideWhatLoadsAndShowsDo) {
  struct Case {
    const char* mode;
    bool rewarded;
    std::vector<std::string> afterLoad, afterShow;
    bool onScreen;
  };
  const Case cases[] = {
      {"fill", false, {"loaded"}, {"opening"}, true},
      {"fill", true, {"loaded"}, {"opening"}, true},
      {"empty", false, {"failed"}, {}, false},
      {"empty", true, {"failed"}, {}, false},
      {"fail-show", true, {"loaded"}, {"failed-show"}, false},
      // An interstitial that cannot be shown still ends, so that a scene change waiting for it goes on.
      {"fail-show", false, {"loaded"}, {"failed-show", "closed"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.rewarded ? " rewarded" : " interstitial"));
    ASSERT_TRUE(Ads(c.mode));
    listener->seen.clear();
    Advert* ad = c.rewarded ? static_cast<Advert*>(&NewRewarded()) : &NewInterstitial();
    ad->LoadAd(AdRequest{});
    Frames(1);
    EXPECT_EQ(listener->Names(), c.afterLoad);
    EXPECT_EQ(ad->IsLoaded(), c.afterLoad[0] == "loaded");
    for (const auto& s : listener->seen)
      if (s.event.starts_with("failed")) EXPECT_GT(s.event.size(), std::string("failed:").size()) << "no message";

    listener->seen.clear();
    if (c.rewarded) listener->rewarded->Show();
    else listener->interstitial->Show();
    Frames(1);
    EXPECT_EQ(listener->Names(), c.afterShow);
    EXPECT_EQ(network->onScreen() != nullptr, c.onScreen);
    EXPECT_FALSE(ad->IsLoaded());
    if (network->onScreen()) ASSERT_TRUE(network->CloseWatched());
    Frames(1);
  }
}

TEST_F(AdsTest, ClosingARewardedVideoRewardsBeforeItCloses) {
  RewardedAd& ad = NewRewarded();
  ad.LoadAd(AdRequest{});
  Frames(1);
  ad.Show();
  Frames(1);
  EXPECT_GE(FullScreenQuads(), 1);
  EXPECT_TRUE(DevHooks::Get().overlayOnScreen());
  ASSERT_TRUE(Ads("close"));
  EXPECT_FALSE(DevHooks::Get().overlayOnScreen());
  EXPECT_EQ(network->onScreen(), nullptr);
  listener->seen.clear();
  Frames(1);
  ASSERT_EQ(listener->Names(), (std::vector<std::string>{"reward", "closed"}));
  EXPECT_EQ(listener->seen[0].event, "reward:Continue:1");
  EXPECT_EQ(FullScreenQuads(), 0);
}

TEST_F(AdsTest, AShownAdvertIsNotLoadedUntilItIsLoadedAgain) {
  InterstitialAd& ad = NewInterstitial();
  ad.LoadAd(AdRequest{});
  Frames(1);
  ASSERT_TRUE(ad.IsLoaded());
  ad.Show();
  EXPECT_FALSE(ad.IsLoaded());
  Ads("close");
  Frames(2);
  EXPECT_FALSE(ad.IsLoaded());
  listener->seen.clear();
  ad.Show();  // not loaded: nothing happens
  Frames(1);
  EXPECT_TRUE(listener->seen.empty());
  EXPECT_EQ(network->onScreen(), nullptr);
  ad.LoadAd(AdRequest{});
  Frames(1);
  EXPECT_TRUE(ad.IsLoaded());
}

TEST_F(AdsTest, AnAdvertClosedAfterItsOwnerIsGoneDoesNothing) {
  InterstitialAd& ad = NewInterstitial();
  ad.LoadAd(AdRequest{});
  Frames(1);
  ad.Show();
  Frames(1);
  ASSERT_NE(network->onScreen(), nullptr);
  // The scene is left while the advert is on screen: its owner and the advert object go with it.
  ASSERT_TRUE(engine->LoadNow("EngineTest"));
  listener = nullptr;
  Frames(1);
  ASSERT_NE(network->onScreen(), nullptr) << "the advert stays until the player closes it";
  EXPECT_GE(FullScreenQuads(), 1);
  EXPECT_TRUE(Ads("close"));
  Frames(2);
  EXPECT_EQ(network->onScreen(), nullptr);
  EXPECT_EQ(MainThread::Pending(), 0u);
}

TEST_F(AdsTest, TheCloseControlClosesAndTheGameSeesNoInputUnderTheAdvert) {
  RewardedAd& ad = NewRewarded();
  ad.LoadAd(AdRequest{});
  Frames(1);
  ad.Show();
  Frames(1);
  // A press elsewhere on the advert is swallowed and closes nothing.
  Tap({10, float(Screen::height()) - 10});
  Input::state().backDown = true;
  engine->Frame(1.f / 60);
  EXPECT_NE(network->onScreen(), nullptr);

  listener->seen.clear();
  Tap(DemoAdNetwork::CloseControlRect().center());
  engine->Frame(1.f / 60);
  EXPECT_EQ(network->onScreen(), nullptr);
  EXPECT_EQ(listener->pointerEvents, 0u);
  EXPECT_EQ(listener->backPresses, 0);
  // Once the advert is gone the game has its input back.
  Tap({10, 10});
  Frames(1);
  EXPECT_EQ(listener->pointerEvents, 2u);
  // Countdown 0: the video ran its course, so the reward comes before the close.
  EXPECT_EQ(listener->Names(), (std::vector<std::string>{"reward", "closed"}));
}

TEST_F(AdsTest, AnInterstitialCloseControlWaitsForTheCountdownAndARewardedVideoClosedEarlyGivesNoReward) {
  Settings::Set("ads.countdown_s", "3600");
  Settings::Set("ads.interstitial_close_s", "3600");
  InterstitialAd& inter = NewInterstitial();
  RewardedAd& rew = NewRewarded();
  inter.LoadAd(AdRequest{});
  rew.LoadAd(AdRequest{});
  Frames(1);

  inter.Show();
  Frames(1);
  Tap(DemoAdNetwork::CloseControlRect().center());
  Frames(1);
  EXPECT_EQ(network->onScreen(), inter.slot().get()) << "close control works only after the countdown";
  Ads("close");
  Frames(1);

  rew.Show();
  Frames(1);
  listener->seen.clear();
  Tap(DemoAdNetwork::CloseControlRect().center());
  Frames(2);
  EXPECT_EQ(network->onScreen(), nullptr);
  EXPECT_EQ(listener->Names(), std::vector<std::string>{"closed"});
}

TEST_F(AdsTest, AnInterstitialClosesByItsControlAfterASecondAndByItselfAfterThreeWhateverSceneLoadsBehind) {
  Settings::Set("ads.interstitial_close_s", "");  // the network's own timing
  struct Case {
    const char* what;
    double pressAt;    // seconds on screen when the close control is pressed; < 0: never
    double closedAt;   // seconds on screen when it is gone
  };
  const Case cases[] = {{"pressed too early", 0.5, 3.0}, {"pressed after a second", 1.1, 1.1}, {"left alone", -1, 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InterstitialAd& ad = NewInterstitial();
    ad.LoadAd(AdRequest{});
    Frames(1);
    ad.Show();
    // A level won behind it: the next scene loads and the advert's owner goes with the old one.
    ASSERT_TRUE(engine->LoadNow("EngineTest"));
    listener = scene().Create("Ads")->AddComponent<AdListener>();
    engine->AwakeAndStart(*listener);
    int frame = 0;
    auto seconds = [&] { return frame / 60.0; };
    for (; network->onScreen() && frame < 600; ++frame) {
      if (c.pressAt >= 0 && std::fabs(seconds() - c.pressAt) < 0.5 / 60) Tap(DemoAdNetwork::CloseControlRect().center());
      engine->Frame(1.f / 60);
    }
    EXPECT_NEAR(seconds(), c.closedAt, 2.5 / 60);
  }
}

TEST_F(AdsTest, LatencyDelaysTheLoadResultByGameTimeAtAnyFrameRate) {
  Settings::Set("ads.latency_ms", "150");
  // Frames run back to back here, far faster than their game time: only the frames' time counts.
  for (const float dt : {1.f / 240, 1.f / 60, 1.f / 20}) {
    SCOPED_TRACE(dt);
    InterstitialAd& ad = NewInterstitial();
    listener->seen.clear();
    ad.LoadAd(AdRequest{});
    double elapsed = 0;
    for (; !ad.IsLoaded() && elapsed < 1; elapsed += dt) engine->Frame(dt);
    // Loaded at the first frame start at or past 150 ms (float frame times add up a hair short).
    EXPECT_GE(elapsed, 0.15 - dt - 1e-4);
    EXPECT_LE(elapsed, 0.15 + dt + 1e-4);
    Frames(1);
    EXPECT_EQ(listener->Names(), std::vector<std::string>{"loaded"});
  }
  // Nor does the wall clock: a long real wait with no frames brings nothing.
  InterstitialAd& ad = NewInterstitial();
  ad.LoadAd(AdRequest{});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  engine->Frame(0.01f);
  EXPECT_FALSE(ad.IsLoaded());

  // The console's fill modes mean results at once, whatever the setting says.
  ASSERT_TRUE(Ads("empty"));
  listener->seen.clear();
  ad.LoadAd(AdRequest{});
  Frames(1);
  EXPECT_EQ(listener->Names(), std::vector<std::string>{"failed"});
}

TEST_F(AdsTest, ABannerShowsOnceLoadedTakesItsTapsAndGoesWhenDestroyed) {
  listener->banner = std::make_unique<BannerView>("demo-banner", AdSize::Banner(), AdPosition::Bottom);
  listener->Subscribe(*listener->banner);
  listener->banner->LoadAd(AdRequest{});
  EXPECT_EQ(network->bannersShown(), 0u);
  Frames(1);
  EXPECT_EQ(network->bannersShown(), 1u);
  const Rect r = DemoAdNetwork::BannerRect(*listener->banner->slot());
  EXPECT_NEAR(r.y + r.height, float(Screen::height()), 0.01f);

  listener->seen.clear();
  Tap(r.center());
  Tap({r.center().x, 5});  // not on the banner: left to the game
  engine->Frame(1.f / 60);
  EXPECT_EQ(listener->pointerEvents, 2u);
  Frames(1);
  EXPECT_EQ(listener->Names(), (std::vector<std::string>{"opening", "leaving", "closed"}));

  listener->banner->Destroy();
  EXPECT_EQ(network->bannersShown(), 0u);
  listener->seen.clear();
  Tap(r.center());
  Frames(2);
  EXPECT_TRUE(listener->seen.empty());
}

TEST_F(AdsTest, InitializeCompletesOnTheWorkerAndAdvertsOutlivingTheEngineAreHarmless) {
  std::atomic<bool> done{false};
  std::atomic<bool> onWorker{false};
  const auto mainId = std::this_thread::get_id();
  Ads::Initialize([&] {
    onWorker = std::this_thread::get_id() != mainId;
    done = true;
  });
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(onWorker);

  // An advert held outside any scene, with its load still on the way when the engine stops.
  auto stray = std::make_unique<RewardedAd>("demo-rewarded");
  stray->OnAdLoaded += [] { MainThread::Post([] { FAIL() << "ran after the engine stopped"; }); };
  Settings::Set("ads.latency_ms", "50");
  stray->LoadAd(AdRequest{});
  engine.reset();
  EXPECT_EQ(Ads::Network(), nullptr);
  EXPECT_EQ(DevHooks::Get().ads, nullptr);
  stray->LoadAd(AdRequest{});
  stray->Show();
  stray->Destroy();
  EXPECT_FALSE(stray->IsLoaded());
  EXPECT_EQ(MainThread::Drain(), 0u);
}

TEST_F(AdsTest, ASlowHandlerOnTheWorkerStillReachesTheGameAtTheNextFrameStart) {
  InterstitialAd& ad = NewInterstitial();
  // The slow handler is subscribed before the listener's, so the listener hears of the load only after it.
  auto slow = std::make_unique<InterstitialAd>("demo-slow");
  slow->OnAdLoaded += [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
  listener->Subscribe(*slow);
  const long f0 = Time::frameCount();
  slow->LoadAd(AdRequest{});
  ad.LoadAd(AdRequest{});
  Frames(1);
  ASSERT_EQ(listener->Names(), (std::vector<std::string>{"loaded", "loaded"}));
  EXPECT_EQ(listener->seen[0].frame, f0 + 1);
  EXPECT_EQ(listener->seen[1].frame, f0 + 1);
  EXPECT_TRUE(slow->IsLoaded());
  EXPECT_TRUE(ad.IsLoaded());
}
