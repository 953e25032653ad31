/*
 * Sends finished runs to a score server and fetches its boards, doing the disk and network work on
 * one worker thread. The public calls only append a job to a queue under the mutex and wake that
 * thread, which runs the jobs one at a time with the mutex released. Sign-up state and retry times
 * are used by that thread alone and so need no lock. Runs pass through files in the outbox folder,
 * so unsent ones are picked up again by the next session, and board results go back through the
 * main-thread queue.
 */
#include "engine/services/OnlineBoard.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/services/HttpRequest.h"
#include "engine/services/LocalGameServices.h"
#include "platform/Log.h"
#include "platform/MainThread.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Whole files only: a temporary name beside the place, then a rename over it.
bool WriteWhole(const fs::path& path, const std::string& bytes, bool privateFile) {
  std::error_code error;
  // An error here is not looked at, because a missing folder shows up below as a stream that
  // failed to open.
  fs::create_directories(path.parent_path(), error);
  fs::path temp = path;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // The mode is narrowed before any bytes are written, so the token is never in a file with the
    // default permissions; the rename keeps the mode.
    if (privateFile) ::chmod(temp.c_str(), 0600);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return false;
  }
  fs::rename(temp, path, error);
  return !error;
}

// A missing or unreadable file gives an empty string, which SignUp's parse then rejects like any
// other text that is not JSON.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the time as UTC through timegm, whatever the local zone: "1970-01-02T00:00:00Z" gives
// 86400. Text that does not fit the pattern, the empty string included, gives 0.
int64_t IsoSeconds(const std::string& iso) {
  std::tm t{};
  if (!strptime(iso.c_str(), "%Y-%m-%dT%H:%M:%SZ", &t)) return 0;
  return static_cast<int64_t>(timegm(&t));
}

ScoreEntry EntryOf(const json& row) {
  ScoreEntry e;
  e.rank = row.value("rank", 0);
  e.userName = row.value("name", std::string());
  e.userId = row.value("player", std::string());
  e.value = row.value("score", int64_t{0});
  e.formattedValue = LocalGameServices::FormatScore(e.value);
  e.reportedAt = IsoSeconds(row.value("date", std::string()));
  e.runId = row.value("run", std::string());
  return e;
}
}  // namespace

// Trailing slashes are dropped because the request paths begin with one. The worker may start
// before the first job is queued; it then just waits until the job arrives.
OnlineBoard::OnlineBoard(std::string serverUrl, std::string folder, std::string playerName)
    : server_(std::move(serverUrl)), folder_(std::move(folder)), playerName_(std::move(playerName)) {
  while (!server_.empty() && server_.back() == '/') server_.pop_back();
  thread_ = std::thread([this] { Run(); });
  // Whatever waited from an earlier session goes first.
  std::lock_guard lock(mutex_);
  jobs_.push_back([this] { SendOutbox(); });
  wake_.notify_one();
}

OnlineBoard::~OnlineBoard() {
  {
    // Setting the flag under the mutex keeps the worker from missing the wake between testing its
    // condition and going to sleep. The flag is atomic as well, since jobs read it without the
    // lock.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void OnlineBoard::Submit(std::string replay) {
  std::lock_guard lock(mutex_);
  jobs_.push_back([this, replay = std::move(replay)] {
    static int counter = 0;
    // The time comes first in the name so that sorting by name sends older runs first; the counter
    // keeps two runs with the same clock reading apart.
    std::string name = std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "-" +
                       std::to_string(++counter) + ".thr";
    if (!WriteWhole(fs::path(OutboxDir()) / name, replay, false))
      Log::Write("online board: cannot keep the run in " + OutboxDir());
    backoff_ = 0;
    retryAt_ = 0;  // a new run is worth a try at once
    SendOutbox();
  });
  wake_.notify_one();
}

void OnlineBoard::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      // With no retry pending (retryAt_ is 0) the wait lasts up to an hour. Otherwise it lasts for
      // what is left: retryAt_ 120 at second 115 waits 5 seconds, and a time already past waits
      // not at all.
      auto until = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(retryAt_ > 0 ? std::max(0.0, retryAt_ - SteadySeconds()) : 3600.0));
      wake_.wait_until(lock, until, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      if (!jobs_.empty()) {
        job = std::move(jobs_.front());
        jobs_.pop_front();
      } else {
        job = [this] { SendOutbox(); };  // the retry time came
      }
    }
    job();
  }
}

bool OnlineBoard::SignUp() {
  if (!token_.empty()) return true;
  const fs::path file = fs::path(folder_) / "player.json";
  // With exceptions turned off, bad JSON gives a discarded value that is no object, so a damaged
  // file leads to a new sign-up.
  json saved = json::parse(ReadWhole(file), nullptr, false);
  // A token counts only for the server that issued it; after a change of address the player signs
  // up again and the file is overwritten.
  if (saved.is_object() && saved.value("server", "") == server_ && saved.contains("token")) {
    playerId_ = saved.value("id", "");
    token_ = saved.value("token", "");
    return !token_.empty();
  }
  HttpAnswer a = HttpSend("POST", server_ + "/v1/players", {"Content-Type: application/json"},
                          json{{"name", LocalGameServices::CleanName(playerName_)}}.dump(), stopping_);
  json body = json::parse(a.body, nullptr, false);
  if (a.status != 201 || !body.is_object() || !body.contains("token")) {
    if (a.status) Log::Write("online board: signing up failed: " + std::to_string(a.status) + " " + a.body);
    return false;
  }
  playerId_ = body.value("id", "");
  token_ = body.value("token", "");
  WriteWhole(file, json{{"server", server_}, {"id", playerId_}, {"token", token_}}.dump(), true);
  return true;
}

void OnlineBoard::SendOutbox() {
  if (retryAt_ > SteadySeconds()) return;
  std::error_code error;
  std::vector<fs::path> waiting;
  // The extension test also skips half-written ".thr.part" files and ".thr.refused" ones. If the
  // folder does not exist yet, the loop has nothing to visit.
  for (const auto& entry : fs::directory_iterator(OutboxDir(), error))
    if (entry.path().extension() == ".thr") waiting.push_back(entry.path());
  std::sort(waiting.begin(), waiting.end());
  // Doubles the pause within 5 to 300 seconds: 5, 10, 20 and so on up to 160, then 300. A positive
  // wait named by the server is used instead, though the doubling still goes on underneath.
  auto later = [this](int serverSays) {
    backoff_ = std::clamp(backoff_ * 2, 5.0, 300.0);
    retryAt_ = SteadySeconds() + (serverSays > 0 ? serverSays : backoff_);
  };
  for (const fs::path& file : waiting) {
    if (stopping_) return;
    if (!SignUp()) return later(0);
    HttpAnswer a = HttpSend("POST", server_ + "/v1/runs",
                            {"Authorization: Bearer " + token_, "Content-Type: application/octet-stream"},
                            ReadWhole(file), stopping_);
    if (a.status == 202) {
      fs::remove(file, error);
      continue;
    }
    if (a.status == 401) {  // the server forgot the player (a new database): sign up again
      // Both copies of the token must go: SignUp returns early on one in memory and would
      // otherwise read the saved one back. The run stays in the outbox for the next try.
      token_.clear();
      fs::remove(fs::path(folder_) / "player.json", error);
      return later(0);
    }
    if (a.status == 400 || a.status == 413) {
      Log::Write("online board: the server refused " + file.filename().string() + ": " + a.body);
      fs::path aside = file;
      aside += ".refused";
      fs::rename(file, aside, error);
      // A refused run does not hold up the ones behind it, whereas the other failures end the
      // pass, leaving the rest in place.
      continue;
    }
    return later(a.retryAfterSeconds);  // offline, busy, limited: the outbox waits
  }
  backoff_ = 0;
  retryAt_ = 0;
}

void OnlineBoard::Load(int level, int rows, Handle owner, std::function<void(const ScoreLoadResult&)> done) {
  std::lock_guard lock(mutex_);
  jobs_.push_back([this, level, rows, owner, done = std::move(done)] {
    ScoreLoadResult result;
    result.leaderboardId = "level" + std::to_string(level);
    const std::string board = server_ + "/v1/boards/" + std::to_string(level) + "?limit=";
    HttpAnswer top = HttpSend("GET", board + std::to_string(rows), {}, "", stopping_);
    json body = json::parse(top.body, nullptr, false);
    // Indexing a non-const json object with an absent key inserts null, so a reply without rows
    // fails the array test and the result stays invalid.
    if (top.status == 200 && body.is_object() && body["rows"].is_array()) {
      result.valid = true;
      for (const json& row : body["rows"]) result.scores.push_back(EntryOf(row));
      // The player's own entry is an extra: if sign-up or the second request fails, the top rows
      // are still delivered as valid. Looking at a board can therefore be what first signs the
      // player up.
      if (SignUp()) {
        HttpAnswer own = HttpSend("GET", board + "1&around=" + playerId_, {}, "", stopping_);
        json mine = json::parse(own.body, nullptr, false);
        if (own.status == 200 && mine.is_object() && mine["rows"].is_array() && !mine["rows"].empty())
          result.localUserScore = EntryOf(mine["rows"][0]);
      }
    }
    MainThread::Post(owner, [done, result] { done(result); });
  });
  wake_.notify_one();
}
