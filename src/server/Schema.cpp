/*
 * Builds the migrations' SQL for one dialect and runs those numbered above the highest recorded in
 * `schema_migrations`. The scripts and their records share one transaction, so a failure leaves
 * neither behind. The order of steps matters: first the lock, then the table, then the read of its
 * highest number.
 */
#include "server/Schema.h"

#include <ctime>
#include <string>

std::vector<Migration> Migrations(Dialect dialect) {
  // The dialects name their byte type differently; it is spliced into the `replay` column below.
  const std::string bytes = dialect == Dialect::Postgres ? "BYTEA" : "BLOB";
  return {
      {1, R"(
CREATE TABLE players (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  token_hash TEXT NOT NULL UNIQUE,
  created_at BIGINT NOT NULL
);
CREATE TABLE runs (
  id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players (id),
  digest TEXT NOT NULL,
  replay )" + bytes + R"( NOT NULL,
  status TEXT NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  lease_until BIGINT NOT NULL DEFAULT 0,
  submitted_at BIGINT NOT NULL,
  finished_at BIGINT,
  level INTEGER NOT NULL DEFAULT 0,
  score BIGINT NOT NULL DEFAULT 0,
  bot INTEGER NOT NULL DEFAULT 0,
  run_hash TEXT,
  reason TEXT NOT NULL DEFAULT '',
  UNIQUE (player_id, digest)
);
CREATE INDEX runs_waiting ON runs (submitted_at) WHERE status IN ('queued', 'verifying');
CREATE UNIQUE INDEX runs_one_verified ON runs (run_hash) WHERE status = 'verified';
CREATE TABLE board (
  level INTEGER NOT NULL,
  period INTEGER NOT NULL,
  period_start BIGINT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players (id),
  score BIGINT NOT NULL,
  achieved_at BIGINT NOT NULL,
  run_id TEXT NOT NULL,
  PRIMARY KEY (level, period, period_start, player_id)
);
CREATE INDEX board_rank ON board (level, period, period_start, score DESC, achieved_at, run_id);
)"},
  };
}

void ApplyMigrations(SqlConnection& db, Dialect dialect) {
  InTransaction(db, [&] {
    // Held until the transaction ends, so a second server waits here and then reads the first
    // one's records. SQLite's Begin has already taken the write lock.
    if (dialect == Dialect::Postgres) db.Script("SELECT pg_advisory_xact_lock(7406211)");
    db.Script("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT)");
    // An empty table gives 0, so migration 1 runs.
    SqlRows done = db.Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {});
    int applied = std::stoi(done.at(0).at(0));
    for (const Migration& m : Migrations(dialect)) {
      if (m.version <= applied) continue;
      db.Script(m.sql);
      db.Query("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
               {SqlParam::Int(m.version), SqlParam::Int(std::time(nullptr))});
    }
  });
}
