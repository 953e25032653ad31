#include "platform/Log.h"

#include <cstdio>

namespace {
constexpr size_t kCapacity = 8192;

/// Ring of lines; slots keep their string capacity, so a steady stream of short lines stops allocating.
struct Ring {
  std::vector<std::string> lines = std::vector<std::string>(kCapacity);
  size_t head = 0;   // next slot to write
  size_t count = 0;  // unread lines
  bool echo = false;
  unsigned long written = 0;
};

Ring& ring() {
  static Ring r;
  return r;
}
}  // namespace

namespace Log {
void Write(std::string_view line) {
  Ring& r = ring();
  r.lines[r.head].assign(line);
  r.head = (r.head + 1) % kCapacity;
  if (r.count < kCapacity) ++r.count;
  ++r.written;
  if (r.echo) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

std::vector<std::string> TakeNew() {
  Ring& r = ring();
  std::vector<std::string> out;
  out.reserve(r.count);
  for (size_t i = 0; i < r.count; ++i) out.push_back(r.lines[(r.head + kCapacity - r.count + i) % kCapacity]);
  r.count = 0;
  return out;
}

void SetEcho(bool echo) { ring().echo = echo; }
unsigned long linesWritten() { return ring().written; }
}  // namespace Log
