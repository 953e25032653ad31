// A replay made on one machine verifies on another only when a * b + c rounds twice everywhere: once for the
// product, once for the sum. Fused into one rounding (FMA), the last bit of the result changes and, frames
// later, where the car is.
#include <cstdio>

#include "Sums.h"

int main() {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("fma")) {
    std::puts("no fused multiply-add on this CPU: nothing to check");
    return 77;
  }
  // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24: the product rounds the 2^-24 away, a fused sum keeps it.
  volatile float x = 1.f + 1.f / 4096.f, minusSquare = -(1.f + 1.f / 2048.f);
  const float got = MultiplyAdd(x, x, minusSquare);
  if (got == 0.f) return 0;
  std::printf("a * b + c rounded once (fused): %g instead of 0\n", double(got));
  return 1;
}
