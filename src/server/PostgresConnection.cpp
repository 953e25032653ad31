/*
 * Runs SQL through libpq and turns its failures into exceptions. Query finds or prepares the
 * statement, binds the parameters, executes it and copies the rows out, while Script sends its
 * text directly. Both pass their result to Check, which picks the exception type, and ResultGuard
 * frees the result even when Check throws.
 */
#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include <cstring>

#include "server/Storage.h"

namespace {
struct ResultGuard {
  PGresult* r;
  ~ResultGuard() { PQclear(r); }
};

// Unreachable, shutting down, out of resources, serialization failures: worth trying again later.
bool Transient(const char* state) {
  // An error raised by libpq itself carries no SQLSTATE and counts as transient.
  if (!state) return true;
  return std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "53", 2) == 0 ||
         std::strncmp(state, "57", 2) == 0 || std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// bytea in text form is "\x" and two hex digits a byte.
std::string FromBytea(const char* text, int length) {
  if (length < 2 || text[0] != '\\' || text[1] != 'x') return std::string(text, length);
  std::string out;
  out.reserve((length - 2) / 2);
  // For \x4869 the digit pairs 48 and 69 become the two bytes of "Hi".
  for (int i = 2; i + 1 < length; i += 2) out.push_back(static_cast<char>(HexValue(text[i]) * 16 + HexValue(text[i + 1])));
  return out;
}
}  // namespace

PostgresConnection::PostgresConnection(const std::string& uri) {
  conn_ = PQconnectdb(uri.c_str());
  if (PQstatus(conn_) != CONNECTION_OK) {
    // The message is copied before PQfinish frees it, and the connection is released here because
    // a constructor that throws gets no destructor call.
    std::string message = PQerrorMessage(conn_);
    PQfinish(conn_);
    conn_ = nullptr;
    throw StorageUnavailable("connect: " + message);
  }
  Script("SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

// Reports the state libpq last saw without asking the server, so a link that broke while idle
// shows only at a later statement.
bool PostgresConnection::Healthy() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

static void Check(pg_conn* conn, PGresult* result, const std::string& what) {
  ExecStatusType status = PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  std::string message = what + ": " + (result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
  // A unique violation (23505) gets its own type, so callers can tell a duplicate from other
  // failures.
  if (state && std::strcmp(state, "23505") == 0) throw SqlConstraint(message);
  if (PQstatus(conn) != CONNECTION_OK || Transient(state)) throw StorageUnavailable(message);
  throw std::runtime_error(message);
}

const std::string& PostgresConnection::Prepared(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return found->second;
  // Entries are added only after a successful prepare and never removed, so the size yields an
  // unused name: s1, then s2.
  std::string name = "s" + std::to_string(statements_.size() + 1);
  ResultGuard prepared{PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr)};
  Check(conn_, prepared.r, "prepare");
  return statements_.emplace(sql, name).first->second;
}

SqlRows PostgresConnection::Query(const std::string& sql, const std::vector<SqlParam>& params) {
  const std::string& name = Prepared(sql);
  // Sized up front because values keeps pointers into these strings, and growth could move them.
  std::vector<std::string> numbers(params.size());
  std::vector<const char*> values(params.size());
  std::vector<int> lengths(params.size()), formats(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    const SqlParam& p = params[i];
    if (p.kind == SqlParam::Kind::Int) {
      numbers[i] = std::to_string(p.number);
      values[i] = numbers[i].c_str();
    } else {
      values[i] = p.text.data();
      // libpq reads the length only for binary parameters; a text one ends at its zero byte.
      lengths[i] = static_cast<int>(p.text.size());
      formats[i] = p.kind == SqlParam::Kind::Blob ? 1 : 0;
    }
  }
  ResultGuard result{PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(),
                                    lengths.data(), formats.data(), 0)};
  Check(conn_, result.r, "query");
  SqlRows rows;
  int count = PQntuples(result.r), columns = PQnfields(result.r);
  rows.reserve(count);
  for (int r = 0; r < count; ++r) {
    SqlRow& row = rows.emplace_back();
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      // An SQL NULL reads as an empty string here, so the rows cannot tell the two apart.
      const char* text = PQgetvalue(result.r, r, c);
      int length = PQgetlength(result.r, r, c);
      row.emplace_back(PQftype(result.r, c) == 17 /* bytea */ ? FromBytea(text, length) : std::string(text, length));
    }
  }
  return rows;
}

void PostgresConnection::Script(const std::string& sql) {
  ResultGuard result{PQexec(conn_, sql.c_str())};
  Check(conn_, result.r, "exec");
}
