/*
 * Simulates an advert network: it accepts loads and shows, raises the slots' events from a worker
 * thread, and draws and closes the adverts itself. Requests become jobs in a queue sorted by due
 * time on a clock that only BeginFrame moves. BeginFrame releases the jobs that are due, waits for
 * the worker to deliver them, and then applies finished loads to their slots. The mutex guards the
 * queue and the values the two threads exchange about it; the clock, the loads and the adverts on
 * screen are used without it.
 */
#include "engine/ads/DemoAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/DrawList.h"
#include "engine/overlay/OverlayDraw.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Settings.h"

namespace {
// Limit on waiting jobs. Enqueue drops and counts new ones beyond it, and BeginFrame logs the
// count.
constexpr size_t kMaxJobs = 1024;
constexpr uint32_t kFailShow = 1;  // AdSlot::networkFlags: this load succeeded but showing it will fail
const char* const kRewardType = "Continue";
constexpr double kRewardAmount = 1;

DemoAdNetwork::Fill ParseFill(const std::string& s, DemoAdNetwork::Fill fallback) {
  if (s == "fill") return DemoAdNetwork::Fill::Fill;
  if (s == "empty") return DemoAdNetwork::Fill::Empty;
  if (s == "fail-show") return DemoAdNetwork::Fill::FailShow;
  return fallback;
}

/// The backdrop a dialog lays over the whole screen this frame (a translucent flat quad from edge to edge),
/// if one is up: the banner dims under it with the rest of the screen.
std::optional<Color> DialogBackdrop() {
  const DrawList& list = DrawList::Get();
  const float w = float(Screen::width()), h = float(Screen::height());
  std::optional<Color> backdrop;
  for (size_t i = 0; i < list.size(); ++i) {
    const DrawCommand& c = list[i];
    // Textured quads and those less than 0.3 opaque do not count as a backdrop. The search goes on
    // to the end of the list, so the last match wins.
    if (c.type != DrawCommand::Quad || c.texture || c.color.a < 0.3f) continue;
    Vector2 lo = c.corners[0], hi = c.corners[0];
    for (const Vector2& p : c.corners) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    if (lo.x <= 1 && lo.y <= 1 && hi.x >= w - 1 && hi.y >= h - 1) backdrop = c.color;
  }
  return backdrop;
}

// Clamps the setting to 0..max: with max 3600, -5 gives 0 and 9999 gives 3600. NaN would pass
// through clamp, so a value that is not finite gives the fallback.
double SettingSeconds(const char* key, double fallback, double max) {
  const double v = Settings::GetNumber(key, fallback);
  return std::isfinite(v) ? std::clamp(v, 0.0, max) : fallback;
}
}  // namespace

DemoAdNetwork::DemoAdNetwork() {
  const std::string fill = Settings::Get("ads.fill", "fill");
  fill_ = ParseFill(fill, Fill::Fill);
  // A second parse with another fallback exposes an unknown word: "empty" gives Empty both times,
  // but "abc" gives Fill above and Empty here.
  if (ParseFill(fill, Fill::Empty) != fill_)
    Log::Write("Demo advert network: unknown ads.fill \"" + fill + "\", using fill");
  worker_ = std::thread([this] { Run(); });
}

DemoAdNetwork::~DemoAdNetwork() {
  {
    // Changing stop_ under the lock keeps the worker from missing it between its test and its
    // wait. The join then lasts until a handler still running has returned.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  // Undelivered events go with their slots, on this thread.
  queue_.clear();
}

// Worker loop. The queue is sorted, so if the front job is not yet due, none behind it is either.
// Once stop_ is set the loop ends and leaves waiting jobs undelivered.
void DemoAdNetwork::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (queue_.empty()) {
      wake_.wait(lock);
      continue;
    }
    if (queue_.front().due > released_) {
      wake_.wait(lock);  // the next frame start moves the clock on
      continue;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Counted before the lock is released: the queue can be empty while a job is still being
    // delivered, and BeginFrame has to wait for that one too.
    ++inFlight_;
    // A handler may call Load, Show or Destroy, which take the mutex themselves, so it must not be
    // held during delivery.
    lock.unlock();
    Deliver(job);
    job = Job();  // handlers and slot released outside the lock
    lock.lock();
    --inFlight_;
    idle_.notify_all();
  }
}

// Runs on the worker thread. A Ready job carries no slot, so `s` is null there and only `done` may
// be used.
void DemoAdNetwork::Deliver(Job& job) {
  AdSlot* s = job.slot.get();
  switch (job.event) {
    case Event::Ready:
      if (job.done) job.done();
      break;
    case Event::Loaded: s->onAdLoaded.Raise(); break;
    case Event::FailedToLoad: s->onAdFailedToLoad.Raise(job.message); break;
    case Event::Opening: s->onAdOpening.Raise(); break;
    case Event::FailedToShow: s->onAdFailedToShow.Raise(job.message); break;
    case Event::Reward: s->onUserEarnedReward.Raise(kRewardType, kRewardAmount); break;
    case Event::Closed: s->onAdClosed.Raise(); break;
    case Event::Leaving: s->onAdLeavingApplication.Raise(); break;
  }
}

void DemoAdNetwork::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= kMaxJobs) {
      ++dropped_;
      return;
    }
    job.order = nextOrder_++;
    // Jobs due at the same time keep their order of arrival, on which pairs such as Reward and
    // Closed depend. Due 2.0 with order 7 goes behind due 2.0 with order 5, but ahead of due 2.5
    // with order 6.
    auto at = std::upper_bound(queue_.begin(), queue_.end(), job, [](const Job& a, const Job& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    queue_.insert(at, std::move(job));
  }
  wake_.notify_one();
}

// Queues an event due at the current time. Once BeginFrame has released that time, the worker can
// deliver it without waiting for the next frame.
void DemoAdNetwork::Enqueue(const std::shared_ptr<AdSlot>& slot, Event event, std::string message) {
  Job job;
  job.due = now_;
  job.slot = slot;
  job.event = event;
  job.message = std::move(message);
  Enqueue(std::move(job));
}

void DemoAdNetwork::Initialize(std::function<void()> done) {
  Job job;
  job.due = now_;
  job.event = Event::Ready;
  job.done = std::move(done);
  Enqueue(std::move(job));
}

// Records a load twice with the same due time: a job for the event the worker raises, and an entry
// in loads_ from which BeginFrame sets the slot's `loaded`.
void DemoAdNetwork::Load(const std::shared_ptr<AdSlot>& slot, const AdRequest&) {
  // A new load replaces what an earlier one of this advert still had on its way.
  {
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, [&](const Job& j) {
      return j.slot == slot && (j.event == Event::Loaded || j.event == Event::FailedToLoad);
    });
  }
  std::erase_if(loads_, [&](const PendingLoad& p) { return p.slot.lock() == slot; });

  // The setting is in milliseconds, so the helper's result is divided: 1500 gives 1.5 s, and the
  // limit is ten minutes.
  const double latency = immediate_ ? 0 : SettingSeconds("ads.latency_ms", 0, 600000) / 1000.0;
  const double due = now_ + latency;
  const bool success = fill_ != Fill::Empty;
  // The outcome of a later show is fixed on the slot now, so changing fill_ afterwards does not
  // affect an advert already requested.
  slot->networkFlags = fill_ == Fill::FailShow ? kFailShow : 0;
  loads_.push_back({slot, slot->loadSerial, due, success});

  Job job;
  job.due = due;
  job.slot = slot;
  job.event = success ? Event::Loaded : Event::FailedToLoad;
  if (!success) job.message = "No fill: the demo network has no advert for this request";
  Enqueue(std::move(job));
}

void DemoAdNetwork::FailShow(const std::shared_ptr<AdSlot>& slot, const std::string& message) {
  Enqueue(slot, Event::FailedToShow, message);
  // Nothing reports the end of a failed interstitial otherwise, and the game may be waiting for it.
  if (slot->format == AdFormat::Interstitial) Enqueue(slot, Event::Closed);
}

// Puts a full-screen advert up, one at a time; a second one fails. Banners need no call, as
// BeginFrame shows them once loaded. The numbers stored are time on screen, countdown and timeout
// in seconds, where a timeout of 0 means the advert never closes by itself.
void DemoAdNetwork::Show(const std::shared_ptr<AdSlot>& slot) {
  if (slot->format == AdFormat::Banner) return;
  if (slot->networkFlags & kFailShow) return FailShow(slot, "The demo network failed to show the advert");
  if (!shown_.empty()) return FailShow(slot, "Another advert is already on screen");
  if (slot->format == AdFormat::Rewarded)
    shown_.push_back({slot, 0, SettingSeconds("ads.countdown_s", 5, 3600), 0});
  else
    shown_.push_back({slot, 0, SettingSeconds("ads.interstitial_close_s", 1, 3600),
                      SettingSeconds("ads.interstitial_timeout_s", 3, 3600)});
  Enqueue(slot, Event::Opening);
}

void DemoAdNetwork::Destroy(const std::shared_ptr<AdSlot>& slot) {
  {
    std::lock_guard lock(mutex_);
    // Only waiting events can be withdrawn; one the worker has already taken is still delivered.
    std::erase_if(queue_, [&](const Job& j) { return j.slot == slot; });
  }
  std::erase_if(loads_, [&](const PendingLoad& p) { return p.slot.lock() == slot; });
  std::erase_if(banners_, [&](const std::weak_ptr<AdSlot>& b) { return b.lock() == slot; });
  // A full-screen advert on screen stays there: the player still closes it.
}

// Must run each frame, since no delayed event or load comes due without it. Due events are
// delivered while this call waits, and only afterwards is `loaded` set, on the calling thread.
void DemoAdNetwork::BeginFrame(double frameSeconds) {
  // A negative, NaN or infinite step counts as 0, so the clock never runs backwards or gets stuck
  // at a value that is not finite.
  const double step = std::isfinite(frameSeconds) ? std::max(frameSeconds, 0.0) : 0.0;
  now_ += step;
  if (!shown_.empty()) {
    Shown& top = shown_.back();
    top.onScreen += step;
    // Closing before the new time is released puts the Closed event among those delivered in this
    // same call.
    if (top.timeout > 0 && top.onScreen >= top.timeout) Close(false);
  }
  const double now = now_;
  size_t dropped = 0;
  bool late = false;
  {
    std::unique_lock lock(mutex_);
    released_ = now;
    wake_.notify_one();
    // The worker's part takes microseconds: waiting for it keeps every run the same. Only a handler that
    // never returns holds the frame, and the game must not hang on it: a watchdog gives up after 2 s and
    // tries again next frame (it decides nothing for a handler that returns).
    late = !idle_.wait_for(lock, std::chrono::seconds(2),
                           [&] { return inFlight_ == 0 && (queue_.empty() || queue_.front().due > now); });
    dropped = dropped_;
    dropped_ = 0;
  }
  if (late) Log::Write("Demo advert network: advert events are late (a handler is blocking the SDK thread)");
  if (dropped) Log::Write("Demo advert network: too many events waiting, dropped " + std::to_string(dropped));
  // With a handler possibly still running, the slots are left alone; the loads stay listed for a
  // later frame.
  if (late) return;

  for (size_t i = 0; i < loads_.size();) {
    PendingLoad& p = loads_[i];
    const auto slot = p.slot.lock();
    if (slot && p.due > now) {
      ++i;
      continue;
    }
    // The result counts only if the slot is still on the same load: an entry recorded with serial
    // 3 is dropped without effect when the slot is at 4.
    if (slot && p.serial == slot->loadSerial && !slot->destroyed) {
      slot->loaded = p.success;
      if (p.success && slot->format == AdFormat::Banner) banners_.push_back(slot);
    }
    loads_.erase(loads_.begin() + long(i));
  }
  // banners_ holds weak pointers, so a banner whose slot was released without Destroy disappears
  // here.
  std::erase_if(banners_, [](const std::weak_ptr<AdSlot>& b) { return b.expired(); });
}

// Takes the advert off the screen and queues its events, Reward ahead of Closed. `watched` matters
// only for a rewarded advert.
void DemoAdNetwork::Close(bool watched) {
  if (shown_.empty()) return;
  Shown s = std::move(shown_.back());
  shown_.pop_back();
  if (s.slot->format == AdFormat::Rewarded && watched) Enqueue(s.slot, Event::Reward);
  Enqueue(s.slot, Event::Closed);
}

bool DemoAdNetwork::CloseWatched() {
  if (shown_.empty()) return false;
  Close(true);
  return true;
}

// Returns true whenever an advert is up, even if an interstitial's countdown still refuses the
// press.
bool DemoAdNetwork::PressClose() {
  if (shown_.empty()) return false;
  const Shown& top = shown_.back();
  // A rewarded video may be closed early, without its reward; an interstitial only after its countdown.
  if (top.slot->format == AdFormat::Rewarded)
    Close(CountdownOver(top));
  else if (CountdownOver(top))
    Close(false);
  return true;
}

// Ignores a press during the countdown, so a rewarded advert is not closed early at the cost of
// its reward.
bool DemoAdNetwork::PressCloseWhenDone() {
  if (shown_.empty()) return false;
  if (CountdownOver(shown_.back())) PressClose();
  return true;
}

// Returns false for an unknown word. "close" ends the advert as watched, whatever the countdown
// says; "tap-close" only queues a press, which then follows the rules of a real one. The fill
// words decide the outcome of later loads and remove their latency.
bool DemoAdNetwork::Command(const std::string& command) {
  if (command == "close") {
    if (!CloseWatched()) Log::Write("Demo advert network: no advert on screen to close");
    return true;
  }
  if (command == "tap-close") {
    const Vector2 at = CloseControlRect().center();
    Input::state().events.push_back({Input::PointerEvent::Down, at});
    Input::state().events.push_back({Input::PointerEvent::Up, at});
    return true;
  }
  if (command != "fill" && command != "empty" && command != "fail-show") return false;
  fill_ = ParseFill(command, fill_);
  immediate_ = true;
  return true;
}

DemoAdNetwork::Timing DemoAdNetwork::onScreenTiming() const {
  if (shown_.empty()) return {};
  const Shown& s = shown_.back();
  return {s.onScreen, s.countdown, s.timeout};
}

const char* DemoAdNetwork::State() const {
  if (shown_.empty()) return "none";
  return CountdownOver(shown_.back()) ? "done" : "up";
}

const AdSlot* DemoAdNetwork::onScreen() const { return shown_.empty() ? nullptr : shown_.back().slot.get(); }

size_t DemoAdNetwork::bannersShown() const {
  return size_t(std::count_if(banners_.begin(), banners_.end(), [](const auto& b) { return !b.expired(); }));
}

Rect DemoAdNetwork::CloseControlRect() { return overlay::CloseControlRect(); }

// Used for both drawing and hit testing, so the two agree. A 1080 by 1920 screen gives 540 by 108
// at (270, 1382.4); below a width of 240 the minimum height of 24 applies.
Rect DemoAdNetwork::LearnMoreRect() {
  const float w = float(Screen::width()), h = float(Screen::height());
  const float bw = w * 0.5f, bh = std::max(w * 0.1f, 24.f);
  return {(w - bw) * 0.5f, h * 0.72f, bw, bh};
}

// Banner sizes are in units of 1/360 of the screen width. On 1080 by 1920 a 320 by 50 banner
// becomes 960 by 150 at x 60, with y 0 at the top or 1770 at the bottom.
Rect DemoAdNetwork::BannerRect(const AdSlot& b) {
  const float w = float(Screen::width()), h = float(Screen::height());
  const float dp = w / 360.f;
  const float bw = std::min(w, float(std::max(b.size.width, 1)) * dp);
  const float bh = std::min(h, float(std::max(b.size.height, 1)) * dp);
  return {(w - bw) * 0.5f, b.position == AdPosition::Top ? 0.f : h - bh, bw, bh};
}

// Returns true if an advert was up when the call began, even if a press closed it, so that press
// does not reach the game either.
bool DemoAdNetwork::HandleFullScreenInput() {
  if (shown_.empty()) return false;
  Input::State& in = Input::state();
  for (const Input::PointerEvent& e : in.events) {
    // shown_ is tested again for each event because an earlier press may have closed the advert.
    // For the same reason `top` must not be used after PressClose.
    if (e.type != Input::PointerEvent::Down || shown_.empty()) continue;
    const Shown& top = shown_.back();
    if (CloseControlRect().Contains(e.position)) {
      PressClose();
    } else if (top.slot->format == AdFormat::Interstitial && LearnMoreRect().Contains(e.position)) {
      Enqueue(top.slot, Event::Leaving);
    }
  }
  // The game lies under a full-screen advert and sees none of this frame's pointer or back-key input.
  in.events.clear();
  in.backDown = false;
  in.pointerHeld = false;
  return true;
}

// Removes events of any type that lie on a banner, so the game does not see them. Only a Down
// event reports the click, as Opening, Leaving and Closed.
void DemoAdNetwork::HandleBannerInput() {
  Input::State& in = Input::state();
  if (banners_.empty()) return;
  std::erase_if(in.events, [&](const Input::PointerEvent& e) {
    for (const auto& weak : banners_) {
      const auto b = weak.lock();
      if (!b || !BannerRect(*b).Contains(e.position)) continue;
      if (e.type == Input::PointerEvent::Down) {
        Enqueue(b, Event::Opening);
        Enqueue(b, Event::Leaving);
        Enqueue(b, Event::Closed);
      }
      return true;
    }
    return false;
  });
}

void DemoAdNetwork::DrawBanners() const {
  const std::optional<Color> backdrop = DialogBackdrop();
  for (const auto& weak : banners_) {
    const auto b = weak.lock();
    if (!b) continue;
    const Rect r = BannerRect(*b);
    overlay::Panel(r, Color::Bytes(255, 214, 64));
    overlay::Frame(r, std::max(1.f, r.height * 0.04f), Color::Bytes(60, 40, 0));
    const float px = overlay::FitPixel("Demo banner", r.width * 0.9f, std::max(1.f, std::floor(r.height / 14)));
    overlay::Text("Demo banner", r.x + r.width * 0.5f, r.y + (r.height - 7 * px) * 0.5f, px, 1,
                  Color::Bytes(60, 40, 0));
    if (backdrop) overlay::Panel(r, *backdrop);
  }
}

void DemoAdNetwork::DrawFullScreen() const {
  if (shown_.empty()) return;
  const Shown& s = shown_.back();
  const float w = float(Screen::width()), h = float(Screen::height());
  const bool rewarded = s.slot->format == AdFormat::Rewarded;
  const Color ink = Color::White();
  overlay::Panel({0, 0, w, h}, rewarded ? Color::Bytes(92, 46, 160) : Color::Bytes(18, 120, 130));
  overlay::Panel({w * 0.08f, h * 0.22f, w * 0.84f, h * 0.42f}, Color(1, 1, 1, 0.12f));

  const float inner = w * 0.76f;
  const float big = overlay::FitPixel("Demo advert", inner, std::max(2.f, std::floor(w / 90)));
  overlay::Text("Demo advert", w * 0.5f, h * 0.3f, big, 1, ink);
  const char* kind = rewarded ? "Rewarded video" : "Interstitial";
  overlay::Text(kind, w * 0.5f, h * 0.3f + 11 * big, overlay::FitPixel(kind, inner, std::floor(big * 0.6f)), 1, ink);
  overlay::Text(s.slot->unitId, w * 0.5f, h * 0.58f,
                overlay::FitPixel(s.slot->unitId, inner, std::max(1.f, std::floor(w / 300))), 1, Color(1, 1, 1, 0.7f));

  const double left = s.countdown - s.onScreen;
  // Rounds up, so 0 appears only when the countdown is over: 3.2 s into a countdown of 5 leaves
  // 1.8 and shows 2.
  const int secondsLeft = left > 0 ? int(std::ceil(left)) : 0;
  char line[48];
  if (rewarded) {
    if (secondsLeft > 0)
      std::snprintf(line, sizeof line, "Reward in %d", secondsLeft);
    else
      std::snprintf(line, sizeof line, "Reward earned");
    overlay::Text(line, w * 0.5f, h * 0.48f, overlay::FitPixel(line, inner, std::floor(big * 0.7f)), 1,
                  Color::Bytes(255, 230, 120));
  } else {
    const Rect lm = LearnMoreRect();
    overlay::Panel(lm, Color::Bytes(255, 255, 255, 230));
    const float px = overlay::FitPixel("Learn more \u25B6", lm.width * 0.9f, std::max(1.f, std::floor(lm.height / 12)));
    overlay::Text("Learn more \u25B6", lm.x + lm.width * 0.5f, lm.y + (lm.height - 7 * px) * 0.5f, px, 1,
                  Color::Bytes(18, 120, 130));
  }

  // Matches PressClose: a rewarded advert can be closed at any time, an interstitial only after
  // its countdown.
  const bool active = rewarded || secondsLeft == 0;
  if (active)
    std::snprintf(line, sizeof line, "Close \u2715");
  else
    std::snprintf(line, sizeof line, "Close in %d", secondsLeft);
  overlay::CloseControl(CloseControlRect(), line, active);
}
