#pragma once
/// SHA-256 (FIPS 180-4), for names of runs that nobody can make collide on purpose.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Sha256 {
public:
  Sha256();
  void Add(std::string_view bytes);
  /// The digest as 64 lower-case hex digits; the object is spent afterwards.
  std::string HexDigest();

private:
  void Block(const uint8_t* p);
  std::array<uint32_t, 8> h_;
  std::array<uint8_t, 64> buffer_{};
  size_t buffered_ = 0;
  uint64_t length_ = 0;
};
