#include "platform/PrefsDisk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/SafeFile.h"

namespace prefs {
namespace {

std::string Errno() { return std::strerror(errno); }

/// `path` with its symbolic links followed, as far as they lead (a dangling link gives its target, so that
/// the first save creates it). Bounded, so that a loop of links ends.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 32; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(size_t(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || size_t(n) >= target.size()) return path;
    target.resize(size_t(n));
    if (target[0] != '/') {
      const size_t slash = path.find_last_of('/');
      if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
    }
    path = std::move(target);
  }
  return path;
}

}  // namespace

Paths Paths::For(const std::string& path) {
  Paths p;
  p.shown = path;
  p.main = FollowLinks(path);
  p.linked = p.main != path;
  p.backup = p.main + ".bak";
  p.lock = p.main + ".lock";
  return p;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool FileLock::Acquire(const std::string& path, double seconds, std::string& why) {
  // Read-only is enough for flock, and lets a lock file made by another user serve this one.
  fd_ = files::OpenRegular(path, O_CREAT | O_NOFOLLOW, why);
  if (fd_ < 0) {
    if (why.empty()) why = Errno();
    else if (why == files::kNotRegular) why = std::string("the lock file ") + files::kNotRegular;
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      why = Errno();
      return false;
    }
    if (std::chrono::steady_clock::now() >= until) {
      why = "another copy of the game holds the store";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace prefs
