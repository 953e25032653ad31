#pragma once
/// Hand-over from other threads to the main loop. SDK callbacks arrive on their own threads; game state may
/// only be touched on the main thread, so a handler queues its work here and returns:
///
///   ad->OnAdClosed += [self = Ref<AdScript>(this)] {
///     MainThread::Post(self.handle(), [self] { self->HandleOnAdClosed(); });
///   };
///
/// Queued work runs on the main thread at the start of the next frame, in the order it was posted. Work
/// posted for an owner object that is gone by then is dropped, so a callback that outlives its scene does
/// nothing. The queue is bounded: past `kCapacity` waiting items new ones are dropped (and counted in the log).
#include <cstddef>
#include <functional>

#include "platform/Object.h"

namespace MainThread {

inline constexpr size_t kCapacity = 4096;

/// Any thread. Runs `work` at the next frame start if `owner` still resolves to a live object then; a null
/// handle never resolves, so its work is always dropped.
void Post(Handle owner, std::function<void()> work);
/// Any thread. Runs `work` at the next frame start, whatever objects live then.
void Post(std::function<void()> work);

/// Main thread, once per frame (the services' frame-start step): runs what was posted before this call.
/// Work posted while it runs waits for the next call. Returns the number of items that ran.
size_t Drain();
/// Any thread: items waiting.
size_t Pending();
/// Main thread: drops everything waiting (engine shutdown).
void Clear();

}  // namespace MainThread
