#pragma once
/// Timed routines: C++20 coroutines owned by a component. A routine waits for seconds of scaled game time,
/// for one frame or for the end of the frame; the frame loop resumes it. Its frame comes from a pool, so
/// starting one every frame allocates nothing once the pool has warmed up.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <vector>

#include "platform/Object.h"

class Component;

class Routine {
public:
  struct promise_type {
    Handle self;   ///< the component whose member function this is (when it is one)
    Handle owner;  ///< the component that started it

    promise_type() = default;
    template <class C, class... A>
      requires std::is_base_of_v<Component, std::remove_cvref_t<C>>
    promise_type(C& c, A&&...) : self(static_cast<const Object&>(c).handle()) {}

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n);
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() { if (h_) h_.destroy(); }
  HandleType release() { HandleType h = h_; h_ = {}; return h; }

private:
  explicit Routine(HandleType h) : h_(h) {}
  HandleType h_;
};

/// Resumes in the first frame whose game time has reached now + seconds, after the per-frame ticks.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const;
  void await_resume() const noexcept {}
};

/// Resumes in the next frame, after the per-frame ticks (never later in the frame it was started in).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const;
  void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after drawing and the GUI passes (screen capture happens there).
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const;
  void await_resume() const noexcept {}
};

/// Runs and resumes routines. One per engine; game code reaches it through Component::StartCoroutine.
class Scheduler {
public:
  static Scheduler& Get();
  Scheduler();

  void Start(Component& owner, Routine routine);
  /// Resumes second and frame waits that are due at game time `now` (after Update).
  void ResumeTimed(double now);
  /// Resumes end-of-frame waits.
  void ResumeEndOfFrame();
  /// Destroys every routine (scene change).
  void Clear();
  size_t pending() const { return timed_.size() + frame_.size() + endOfFrame_.size(); }

  // Used by the awaiters.
  void EnqueueSeconds(Routine::HandleType h, float seconds);
  void EnqueueFrame(Routine::HandleType h);
  void EnqueueEndOfFrame(Routine::HandleType h);
  double now = 0;  ///< game time, kept current by the frame loop
  long frame = 0;  ///< the frame being run, kept current by the frame loop

private:
  struct Waiting {
    Routine::HandleType h;
    double due;
  };
  struct WaitingFrame {
    Routine::HandleType h;
    long enqueuedIn;  // a wait begun in this frame (in Update, say) belongs to the next one
  };
  void Step(Routine::HandleType h);
  std::vector<Waiting> timed_, timedSwap_;
  std::vector<WaitingFrame> frame_, frameSwap_;
  std::vector<Routine::HandleType> endOfFrame_, endSwap_;
};
