#include "platform/PrefsDisk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/PrefsFormat.h"

namespace prefs {
namespace {

std::string Errno() { return std::strerror(errno); }

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
  p.backup = p.main + ".bak";
  p.lock = p.main + ".lock";
  return p;
}

FileText ReadFile(const std::string& path) {
  FileText f;
  // Non-blocking, so that a FIFO planted as the store does not hang the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return f;
    f.status = FileText::Refused;
    f.why = "cannot be read: " + Errno();
    return f;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    f.status = FileText::Refused;
    f.why = "is not a regular file";
    return f;
  }
  f.status = FileText::Ok;
  f.text.resize(kMaxFileBytes + 1);
  size_t got = 0;
  while (got < f.text.size()) {
    const ssize_t n = ::read(fd, f.text.data() + got, f.text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      f.status = FileText::Refused;
      f.why = "cannot be read: " + Errno();
      break;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  ::close(fd);
  f.text.resize(f.status == FileText::Ok ? got : 0);
  return f;
}

std::string SetAside(const std::string& path, std::string& why) {
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = path + ".damaged." + std::to_string(n);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) break;
    // A file system without no-replace renames: a hard link fails just as surely on an existing name.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      return aside;
    }
    if (errno == EEXIST) continue;
    break;
  }
  why = Errno();
  return "";
}

std::string WriteAtomically(const std::string& path, const std::string& text) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return FileName(path) + " is not a regular file";
  // Only the holder of the store's lock writes the temporary file, so one left there was left by a copy
  // that died mid-save (or planted): it goes, and ours is made afresh, never opened through a link.
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0)
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Errno();
  std::string why;
  for (size_t done = 0; done < text.size() && why.empty();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) why = n < 0 ? Errno() : "nothing written";
    else done += size_t(n);
  }
  if (why.empty() && ::fsync(fd) != 0) why = Errno();
  if (::close(fd) != 0 && why.empty()) why = Errno();
  if (why.empty() && std::rename(tmp.c_str(), path.c_str()) != 0) why = Errno();
  if (!why.empty()) ::unlink(tmp.c_str());
  return why;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool FileLock::Acquire(const std::string& path, double seconds, std::string& why) {
  // Read-only is enough for flock, and lets a lock file made by another user serve this one.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    why = Errno();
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
