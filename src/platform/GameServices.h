#pragma once
/// The game-services SDK as the game sees it: a signed-in player, leaderboards by identifier, and the SDK's
/// own full-screen leaderboard screen. Call everything on the main thread. Every completion callback arrives
/// on a later frame (at least one frame after the call), on the main thread, through MainThread::Post; pass
/// the calling component's handle as `owner` and the callback is dropped if the component is gone by then
/// (a callback without an owner always runs, so it must not capture a component that may die).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Object.h"

/// Settings of the SDK client; the game uses the defaults.
struct GameServicesConfiguration {
  bool requestEmail = false;
};

enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardCollection { Public, Social };
enum class LeaderboardTimeSpan { AllTime, Weekly, Daily };

/// One row of a leaderboard.
struct ScoreEntry {
  std::string userId;
  std::string userName;
  int64_t value = 0;
  std::string formattedValue;  ///< the value with thousands separators ("12,345")
  int rank = 0;                ///< 1 for the best score
  int64_t reportedAt = 0;      ///< when it was first reached, seconds since 1970 (0 when unknown)
  std::string runId;           ///< the score server's run, to watch its replay (online boards only)
};

/// What LoadScores delivers.
struct ScoreLoadResult {
  bool valid = false;  ///< false when the scores could not be read (not signed in, no score store, bad id)
  std::string leaderboardId;
  std::optional<ScoreEntry> localUserScore;  ///< the signed-in player's own entry, when there is one
  std::vector<ScoreEntry> scores;            ///< the rows asked for, best first
};

/// What serves the SDK (the engine installs one).
class GameServicesBackend {
 public:
  virtual ~GameServicesBackend() = default;
  virtual void Authenticate(std::function<void(bool)> done, Handle owner, bool owned) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual std::string UserName() const = 0;
  virtual std::string UserId() const = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done,
                           Handle owner, bool owned) = 0;
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
  /// The device's own named board: each report is an entry of its own under the name given, signed in or not.
  virtual void ReportNamedScore(int64_t score, const std::string& boardId, const std::string& name,
                                std::function<void(bool)> done, Handle owner) = 0;
  virtual void LoadNamedScores(const std::string& boardId, int rowCount,
                               std::function<void(const ScoreLoadResult&)> done, Handle owner) = 0;
  virtual void LoadScores(const std::string& leaderboardId, LeaderboardStart start, int rowCount,
                          LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                          std::function<void(const ScoreLoadResult&)> done, Handle owner, bool owned) = 0;
  /// The score server's board ("services.server"); none set: no submissions, loads come back invalid.
  virtual bool OnlineBoardSet() const = 0;
  virtual void SubmitReplay(std::string replay) = 0;
  virtual void LoadOnlineScores(int level, int rowCount, std::function<void(const ScoreLoadResult&)> done,
                                Handle owner) = 0;
};

namespace GameServices {
void InitializeInstance(const GameServicesConfiguration& config = {});
/// Extra diagnostic lines from the SDK in the log.
void DebugLogEnabled(bool on);
bool debugLog();
/// Makes the SDK the active social platform.
void Activate();
bool IsActivePlatform();

/// Signs in the local player; `done` receives success or failure (or, when the sign-in hangs, never comes).
void Authenticate(std::function<void(bool)> done);
void Authenticate(Handle owner, std::function<void(bool)> done);
bool IsAuthenticated();
/// The signed-in player's name and identifier; empty when not signed in.
std::string UserName();
std::string UserId();

/// Reports a score; `done` receives true once it is stored. Fails while not signed in.
void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done);
void ReportScore(Handle owner, int64_t score, const std::string& leaderboardId, std::function<void(bool)> done);
/// Opens the SDK's full-screen view of the leaderboard's top scores; the player closes it with its close
/// control or the back key. The game sees no pointer or back-key input while it is open.
void ShowLeaderboardUI(const std::string& leaderboardId);
/// Loads `rowCount` rows (1 … 25) from the top or around the player, with the player's own entry.
void LoadScores(const std::string& leaderboardId, LeaderboardStart start, int rowCount,
                LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                std::function<void(const ScoreLoadResult&)> done);
void LoadScores(Handle owner, const std::string& leaderboardId, LeaderboardStart start, int rowCount,
                LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                std::function<void(const ScoreLoadResult&)> done);

/// The device's own board of named entries (a high-score table kept on this device): every report is its
/// own row under the name given, and loads give the best `rowCount` (1 … 25) rows, dates included.
void ReportNamedScore(Handle owner, int64_t score, const std::string& boardId, const std::string& name,
                      std::function<void(bool)> done);
void LoadNamedScores(Handle owner, const std::string& boardId, int rowCount,
                     std::function<void(const ScoreLoadResult&)> done);

/// The online board of the score server, when the game has one ("services.server" in the settings).
bool OnlineBoardSet();
/// Sends a finished run's replay (the bytes of its .thr file) to the server in the background; it waits
/// beside the store while the server cannot be reached. Nothing happens without a server.
void SubmitReplay(std::string replay);
/// The server's top `rowCount` (1 … 25) of a level, with the player's own entry and rank when they have one;
/// comes back invalid without a server or when it cannot be reached.
void LoadOnlineScores(Handle owner, int level, int rowCount, std::function<void(const ScoreLoadResult&)> done);

/// Engine only. Activation, the configuration and the debug flag belong to the process, not to the backend.
void SetBackend(GameServicesBackend* backend);
GameServicesBackend* Backend();
/// Engine only: back to the state of a fresh process (not activated, debug log off).
void Reset();
}  // namespace GameServices
