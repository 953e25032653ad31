/*
 * Replaces the global allocation operators with malloc and free so that a test can compare the
 * count before and after some work. A thread is counted only from its first call to Count, so
 * callers should use differences, not totals.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_count{0};
// Only the thread that runs the frames counts: the advert network's worker has a life of its own.
thread_local bool t_counting = false;
}

std::size_t alloc::Count() {
  t_counting = true;
  return g_count.load(std::memory_order_relaxed);
}

void* operator new(std::size_t n) {
  if (t_counting) g_count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be mistaken for exhausted memory.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (t_counting) g_count.fetch_add(1, std::memory_order_relaxed);
  const std::size_t al = std::size_t(a);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at 16
  // become 32.
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
