/*
 * Runs the game-services interface against the local backend that keeps its scores in an SQLite
 * file, covering sign-in, score reports, score loads and the leaderboard screen. Requests go
 * through the static GameServices calls and answers return by callback on a later frame, so the
 * fixture's helpers make a call, run one frame and hand back what arrived. Settings choose the
 * score file and the player, and must be in place before the engine or the sign-in that uses them.
 * Tests of damage, locking and relaunch work on the same file from outside, by overwriting it or
 * by holding a lock through a second SQLite connection.
 */
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineFixture.h"
#include "engine/DevHooks.h"
#include "engine/DrawList.h"
#include "engine/services/LocalGameServices.h"
#include "platform/GameServices.h"
#include "platform/Input.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/Settings.h"

// Gives each test its own folder and score file. `local` points into the running engine's backend,
// so it is stale once `engine` is reset, until Restart() fetches it again.
class GameServicesTest : public EngineTest {
protected:
  void SetUp() override {
    // The process id keeps test runs side by side apart, and the test name does the same for tests
    // within one run. Leftovers under the same name are removed first, so no test starts with old
    // scores.
    dir = std::filesystem::temp_directory_path() /
          ("th-services-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // These go in before the engine is built, so that the backend starts with this test's file and
    // player.
    Settings::Set("services.db_path", (dir / "scores.db").string());
    Settings::Set("services.player_name", "Asha");
    Settings::Set("services.signin", "ok");
    EngineTest::SetUp();
    local = dynamic_cast<LocalGameServices*>(GameServices::Backend());
    ASSERT_NE(local, nullptr);
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Settings outlive the engine, so the keys are reset here for the tests that follow in the
    // same process.
    for (const char* k : {"services.db_path", "services.player_name", "services.signin"}) Settings::Set(k, "");
    std::filesystem::remove_all(dir);
  }
  /// A new engine, as a new launch of the game.
  void Restart() {
    // The old engine goes first, so that two never hold the score file at once. The base SetUp()
    // is called rather than this class's own, which would delete the folder and the scores meant
    // to survive.
    engine.reset();
    EngineTest::SetUp();
    local = dynamic_cast<LocalGameServices*>(GameServices::Backend());
    ASSERT_NE(local, nullptr);
  }
  // False both when no sign-in hook is installed and when the hook refuses the outcome's name.
  static bool SignIn(const std::string& outcome) { return DevHooks::Get().signin && DevHooks::Get().signin(outcome); }

  /// Signs in as `name` and waits for the answer.
  void SignInAs(const std::string& name) {
    // The name is set before the request, so calling this again with another name switches players
    // within one test. One frame is enough, as a sign-in is answered on the frame after the call.
    Settings::Set("services.player_name", name);
    bool answered = false;
    GameServices::Authenticate([&](bool ok) { answered = ok; });
    Frames(1);
    ASSERT_TRUE(answered);
    ASSERT_EQ(GameServices::UserName(), name);
  }
  /// Reports and waits for the result.
  bool Report(int64_t score, const std::string& id) {
    // Starts at -1 to tell silence from refusal: the callback makes it 0 or 1. Silence fails the
    // test and also returns false.
    int result = -1;
    GameServices::ReportScore(score, id, [&](bool ok) { result = ok; });
    Frames(1);
    EXPECT_NE(result, -1) << "no answer";
    return result == 1;
  }
  ScoreLoadResult Load(const std::string& id, int rows, LeaderboardStart start = LeaderboardStart::TopScores) {
    ScoreLoadResult out;
    bool answered = false;
    GameServices::LoadScores(id, start, rows, LeaderboardCollection::Public, LeaderboardTimeSpan::AllTime,
                             [&](const ScoreLoadResult& r) {
                               // Copied out because `r` is only a reference handed to the
                               // callback. With no answer the caller gets a default result and the
                               // test is marked failed.
                               out = r;
                               answered = true;
                             });
    Frames(1);
    EXPECT_TRUE(answered);
    return out;
  }
  std::filesystem::path dir;
  LocalGameServices* local = nullptr;
  static constexpr const char* kBoard = "CgkI0123456789ABCD";
};

TEST_F(GameServicesTest, SignInOutcomesAnswerOnALaterFrameOrNever) {
  struct Case {
    const char* outcome;
    int answer;  // -1: never
  };
  // "ok" comes last because the checks after the loop need a signed-in player. The two cases
  // before it must leave nobody signed in.
  for (const Case c : {Case{"fail", 0}, Case{"never", -1}, Case{"ok", 1}}) {
    SCOPED_TRACE(c.outcome);
    ASSERT_TRUE(SignIn(c.outcome));
    int answer = -1;
    long frame = -1;
    GameServices::Authenticate([&](bool ok) {
      answer = ok;
      frame = Time::frameCount();
    });
    EXPECT_EQ(answer, -1) << "answered inside the call";
    // If the count reads 12 at the call, the answer must come while it reads 13. The other four
    // frames give a "never" answer time to turn up wrongly.
    const long f0 = Time::frameCount();
    Frames(5);
    EXPECT_EQ(answer, c.answer);
    if (c.answer >= 0) EXPECT_EQ(frame, f0 + 1);
    EXPECT_EQ(GameServices::IsAuthenticated(), c.answer == 1);
  }
  EXPECT_EQ(GameServices::UserName(), "Asha");
  EXPECT_FALSE(GameServices::UserId().empty());
  EXPECT_FALSE(SignIn("maybe"));
}

TEST_F(GameServicesTest, CallbacksOfAGoneOwnerAreDropped) {
  GameObject* go = scene().Create("Asker");
  bool called = false;
  // The handle ties the callback to the object, which is destroyed before the frame on which the
  // answer is due.
  GameServices::Authenticate(go->handle(), [&](bool) { called = true; });
  Destroy(go);
  Frames(2);
  EXPECT_FALSE(called);
  EXPECT_TRUE(GameServices::IsAuthenticated()) << "the sign-in itself still happened";
}

TEST_F(GameServicesTest, ReportingWithoutSignInFails) {
  // The same score and board are refused here and accepted below, so only the sign-in can account
  // for the difference.
  EXPECT_FALSE(Report(500, kBoard));
  SignInAs("Asha");
  EXPECT_TRUE(Report(500, kBoard));
}

TEST_F(GameServicesTest, ScoresComeBackBestFirstWithThePlayersOwnEntry) {
  SignInAs("Asha");
  ASSERT_TRUE(Report(1200, kBoard));
  SignInAs("Bilal");
  ASSERT_TRUE(Report(3500, kBoard));
  ASSERT_TRUE(Report(900, kBoard));  // a lower score does not replace a player's best
  SignInAs("Chen");
  ASSERT_TRUE(Report(2000, kBoard));
  // A score on a second board must not show up among the three rows expected below.
  ASSERT_TRUE(Report(7, "another-board"));

  const ScoreLoadResult r = Load(kBoard, 10);
  ASSERT_TRUE(r.valid);
  EXPECT_EQ(r.leaderboardId, kBoard);
  ASSERT_EQ(r.scores.size(), 3u);
  EXPECT_EQ(r.scores[0].userName, "Bilal");
  EXPECT_EQ(r.scores[0].value, 3500);
  EXPECT_EQ(r.scores[0].formattedValue, "3,500");
  EXPECT_EQ(r.scores[0].rank, 1);
  EXPECT_EQ(r.scores[1].userName, "Chen");
  EXPECT_EQ(r.scores[2].userName, "Asha");
  EXPECT_EQ(r.scores[2].rank, 3);
  // Chen is the last to sign in, so the own entry is 2000: behind Bilal's 3500 and ahead of Asha's
  // 1200, hence rank 2.
  ASSERT_TRUE(r.localUserScore);
  EXPECT_EQ(r.localUserScore->userId, GameServices::UserId());
  EXPECT_EQ(r.localUserScore->formattedValue, "2,000");
  EXPECT_EQ(r.localUserScore->rank, 2);

  const ScoreLoadResult top = Load(kBoard, 1);
  ASSERT_EQ(top.scores.size(), 1u);
  EXPECT_EQ(top.scores[0].value, 3500);
  EXPECT_EQ(top.localUserScore->value, 2000) << "own entry even when outside the rows";

  SignInAs("Dev");  // no score yet
  // A player without a score still gets a valid result, only with no own entry; `valid` is false
  // for a failed load, not for an empty one.
  const ScoreLoadResult none = Load(kBoard, 1);
  EXPECT_TRUE(none.valid);
  EXPECT_FALSE(none.localUserScore);
}

TEST_F(GameServicesTest, ScoresOutliveTheEngineInTheirFile) {
  SignInAs("Asha");
  ASSERT_TRUE(Report(4321, kBoard));
  engine.reset();
  // The signed-in state ends with the engine, yet the static interface can still be asked with no
  // engine running.
  EXPECT_FALSE(GameServices::IsAuthenticated());
  Restart();
  SignInAs("Asha");
  const ScoreLoadResult r = Load(kBoard, 5);
  ASSERT_TRUE(r.valid);
  ASSERT_EQ(r.scores.size(), 1u);
  EXPECT_EQ(r.scores[0].value, 4321);
}

TEST_F(GameServicesTest, ALeaderboardIdThatLooksLikeSqlIsStoredAsData) {
  SignInAs("Asha");
  ASSERT_TRUE(Report(10, kBoard));
  // Pasted into a statement, this id would end the string literal and drop the table, and the one
  // below would match every row. The loads at the end show that both boards still hold just their
  // own score.
  const std::string evil = "x'); DROP TABLE scores; --";
  ASSERT_TRUE(Report(99, evil));
  const std::string wildcard = "' OR '1'='1";
  const ScoreLoadResult w = Load(wildcard, 10);
  EXPECT_TRUE(w.valid);
  EXPECT_TRUE(w.scores.empty()) << "the id matched other boards";

  const ScoreLoadResult e = Load(evil, 10);
  ASSERT_EQ(e.scores.size(), 1u);
  EXPECT_EQ(e.scores[0].value, 99);
  const ScoreLoadResult k = Load(kBoard, 10);
  ASSERT_EQ(k.scores.size(), 1u);
  EXPECT_EQ(k.scores[0].value, 10);
}

TEST_F(GameServicesTest, AnUnusableScoreFileMakesReportsFailAndNothingElse) {
  struct Case {
    const char* name;
    std::function<std::string(const std::filesystem::path&)> make;
  };
  // SQLite creates a missing file but not a missing parent folder, and it cannot open a folder as
  // a database.
  const Case cases[] = {
      {"missing folder", [](const std::filesystem::path& d) { return (d / "no" / "such" / "scores.db").string(); }},
      {"a folder", [](const std::filesystem::path& d) { return d.string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::Set("services.db_path", c.make(dir));
    Restart();
    SignInAs("Asha");
    // Earlier lines are taken out first, so that the search below sees only what the report logs.
    Log::TakeNew();
    EXPECT_FALSE(Report(100, kBoard));
    bool logged = false;
    for (const auto& line : Log::TakeNew()) logged |= line.find("Game services:") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(Load(kBoard, 1).valid);
    // The screen must open even though its scores cannot be read.
    GameServices::ShowLeaderboardUI(kBoard);
    Frames(1);
    EXPECT_TRUE(local->leaderboardOpen());
  }
}

// A damaged score file is kept aside under a numbered name, never overwritten, and a new one takes the scores.
TEST_F(GameServicesTest, ADamagedScoreFileIsSetAsideAndANewOneStarted) {
  const auto db = dir / "scores.db";
  // 4096 bytes of filler plus 14 of text make 4110. The size check at the end uses this to show
  // that the first copy set aside is this very content.
  std::string garbage(4096, '\x5a');
  garbage.append("not a database");
  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"not a database", [&] { std::ofstream(db, std::ios::binary) << garbage; }},
      {"a page overwritten",
       [&] {
         // A real score file whose pages after the first (the table and its index) are overwritten with noise.
         const auto size = std::filesystem::file_size(db);
         ASSERT_GT(size, 4096u);
         // Opening for both reading and writing keeps the existing content. The first 4096 bytes
         // stay intact and the length does not change: a file of 12,288 bytes gets 8,192 bytes of
         // noise.
         std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096);
         f << std::string(size - 4096, '\x7f');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(db);
    SignInAs("Asha");
    ASSERT_TRUE(Report(500, kBoard));
    // The engine closes before the damage is done, so none of its own writes can follow it and the
    // next launch meets the file as damaged.
    engine.reset();
    c.damage();
    Restart();
    SignInAs("Asha");
    Log::TakeNew();
    EXPECT_TRUE(Report(700, kBoard));
    bool logged = false;
    for (const auto& line : Log::TakeNew()) logged |= line.find("is damaged; it is kept as") != std::string::npos;
    EXPECT_TRUE(logged);
    const ScoreLoadResult r = Load(kBoard, 5);
    ASSERT_TRUE(r.valid);
    // Only the 700 is there: the earlier 500 stays behind in the file set aside.
    ASSERT_EQ(r.scores.size(), 1u);
    EXPECT_EQ(r.scores[0].value, 700);
    engine.reset();
    Restart();
  }
  // Both damaged copies are kept, numbered in turn.
  EXPECT_EQ(std::filesystem::file_size(dir / "scores.db.damaged.1"), garbage.size());
  EXPECT_TRUE(std::filesystem::exists(dir / "scores.db.damaged.2"));
}

// Another copy of the game holding the score file: the frame does not wait, the score waits and lands.
TEST_F(GameServicesTest, ALockedScoreFileKeepsTheScoreAndWritesItOffTheMainThread) {
  SignInAs("Asha");
  ASSERT_TRUE(Report(100, kBoard));
  Frames(1);
  // The length of the draw list without any notice, compared below both while the score waits and
  // after it is written.
  const size_t plain = DrawList::Get().size();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "scores.db").c_str(), &other), SQLITE_OK);
  // An exclusive transaction from a second connection blocks the game's connection. It changes
  // nothing, so the COMMIT further down only lets go of the lock.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  int answer = -1;
  const auto start = std::chrono::steady_clock::now();
  // Called directly because Report() expects its answer within one frame, and this one must not
  // come until the lock is gone.
  GameServices::ReportScore(900, kBoard, [&](bool ok) { answer = ok; });
  Frames(5);
  EXPECT_FALSE(Load(kBoard, 5).valid);  // a load does not wait either
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::milliseconds(150)) << "a frame waited on the lock";
  EXPECT_EQ(answer, -1) << "answered before the score was written";
  EXPECT_GT(DrawList::Get().size(), plain + 10) << "the player is not told that the score waits";

  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // held across several tries of the writer
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Frames must keep running, since they deliver the answer. The loop stops at the first answer
  // and otherwise gives up after 300 rounds, at least three seconds.
  for (int i = 0; i < 300 && answer == -1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Frames(1);
  }
  EXPECT_EQ(answer, 1);
  const ScoreLoadResult r = Load(kBoard, 5);
  ASSERT_TRUE(r.valid);
  ASSERT_EQ(r.scores.size(), 1u);
  EXPECT_EQ(r.scores[0].value, 900);
  Frames(1);
  EXPECT_EQ(DrawList::Get().size(), plain) << "the notice stayed after the score was written";
}

// A game that closes while the file is still locked gives the waiting score a last try.
TEST_F(GameServicesTest, AScoreWaitingForTheFileIsWrittenWhenTheGameCloses) {
  SignInAs("Asha");
  ASSERT_TRUE(Report(100, kBoard));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "scores.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  GameServices::ReportScore(900, kBoard, [](bool) {});
  Frames(2);
  // The lock is let go from another thread because this one is busy closing the engine. At 300 ms
  // the closing engine meets the lock first and has to outlast it. From here on the connection
  // belongs to the thread, and the join makes sure it is closed before the next launch.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  engine.reset();
  release.join();
  Restart();
  SignInAs("Asha");
  const ScoreLoadResult r = Load(kBoard, 5);
  ASSERT_TRUE(r.valid);
  ASSERT_EQ(r.scores.size(), 1u);
  EXPECT_EQ(r.scores[0].value, 900);
}

TEST_F(GameServicesTest, TheLeaderboardScreenCoversTheGameAndClosesByItsControlOrTheBackKey) {
  SignInAs("Asha");
  ASSERT_TRUE(Report(1500, kBoard));
  Settings::Set("leaderboard.title", "Fastest Drivers");
  for (const char* how : {"back", "tap"}) {
    SCOPED_TRACE(how);
    GameServices::ShowLeaderboardUI(kBoard);
    ASSERT_TRUE(local->leaderboardOpen());
    ASSERT_EQ(local->leaderboardRows().size(), 1u);
    Frames(1);
    EXPECT_GT(DrawList::Get().size(), 10u);
    // The board reads by its title and its players' names in the game's face, never by its platform id.
    bool title = false, name = false;
    for (size_t i = 0; i < DrawList::Get().size(); ++i) {
      const DrawCommand& c = DrawList::Get()[i];
      if (c.type != DrawCommand::Text) continue;
      EXPECT_EQ(c.font, Font::Bold());
      EXPECT_EQ(c.text.find(kBoard), std::string::npos);
      title = title || c.text == "Fastest Drivers";
      name = name || c.text == "Asha";

    }
    EXPECT_TRUE(title && name);
    // Presses elsewhere are taken from the game and close nothing.
    Input::state().events.push_back({Input::PointerEvent::Down, {20, 900}});
    Frames(1);
    EXPECT_TRUE(local->leaderboardOpen());
    if (std::string(how) == "back") Input::state().backDown = true;
    else Input::state().events.push_back({Input::PointerEvent::Down, LocalGameServices::CloseControlRect().center()});
    Frames(1);
    EXPECT_FALSE(local->leaderboardOpen());
  }
  Frames(1);
  // The scene holds nothing that draws, so an empty list means the whole screen is gone.
  EXPECT_EQ(DrawList::Get().size(), 0u);
  // TearDown() does not cover this key, so it is reset here.
  Settings::Set("leaderboard.title", "");

  // The tools' view of it: covered while open, and closed as its control does.
  ASSERT_TRUE(DevHooks::Get().overlayOnScreen && DevHooks::Get().closeOverlay);
  EXPECT_FALSE(DevHooks::Get().overlayOnScreen());
  GameServices::ShowLeaderboardUI(kBoard);
  // No frame runs between these calls: the hooks must report and close the screen at once.
  EXPECT_TRUE(DevHooks::Get().overlayOnScreen());
  DevHooks::Get().closeOverlay();
  EXPECT_FALSE(local->leaderboardOpen());
}

TEST(GameServicesFormat, ScoresReadWithThousandsSeparators) {
  // 999 and 1000 sit on either side of the first separator. INT64_MIN is there because its
  // positive counterpart does not fit in int64_t, so formatting cannot simply negate the value
  // first.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-45000, "-45,000"},
      {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& [v, s] : cases) EXPECT_EQ(LocalGameServices::FormatScore(v), s);
}
