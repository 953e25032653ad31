#pragma once
/// Identifiers and tokens from the system's random source, and the hash a token is kept under.
#include <string>

/// `bytes` random bytes as lower-case hex (twice as many characters).
std::string RandomHex(size_t bytes);
/// SHA-256 of `data` as lower-case hex.
std::string Sha256Hex(const std::string& data);
