/*
 * Sorts responses into status classes and prints the counters as text for a scrape. The counters
 * are atomics read one after another without a lock, so one answer can mix values from slightly
 * different moments.
 */
#include "server/Metrics.h"

#include <sstream>

void Metrics::CountResponse(int status) {
  ++requests;
  // Whatever is below 400 lands in the last branch, so a 304 counts as 2xx.
  if (status >= 500) ++responses5xx;
  else if (status >= 400) ++responses4xx;
  else ++responses2xx;
}

std::string Metrics::Text(int64_t pendingRuns, int workers) const {
  std::ostringstream out;
  auto counter = [&](const char* name, const char* help, uint64_t value, const char* labels = "") {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " counter\n" << name << labels << ' ' << value
        << '\n';
  };
  // A gauge may fall as well as rise, and its value is signed so that a pendingRuns of -1 can pass
  // through.
  auto gauge = [&](const char* name, const char* help, int64_t value) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " gauge\n" << name << ' ' << value << '\n';
  };
  // Three labelled series share this name, and the format allows its HELP and TYPE lines only
  // once, so the counter helper, which writes them on each call, does not fit here.
  out << "# HELP th_http_responses_total Answers by status class.\n# TYPE th_http_responses_total counter\n"
      << "th_http_responses_total{class=\"2xx\"} " << responses2xx << '\n'
      << "th_http_responses_total{class=\"4xx\"} " << responses4xx << '\n'
      << "th_http_responses_total{class=\"5xx\"} " << responses5xx << '\n';
  counter("th_runs_accepted_total", "Runs stored and queued for verification.", runsAccepted);
  counter("th_runs_refused_queue_full_total", "Submissions answered 503 while the queue was full.",
          runsRefusedQueueFull);
  counter("th_rate_limited_total", "Requests answered 429.", rateLimited);
  counter("th_runs_verified_total", "Runs whose replay reproduced their score.", runsVerified);
  counter("th_runs_rejected_total", "Runs rejected, with their reason.", runsRejected);
  counter("th_runs_bot_total", "Verified runs driven by the autopilot, kept off the boards.", runsBot);
  counter("th_worker_failures_total", "Verifier runs that crashed, hung or printed no verdict.", workerFailures);
  // Integer division drops the fraction: 2999999 microseconds print as 2, but the stored total
  // keeps them, so one more makes it 3.
  counter("th_verify_seconds_total", "Wall time spent verifying.", verifyMicroseconds / 1000000);
  counter("th_storage_unavailable_total", "Requests answered 503 because the database was unreachable.",
          storageUnavailable);
  gauge("th_runs_pending", "Runs queued or being verified (-1: the database is unreachable).", pendingRuns);
  gauge("th_workers", "Verification workers of this server.", workers);
  gauge("th_workers_busy", "Workers verifying a run now.", workersBusy);
  return out.str();
}
