#include "platform/Routine.h"

#include <array>
#include <new>

#include "platform/Component.h"

namespace {

/// Free lists of coroutine frames in a few size classes; blocks are never returned to the heap.
class FramePool {
public:
  /// Enough frames of the common sizes for the routines a busy game scene keeps waiting at once.
  FramePool() {
    for (int c = 0; c < int(kSizes.size()); ++c)
      for (int i = 0; i < (c < 4 ? 8 : 2); ++i) Refill(c);
  }
  void* Allocate(std::size_t n) {
    const int c = ClassOf(n);
    if (c < 0) return ::operator new(n);
    if (!free_[c]) Refill(c);
    Block* b = free_[c];
    free_[c] = b->next;
    return b;
  }
  void Release(void* p, std::size_t n) {
    const int c = ClassOf(n);
    if (c < 0) return ::operator delete(p);
    Block* b = static_cast<Block*>(p);
    b->next = free_[c];
    free_[c] = b;
  }

private:
  struct Block { Block* next; };
  static constexpr std::array<std::size_t, 6> kSizes{128, 256, 512, 1024, 2048, 4096};
  static int ClassOf(std::size_t n) {
    for (int i = 0; i < int(kSizes.size()); ++i)
      if (n <= kSizes[i]) return i;
    return -1;
  }
  void Refill(int c) {
    constexpr int kPerChunk = 16;
    char* chunk = static_cast<char*>(::operator new(kSizes[c] * kPerChunk, std::align_val_t{alignof(std::max_align_t)}));
    for (int i = 0; i < kPerChunk; ++i) Release(chunk + i * kSizes[c], kSizes[c]);
  }
  std::array<Block*, kSizes.size()> free_{};
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

bool OwnersAlive(Routine::HandleType h) {
  const auto& p = h.promise();
  if (p.owner.index && !Object::Resolve(p.owner)) return false;
  if (p.self.index && !Object::Resolve(p.self)) return false;
  return true;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t n) { return Pool().Allocate(n); }
void Routine::promise_type::operator delete(void* p, std::size_t n) { Pool().Release(p, n); }

void WaitForSeconds::await_suspend(Routine::HandleType h) const { Scheduler::Get().EnqueueSeconds(h, seconds); }
void NextFrame::await_suspend(Routine::HandleType h) const { Scheduler::Get().EnqueueFrame(h); }
void WaitForEndOfFrame::await_suspend(Routine::HandleType h) const { Scheduler::Get().EnqueueEndOfFrame(h); }

Scheduler::Scheduler() {
  // Bursts (a spark routine started every frame of a long contact) must not grow the queues mid-run.
  for (auto* v : {&timed_, &timedSwap_}) v->reserve(512);
  for (auto* v : {&frame_, &frameSwap_}) v->reserve(256);
  for (auto* v : {&endOfFrame_, &endSwap_}) v->reserve(256);
}

Scheduler& Scheduler::Get() {
  static Scheduler scheduler;
  return scheduler;
}

void Component::StartCoroutine(Routine routine) { Scheduler::Get().Start(*this, std::move(routine)); }

void Scheduler::Start(Component& owner, Routine routine) {
  Routine::HandleType h = routine.release();
  if (!h) return;
  h.promise().owner = owner.handle();
  Step(h);
}

void Scheduler::Step(Routine::HandleType h) {
  if (!OwnersAlive(h)) {
    h.destroy();
    return;
  }
  h.resume();  // runs up to the next wait (which enqueues it again) or to the end
  if (h.done()) h.destroy();
}

void Scheduler::EnqueueSeconds(Routine::HandleType h, float seconds) { timed_.push_back({h, now + double(seconds)}); }
void Scheduler::EnqueueFrame(Routine::HandleType h) { frame_.push_back({h, frame}); }
void Scheduler::EnqueueEndOfFrame(Routine::HandleType h) { endOfFrame_.push_back(h); }

void Scheduler::ResumeTimed(double t) {
  now = t;
  // Swap the queues first: what a resumed routine enqueues waits for the next pass.
  frameSwap_.clear();
  frameSwap_.swap(frame_);
  timedSwap_.clear();
  timedSwap_.swap(timed_);
  constexpr double kEpsilon = 1e-6;  // frame times summed in floating point must not miss a due frame
  for (const Waiting& w : timedSwap_) {
    if (w.due <= t + kEpsilon)
      Step(w.h);
    else if (!OwnersAlive(w.h))
      w.h.destroy();
    else
      timed_.push_back(w);
  }
  // Waits begun in this very frame go back first (they were queued before anything the due ones queue now).
  for (const WaitingFrame& w : frameSwap_)
    if (w.enqueuedIn >= frame) frame_.push_back(w);
  for (const WaitingFrame& w : frameSwap_)
    if (w.enqueuedIn < frame) Step(w.h);
}

void Scheduler::ResumeEndOfFrame() {
  endSwap_.clear();
  endSwap_.swap(endOfFrame_);
  for (Routine::HandleType h : endSwap_) Step(h);
}

void Scheduler::Clear() {
  for (const Waiting& w : timed_) w.h.destroy();
  for (const WaitingFrame& w : frame_) w.h.destroy();
  for (auto h : endOfFrame_) h.destroy();
  timed_.clear();
  frame_.clear();
  endOfFrame_.clear();
}
