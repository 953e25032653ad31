#pragma once
/// Counts heap allocations (this binary replaces the global operator new) of the threads that have asked
/// for the count, that is the thread that runs the frames.
#include <atomic>
#include <cstddef>

namespace alloc {
std::size_t Count();
}
