#pragma once
/// One preference store on one file, used from the main thread. Values live in memory; what changed is
/// handed to a background writer at the end of a frame, at most once per `coalesceSeconds` unless a save is
/// asked for soon (a scene change, a pause, the end of a run, focus loss), and exit waits for the last save.
/// Each save lays only this store's changes over what is on disk, so two copies of the game on one file
/// keep each other's keys. The game's store is the one behind the Prefs functions; tests make their own.
#include <chrono>
#include <set>
#include <string>
#include <string_view>

#include "platform/PrefsWriter.h"

class PrefStore {
public:
  struct Timing {
    /// Shortest time between two hand-overs in steady play: a key that changes all the time (the tilt's
    /// "Movement Count") costs a phone a few writes a minute, not one a second.
    double coalesceSeconds = 10.0;
    double retrySeconds = 3.0;     ///< a failed save is tried again after this long
  };
  PrefStore() : PrefStore(Timing{}) {}
  explicit PrefStore(Timing timing) : timing_(timing), writer_(timing.retrySeconds) {}
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore() { Close(); }

  /// Reads the store at `path` (changes not yet handed over are dropped, as a fresh start would).
  void Open(const std::string& path);
  void Declare(std::string_view key, bool holdsInt);

  const prefs::Value* Find(std::string_view key) const;
  /// False when refused: a key that is not UTF-8 (it could never be read back). A string value that is
  /// not UTF-8 is kept with U+FFFD in place of its stray bytes, as the file would hold it.
  bool Set(std::string_view key, prefs::Value value);
  void Delete(std::string_view key);
  void DeleteAll();
  const prefs::Values& values() const { return values_; }
  const prefs::KeyTypes& declared() const { return declared_; }

  /// The next end of frame hands over what changed, however recent the last save.
  void SaveSoon() { soon_ = true; }
  /// End of frame: hands over what changed when a save is due, and logs what the writer reported.
  void EndFrame();
  /// Hands over what changed and waits until it is written or has failed (exit).
  void Flush();
  /// Waits for what was already handed over, handing over nothing more.
  void WaitForWriter();
  /// Flush, then the writer thread ends.
  void Close();

  /// Why saving fails, as the player should read it; empty while saves work.
  const std::string& saveProblem() const { return problem_; }

private:
  using Clock = std::chrono::steady_clock;
  void HandOff();
  void TakeWriterNews();
  void LogOnce(std::string line);

  Timing timing_;
  prefs::Writer writer_;
  bool open_ = false;
  prefs::Values values_;
  prefs::KeyTypes declared_;
  prefs::ChangeSet pending_;
  bool soon_ = false;
  Clock::time_point lastHandOff_{};
  std::string problem_;
  std::set<std::string, std::less<>> logged_;
  std::vector<std::string> notes_;
};
