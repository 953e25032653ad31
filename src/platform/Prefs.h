#pragma once
/// The preference store: string keys, each holding an integer or a string, kept across scenes and launches.
/// The engine saves it atomically at the end of any frame that changed it; writing the value a key already
/// holds is no change. A damaged file never stops the game: it is set aside and the backup copy, or the
/// defaults, apply.
#include <string>
#include <string_view>

/// A key that always holds an integer.
struct IntKey {
  const char* name;
};
/// A key that always holds a string.
struct StringKey {
  const char* name;
};

namespace Prefs {
int GetInt(std::string_view key, int fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = "");
void SetInt(std::string_view key, int value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

inline int Get(IntKey k, int fallback = 0) { return GetInt(k.name, fallback); }
inline std::string Get(StringKey k, std::string_view fallback = "") { return GetString(k.name, fallback); }
inline void Set(IntKey k, int v) { SetInt(k.name, v); }
inline void Set(StringKey k, std::string_view v) { SetString(k.name, v); }
inline bool Has(IntKey k) { return HasKey(k.name); }
inline bool Has(StringKey k) { return HasKey(k.name); }
inline void Delete(IntKey k) { DeleteKey(k.name); }
inline void Delete(StringKey k) { DeleteKey(k.name); }

/// Declares the type of a key, so that a file holding it with the other type is known to be damaged.
void Declare(IntKey k);
void Declare(StringKey k);
/// Opens (and reads) the store file at `path`; without a call the store lives in memory only.
void Open(const std::string& path);
/// Writes the file when something changed since the last save (end of frame).
void SaveIfChanged();
/// The printed form of the console: `pref KEY = VALUE` values, or nothing when missing.
bool Describe(std::string_view key, std::string& out);
}  // namespace Prefs
