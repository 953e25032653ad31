// The game as a client of the score server: a real server process on 127.0.0.1 (verifying with the scripted
// verifier of tests/server, since these runs are made up), reached through the game-services interface.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineFixture.h"
#include "platform/GameServices.h"
#include "platform/Settings.h"

// POSIX leaves this declaration to the program; StartServer passes it on so the server inherits
// the test's environment.
extern char** environ;
namespace fs = std::filesystem;

namespace {
struct Owner : Object {};

// Port 0, left by the zeroed address, makes the system pick a free port, which getsockname then
// reads back. The socket is closed so that the server can bind the number later.
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t size = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
  close(s);
  return ntohs(a.sin_port);
}

// The length is given so that exactly these four bytes lead the body; the words after them carry
// the score and level the test expects back from the board.
std::string Scripted(const std::string& words) { return std::string("\x28\xb5\x2f\xfd", 4) + words; }
}  // namespace

class OnlineBoardTest : public EngineTest {
protected:
  void SetUp() override {
    // The process id and test name keep the folders of tests running side by side apart.
    dir = fs::temp_directory_path() / ("th-online-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    port = FreePort();
    // The settings must be in place before the engine starts. The server address is already set
    // though nothing listens there until StartServer.
    Settings::Set("services.db_path", (dir / "scores.db").string());
    Settings::Set("services.player_name", "Asha");
    Settings::Set("services.server", "http://127.0.0.1:" + std::to_string(port));
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();  // ends the client's thread first
    // Without this check, a test that started no server would call `kill(-1)`, which signals every
    // process the user may signal. Waiting for the exit also keeps the server from writing into
    // the folder while it is removed.
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    // Settings outlive the fixture, so the values are blanked for the next test.
    for (const char* k : {"services.db_path", "services.player_name", "services.server"}) Settings::Set(k, "");
    fs::remove_all(dir);
  }
  void StartServer() {
    const std::string db = (dir / "server.db").string(), listen = "127.0.0.1:" + std::to_string(port),
                      game = TH_TEST_DIR "/server/scripted_verifier.py", work = dir.string(),
                      log = (dir / "server.log").string();
    std::vector<std::string> args = {TH_SERVER_BINARY, "--db", db, "--listen", listen, "--game", game,
                                     "--work-dir", work, "--workers", "1"};
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn;
    // the null entry ends the list.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Success means only that the process exists, not that it listens yet, so callers poll for its
    // effects.
    ASSERT_EQ(posix_spawn(&server, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
  }
  size_t Outbox(const char* extension = ".thr") {
    // With an error code, a folder that does not exist yet counts as 0 files instead of throwing.
    std::error_code error;
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir / "online" / "outbox", error)) n += e.path().extension() == extension;
    return n;
  }
  /// Frames go on (as in play) until `done` or the time runs out.
  template <typename Done>
  bool PlayUntil(Done done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so one that already holds runs no frame. The sleep
    // gives the client's thread and the server real time to work.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  ScoreLoadResult LoadLevel(int level) {
    Owner owner;
    // Empty means no answer yet, which differs from an answer whose `valid` is false. A timeout
    // fails the test and returns a default result.
    std::optional<ScoreLoadResult> out;
    GameServices::LoadOnlineScores(owner.handle(), level, 10, [&](const ScoreLoadResult& r) { out = r; });
    EXPECT_TRUE(PlayUntil([&] { return out.has_value(); }, 30));
    return out.value_or(ScoreLoadResult{});
  }
  fs::path dir;
  int port = 0;
  // Stays -1 until a server is started; TearDown relies on that.
  pid_t server = -1;
};

TEST_F(OnlineBoardTest, ARunEndedOfflineWaitsBesideTheStoreAndReachesTheBoardOnceTheServerAnswers) {
  ASSERT_TRUE(GameServices::OnlineBoardSet());
  EXPECT_FALSE(LoadLevel(2).valid) << "no server yet";
  GameServices::SubmitReplay(Scripted("score=4321 level=2 run=ab12"));
  // Waiting for 1 first matters, since a count of 0 would also hold before the outbox exists.
  ASSERT_TRUE(PlayUntil([&] { return Outbox() == 1; }, 10)) << "the run waits in the outbox";

  StartServer();
  ASSERT_TRUE(PlayUntil([&] { return Outbox() == 0; }, 40)) << "the outbox went to the server";
  ScoreLoadResult board;
  // An empty outbox does not prove the run is on the board, so the board is loaded again until a
  // score appears.
  ASSERT_TRUE(PlayUntil([&] { return !(board = LoadLevel(2)).scores.empty(); }, 30));
  ASSERT_TRUE(board.valid);
  EXPECT_EQ(board.scores[0].userName, "Asha");
  EXPECT_EQ(board.scores[0].value, 4321);
  EXPECT_EQ(board.scores[0].formattedValue, "4,321");
  EXPECT_EQ(board.scores[0].runId.size(), 32u);
  ASSERT_TRUE(board.localUserScore);
  EXPECT_EQ(board.localUserScore->rank, 1);

  // The player's token is the player's alone to read.
  struct stat st {};
  ASSERT_EQ(stat((dir / "online" / "player.json").c_str(), &st), 0);
  // The mask drops the file-type bits; 0600 lets only the owner read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A body the server refuses for good is kept aside, not sent again and again.
  GameServices::SubmitReplay("not a replay");
  ASSERT_TRUE(PlayUntil([&] { return Outbox(".refused") == 1; }, 20));
  // The refused body has lost its `.thr` extension, so it no longer counts as waiting.
  EXPECT_EQ(Outbox(), 0u);
}

TEST_F(OnlineBoardTest, WithoutAServerTheBoardStaysLocal) {
  // Cleared after the engine has started, so the check below shows that the setting is followed
  // while running.
  Settings::Set("services.server", "");
  EXPECT_FALSE(GameServices::OnlineBoardSet());
  GameServices::SubmitReplay(Scripted("score=1"));
  EXPECT_FALSE(LoadLevel(1).valid);
  // Checked last, to show that neither the submit nor the load left an online folder behind.
  EXPECT_FALSE(fs::exists(dir / "online"));
}
