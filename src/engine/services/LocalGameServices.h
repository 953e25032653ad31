#pragma once
/// The local game-services stand-in behind platform/GameServices.h: a local profile signs in, scores go to
/// a SQLite file, and the leaderboard screen is drawn into the frame's draw list.
///
/// Settings: "services.player_name" (default $USER, else "Player"), "services.db_path" (the score file; the
/// app puts it next to the preference file; default "scores.db" in SDL's preference directory; ":memory:"
/// keeps nothing) and "services.signin" (ok | fail | never, default ok). The console's "signin" command sets
/// the outcome of the sign-ins from then on; with "never" the callback never comes.
///
/// Requests are carried out at the start of the frame after the call, and their callbacks run then, through
/// the main-thread queue. The score file is opened on first use; a damaged one is kept under a numbered name
/// and a new one started; if it cannot be opened or read, a log line says so and reports fail from then on
/// (loads come back invalid), and the strip over the screen says so; nothing else changes. While another
/// program holds the file locked or the disk is full, reports wait in a writer thread (their answers come once
/// written, and the strip says a score waits) and loads come back invalid at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/OnlineBoard.h"
#include "engine/services/ScoreWriter.h"
#include "platform/GameServices.h"
#include "platform/Math.h"

struct sqlite3;
struct sqlite3_stmt;

class LocalGameServices : public GameServicesBackend {
public:
  enum class Outcome { Ok, Fail, Never };

  LocalGameServices();
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  void Authenticate(std::function<void(bool)> done, Handle owner, bool owned) override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::string UserName() const override { return signedIn_ ? userName_ : std::string(); }
  std::string UserId() const override { return signedIn_ ? userId_ : std::string(); }
  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done, Handle owner,
                   bool owned) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  void ReportNamedScore(int64_t score, const std::string& boardId, const std::string& name,
                        std::function<void(bool)> done, Handle owner) override;
  void LoadNamedScores(const std::string& boardId, int rowCount, std::function<void(const ScoreLoadResult&)> done,
                       Handle owner) override;
  /// A name as a high-score entry keeps it: control characters dropped, spaces trimmed, at most 16
  /// characters; "Player" when nothing is left.
  static std::string CleanName(const std::string& name);
  void LoadScores(const std::string& leaderboardId, LeaderboardStart start, int rowCount,
                  LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                  std::function<void(const ScoreLoadResult&)> done, Handle owner, bool owned) override;
  /// "services.server": the score server's address ("" keeps the board local); its outbox and the player's
  /// file go in "online/" beside the score file.
  bool OnlineBoardSet() const override;
  void SubmitReplay(std::string replay) override;
  void LoadOnlineScores(int level, int rowCount, std::function<void(const ScoreLoadResult&)> done,
                        Handle owner) override;

  /// Frame start, before the main-thread queue is drained: carries out the requests of earlier frames.
  void BeginFrame();
  /// While the leaderboard screen is open it takes the frame's pointer and back-key input; its close
  /// control and the back key close it. Returns whether it was open.
  bool HandleInput();
  void Draw() const;

  /// The console's "signin" command.
  bool Command(const std::string& outcome);
  Outcome outcome() const { return outcome_; }
  bool leaderboardOpen() const { return boardOpen_; }
  void CloseLeaderboard() { boardOpen_ = false; }
  const std::string& leaderboardShown() const { return boardId_; }
  const std::vector<ScoreEntry>& leaderboardRows() const { return boardRows_; }
  /// Opens the score file if it is not open yet; false when it cannot be used (or is locked just now).
  bool ScoresAvailable();
  /// Ends the writer of scores that wait for a locked file (before the main-thread queue is cleared).
  void StopWriter();
  /// The client of the score server, made on first use; null without one.
  OnlineBoard* Online();
  static Rect CloseControlRect();

  static std::string FormatScore(int64_t value);

private:
  struct Request {
    enum Kind { Auth, Report, Load } kind = Auth;
    bool named = false;  // the named board: no signed-in player needed
    long frame = 0;
    Handle owner;
    bool owned = false;
    std::string userId, userName;  // who asked (reports and loads)
    std::string leaderboardId;
    int64_t score = 0;
    LeaderboardStart start = LeaderboardStart::TopScores;
    int rows = 1;
    LeaderboardTimeSpan span = LeaderboardTimeSpan::AllTime;
    std::function<void(bool)> done;
    std::function<void(const ScoreLoadResult&)> loaded;
  };

  /// Whether a report is in the file: now, later (the file is locked; the writer answers), or never.
  enum class Stored { Now, Later, Never };

  /// A new request at the back of the queue, answered a frame or more later.
  Request& Queue(Request::Kind kind, Handle owner, bool owned, bool named = false);
  static void Post(const Request& r, std::function<void()> work);
  void Carry(Request& r);
  bool Open();
  /// Opens the file, checks it and makes the table: SQLITE_OK or the error (db_ stays open for its message).
  int OpenFile(const std::string& path);
  /// Moves a damaged score file (and its journal) aside under a numbered name; false if it cannot.
  static bool SetAside(const std::string& path);
  /// Why the file at `path` must not be opened as the score file, or empty.
  static std::string Unusable(const std::string& path);
  static std::string DbPath();
  void CloseDb();
  Stored Store(Request& r);
  ScoreLoadResult Read(const std::string& leaderboardId, const std::string& userId, LeaderboardStart start, int rows,
                       LeaderboardTimeSpan span);
  void Fail(const std::string& what);

  Outcome outcome_ = Outcome::Ok;
  bool signedIn_ = false;
  std::string userName_, userId_;
  std::vector<Request> requests_;

  sqlite3* db_ = nullptr;
  std::unique_ptr<ScoreWriter> writer_;
  std::unique_ptr<OnlineBoard> online_;  // made on first use while a server is set
  bool openTried_ = false;
  bool scoresWaitShown_ = false;  // the strip says a score waits for the writer
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
  sqlite3_stmt* own_ = nullptr;
  sqlite3_stmt* better_ = nullptr;

  bool boardOpen_ = false;
  std::string boardId_;
  std::string boardTitle_;  // what the screen calls the board
  std::vector<ScoreEntry> boardRows_;
  std::string boardStatus_;
};
