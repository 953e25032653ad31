#pragma once
/// What the score server keeps: players (their token only as its hash), runs (the replay as sent, its
/// verification state) and the boards. One interface, one implementation per database; every call either
/// completes (a write is committed before it returns) or throws StorageUnavailable.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// The database cannot be reached or used just now: the request is answered 503 and tried again later.
struct StorageUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Period { All = 0, Week = 1, Day = 2 };

/// A run as a client sees it. `status` is "queued" (also while a worker verifies it), "verified" or "rejected".
struct RunState {
  std::string status;
  int64_t score = 0;
  std::string reason;
  bool bot = false;
  int level = 0;
};

/// A worker's claim on a run: `attempts` counts this claim.
struct ClaimedRun {
  std::string id;
  int attempts = 0;
};

/// What a worker learnt about a run.
struct Verdict {
  bool verified = false;
  bool bot = false;
  int level = 0;
  int64_t score = 0;
  std::string runHash;  ///< identifies the run itself, whoever sent it and however often
  std::string reason;   ///< why it was rejected
};

struct BoardRow {
  int64_t rank = 0;
  std::string name;
  int64_t score = 0;
  int64_t achievedAt = 0;  ///< seconds since 1970
  std::string run;
  std::string player;
};

struct BoardQuery {
  int level = 1;
  Period period = Period::All;
  int64_t periodStart = 0;  ///< the start of the day or week asked for (0 for all time)
  int limit = 10;
};

class Storage {
 public:
  virtual ~Storage() = default;
  /// Brings the schema up to the newest migration (safe with several servers starting at once).
  virtual void Migrate() = 0;
  virtual void Ping() = 0;

  virtual void AddPlayer(const std::string& id, const std::string& name, const std::string& tokenHash,
                         int64_t now) = 0;
  /// The player whose token hashes to `tokenHash`.
  virtual std::optional<std::string> PlayerByToken(const std::string& tokenHash) = 0;

  /// Stores a queued run, committed before it returns, and gives its id: `id` for a new run, or the id of the
  /// run this player sent before with the same bytes (sending again is harmless).
  virtual std::string AddRun(const std::string& id, const std::string& playerId, const std::string& digest,
                             const std::string& replay, int64_t now) = 0;
  virtual std::optional<RunState> Run(const std::string& id) = 0;
  virtual std::optional<std::string> Replay(const std::string& id) = 0;
  /// Runs that wait for a verdict (queued or being verified).
  virtual int64_t PendingRuns() = 0;

  /// Takes the oldest queued run (or one whose worker's lease ran out: its server died) until `leaseUntil`.
  virtual std::optional<ClaimedRun> ClaimRun(int64_t now, int64_t leaseUntil) = 0;
  /// Puts a claimed run back in the queue after its worker failed.
  virtual void RequeueRun(const std::string& id, const std::string& failure) = 0;
  /// Records the verdict; a verified run that is no bot's and not already on the boards goes on them (all
  /// time, its week, its day), keeping each player's best. A run already on the boards is rejected as such.
  virtual void FinishRun(const std::string& id, const Verdict& verdict, int64_t now) = 0;

  virtual std::vector<BoardRow> Board(const BoardQuery& query) = 0;
  /// `query.limit` rows around the player's own entry; empty when the player has none.
  virtual std::vector<BoardRow> BoardAround(const BoardQuery& query, const std::string& playerId) = 0;
};
