/*
 * Forwards sign-in, score and leaderboard calls to the one installed backend, which sits in a
 * process-wide state beside the activation and debug flags. With no backend, a call given a
 * callback posts a failure through Later, queries return false or an empty string, and the
 * remaining requests do nothing. Overloads with and without an owner meet in the Impl functions,
 * where a bool says whether the handle counts.
 */
#include "platform/GameServices.h"

#include "platform/Log.h"
#include "platform/MainThread.h"

namespace {
struct State {
  GameServicesBackend* backend = nullptr;
  bool active = false;
  bool debug = false;
};
State& S() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static State s;
  return s;
}

/// Without a backend the callbacks still come, a frame later, and report failure.
template <class Fn>
void Later(Handle owner, bool owned, Fn fn) {
  // The flag decides, not the handle: ownerless calls pass an empty handle with false and so reach
  // the overload that ties the callback to no component.
  if (owned) MainThread::Post(owner, std::move(fn));
  else MainThread::Post(std::move(fn));
}

void ReportScoreImpl(Handle owner, bool owned, int64_t score, const std::string& id, std::function<void(bool)> done) {
  // `done` is moved into the backend call and the return ends the function, so the moved-from
  // callback is not touched below.
  if (S().backend) return S().backend->ReportScore(score, id, std::move(done), owner, owned);
  if (done) Later(owner, owned, [done = std::move(done)] { done(false); });
}

void LoadScoresImpl(Handle owner, bool owned, const std::string& id, LeaderboardStart start, int rows,
                    LeaderboardCollection collection, LeaderboardTimeSpan span,
                    std::function<void(const ScoreLoadResult&)> done) {
  if (S().backend) return S().backend->LoadScores(id, start, rows, collection, span, std::move(done), owner, owned);
  // The id is captured by value because the lambda runs after this call has returned, when the
  // caller's string may be gone. The result keeps its default `valid = false` and empty rows.
  if (done)
    Later(owner, owned, [done = std::move(done), id] {
      ScoreLoadResult r;
      r.leaderboardId = id;
      done(r);
    });
}

void AuthenticateImpl(Handle owner, bool owned, std::function<void(bool)> done) {
  if (S().backend) return S().backend->Authenticate(std::move(done), owner, owned);
  if (done) Later(owner, owned, [done = std::move(done)] { done(false); });
}
}  // namespace

namespace GameServices {
void InitializeInstance(const GameServicesConfiguration&) {
  // The line appears only if DebugLogEnabled(true) was called before this.
  if (S().debug) Log::Write("GameServices: client initialised");
}
void DebugLogEnabled(bool on) { S().debug = on; }
bool debugLog() { return S().debug; }
void Activate() { S().active = true; }
bool IsActivePlatform() { return S().active; }

void Authenticate(std::function<void(bool)> done) { AuthenticateImpl({}, false, std::move(done)); }
void Authenticate(Handle owner, std::function<void(bool)> done) { AuthenticateImpl(owner, true, std::move(done)); }
bool IsAuthenticated() { return S().backend && S().backend->IsAuthenticated(); }
std::string UserName() { return S().backend ? S().backend->UserName() : std::string(); }
std::string UserId() { return S().backend ? S().backend->UserId() : std::string(); }

void ReportScore(int64_t score, const std::string& id, std::function<void(bool)> done) {
  ReportScoreImpl({}, false, score, id, std::move(done));
}
void ReportScore(Handle owner, int64_t score, const std::string& id, std::function<void(bool)> done) {
  ReportScoreImpl(owner, true, score, id, std::move(done));
}
void ReportNamedScore(Handle owner, int64_t score, const std::string& boardId, const std::string& name,
                      std::function<void(bool)> done) {
  // Named entries always come with an owner, so the backend gets the handle without a flag and the
  // fallback posts as owned.
  if (S().backend) return S().backend->ReportNamedScore(score, boardId, name, std::move(done), owner);
  if (done) Later(owner, true, [done = std::move(done)] { done(false); });
}
void LoadNamedScores(Handle owner, const std::string& boardId, int rowCount,
                     std::function<void(const ScoreLoadResult&)> done) {
  if (S().backend) return S().backend->LoadNamedScores(boardId, rowCount, std::move(done), owner);
  if (done)
    Later(owner, true, [done = std::move(done), boardId] {
      ScoreLoadResult r;
      r.leaderboardId = boardId;
      done(r);
    });
}
void ShowLeaderboardUI(const std::string& id) {
  if (S().backend) S().backend->ShowLeaderboardUI(id);
}
void LoadScores(const std::string& id, LeaderboardStart start, int rows, LeaderboardCollection collection,
                LeaderboardTimeSpan span, std::function<void(const ScoreLoadResult&)> done) {
  LoadScoresImpl({}, false, id, start, rows, collection, span, std::move(done));
}
void LoadScores(Handle owner, const std::string& id, LeaderboardStart start, int rows, LeaderboardCollection collection,
                LeaderboardTimeSpan span, std::function<void(const ScoreLoadResult&)> done) {
  LoadScoresImpl(owner, true, id, start, rows, collection, span, std::move(done));
}

bool OnlineBoardSet() { return S().backend && S().backend->OnlineBoardSet(); }
void SubmitReplay(std::string replay) {
  if (S().backend) S().backend->SubmitReplay(std::move(replay));
}
void LoadOnlineScores(Handle owner, int level, int rowCount, std::function<void(const ScoreLoadResult&)> done) {
  if (S().backend) return S().backend->LoadOnlineScores(level, rowCount, std::move(done), owner);
  if (done) Later(owner, true, [done = std::move(done)] { done(ScoreLoadResult{}); });
}

// The pointer is not owned: nothing here deletes it, so the installer must keep the backend alive
// until it sets another one or null.
void SetBackend(GameServicesBackend* backend) { S().backend = backend; }
GameServicesBackend* Backend() { return S().backend; }
// The installed backend stays in place; only the two flags return to their defaults.
void Reset() {
  S().active = false;
  S().debug = false;
}
}  // namespace GameServices
