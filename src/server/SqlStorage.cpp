/*
 * Keeps players, runs and boards in SQL through pooled connections, migrating the schema before
 * the first statement. A run enters as 'queued', becomes 'verifying' when claimed, and ends as
 * 'verified' or 'rejected', or goes back to 'queued' when its worker fails. The verdict and the
 * board rows it causes are written in one transaction, so a board does not show a run whose
 * verdict was rolled back. Races between servers are settled by the schema's unique constraints:
 * the loser's transaction is rolled back and tried once more, and then finds the winner's row.
 */
#include "server/SqlStorage.h"

#include <algorithm>

#include "server/Periods.h"
#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"

namespace {
// NULL columns arrive as empty text and count as 0; other text that does not start with a number
// makes stoll throw.
int64_t Number(const std::string& text) { return text.empty() ? 0 : std::stoll(text); }
}  // namespace

SqlStorage::SqlStorage(Dialect dialect, ConnectionPool::Open open, size_t connections)
    : dialect_(dialect), pool_(std::move(open), connections) {}

void SqlStorage::Migrate() {
  // Threads that arrive together queue here, and the check under the lock lets the later ones
  // leave. The connection comes straight from the pool, since Connection() would call Migrate()
  // again and lock this mutex twice. The flag is set last, so a failed migration is tried again by
  // the next call.
  std::lock_guard lock(migrateMutex_);
  if (migrated_) return;
  auto db = pool_.Acquire();
  ApplyMigrations(*db, dialect_);
  migrated_ = true;
}

ConnectionPool::Lease SqlStorage::Connection() {
  if (!migrated_) Migrate();
  return pool_.Acquire();
}

// There is no result to look at: a database that cannot answer shows as an exception.
void SqlStorage::Ping() { Connection()->Query("SELECT COUNT(*) FROM schema_migrations", {}); }

void SqlStorage::AddPlayer(const std::string& id, const std::string& name, const std::string& tokenHash,
                           int64_t now) {
  Connection()->Query("INSERT INTO players (id, name, token_hash, created_at) VALUES ($1, $2, $3, $4)",
                      {SqlParam::Text(id), SqlParam::Text(name), SqlParam::Text(tokenHash), SqlParam::Int(now)});
}

std::optional<std::string> SqlStorage::PlayerByToken(const std::string& tokenHash) {
  SqlRows rows = Connection()->Query("SELECT id FROM players WHERE token_hash = $1", {SqlParam::Text(tokenHash)});
  if (rows.empty()) return std::nullopt;
  return rows[0][0];
}

std::string SqlStorage::AddRun(const std::string& id, const std::string& playerId, const std::string& digest,
                               const std::string& replay, int64_t now) {
  auto db = Connection();
  const std::string before = "SELECT id FROM runs WHERE player_id = $1 AND digest = $2";
  // Another connection can insert the same player and digest between the SELECT and the INSERT.
  // The unique constraint then throws, InTransaction rolls back, and the second pass returns the
  // other row's id. A second violation has some other cause, such as an `id` already taken, and
  // goes to the caller.
  for (int attempt = 0;; ++attempt) {
    try {
      return InTransaction(*db, [&] {
        SqlRows same = db->Query(before, {SqlParam::Text(playerId), SqlParam::Text(digest)});
        if (!same.empty()) return same[0][0];
        db->Query("INSERT INTO runs (id, player_id, digest, replay, status, submitted_at) "
                  "VALUES ($1, $2, $3, $4, 'queued', $5)",
                  {SqlParam::Text(id), SqlParam::Text(playerId), SqlParam::Text(digest), SqlParam::Blob(replay),
                   SqlParam::Int(now)});
        return id;
      });
    } catch (const SqlConstraint&) {
      if (attempt > 0) throw;  // the same bytes sent twice at once: the second finds the first's row
    }
  }
}

std::optional<RunState> SqlStorage::Run(const std::string& id) {
  SqlRows rows = Connection()->Query("SELECT status, score, reason, bot, level FROM runs WHERE id = $1",
                                     {SqlParam::Text(id)});
  if (rows.empty()) return std::nullopt;
  const SqlRow& r = rows[0];
  RunState state;
  state.status = r[0] == "verifying" ? "queued" : r[0];
  state.score = Number(r[1]);
  state.reason = r[2];
  state.bot = Number(r[3]) != 0;
  state.level = static_cast<int>(Number(r[4]));
  return state;
}

std::optional<std::string> SqlStorage::Replay(const std::string& id) {
  SqlRows rows = Connection()->Query("SELECT replay FROM runs WHERE id = $1", {SqlParam::Text(id)});
  if (rows.empty()) return std::nullopt;
  // `rows` is local, so the replay's bytes are moved out, not copied.
  return std::move(rows[0][0]);
}

int64_t SqlStorage::PendingRuns() {
  SqlRows rows = Connection()->Query("SELECT COUNT(*) FROM runs WHERE status IN ('queued', 'verifying')", {});
  return Number(rows.at(0).at(0));
}

std::optional<ClaimedRun> SqlStorage::ClaimRun(int64_t now, int64_t leaseUntil) {
  // SQLite runs one writer at a time; PostgreSQL lets each server skip the rows another has just claimed.
  const std::string skipLocked = dialect_ == Dialect::Postgres ? " FOR UPDATE SKIP LOCKED" : "";
  // Choosing and marking happen in one statement, so two workers do not get the same run under one
  // lease. A queued run can be taken at once, a 'verifying' one only after its lease: a lease
  // until 100 still holds at 100 and is lost at 101. RETURNING gives `attempts` after the
  // increase, so a first claim reports 1.
  const std::string claim =
      "UPDATE runs SET status = 'verifying', attempts = attempts + 1, lease_until = $2 WHERE id = ("
      "SELECT id FROM runs WHERE status IN ('queued', 'verifying') "
      "AND (status = 'queued' OR lease_until < $1) ORDER BY submitted_at LIMIT 1" +
      skipLocked + ") RETURNING id, attempts";
  SqlRows rows = Connection()->Query(claim, {SqlParam::Int(now), SqlParam::Int(leaseUntil)});
  if (rows.empty()) return std::nullopt;
  return ClaimedRun{rows[0][0], static_cast<int>(Number(rows[0][1]))};
}

void SqlStorage::RequeueRun(const std::string& id, const std::string& failure) {
  // The status test leaves a run that is already settled untouched. `attempts` and `submitted_at`
  // stay, so the next claim counts on and the run keeps its place in the queue.
  Connection()->Query("UPDATE runs SET status = 'queued', lease_until = 0, reason = $2 "
                      "WHERE id = $1 AND status = 'verifying'",
                      {SqlParam::Text(id), SqlParam::Text(failure)});
}

void SqlStorage::FinishRun(const std::string& id, const Verdict& verdict, int64_t now) {
  auto db = Connection();
  for (int attempt = 0;; ++attempt) {
    try {
      // RecordVerdict runs again from its first read on a retry, because the rollback undid all it
      // had written.
      InTransaction(*db, [&] { RecordVerdict(*db, id, verdict, now); });
      return;
    } catch (const SqlConstraint&) {
      // Another server verified the same run at the same moment; once more, it is found as a copy.
      if (attempt > 0) throw;
    }
  }
}

// Must run inside the caller's transaction: the checks, the run's new state and up to three board
// rows belong together. It may throw SqlConstraint when another connection verifies the same run
// hash first; FinishRun handles that.
void SqlStorage::RecordVerdict(SqlConnection& db, const std::string& id, const Verdict& verdict, int64_t now) {
  SqlRows run = db.Query("SELECT player_id, submitted_at FROM runs WHERE id = $1 AND status = 'verifying'",
                         {SqlParam::Text(id)});
  if (run.empty()) return;  // its lease ran out and another worker settled it
  // A copy, since the verdict may be changed below while a retry needs the caller's as it was.
  Verdict v = verdict;
  if (v.verified) {
    SqlRows first = db.Query("SELECT id FROM runs WHERE run_hash = $1 AND status = 'verified' AND id <> $2",
                             {SqlParam::Text(v.runHash), SqlParam::Text(id)});
    if (!first.empty()) {
      // The hash is compared across players, so the first verified sender keeps the run. Being
      // rejected also keeps this row out of the unique index on verified hashes.
      v.verified = false;
      v.reason = "the same run was sent before (run " + first[0][0] + ")";
    } else if (v.bot) {
      v.reason = "a bot's run (its inputs are the autopilot's): verified, kept off the boards";
    }
  }
  // Setting 'verified' puts the row into `runs_one_verified`, where a rival's equal hash makes
  // this statement throw.
  db.Query("UPDATE runs SET status = $2, finished_at = $3, level = $4, score = $5, bot = $6, run_hash = $7, "
           "reason = $8, lease_until = 0 WHERE id = $1",
           {SqlParam::Text(id), SqlParam::Text(v.verified ? "verified" : "rejected"), SqlParam::Int(now),
            SqlParam::Int(v.level), SqlParam::Int(v.score), SqlParam::Int(v.bot ? 1 : 0), SqlParam::Text(v.runHash),
            SqlParam::Text(v.reason)});
  if (!v.verified || v.bot) return;
  const std::string& player = run[0][0];
  // The time of sending, not of the verdict, picks the day and week, so waiting in the queue does
  // not move a run to a later board.
  int64_t submitted = Number(run[0][1]);
  // The strict comparison keeps the row already there on a tie: with 500 on the board, another 500
  // changes nothing, while 501 replaces score, time and run id together.
  const std::string upsert =
      "INSERT INTO board (level, period, period_start, player_id, score, achieved_at, run_id) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (level, period, period_start, player_id) DO UPDATE SET "
      "score = excluded.score, achieved_at = excluded.achieved_at, run_id = excluded.run_id "
      "WHERE excluded.score > board.score";
  for (Period p : {Period::All, Period::Week, Period::Day})
    db.Query(upsert, {SqlParam::Int(v.level), SqlParam::Int(static_cast<int>(p)),
                      SqlParam::Int(PeriodStart(p, submitted)), SqlParam::Text(player), SqlParam::Int(v.score),
                      SqlParam::Int(submitted), SqlParam::Text(id)});
}

namespace {
// The columns of a board row, in the order BoardRowFrom reads them.
const std::string kRowColumns =
    "SELECT b.score, b.achieved_at, b.run_id, b.player_id, p.name FROM board b JOIN players p ON p.id = b.player_id "
    "WHERE b.level = $1 AND b.period = $2 AND b.period_start = $3 ";

// Takes the row by non-const reference because it moves the strings out; read whatever else is
// needed from `r` before the call.
BoardRow BoardRowFrom(SqlRow& r, int64_t rank) {
  BoardRow row;
  row.rank = rank;
  row.score = Number(r[0]);
  row.achievedAt = Number(r[1]);
  row.run = std::move(r[2]);
  row.player = std::move(r[3]);
  row.name = std::move(r[4]);
  return row;
}

// Fills $1 to $3 as kRowColumns expects them, so parameters added through With start at $4.
std::vector<SqlParam> Partition(const BoardQuery& q) {
  return {SqlParam::Int(q.level), SqlParam::Int(static_cast<int>(q.period)), SqlParam::Int(q.periodStart)};
}

// Appends from left to right, so the order of the arguments decides their $ numbers.
template <typename... More>
std::vector<SqlParam> With(std::vector<SqlParam> params, More... more) {
  (params.push_back(std::move(more)), ...);
  return params;
}
}  // namespace

std::vector<BoardRow> SqlStorage::Board(const BoardQuery& q) {
  SqlRows rows = Connection()->Query(kRowColumns + "ORDER BY b.score DESC, b.achieved_at, b.run_id LIMIT $4",
                                     With(Partition(q), SqlParam::Int(q.limit)));
  std::vector<BoardRow> board;
  // The size before the push gives the rank, starting at 1; equal scores still get different
  // ranks.
  for (SqlRow& r : rows) board.push_back(BoardRowFrom(r, static_cast<int64_t>(board.size()) + 1));
  return board;
}

// Rows rank in the board's order: score down, then the earlier run, then the run id. Every step below is a
// seek into that index, and the rank a count over the part ahead, so a player deep in a million rows costs
// one index range count, not a walk over every row ahead of them.
std::vector<BoardRow> SqlStorage::BoardAround(const BoardQuery& q, const std::string& playerId) {
  auto db = Connection();
  SqlRows own = db->Query(kRowColumns + "AND b.player_id = $4", With(Partition(q), SqlParam::Text(playerId)));
  if (own.empty()) return {};
  const int64_t score = Number(own[0][0]), at = Number(own[0][1]);
  // A copy, because the queries below need it and `own[0]` is moved from at the end.
  const std::string run = own[0][2];
  // Adds $4 score, $5 time and $6 run id, the numbers that both tied conditions use.
  auto tied = [&](std::vector<SqlParam> p) {
    return With(std::move(p), SqlParam::Int(score), SqlParam::Int(at), SqlParam::Text(run));
  };
  const std::string tiedAhead = "AND b.score = $4 AND (b.achieved_at < $5 OR (b.achieved_at = $5 AND b.run_id < $6)) ";
  const std::string tiedBehind = "AND b.score = $4 AND (b.achieved_at > $5 OR (b.achieved_at = $5 AND b.run_id > $6)) ";
  // Counts the higher scores and the tied rows ahead separately: 3 higher and 1 tied ahead make 4,
  // so the rank is 5.
  SqlRows ahead = db->Query(
      "SELECT (SELECT COUNT(*) FROM board b WHERE b.level = $1 AND b.period = $2 AND b.period_start = $3 "
      "AND b.score > $4) + (SELECT COUNT(*) FROM board b WHERE b.level = $1 AND b.period = $2 AND "
      "b.period_start = $3 " + tiedAhead + ")",
      tied(Partition(q)));
  const int64_t rank = Number(ahead.at(0).at(0)) + 1;

  // The nearest rows ahead and behind (nearest first), up to a whole board of each.
  const int64_t others = q.limit - 1;
  // Tied rows lie nearer than rows of any other score, so they are fetched first and `beyond`
  // fills what is left. With 9 wanted and 2 tied, the second query asks for 7. The limit is $7
  // after the six tied parameters, but $5 in the second query, which binds just the score after
  // the partition.
  auto nearest = [&](const std::string& tiedPart, const std::string& tiedOrder, const std::string& beyond,
                     const std::string& beyondOrder) {
    SqlRows rows = db->Query(kRowColumns + tiedPart + "ORDER BY " + tiedOrder + " LIMIT $7",
                             With(tied(Partition(q)), SqlParam::Int(others)));
    if (static_cast<int64_t>(rows.size()) < others) {
      SqlRows more = db->Query(kRowColumns + beyond + " ORDER BY " + beyondOrder + " LIMIT $5",
                               With(Partition(q), SqlParam::Int(score),
                                    SqlParam::Int(others - static_cast<int64_t>(rows.size()))));
      for (SqlRow& r : more) rows.push_back(std::move(r));
    }
    return rows;
  };
  // The order is the board's reversed, so the limit keeps the rows closest to the player.
  SqlRows before = nearest(tiedAhead, "b.achieved_at DESC, b.run_id DESC", "AND b.score > $4",
                           "b.score, b.achieved_at DESC, b.run_id DESC");
  SqlRows after = nearest(tiedBehind, "b.achieved_at, b.run_id", "AND b.score < $4",
                          "b.score DESC, b.achieved_at, b.run_id");
  // Half the others from ahead where there are enough behind to fill the rest; near an end, more of the other side.
  const int64_t behindCount = static_cast<int64_t>(after.size());
  // With a limit of 10 there are 9 others. If both sides have 9, this takes max(4, 0) = 4 ahead
  // and 5 behind. With 2 behind it takes max(4, 7) = 7 ahead, if there are that many, and 2
  // behind. The leader gets 0 ahead and 9 behind.
  const int64_t aheadCount = std::min<int64_t>(static_cast<int64_t>(before.size()),
                                               std::max<int64_t>(others / 2, others - behindCount));
  const int64_t afterCount = std::min<int64_t>(behindCount, others - aheadCount);

  std::vector<BoardRow> board;
  // `before` starts with the nearest row, so it is walked backwards to give board order: for rank
  // 20 and 4 ahead, i = 3 gets rank 16 and i = 0 gets 19.
  for (int64_t i = aheadCount - 1; i >= 0; --i) board.push_back(BoardRowFrom(before[i], rank - i - 1));
  board.push_back(BoardRowFrom(own[0], rank));
  for (int64_t i = 0; i < afterCount; ++i) board.push_back(BoardRowFrom(after[i], rank + i + 1));
  return board;
}

std::unique_ptr<Storage> OpenStorage(const std::string& db, size_t connections) {
  // rfind with position 0 tests the prefix alone. The lambdas capture `db` by value because the
  // pool keeps them beyond this call.
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0)
    return std::make_unique<SqlStorage>(
        Dialect::Postgres, [db] { return std::make_unique<PostgresConnection>(db); }, connections);
  return std::make_unique<SqlStorage>(
      Dialect::Sqlite, [db] { return std::make_unique<SqliteConnection>(db); }, connections);
}
