/*
 * Sends one HTTP request and blocks the calling thread until it is answered, fails or is stopped.
 * HttpSend takes the libcurl functions from OpenCurl, then sets up a handle whose callbacks fill
 * the answer as data arrives, while another watches the stop flag. Only a completed transfer sets
 * the status; a failure leaves it 0 and gives the reason as text.
 */
#include "engine/services/HttpRequest.h"

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace {
// libcurl is opened on the first request, not linked: a game with no score server set never maps it (nor
// the dozen libraries it brings), and a machine without it still plays, with the board on the device.
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

template <typename F>
bool Find(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

// The static's initialiser runs once, even if two threads arrive together. A failure is remembered
// too: later requests get null without another try.
const Curl* OpenCurl() {
  static const Curl* curl = [] () -> const Curl* {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    static Curl c;
    if (!library || !Find(library, "curl_global_init", c.global_init) || !Find(library, "curl_easy_init", c.easy_init) ||
        !Find(library, "curl_easy_setopt", c.easy_setopt) || !Find(library, "curl_easy_perform", c.easy_perform) ||
        !Find(library, "curl_easy_getinfo", c.easy_getinfo) ||
        !Find(library, "curl_easy_strerror", c.easy_strerror) ||
        !Find(library, "curl_easy_cleanup", c.easy_cleanup) || !Find(library, "curl_slist_append", c.slist_append) ||
        !Find(library, "curl_slist_free_all", c.slist_free_all))
      return nullptr;
    c.global_init(CURL_GLOBAL_DEFAULT);
    return &c;
  }();
  return curl;
}

// libcurl takes a return other than the size offered as a write error and ends the transfer. Up to
// 4194304 bytes are kept.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  auto* body = static_cast<std::string*>(out);
  if (body->size() + size * count > 4 * 1024 * 1024) return 0;  // an answer past any real one: stop
  body->append(data, size * count);
  return size * count;
}

// The line has no closing zero, hence the copy. "Retry-After: 120" stores 120 in any letter case;
// a date in place of the seconds stores 0.
size_t Header(char* data, size_t size, size_t count, void* out) {
  std::string line(data, size * count);
  const std::string name = "retry-after:";
  if (line.size() > name.size()) {
    std::string head = line.substr(0, name.size());
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head == name) *static_cast<int*>(out) = std::atoi(line.c_str() + name.size());
  }
  return size * count;
}

// Nonzero makes libcurl abort, so easy_perform returns an error.
int Progress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}
}  // namespace

HttpAnswer HttpSend(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                    const std::string& body, const std::atomic<bool>& stop) {
  HttpAnswer answer;
  const Curl* api = OpenCurl();
  if (!api) {
    answer.error = "libcurl is not installed";
    return answer;
  }
  CURL* curl = api->easy_init();
  if (!curl) {
    answer.error = "no HTTP client";
    return answer;
  }
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = api->slist_append(list, h.c_str());
  api->easy_setopt(curl, CURLOPT_URL, url.c_str());
  api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
  api->easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  api->easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  api->easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  api->easy_setopt(curl, CURLOPT_HEADERFUNCTION, Header);
  api->easy_setopt(curl, CURLOPT_HEADERDATA, &answer.retryAfterSeconds);
  api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  api->easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
  // Progress callbacks are off by default; without this line the stop flag would go unread during
  // a transfer.
  api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (method == "POST") {
    api->easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so body must outlive easy_perform. The explicit
    // size lets it hold zero bytes.
    api->easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    api->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  CURLcode rc = api->easy_perform(curl);
  // An HTTP error such as 404 is still CURLE_OK here and shows in the status.
  if (rc == CURLE_OK) api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  else answer.error = api->easy_strerror(rc);
  // The handle refers to the list, so it is freed only after the transfer.
  api->slist_free_all(list);
  api->easy_cleanup(curl);
  return answer;
}
