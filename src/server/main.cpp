// tilt-highway-server: the score server. It keeps players, runs and boards in SQLite or PostgreSQL and puts
// a run on the boards only once the game itself, playing the run's replay headless, reached its score.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/Api.h"
#include "server/ConnectionQueue.h"
#include "server/RequestLog.h"
#include "server/SqlStorage.h"
#include "server/VerifyPool.h"

namespace fs = std::filesystem;

namespace {
// The game binary beside this one, as the build and an installation place them.
std::string GameBesideServer() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (error ? fs::path(".") : self.parent_path()) / "tilt-highway";
}

bool SplitListen(const std::string& listen, std::string& host, int& port) {
  size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = listen.substr(0, colon);
  try {
    size_t used = 0;
    port = std::stoi(listen.substr(colon + 1), &used);
    return used == listen.size() - colon - 1 && port >= 0 && port <= 65535;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"The Tilt Highway score server: verifies every run it is sent by replaying it"};
  std::string db, listen = "127.0.0.1:8090", workDir;
  VerifyOptions verify;
  verify.game = GameBesideServer();
  ApiOptions api;
  size_t threads = 64, backlog = 256;
  int readTimeout = 5;
  cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);  // a later option overrides
  cli.add_option("--db", db, "SQLite file, or postgresql://… for PostgreSQL")->required();
  cli.add_option("--listen", listen, "HOST:PORT to listen on (port 0: any free one, printed on stdout)")
      ->capture_default_str();
  cli.add_option("--workers", verify.workers, "verification workers (child processes at once)")
      ->check(CLI::Range(0, 256))
      ->capture_default_str();
  cli.add_option("--game", verify.game, "the game binary that verifies replays")->capture_default_str();
  cli.add_option("--work-dir", workDir, "folder for the replays being verified (default: a new temporary one)");
  cli.add_option("--queue-limit", api.queueLimit, "runs waiting for verification before submissions get 503")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  cli.add_option("--verify-cpu-seconds", verify.limits.cpuSeconds, "CPU time a verification may use")
      ->check(CLI::Range(1, 3600))
      ->capture_default_str();
  cli.add_option("--verify-wall-seconds", verify.limits.wallSeconds, "wall time a verification may take")
      ->check(CLI::Range(1, 3600))
      ->capture_default_str();
  cli.add_option("--verify-memory-mb", verify.limits.memoryMegabytes, "address space of a verifier (0: no limit)")
      ->check(CLI::Range(0L, 1L << 20))
      ->capture_default_str();
  cli.add_option("--verify-attempts", verify.maxAttempts, "verifier failures before a run is rejected")
      ->check(CLI::Range(1, 20))
      ->capture_default_str();
  cli.add_option("--runs-per-minute", api.runsPerMinute, "runs a player may send a minute")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  cli.add_option("--runs-burst", api.runsBurst, "runs a player may send at once")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  cli.add_option("--writes-per-minute", api.writesPerMinute, "new players and runs an address may send a minute")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  cli.add_option("--writes-burst", api.writesBurst, "new players and runs an address may send at once")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  cli.add_option("--cors-origin", api.corsOrigins, "an origin whose pages may call the API (repeat; * for any)")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cli.add_option("--threads", threads, "threads serving connections")->check(CLI::Range(1, 1024))->capture_default_str();
  cli.add_option("--backlog", backlog, "connections waiting for a thread before new ones get 503")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  cli.add_option("--read-timeout", readTimeout, "seconds a client may stay silent mid-request or between requests")
      ->check(CLI::Range(1, 300))
      ->capture_default_str();
  CLI11_PARSE(cli, argc, argv);

  std::string host;
  int port = 0;
  if (!SplitListen(listen, host, port)) {
    std::cerr << "tilt-highway-server: --listen wants HOST:PORT, not " << listen << "\n";
    return 2;
  }
  if (workDir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "tilt-highway-server.XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("tilt-highway-server: temporary folder");
      return 1;
    }
    workDir = pattern;
  }
  verify.workDir = workDir;
  // The children start in the work folder: the game's path must not depend on where the server started.
  verify.game = fs::absolute(verify.game).string();
  if (verify.workers > 0 && access(verify.game.c_str(), X_OK) != 0) {
    // Every run would fail its verification for the server's own fault: refuse to start instead.
    std::cerr << "tilt-highway-server: the game binary " << verify.game << " cannot be run (--game)\n";
    return 1;
  }

  // Signals are taken by one thread; every other thread (and so every worker's child) starts with them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<Storage> storage = OpenStorage(db, threads + static_cast<size_t>(verify.workers) + 2);
  try {
    storage->Migrate();
  } catch (const StorageUnavailable& e) {
    // It is tried again at the first request: the server answers 503 until the database is there.
    LogEvent("storage unavailable", {{"error", e.what()}});
  } catch (const std::exception& e) {
    std::cerr << "tilt-highway-server: the database cannot be used: " << e.what() << "\n";
    return 1;
  }

  Metrics metrics;
  VerifyPool pool(*storage, metrics, verify);
  httplib::Server server;
  server.new_task_queue = [threads, backlog] { return new ConnectionQueue(threads, backlog); };
  server.set_read_timeout(readTimeout, 0);
  server.set_write_timeout(readTimeout, 0);
  server.set_keep_alive_timeout(readTimeout);
  server.set_keep_alive_max_count(1000);
  server.set_payload_max_length(api.maxReplayBytes);
  server.set_tcp_nodelay(true);  // an answer goes out in two writes: no wait for the first one's ACK
  Api handlers(*storage, pool, metrics, api);
  handlers.Install(server);

  int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound < 0) {
    std::cerr << "tilt-highway-server: cannot listen on " << listen << "\n";
    return 1;
  }
  std::printf("listening %s:%d\n", host.c_str(), bound);
  std::fflush(stdout);
  LogEvent("listening", {{"host", host}, {"port", bound}, {"workers", verify.workers}, {"game", verify.game}});

  std::thread stopper([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    LogEvent("stopping", {{"signal", received}});
    server.stop();
  });
  server.listen_after_bind();
  // listen_after_bind returns at stop(), or when the socket failed: make sure the signal thread ends.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}
