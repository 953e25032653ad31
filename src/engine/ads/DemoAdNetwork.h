#pragma once
/// The demo advert network behind platform/Ads.h. It fills every request itself, shows its own full-screen
/// advert (drawn into the frame's draw list, closed by its close control) and raises the advert events on a
/// worker thread, as a real network does.
///
/// Behaviour comes from the settings "ads.fill" (fill | empty | fail-show, default fill), "ads.latency_ms"
/// (delay of a load result, default 0), "ads.countdown_s" (seconds before a rewarded video has earned its
/// reward, default 5), "ads.interstitial_close_s" (seconds before an interstitial's close control works,
/// default 1) and "ads.interstitial_timeout_s" (seconds after which an interstitial closes by itself,
/// default 3; 0 never), and from the console: "fill", "empty" and "fail-show" apply to adverts loaded from
/// then on, whose results then come at once (no latency); "close" closes the advert on screen as a player
/// who watched it to the end does (rewarded: reward, then closed), countdown or not; "tap-close" presses the
/// close control in the next frame, which acts as the countdown allows.
///
/// An advert on screen lies over whatever scene is up, whichever scene loads behind it, until it is closed.
///
/// Timing. Every delay (a load's latency, the countdowns, the self-close) runs on the network's own clock,
/// the sum of the frame times handed to BeginFrame: never the wall clock, so a run behaves the same at any
/// frame rate, headless or in a window, and a replay of its frames meets the same adverts. The worker raises
/// an event once that clock has reached the event's time. Events due by the start of a frame have all been
/// raised before that frame's start step hands the posted work to the game, so an advert loaded in one frame
/// is seen loaded at the next frame start even with no latency; IsLoaded() turns true at that same point.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Ads.h"
#include "platform/Math.h"

class DemoAdNetwork : public AdNetwork {
public:
  enum class Fill { Fill, Empty, FailShow };

  DemoAdNetwork();
  ~DemoAdNetwork() override;

  void Initialize(std::function<void()> done) override;
  void Load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request) override;
  void Show(const std::shared_ptr<AdSlot>& slot) override;
  void Destroy(const std::shared_ptr<AdSlot>& slot) override;

  /// Frame start (main thread): moves the network's clock on by the frame's length, waits until every event
  /// due by then has been raised, then publishes the load results of those events.
  void BeginFrame(double frameSeconds);
  /// After the hand-over: a full-screen advert takes all pointer and back-key input of the frame (its close
  /// and learn-more controls act on it); returns whether one was on screen.
  bool HandleFullScreenInput();
  /// A banner takes the presses that land on it (and counts them as clicks).
  void HandleBannerInput();
  /// GUI step: banners under everything, the full-screen advert over everything.
  void DrawBanners() const;
  void DrawFullScreen() const;

  /// The console's "ads" command.
  bool Command(const std::string& command);
  /// Closes the advert on screen as a player who watched it through; false when none is on screen.
  bool CloseWatched();
  /// A press on the close control of the advert on screen (an interstitial's acts only once the control
  /// works; a rewarded video's closes it, without the reward until it has run); false when none is on screen.
  bool PressClose();
  /// The close control pressed by a player who waits for it: once the interstitial's control works or the
  /// video has earned its reward; false when none is on screen.
  bool PressCloseWhenDone();

  Fill fill() const { return fill_; }
  /// "none", "up" or "done": see DevHooks::advertState.
  const char* State() const;
  /// The full-screen advert on screen, or null.
  const AdSlot* onScreen() const;
  /// Of the advert on screen: seconds shown so far, seconds until its close works (interstitial) or its
  /// reward is earned (video), seconds after which it closes itself (0: never). Zeros when none is up.
  struct Timing {
    double shown = 0, countdown = 0, timeout = 0;
  };
  Timing onScreenTiming() const;
  size_t bannersShown() const;
  /// Screen rectangles of the controls of the full-screen advert (screen pixels).
  static Rect CloseControlRect();
  static Rect LearnMoreRect();
  static Rect BannerRect(const AdSlot& banner);

private:
  enum class Event { Ready, Loaded, FailedToLoad, Opening, FailedToShow, Reward, Closed, Leaving };
  struct Job {
    double due = 0;  // on the network's clock
    uint64_t order = 0;
    std::shared_ptr<AdSlot> slot;
    Event event = Event::Ready;
    std::string message;
    std::function<void()> done;
  };
  struct PendingLoad {
    std::weak_ptr<AdSlot> slot;
    uint32_t serial = 0;
    double due = 0;
    bool success = false;
  };
  struct Shown {
    std::shared_ptr<AdSlot> slot;
    double onScreen = 0;   // seconds shown so far
    double countdown = 0;  // seconds until the close control works (interstitial) or the reward is earned
    double timeout = 0;    // seconds after which an interstitial closes itself; 0: never
  };

  void Enqueue(Job job);
  void Enqueue(const std::shared_ptr<AdSlot>& slot, Event event, std::string message = {});
  void FailShow(const std::shared_ptr<AdSlot>& slot, const std::string& message);
  void Close(bool watched);
  void Run();
  static void Deliver(Job& job);
  static bool CountdownOver(const Shown& s) { return s.onScreen >= s.countdown; }

  // Main thread only.
  double now_ = 0;  // seconds of frames seen
  Fill fill_ = Fill::Fill;
  bool immediate_ = false;  // the console asked for load results at once, whatever the latency setting
  std::vector<PendingLoad> loads_;
  std::vector<Shown> shown_;  // full-screen adverts, topmost last
  std::vector<std::weak_ptr<AdSlot>> banners_;

  // Shared with the worker.
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // worker: new job or stop
  std::condition_variable idle_;  // main: a job was delivered
  std::deque<Job> queue_;         // ordered by (due, order)
  double released_ = 0;           // the worker raises what is due by this time (the clock at the frame start)
  uint64_t nextOrder_ = 0;
  int inFlight_ = 0;
  size_t dropped_ = 0;
  bool stop_ = false;
  std::thread worker_;
};
