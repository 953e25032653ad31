#pragma once
/// The preference store: string keys, each holding an integer or a string, kept across scenes and launches.
/// Saving happens in the background (see PrefStore.h): the engine hands what changed to the writer at the
/// end of a frame, about once every ten seconds at most, at once when a save is asked for soon, and exit waits for
/// the last save; writing the value a key already holds is no change. A damaged file never stops the game:
/// the backup is tried, a bad key is left out alone, and damaged copies are kept aside.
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
/// A key that is not UTF-8 is refused (and logged); a string value that is not UTF-8 is stored with U+FFFD.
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

/// Declares the type of a key, so that a file holding it with the other type loses that key alone.
void Declare(IntKey k);
void Declare(StringKey k);
/// Opens (and reads) the store file at `path`; without a call the store lives in memory only.
void Open(const std::string& path);
/// End of frame: hands what changed to the background writer when a save is due (never waits).
void SaveIfChanged();
/// Moments worth saving at once (a scene change, pause, game over, level-up, focus loss): the next end of
/// frame hands over what changed, and a failed save is tried again.
void SaveSoon();
/// Hands over what changed and waits until it is written or has failed (exit).
void Flush();
/// Waits for the saves already handed over (and nothing more).
void WaitForWriter();
/// Why the store cannot be saved, for the player; empty while saves work.
const std::string& SaveProblem();
/// Every key and value, in the store file's own form (a replay keeps the store its run started from).
std::string ContentsText();
/// Replaces every key with those of ContentsText() (nothing is saved unless a file is open); false with
/// `error` when the text is not such a store.
bool RestoreContents(std::string_view text, std::string& error);
/// The printed form of the console: `pref KEY = VALUE` values, or nothing when missing.
bool Describe(std::string_view key, std::string& out);
}  // namespace Prefs
