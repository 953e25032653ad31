#pragma once
/// The advertising SDK as the game sees it: interstitial, rewarded and banner adverts by unit identifier.
///
/// Threads. Call everything here on the main thread. Like a real SDK, the network raises the advert events
/// (and the completion of Initialize) on its own worker thread, at any moment of a frame. A handler must not
/// touch game state there: it hands the work over with MainThread::Post (platform/MainThread.h), keyed by
/// the owning component's handle, and returns; the work runs at the start of the next frame and is dropped
/// if the component is gone by then. Do not dereference a captured component on the worker thread.
///
/// Life cycle of a full-screen advert: LoadAd → OnAdLoaded (IsLoaded() true from the frame that sees it) or
/// OnAdFailedToLoad(message) → Show() → OnAdOpening … player closes it → OnAdClosed. IsLoaded() is false
/// again from the moment Show() is called until the advert is loaded anew. A rewarded advert raises
/// OnUserEarnedReward(type, amount) before OnAdClosed when the player saw it through; when it cannot be
/// shown it raises OnAdFailedToShow(message) and no closed event. An interstitial that cannot be shown
/// raises OnAdFailedToShow and then OnAdClosed at once, so that whatever waits for it carries on.
/// A banner shows itself at its position once loaded, until Destroy().
///
/// Destroying the advert object does not take an advert off the screen: the player still closes it, and its
/// events still reach the handlers (whose posted work is then dropped with its owner).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

template <class T>
class TypeBuilder;

/// A subscribable event. Subscribe on the main thread; the network raises it from its worker thread.
template <class... A>
class AdEvent {
public:
  using Handler = std::function<void(A...)>;

  /// Returns a token for Unsubscribe.
  int Subscribe(Handler handler) {
    if (!handler) return 0;
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(++lastToken_, std::make_shared<const Handler>(std::move(handler)));
    return lastToken_;
  }
  void Unsubscribe(int token) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
  }
  AdEvent& operator+=(Handler handler) {
    Subscribe(std::move(handler));
    return *this;
  }
  size_t subscribers() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }
  /// Calls every handler subscribed at the moment of the call, outside the lock (handlers may subscribe).
  void Raise(A... args) const {
    std::vector<std::shared_ptr<const Handler>> now;
    {
      std::lock_guard lock(mutex_);
      now.reserve(handlers_.size());
      for (const auto& h : handlers_) now.push_back(h.second);
    }
    for (const auto& h : now) (*h)(args...);
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, std::shared_ptr<const Handler>>> handlers_;
  int lastToken_ = 0;
};

/// What an advert is loaded with. The game asks for the default: no keywords, no targeting, no test devices.
struct AdRequest {
  std::vector<std::string> keywords;
};

/// Banner size in density-independent pixels (1 dp = a 360-dp-wide screen's 1/360).
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };
enum class AdFormat { Interstitial, Rewarded, Banner };

/// One advert as the network keeps it; shared between the game's advert object and the network, so that an
/// advert on screen outlives the object that showed it.
struct AdSlot {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;

  // Main thread only.
  bool loaded = false;     ///< what IsLoaded() answers
  bool destroyed = false;  ///< released: no further events, nothing shown
  uint32_t loadSerial = 0; ///< bumped by every LoadAd, so that a stale load result is ignored
  uint32_t networkFlags = 0; ///< the network's own use

  // Raised from the network's worker thread.
  AdEvent<> onAdLoaded;
  AdEvent<const std::string&> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<const std::string&> onAdFailedToShow;
  AdEvent<const std::string&, double> onUserEarnedReward;
  AdEvent<> onAdClosed;
  AdEvent<> onAdLeavingApplication;
};

/// What serves the adverts (the engine installs one; without it loads never complete).
class AdNetwork {
public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(std::function<void()> done) = 0;
  virtual void Load(const std::shared_ptr<AdSlot>& slot, const AdRequest& request) = 0;
  virtual void Show(const std::shared_ptr<AdSlot>& slot) = 0;
  virtual void Destroy(const std::shared_ptr<AdSlot>& slot) = 0;
};

namespace Ads {
/// Starts the SDK; `done` is called (on the worker thread) once it is ready. Adverts may be created and
/// loaded right after the call.
void Initialize(std::function<void()> done);
/// The installed network, or null.
AdNetwork* Network();
/// Engine only.
void SetNetwork(AdNetwork* network);
}  // namespace Ads

/// Common part of the three kinds of advert object. Not copyable; create them with std::make_unique.
class Advert {
public:
  Advert(const Advert&) = delete;
  Advert& operator=(const Advert&) = delete;
  virtual ~Advert() = default;

  /// Requests an advert; the loaded or failed-to-load event follows later (never inside this call).
  void LoadAd(const AdRequest& request);
  /// True only when the advert can be shown now.
  bool IsLoaded() const { return slot_->loaded; }
  const std::string& adUnitId() const { return slot_->unitId; }
  /// Releases the advert: no further events, a banner disappears; loading again is possible.
  void Destroy();
  /// The network's view of this advert (tests and the network).
  const std::shared_ptr<AdSlot>& slot() const { return slot_; }

protected:
  Advert(AdFormat format, std::string unitId);
  std::shared_ptr<AdSlot> slot_;
};

/// A full-screen advert between screens of the game.
class InterstitialAd : public Advert {
public:
  explicit InterstitialAd(std::string adUnitId) : Advert(AdFormat::Interstitial, std::move(adUnitId)) {}
  /// Shows the advert full-screen if it is loaded; otherwise does nothing.
  void Show();

  AdEvent<>& OnAdLoaded = slot_->onAdLoaded;
  AdEvent<const std::string&>& OnAdFailedToLoad = slot_->onAdFailedToLoad;
  AdEvent<>& OnAdOpening = slot_->onAdOpening;
  AdEvent<const std::string&>& OnAdFailedToShow = slot_->onAdFailedToShow;
  AdEvent<>& OnAdClosed = slot_->onAdClosed;
  AdEvent<>& OnAdLeavingApplication = slot_->onAdLeavingApplication;

  static void Reflect(TypeBuilder<InterstitialAd>& t);
};

/// A full-screen video that rewards the player for watching it.
class RewardedAd : public Advert {
public:
  explicit RewardedAd(std::string adUnitId) : Advert(AdFormat::Rewarded, std::move(adUnitId)) {}
  /// Shows the video full-screen if it is loaded; otherwise does nothing.
  void Show();

  AdEvent<>& OnAdLoaded = slot_->onAdLoaded;
  AdEvent<const std::string&>& OnAdFailedToLoad = slot_->onAdFailedToLoad;
  AdEvent<>& OnAdOpening = slot_->onAdOpening;
  AdEvent<const std::string&>& OnAdFailedToShow = slot_->onAdFailedToShow;
  /// Reward type and amount.
  AdEvent<const std::string&, double>& OnUserEarnedReward = slot_->onUserEarnedReward;
  AdEvent<>& OnAdClosed = slot_->onAdClosed;

  static void Reflect(TypeBuilder<RewardedAd>& t);
};

/// A strip along one edge of the screen, shown as soon as it has loaded.
class BannerView : public Advert {
public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);

  AdEvent<>& OnAdLoaded = slot_->onAdLoaded;
  AdEvent<const std::string&>& OnAdFailedToLoad = slot_->onAdFailedToLoad;
  AdEvent<>& OnAdOpening = slot_->onAdOpening;
  AdEvent<>& OnAdClosed = slot_->onAdClosed;
  AdEvent<>& OnAdLeavingApplication = slot_->onAdLeavingApplication;

  static void Reflect(TypeBuilder<BannerView>& t);
};
