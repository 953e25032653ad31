/*
 * Answers the game's HTTP requests: registering players, taking in replays, and serving run
 * results, leaderboards, health and metrics. A request passes the pre-routing step, then its
 * handler, which refuses bad input before it touches the storage for the real work. An uploaded
 * run is only stored and queued; the VerifyPool is woken, and the client asks for the outcome
 * later by id. Install must be called for the server to have these routes, and its shared helpers
 * do the sign-in, rate limiting and error answers.
 */
#include "server/Api.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "server/ConnectionQueue.h"
#include "server/Periods.h"
#include "server/PlayerName.h"
#include "server/RequestLog.h"
#include "server/Secrets.h"
#include "server/VerifyPool.h"

using nlohmann::json;

namespace {
// The pattern below spells out the same 32 digits, so the two must change together. RandomHex is
// given half this number when an id is made.
constexpr int kIdHexLength = 32;
constexpr int kMaxLevel = 1000;
constexpr int kMaxRows = 100;
const char* const kIdPattern = "([0-9a-f]{32})";

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) { Answer(res, status, {{"error", why}}); }

void RefuseLater(httplib::Response& res, int status, int seconds, const std::string& why) {
  res.set_header("Retry-After", std::to_string(seconds));
  Refuse(res, status, why);
}

bool IsId(const std::string& s) {
  if (s.size() != kIdHexLength) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// A whole decimal number in [low, high], or nothing.
std::optional<int> Bounded(const std::string& text, int low, int high) {
  // At most seven digits keeps the value at or below 9999999, so the sum below cannot overflow a
  // 32-bit int. The text 42 builds 4 and then 42; a sign, a space or an empty text gives nothing.
  if (text.empty() || text.size() > 7) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// What the handler of a request runs: it may throw, and a database that cannot be reached is answered 503.
using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// Set before routing and read by the logger. httplib works through a request on one thread, so a
// value per thread is enough.
thread_local std::chrono::steady_clock::time_point requestStart;
}  // namespace

// The limiters read options_ and not the parameter, which has been moved from. Members are
// initialised in the order the class declares them, so options_ has to be declared ahead of both
// limiters.
Api::Api(Storage& storage, VerifyPool& pool, Metrics& metrics, ApiOptions options)
    : storage_(storage),
      pool_(pool),
      metrics_(metrics),
      options_(std::move(options)),
      runsPerPlayer_(options_.runsPerMinute, options_.runsBurst),
      writesPerAddress_(options_.writesPerMinute, options_.writesBurst) {}

// The handlers outlive this call and hold this, so the Api must exist for as long as the server
// serves. The helper lambdas are captured by value, since the local ones are gone when Install
// returns.
void Api::Install(httplib::Server& server) {
  // Turns exceptions into answers: an unreachable database gives 503 with a retry hint, another
  // std::exception gives 500 with a general message, and the details go to the log.
  auto guarded = [this](Handler handler) {
    return [this, handler](const httplib::Request& req, httplib::Response& res) {
      try {
        handler(req, res);
      } catch (const StorageUnavailable& e) {
        ++metrics_.storageUnavailable;
        LogEvent("storage unavailable", {{"error", e.what()}});
        RefuseLater(res, 503, 5, "the database is unreachable just now");
      } catch (const std::exception& e) {
        LogEvent("error", {{"path", req.path}, {"error", e.what()}});
        Refuse(res, 500, "the server failed on this request");
      }
    };
  };

  // The player a Bearer token names, or nothing (and the answer is 401).
  auto signedIn = [this](const httplib::Request& req, httplib::Response& res) -> std::optional<std::string> {
    const std::string header = req.get_header_value("Authorization");
    const std::string scheme = "Bearer ";
    std::optional<std::string> player;
    // The prefix and length are checked before the token is hashed and looked up. The lookup uses
    // the hash because AddPlayer is given only that.
    if (header.rfind(scheme, 0) == 0 && header.size() > scheme.size() && header.size() < 256)
      player = storage_.PlayerByToken(Sha256Hex(header.substr(scheme.size())));
    if (!player) {
      res.set_header("WWW-Authenticate", "Bearer");
      Refuse(res, 401, header.empty() ? "a Bearer token is needed" : "the token is not a player's");
    }
    return player;
  };

  auto writeAllowed = [this](const httplib::Request& req, httplib::Response& res) {
    int wait = 0;
    if (writesPerAddress_.Take(req.remote_addr, wait)) return true;
    ++metrics_.rateLimited;
    RefuseLater(res, 429, wait, "too many requests from this address");
    return false;
  };

  server.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
    requestStart = std::chrono::steady_clock::now();
    if (!ConnectionQueue::Shedding()) return httplib::Server::HandlerResponse::Unhandled;
    res.set_header("Connection", "close");
    RefuseLater(res, 503, 1, "the server is busy");
    return httplib::Server::HandlerResponse::Handled;
  });

  server.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const std::string origin = req.get_header_value("Origin");
    if (origin.empty()) return;
    for (const std::string& allowed : options_.corsOrigins) {
      // The first entry that matches decides. A listed origin is echoed back and a star is sent as
      // it stands; with no match no header is added, and the browser withholds the answer from the
      // page.
      if (allowed != origin && allowed != "*") continue;
      res.set_header("Access-Control-Allow-Origin", allowed == "*" ? "*" : origin);
      // Tells caches not to reuse an answer made for one origin for another.
      res.set_header("Vary", "Origin");
      if (req.method == "OPTIONS") {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
      }
      return;
    }
  });

  server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    metrics_.CountResponse(res.status);
    auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - requestStart);
    LogEvent("request", {{"method", req.method}, {"path", req.path}, {"status", res.status},
                         {"us", took.count()}, {"addr", req.remote_addr}, {"in", req.body.size()},
                         {"out", res.body.size()}});
  });

  // Preflight requests get an empty answer here, and their CORS headers from the post-routing
  // handler.
  server.Options(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });

  server.Post("/v1/players", guarded([this, writeAllowed](const httplib::Request& req, httplib::Response& res) {
    if (!writeAllowed(req, res)) return;
    // With exceptions switched off, bad JSON comes back as a discarded value and is answered 400
    // instead of reaching the 500 in guarded.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return Refuse(res, 400, "the body is not a JSON object");
    if (!body.contains("name") || !body["name"].is_string()) return Refuse(res, 400, "a \"name\" is needed");
    std::string name = body["name"].get<std::string>();
    if (auto problem = NameProblem(name)) return Refuse(res, 400, *problem);
    std::string id = RandomHex(kIdHexLength / 2), token = RandomHex(32);
    // The storage receives the token's hash, so the plain token is given out in the answer below
    // and cannot be read back later.
    storage_.AddPlayer(id, name, Sha256Hex(token), Now());
    Answer(res, 201, {{"id", id}, {"token", token}});
  }));

  server.Post("/v1/runs", guarded([this, signedIn, writeAllowed](const httplib::Request& req, httplib::Response& res) {
    // The address limit comes before the token lookup, which costs a database query, and the
    // player's own limit needs the id that lookup yields.
    if (!writeAllowed(req, res)) return;
    std::optional<std::string> player = signedIn(req, res);
    if (!player) return;
    int wait = 0;
    if (!runsPerPlayer_.Take(*player, wait)) {
      ++metrics_.rateLimited;
      return RefuseLater(res, 429, wait, "too many runs from this player");
    }
    if (req.body.empty()) return Refuse(res, 400, "the replay is empty");
    if (req.body.size() > options_.maxReplayBytes) return Refuse(res, 413, "the replay is larger than 1 MB");
    static const std::string zstdMagic = "\x28\xb5\x2f\xfd";
    // A body shorter than the four magic bytes compares unequal as well, so it gets the same 400.
    if (req.body.compare(0, zstdMagic.size(), zstdMagic) != 0)
      return Refuse(res, 400, "the body is not a replay (.thr files are zstd-compressed)");
    if (storage_.PendingRuns() >= options_.queueLimit) {
      ++metrics_.runsRefusedQueueFull;
      return RefuseLater(res, 503, options_.queueRetryAfterSeconds, "the verification queue is full");
    }
    std::string id = storage_.AddRun(RandomHex(kIdHexLength / 2), *player, Sha256Hex(req.body), req.body, Now());
    ++metrics_.runsAccepted;
    // The pool is woken after the run is stored, so that a worker can find it. The 202 says only
    // that the run was accepted; its outcome is read later with the id.
    pool_.Wake();
    Answer(res, 202, {{"id", id}});
  }));

  server.Get(std::string("/v1/runs/") + kIdPattern,
             guarded([this](const httplib::Request& req, httplib::Response& res) {
               std::optional<RunState> run = storage_.Run(req.matches[1]);
               if (!run) return Refuse(res, 404, "no such run");
               Answer(res, 200, {{"status", run->status}, {"score", run->score}, {"reason", run->reason},
                                 {"bot", run->bot}, {"level", run->level}});
             }));

  server.Get(std::string("/v1/runs/") + kIdPattern + "/replay",
             guarded([this](const httplib::Request& req, httplib::Response& res) {
               std::optional<std::string> replay = storage_.Replay(req.matches[1]);
               if (!replay) return Refuse(res, 404, "no such run");
               // The route admits only hex digits in the id, so it needs no escaping in the
               // header.
               res.set_header("Content-Disposition", "attachment; filename=\"" + req.matches[1].str() + ".thr\"");
               res.set_content(std::move(*replay), "application/zstd");
             }));

  // The route takes any segment, so a level such as abc is answered with a 400 that gives the
  // reason instead of a bare 404.
  server.Get(R"(/v1/boards/([^/]+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
    std::optional<int> level = Bounded(req.matches[1], 1, kMaxLevel);
    if (!level) return Refuse(res, 400, "the level is not a number from 1 to 1000");
    BoardQuery query;
    query.level = *level;
    if (req.has_param("period")) {
      std::optional<Period> period = ParsePeriod(req.get_param_value("period"));
      if (!period) return Refuse(res, 400, "the period is all, week or day");
      query.period = *period;
    }
    query.periodStart = PeriodStart(query.period, Now());
    if (req.has_param("limit")) {
      std::optional<int> limit = Bounded(req.get_param_value("limit"), 1, kMaxRows);
      if (!limit) return Refuse(res, 400, "the limit is a number from 1 to 100");
      query.limit = *limit;
    }
    std::vector<BoardRow> rows;
    if (req.has_param("around")) {
      std::string around = req.get_param_value("around");
      // A query parameter has no route pattern to restrict it, hence the explicit check.
      if (!IsId(around)) return Refuse(res, 400, "around is a player's id");
      rows = storage_.BoardAround(query, around);
    } else {
      rows = storage_.Board(query);
    }
    json list = json::array();
    for (const BoardRow& row : rows)
      list.push_back({{"rank", row.rank}, {"name", row.name}, {"score", row.score}, {"date", IsoDate(row.achievedAt)},
                      {"run", row.run}, {"player", row.player}});
    Answer(res, 200, {{"rows", std::move(list)}});
  }));

  server.Get("/healthz", guarded([this](const httplib::Request&, httplib::Response& res) {
    storage_.Ping();
    Answer(res, 200, {{"status", "ok"}});
  }));

  server.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
    // A pending count of -1 means it could not be read. The failure is swallowed so that the other
    // counters stay readable while the database is down.
    int64_t pending = -1;
    try {
      pending = storage_.PendingRuns();
    } catch (const std::exception&) {
    }
    res.set_content(metrics_.Text(pending, pool_.workers()), "text/plain; version=0.0.4");
  });
}
