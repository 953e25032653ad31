/*
 * Stands in for a platform's game services with a SQLite score file on the device. Sign-ins, score
 * reports and loads are queued with the frame they were made in; BeginFrame carries them out on a
 * later frame and posts the answers through MainThread. Storing and reading both go through Open,
 * which opens the file on first use and keeps three states apart: open, busy for now, and given
 * up. A score that cannot be written yet passes to a ScoreWriter, which answers later. The
 * leaderboard screen works outside the queue: it reads its rows once when shown, and takes the
 * input while it is open.
 */
#include "engine/services/LocalGameServices.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <limits>
#include <random>

#include "engine/overlay/OverlayDraw.h"
#include "engine/services/SaveNotice.h"
#include "platform/Font.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/PlayerNames.h"
#include "platform/SafeFile.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Time.h"

namespace {

// The upper limit for a load's row count: a request for 100 rows gets 25, one for 0 gets 1.
constexpr int kMaxRows = 25;
constexpr int kBoardRows = 10;

LocalGameServices::Outcome ParseOutcome(const std::string& s, LocalGameServices::Outcome fallback) {
  if (s == "ok") return LocalGameServices::Outcome::Ok;
  if (s == "fail") return LocalGameServices::Outcome::Fail;
  if (s == "never") return LocalGameServices::Outcome::Never;
  return fallback;
}

// SDL's folder ends with a separator, so the file name is appended directly. With no such folder
// the file goes into the working directory.
std::string DefaultDbPath() {
  char* dir = SDL_GetPrefPath("TiltHighway", "TiltHighway");
  std::string path = dir ? std::string(dir) + "scores.db" : "tilt-highway-scores.db";
  SDL_free(dir);
  return path;
}

// The setting wins, then the USER variable, then "Player"; an empty USER counts as unset. The name
// becomes part of the user id at sign-in, so another name means another player on the board.
std::string PlayerName() {
  std::string name = Settings::Get("services.player_name");
  if (name.empty()) {
    const char* user = std::getenv("USER");
    name = user && *user ? user : "Player";
  }
  return name;
}

// The earliest report time that counts, in Unix seconds. The spans roll back from now and do not
// follow the calendar: Daily is the last 86400 seconds, Weekly the last 604800. AllTime gives the
// smallest value, so the queries' reported_at >= test lets every row through.
int64_t SinceFor(LeaderboardTimeSpan span) {
  const int64_t now = int64_t(std::time(nullptr));
  switch (span) {
    case LeaderboardTimeSpan::Daily: return now - 86400;
    case LeaderboardTimeSpan::Weekly: return now - 7 * 86400;
    case LeaderboardTimeSpan::AllTime: break;
  }
  return std::numeric_limits<int64_t>::min();
}

// The text belongs to the statement and is lost at the next step or reset, hence the copy. The
// length is asked for after the text, since fetching the text may convert the value; NULL becomes
// an empty string.
std::string Column(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, i))) : std::string();
}

// SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go before the statement runs.
// Parameters count from 1, while the columns read by Column count from 0.
void BindText(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
}

/// Resets a statement after use whatever happened, so that it never holds a read lock.
struct Reset {
  sqlite3_stmt* s;
  ~Reset() {
    sqlite3_reset(s);
    // A reset alone keeps the bound values, so they are cleared separately.
    sqlite3_clear_bindings(s);
  }
};

}  // namespace

// A missing setting and an unknown word both give a sign-in that succeeds.
LocalGameServices::LocalGameServices() {
  const std::string s = Settings::Get("services.signin", "ok");
  outcome_ = ParseOutcome(s, Outcome::Ok);
}

// Requests still queued are dropped here without an answer.
LocalGameServices::~LocalGameServices() {
  StopWriter();
  CloseDb();
  ShowScoreProblem("", "");  // the next engine's score file has yet to show its own
}

// Puts a comma wherever the digits left are a multiple of three: for 1234567 that is before the 2
// (six left) and the 5 (three left), giving "1,234,567". The sign is added last, so it never
// counts as a digit.
std::string LocalGameServices::FormatScore(int64_t value) {
  const bool negative = value < 0;
  // Through unsigned, so that the most negative value has a magnitude too.
  uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// An unknown word returns false and changes nothing. The outcome is read when a sign-in is carried
// out, so it also applies to those already queued.
bool LocalGameServices::Command(const std::string& outcome) {
  if (outcome != "ok" && outcome != "fail" && outcome != "never") return false;
  outcome_ = ParseOutcome(outcome, outcome_);
  return true;
}

// Stamps the request with the current frame, which BeginFrame compares against. Fill in the
// returned reference before queueing anything else, as growing the queue may move its elements.
LocalGameServices::Request& LocalGameServices::Queue(Request::Kind kind, Handle owner, bool owned, bool named) {
  Request& r = requests_.emplace_back();
  r.kind = kind;
  r.named = named;
  r.frame = Time::frameCount();
  r.owner = owner;
  r.owned = owned;
  return r;
}

void LocalGameServices::Authenticate(std::function<void(bool)> done, Handle owner, bool owned) {
  Queue(Request::Auth, owner, owned).done = std::move(done);
}

// The player's identity is taken now, not when the request is carried out, so a sign-in that
// finishes in between does not claim the score. With an empty id Store refuses it.
void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done,
                                    Handle owner, bool owned) {
  Request& r = Queue(Request::Report, owner, owned);
  r.userId = UserId();
  r.userName = UserName();
  r.leaderboardId = leaderboardId;
  r.score = score;
  r.done = std::move(done);
}

void LocalGameServices::ReportNamedScore(int64_t score, const std::string& boardId, const std::string& name,
                                         std::function<void(bool)> done, Handle owner) {
  // Every entry is a row of its own: a fresh identifier no other entry (or copy of the game) shares.
  static std::mt19937_64 ids{std::random_device{}()};
  // The board groups rows by user id, so with a fresh id for each entry the same name can appear
  // several times. The "entry:" prefix keeps these ids apart from the "local:" ones of signed-in
  // players.
  Request& r = Queue(Request::Report, owner, true, true);
  r.userId = "entry:" + std::to_string(ids());
  r.userName = CleanName(name);
  r.leaderboardId = boardId;
  r.score = score;
  r.done = std::move(done);
}

// No user id is set; the named flag is what lets Carry accept the request without one. Read then
// skips the player's own score and rank.
void LocalGameServices::LoadNamedScores(const std::string& boardId, int rowCount,
                                        std::function<void(const ScoreLoadResult&)> done, Handle owner) {
  Request& r = Queue(Request::Load, owner, true, true);
  r.leaderboardId = boardId;
  r.rows = std::clamp(rowCount, 1, kMaxRows);
  r.loaded = std::move(done);
}

std::string LocalGameServices::CleanName(const std::string& name) { return names::ForEntry(name); }

void LocalGameServices::LoadScores(const std::string& leaderboardId, LeaderboardStart start, int rowCount,
                                   LeaderboardCollection, LeaderboardTimeSpan timeSpan,
                                   std::function<void(const ScoreLoadResult&)> done, Handle owner, bool owned) {
  Request& r = Queue(Request::Load, owner, owned);
  r.userId = UserId();
  r.leaderboardId = leaderboardId;
  r.start = start;
  r.rows = std::clamp(rowCount, 1, kMaxRows);
  r.span = timeSpan;
  r.loaded = std::move(done);
}

// The owner handle counts only when owned is set; otherwise it is ignored.
void LocalGameServices::Post(const Request& r, std::function<void()> work) {
  if (r.owned)
    MainThread::Post(r.owner, std::move(work));
  else
    MainThread::Post(std::move(work));
}

void LocalGameServices::BeginFrame() {
  // Takes down the "saved later" notice once the writer has nothing waiting. The flag makes this
  // happen once, and Fail clears it so that its own message is not removed here.
  if (scoresWaitShown_ && writer_ && writer_->waiting() == 0) {
    scoresWaitShown_ = false;
    ShowScoreProblem("", "");
  }
  if (requests_.empty()) return;
  const long now = Time::frameCount();
  // Only requests of earlier frames; those made during this frame's start step wait for the next one.
  std::vector<Request> due;
  size_t keep = 0;
  for (Request& r : requests_) {
    // A request stamped 41 is carried out when the frame count reaches 42, so a caller is never
    // answered within the frame that asked.
    if (r.frame < now)
      due.push_back(std::move(r));
    else
      requests_[keep++] = std::move(r);
  }
  requests_.resize(keep);
  // The due requests have left the queue by now, so whatever is queued while they are carried out
  // cannot disturb this loop.
  for (Request& r : due) Carry(r);
}

// Does the work of one request and posts its answer. Two cases give no answer from here: a sign-in
// whose outcome is Never, whose callback is not called at all, and a score handed to the writer.
void LocalGameServices::Carry(Request& r) {
  switch (r.kind) {
    case Request::Auth: {
      if (outcome_ == Outcome::Never) {
        if (GameServices::debugLog()) Log::Write("GameServices: sign-in is not answering");
        return;
      }
      const bool ok = outcome_ == Outcome::Ok;
      // A failed sign-in also ends an earlier successful one.
      signedIn_ = ok;
      if (ok) {
        userId_ = "local:" + PlayerName();  // the identity the scores already stored were kept under
        userName_ = CleanName(PlayerName());
      }
      if (GameServices::debugLog())
        Log::Write(ok ? "GameServices: signed in as " + userName_ : "GameServices: sign-in failed");
      if (r.done) Post(r, [done = std::move(r.done), ok] { done(ok); });
      return;
    }
    case Request::Report: {
      const Stored stored = Store(r);
      if (stored == Stored::Later) return;  // the writer answers once the score is in the file
      const bool ok = stored == Stored::Now;
      if (GameServices::debugLog())
        Log::Write(std::string(ok ? "GameServices: score stored: " : "GameServices: score not stored: ") +
                   std::to_string(r.score));
      if (r.done) Post(r, [done = std::move(r.done), ok] { done(ok); });
      return;
    }
    case Request::Load: {
      ScoreLoadResult result;
      // A load that lacks an id is still answered, with no rows, so its caller is not left
      // waiting.
      if ((r.userId.empty() && !r.named) || r.leaderboardId.empty())
        result.leaderboardId = r.leaderboardId;
      else
        result = Read(r.leaderboardId, r.userId, r.start, r.rows, r.span);
      if (r.loaded) Post(r, [done = std::move(r.loaded), result = std::move(result)] { done(result); });
      return;
    }
  }
}

// The reason is put together before CloseDb, because SQLite's message belongs to the connection.
// The caller sets openTried_ first; that flag, not this method, stops further attempts.
void LocalGameServices::Fail(const std::string& what) {
  const std::string why = what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string());
  Log::Write("Game services: " + why + "; scores will not be kept");
  ShowScoreProblem("Scores cannot be saved", why);
  scoresWaitShown_ = false;
  CloseDb();
}

bool LocalGameServices::ScoresAvailable() { return Open(); }

// False with openTried_ set means given up for this object's lifetime; false without it means the
// file is busy and the next call tries again. Store relies on the difference. Each failing path
// closes the connection, so after a return db_ is set only when the schema and all statements are
// ready.
bool LocalGameServices::Open() {
  if (db_) return true;
  if (openTried_) return false;
  const std::string path = DbPath();
  if (const std::string why = Unusable(path); !why.empty()) {
    openTried_ = true;
    Fail("the score file " + path + " " + why);
    return false;
  }
  // Runs at most twice: if the first pass finds a damaged file and moves it away, the second
  // creates a new one. The flag stops a second damaged result from going round again.
  for (bool setAside = false;;) {
    const int rc = OpenFile(path);
    if (rc == SQLITE_OK) return true;
    if (scoredb::Busy(rc)) {  // another copy holds the file: reports wait for it, the next use tries again
      CloseDb();
      return false;
    }
    // Extended codes keep the primary code in their low byte: 267, a kind of SQLITE_CORRUPT, gives
    // 267 & 255 = 11, SQLITE_CORRUPT itself.
    const int primary = rc & 0xff;
    if (!setAside && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)) {
      // The connection must be closed before the file under it is renamed.
      CloseDb();
      setAside = SetAside(path);
      if (setAside) continue;
    }
    openTried_ = true;
    Fail("cannot use the score file " + path);
    return false;
  }
}

std::string LocalGameServices::Unusable(const std::string& path) {
  // SQLite would block on a FIFO or read a device; and a link the player made to some other file must not
  // be renamed nor turned into a score file.
  if (std::string why = files::NotRegular(path); !why.empty()) return why;
  static constexpr char kHeader[] = "SQLite format 3";  // with its closing zero: the file's first 16 bytes
  // Only links are checked against the header; a damaged plain file is left for OpenFile to detect
  // and SetAside to move. An empty head passes, so a link to an empty file can become a score
  // file.
  const std::string head = files::IsLink(path) ? files::Head(path, sizeof kHeader) : std::string();
  if (!head.empty() && head != std::string(kHeader, sizeof kHeader)) return "links to a file that is not a score file";
  return "";
}

std::string LocalGameServices::DbPath() {
  const std::string path = Settings::Get("services.db_path");
  return path.empty() ? DefaultDbPath() : path;
}

// Opens, checks and prepares in that order and returns the first error as an extended code. It
// does not clean up: even a failed sqlite3_open_v2 may leave a handle in db_, which the caller has
// to close.
int LocalGameServices::OpenFile(const std::string& path) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 0);  // the main thread never waits on another copy's lock
  // A damaged file shows here, before anything is written into it.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  // A healthy file gives a single row reading "ok". Any other row describes damage although the
  // step itself succeeded, so SQLITE_CORRUPT is returned for it and Open sets the file aside.
  const bool healthy = rc == SQLITE_ROW && Column(check, 0) == "ok";
  sqlite3_finalize(check);
  if (!healthy) return rc == SQLITE_ROW ? SQLITE_CORRUPT : sqlite3_extended_errcode(db_);
  // The schema runs at each opening, so its statements must also work on a file that already has
  // the tables.
  for (const char* sql : scoredb::kSchema)
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_extended_errcode(db_);
  // Each player's best score counts; ties go to whoever reached it first.
  const bool ok =
      sqlite3_prepare_v2(db_, scoredb::kInsert, -1, &insert_, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db_,
                         "SELECT user_id, user_name, best, first_at FROM ("
                         " SELECT user_id, user_name, MAX(value) AS best, MIN(reported_at) AS first_at FROM scores"
                         " WHERE leaderboard = ?1 AND reported_at >= ?2 GROUP BY user_id)"
                         " ORDER BY best DESC, first_at ASC, user_id ASC LIMIT ?3 OFFSET ?4",
                         -1, &top_, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(
          db_, "SELECT MAX(value), user_name FROM scores WHERE leaderboard = ?1 AND user_id = ?2 AND reported_at >= ?3",
          -1, &own_, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db_,
                         "SELECT COUNT(*) FROM (SELECT MAX(value) AS best FROM scores"
                         " WHERE leaderboard = ?1 AND reported_at >= ?2 GROUP BY user_id) WHERE best > ?3",
                         -1, &better_, nullptr) == SQLITE_OK;
  // The chain stops at the first statement that fails, so the code is that statement's; CloseDb
  // later finalizes those already prepared.
  return ok ? SQLITE_OK : sqlite3_extended_errcode(db_);
}

// False means the damaged file is still in its place, and Open then gives up instead of writing to
// it.
bool LocalGameServices::SetAside(const std::string& path) {
  std::string why;
  const std::string kept = files::SetAside(path, why);
  if (kept.empty()) {
    Log::Write("Game services: the score file " + path + " is damaged and cannot be set aside (" + why +
               "); it is left as it is");
    return false;
  }
  // Its journal belongs to it: left in place, it would be played back into the new file.
  for (const char* part : {"-journal", "-wal"}) std::rename((path + part).c_str(), (kept + part).c_str());
  // SQLite rebuilds this index from the write-ahead log, so nothing is lost with it.
  std::remove((path + "-shm").c_str());
  Log::Write("Game services: the score file " + path + " is damaged; it is kept as " + kept +
             " and a new one is started");
  return true;
}

// The statements go first, since sqlite3_close refuses a connection that still has some.
// Finalizing null does nothing, so this also works on a half-opened file or when called twice.
void LocalGameServices::CloseDb() {
  for (sqlite3_stmt** s : {&insert_, &top_, &own_, &better_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Now means the row is in the file, Never that it is refused for good, Later that the writer has
// it and will answer. Only in the last case is the callback moved out of the request; otherwise
// Carry still needs it.
LocalGameServices::Stored LocalGameServices::Store(Request& r) {
  if (r.userId.empty() || r.leaderboardId.empty()) return Stored::Never;
  static constexpr const char* kLocked = "another program holds the score file";
  // Taken once for both ways of storing, so a score written later keeps this time and not that of
  // the delayed write.
  const int64_t now = int64_t(std::time(nullptr));
  std::string why = kLocked;
  if (Open()) {
    Reset reset{insert_};
    BindText(insert_, 1, r.leaderboardId);
    BindText(insert_, 2, r.userId);
    BindText(insert_, 3, r.userName);
    sqlite3_bind_int64(insert_, 4, r.score);
    sqlite3_bind_int64(insert_, 5, now);
    if (sqlite3_step(insert_) == SQLITE_DONE) return Stored::Now;
    // Read before Reset runs at the end of the block, while the failed step is still the
    // connection's latest call.
    const int rc = sqlite3_extended_errcode(db_);
    if (!scoredb::WorthRetrying(rc)) {
      Log::Write(std::string("Game services: score not stored: ") + sqlite3_errmsg(db_));
      return Stored::Never;
    }
    why = scoredb::Busy(rc) ? kLocked : sqlite3_errstr(rc);
  } else if (openTried_) {
    return Stored::Never;
  }
  // The file is locked by another program, or the disk is full: the score waits off the main thread, and the
  // player sees that it does.
  if (!writer_) writer_ = std::make_unique<ScoreWriter>(DbPath());
  ScoreWriter::Row row{r.leaderboardId, r.userId, r.userName, r.score, now, nullptr};
  // Captures the owner and callback by value, because the request is gone by the time the writer
  // answers. The answer goes through Post like any other; without a callback it stays null.
  if (r.done)
    row.answer = [owner = r.owner, owned = r.owned, done = std::move(r.done)](bool ok) {
      Request to;
      to.owner = owner;
      to.owned = owned;
      Post(to, [done, ok] { done(ok); });
    };
  writer_->Add(std::move(row));
  Log::Write("Game services: the score " + std::to_string(r.score) + " is written later: " + why);
  ShowScoreProblem("Your score is kept and saved later", why);
  scoresWaitShown_ = true;
  return Stored::Later;
}

// Ends the online board as well as the writer. Either is created again at its next use.
void LocalGameServices::StopWriter() {
  writer_.reset();
  online_.reset();
}

bool LocalGameServices::OnlineBoardSet() const { return !Settings::Get("services.server").empty(); }

// Created on first use and then kept, so a changed server setting has no effect until StopWriter.
// Its folder lies beside the score file: "/data/scores.db" gives "/data/online", a bare
// "scores.db" gives "./online". An in-memory database has no folder, so the default path stands
// in.
OnlineBoard* LocalGameServices::Online() {
  if (!online_ && OnlineBoardSet()) {
    std::string db = DbPath();
    if (db == ":memory:") db = DefaultDbPath();
    const size_t slash = db.rfind('/');
    std::string folder = (slash == std::string::npos ? std::string(".") : db.substr(0, slash)) + "/online";
    online_ = std::make_unique<OnlineBoard>(Settings::Get("services.server"), folder, PlayerName());
  }
  return online_.get();
}

// Without a server set the replay is dropped.
void LocalGameServices::SubmitReplay(std::string replay) {
  if (OnlineBoard* online = Online()) online->Submit(std::move(replay));
}

void LocalGameServices::LoadOnlineScores(int level, int rowCount, std::function<void(const ScoreLoadResult&)> done,
                                         Handle owner) {
  OnlineBoard* online = Online();
  // With no server the caller still gets an answer, an empty result, posted rather than called
  // from here.
  if (!online) {
    MainThread::Post(owner, [done = std::move(done)] { done(ScoreLoadResult{}); });
    return;
  }
  online->Load(level, std::clamp(rowCount, 1, 25), owner, std::move(done));
}

// Finds the player's own best, then its rank, then the page of rows, which may depend on that
// rank. A step that fails skips those after it, and valid is set only when all went well.
ScoreLoadResult LocalGameServices::Read(const std::string& id, const std::string& userId, LeaderboardStart start,
                                        int rows, LeaderboardTimeSpan span) {
  ScoreLoadResult result;
  result.leaderboardId = id;
  if (!Open()) return result;
  const int64_t since = SinceFor(span);
  bool ok = true;

  if (!userId.empty()) {
    Reset reset{own_};
    BindText(own_, 1, id);
    BindText(own_, 2, userId);
    sqlite3_bind_int64(own_, 3, since);
    ok = sqlite3_step(own_) == SQLITE_ROW;
    // MAX without GROUP BY gives one row even when nothing matches, so a player with no score
    // shows as NULL, not as a missing row. SQLite takes the name from the row that holds the
    // maximum.
    if (ok && sqlite3_column_type(own_, 0) != SQLITE_NULL) {
      ScoreEntry e;
      e.userId = userId;
      e.value = sqlite3_column_int64(own_, 0);
      e.userName = CleanName(Column(own_, 1));
      e.formattedValue = FormatScore(e.value);
      result.localUserScore = e;
    }
  }
  if (ok && result.localUserScore) {
    Reset reset{better_};
    BindText(better_, 1, id);
    sqlite3_bind_int64(better_, 2, since);
    sqlite3_bind_int64(better_, 3, result.localUserScore->value);
    ok = sqlite3_step(better_) == SQLITE_ROW;
    // The query counts players whose best is strictly higher: three of them make rank 4, and equal
    // scores get the same rank.
    if (ok) result.localUserScore->rank = int(sqlite3_column_int64(better_, 0)) + 1;
  }

  int offset = 0;
  // Puts the player near the middle of the page: rank 30 with 10 rows skips 30 - 1 - 5 = 24, so
  // the page starts at the 25th player. Near the top the result is negative and becomes 0.
  if (start == LeaderboardStart::PlayerCentered && result.localUserScore)
    offset = std::max(0, result.localUserScore->rank - 1 - rows / 2);
  if (ok) {
    Reset reset{top_};
    BindText(top_, 1, id);
    sqlite3_bind_int64(top_, 2, since);
    sqlite3_bind_int(top_, 3, rows);
    sqlite3_bind_int(top_, 4, offset);
    int rc;
    while ((rc = sqlite3_step(top_)) == SQLITE_ROW) {
      ScoreEntry e;
      e.userId = Column(top_, 0);
      e.userName = CleanName(Column(top_, 1));  // the file may come from anywhere
      e.value = sqlite3_column_int64(top_, 2);
      e.reportedAt = sqlite3_column_int64(top_, 3);
      e.formattedValue = FormatScore(e.value);
      // Equal scores share a rank.
      e.rank = !result.scores.empty() && result.scores.back().value == e.value ? result.scores.back().rank
                                                                               : offset + int(result.scores.size()) + 1;
      result.scores.push_back(std::move(e));
    }
    // The loop also ends on an error; only SQLITE_DONE means the page is complete. Rows read
    // before an error are thrown away below.
    ok = rc == SQLITE_DONE;
  }
  if (!ok) {
    Log::Write(std::string("Game services: scores not read: ") + sqlite3_errmsg(db_));
    result.scores.clear();
    result.localUserScore.reset();
    return result;
  }
  result.valid = true;
  return result;
}

// Reads at once instead of queueing, and only here: a score stored while the board is open appears
// when it is next shown. An empty status means there are rows to draw.
void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  boardOpen_ = true;
  boardId_ = leaderboardId;
  // A board is shown by its title, never by its platform id.
  boardTitle_ = Settings::Get("leaderboard.title");
  if (boardTitle_.empty()) boardTitle_ = "Leaderboard";
  boardRows_.clear();
  const ScoreLoadResult r =
      Read(leaderboardId, UserId(), LeaderboardStart::TopScores, kBoardRows, LeaderboardTimeSpan::AllTime);
  boardRows_ = r.scores;
  if (!r.valid)
    boardStatus_ = "Scores are not available";
  else if (boardRows_.empty())
    boardStatus_ = "No scores yet";
  else
    boardStatus_.clear();
}

Rect LocalGameServices::CloseControlRect() { return overlay::CloseControlRect(); }

// While the board is open it takes all pointer events and the back key, so nothing underneath
// reacts to them. It returns true even in the frame that closes it, since that press was used up
// too.
bool LocalGameServices::HandleInput() {
  if (!boardOpen_) return false;
  Input::State& in = Input::state();
  bool close = in.backDown;
  for (const Input::PointerEvent& e : in.events)
    if (e.type == Input::PointerEvent::Down && CloseControlRect().Contains(e.position)) close = true;
  in.events.clear();
  in.backDown = false;
  in.pointerHeld = false;
  if (close) boardOpen_ = false;
  return true;
}

void LocalGameServices::Draw() const {
  if (!boardOpen_) return;
  const float w = float(Screen::width()), h = float(Screen::height());
  const Color ink = Color::White(), dim(1, 1, 1, 0.65f), gold = Color::Bytes(255, 210, 80);
  overlay::Panel({0, 0, w, h}, Color::Bytes(20, 28, 56));
  // The layout is in whole multiples of these two units. At a width of 576 big is 5 and mid is 2,
  // so rows are 24 pixels high with text of 16; the minimums keep small windows legible.
  const float big = std::max(2.f, std::floor(w / 100)), mid = std::max(1.f, std::floor(w / 200));
  const Rect c = CloseControlRect();
  // Starts a tenth of the way down, or lower if the close control reaches further.
  float y = std::max(h * 0.1f, c.y + c.height + 3 * big);
  // The board's title and its rows in the game's own face, as the platform's screen shows a game's board.
  overlay::GameText(boardTitle_, w * 0.5f, y, overlay::FitGameText(boardTitle_, w * 0.84f, 7 * big), 1, gold);
  y += 12 * big;
  const std::string_view name = signedIn_ ? std::string_view(userName_) : std::string_view("Not signed in");
  overlay::GameText(name, w * 0.5f, y, overlay::FitGameText(name, w * 0.84f, 4 * big), 1, dim);
  y += 8 * big;

  const float left = w * 0.08f, right = w * 0.92f, rowH = 12 * mid;
  if (!boardStatus_.empty()) overlay::GameText(boardStatus_, w * 0.5f, y + rowH, 8 * mid, 1, ink);
  char rank[16];
  for (const ScoreEntry& e : boardRows_) {
    // Matched by id, not by name, so another player with the same name is not highlighted.
    const bool mine = signedIn_ && e.userId == userId_;
    if (mine) overlay::Panel({left - mid, y - mid * 2, right - left + 2 * mid, rowH}, Color(1, 1, 1, 0.12f));
    std::snprintf(rank, sizeof rank, "%d.", e.rank);
    overlay::GameText(rank, left, y - mid, 8 * mid, 0, mine ? gold : ink);
    // The name keeps to its column, clear of the score.
    const float nameX = left + 5 * 6 * mid;
    const float nameWidth = right - 2 * mid - Font::Bold()->Measure(e.formattedValue, 8 * mid).x - nameX;
    overlay::GameText(e.userName, nameX, y - mid, overlay::FitGameText(e.userName, nameWidth, 8 * mid), 0, mine ? gold : ink);
    overlay::GameText(e.formattedValue, right, y - mid, 8 * mid, 2, mine ? gold : ink);
    y += rowH;
  }

  // Uses the same rectangle that HandleInput tests, so the drawn control and the area that reacts
  // agree.
  overlay::CloseControl(c, "Close \u2715", true);
}
