#pragma once
/// The database schema as numbered migrations, applied in order once each; `schema_migrations` records
/// which have run. A migration is never edited once landed: a change is a new number.
#include <string>
#include <vector>

#include "server/SqlConnection.h"

enum class Dialect { Sqlite, Postgres };

struct Migration {
  int version;
  std::string sql;
};

std::vector<Migration> Migrations(Dialect dialect);
/// Applies the missing migrations in one transaction (PostgreSQL: under an advisory lock, so servers that
/// start together apply each once).
void ApplyMigrations(SqlConnection& db, Dialect dialect);
