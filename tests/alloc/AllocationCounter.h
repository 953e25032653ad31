#pragma once
/// Counts heap allocations of the whole process (this binary replaces the global operator new).
#include <atomic>
#include <cstddef>

namespace alloc {
std::size_t Count();
}
