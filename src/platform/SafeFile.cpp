/*
 * Opens, reads, renames and writes files through POSIX calls and reports failures as text rather
 * than exceptions. Reads go through OpenRegular, which checks the descriptor it has just opened;
 * ReadBounded turns its outcome into a status and Head takes only the beginning. SetAside and
 * WriteAtomically both end in a rename, but the first must not replace an existing file while the
 * second means to. An empty reason stands for success or a missing file, so callers must tell
 * these apart by the returned value or status.
 */
#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace files {
namespace {

// Call it straight after the failing call: a later system call may overwrite errno.
std::string Errno() { return std::strerror(errno); }

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The numbers N of the `name.damaged.N` files in `dir`.
std::vector<long> KeptNumbers(const std::string& dir, const std::string& name) {
  std::vector<long> numbers;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return numbers;
  const std::string prefix = name + ".damaged.";
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    // The size test demands at least one character after the prefix, so std::stol is never given
    // an empty string.
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = entry.substr(prefix.size());
    // Nine digits at most keep std::stol and the later n + 1 within a 32-bit long.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    numbers.push_back(std::stol(digits));
  }
  ::closedir(d);
  return numbers;
}

/// Renames without replacing anything there: a rename that cannot refuse falls back to a hard link.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors mean that the kernel or file system lacks the flag. Others, EEXIST among
  // them, go back to the caller in errno.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // link fails with EEXIST when the target is there, so the fallback refuses to replace just as
  // the flag does.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

int OpenRegular(const std::string& path, int extraFlags, std::string& why) {
  why.clear();
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer that never comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags, 0644);
  if (fd < 0) {
    // A missing file leaves `why` empty, which ReadBounded reads as Missing instead of Refused.
    if (errno != ENOENT) why = Errno();
    return -1;
  }
  struct stat st;
  // Asking the descriptor rather than the path ties the answer to the file actually opened, even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) why = Errno();
  else if (!S_ISREG(st.st_mode)) why = kNotRegular;
  if (!why.empty()) {
    ::close(fd);
    return -1;
  }
  // Reads of a regular file never block; clearing the flag keeps them plain.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string NotRegular(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : Errno();
  return S_ISREG(st.st_mode) ? std::string() : kNotRegular;
}

Text ReadBounded(const std::string& path, size_t maxBytes) {
  Text f;
  const int fd = OpenRegular(path, 0, f.why);
  if (fd < 0) {
    f.status = f.why.empty() ? Text::Missing : Text::Refused;
    if (!f.why.empty() && f.why != kNotRegular) f.why = "cannot be read: " + f.why;
    return f;
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && uint64_t(st.st_size) > maxBytes) {
    ::close(fd);
    f.status = Text::TooLarge;
    f.why = "is larger than " + std::to_string(maxBytes) + " bytes";
    return f;
  }
  f.status = Text::Ok;
  f.text.resize(size_t(st.st_size) + 1);  // one byte more shows a file that grew meanwhile
  size_t got = 0;
  // The extra byte lets an unchanged file end on a read of 0 without growing the buffer: 10 bytes
  // get a buffer of 11, and the second read finds the end.
  while (got < f.text.size()) {
    const ssize_t n = ::read(fd, f.text.data() + got, f.text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      f.status = Text::Refused;
      f.why = "cannot be read: " + Errno();
      break;
    }
    if (n == 0) break;
    got += size_t(n);
    // A full buffer means the file outgrew its recorded size. It doubles, but never beyond
    // maxBytes + 1, enough to prove the file too large without reading the rest.
    if (got == f.text.size() && got <= maxBytes) f.text.resize(std::min(maxBytes + 1, got * 2));
  }
  ::close(fd);
  if (f.status == Text::Ok && got > maxBytes) {
    f.status = Text::TooLarge;
    f.why = "is larger than " + std::to_string(maxBytes) + " bytes";
  }
  f.text.resize(f.status == Text::Ok ? got : 0);
  return f;
}

bool IsLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string Head(const std::string& path, size_t bytes) {
  std::string why, head(bytes, '\0');
  const int fd = OpenRegular(path, 0, why);
  if (fd < 0) return {};
  const ssize_t n = ::read(fd, head.data(), bytes);
  ::close(fd);
  // A failed read returns -1 and so gives an empty string.
  head.resize(n > 0 ? size_t(n) : 0);
  return head;
}

std::string SetAside(const std::string& path, std::string& why) {
  const size_t slash = path.find_last_of('/');
  // A bare name lies in the current folder, and "/x" in the root, where cutting at the slash would
  // leave an empty folder name.
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::vector<long> kept = KeptNumbers(dir, name);
  long next = 1;
  for (long n : kept) next = std::max(next, n + 1);
  // A few tries: another copy of the game may take the same number at the same moment.
  for (int attempt = 0; attempt < 8; ++attempt, ++next) {
    const std::string aside = path + ".damaged." + std::to_string(next);
    if (RenameNoReplace(path, aside)) {
      // With 2, 3 and 4 kept, next is 5 and 5 - 3 = 2, so copy 2 goes and 3, 4 and 5 stay. This
      // runs only after the rename succeeded, so a failure costs no older copy.
      for (long n : kept)
        if (n <= next - kKeptAside) ::unlink((path + ".damaged." + std::to_string(n)).c_str());
      return aside;
    }
    // Only a taken number is worth another try; any other error would meet the next number too.
    if (errno != EEXIST) break;
  }
  why = Errno();
  return "";
}

std::string WriteAtomically(const std::string& path, const std::string& text, Sync sync) {
  struct stat st;
  // lstat does not follow links, so a symbolic link at `path` is refused as well.
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return FileName(path) + " is not a regular file";
  // One writer at a time writes a file's temporary copy (the store's under its lock), so one left there was
  // left by a writer that died mid-write (or planted): it goes, and ours is made afresh, never through a link.
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0)
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Errno();
  std::string why;
  // A write may take only part of the text; the loop resumes at `done`.
  for (size_t done = 0; done < text.size() && why.empty();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) why = n < 0 ? Errno() : "nothing written";
    else done += size_t(n);
  }
  if (why.empty() && sync == Sync::Durable && ::fsync(fd) != 0) why = Errno();
  // close can report a write error that came late, so it is checked before the rename; an earlier
  // reason is kept.
  if (::close(fd) != 0 && why.empty()) why = Errno();
  if (why.empty() && std::rename(tmp.c_str(), path.c_str()) != 0) why = Errno();
  if (!why.empty()) ::unlink(tmp.c_str());
  return why;
}

bool MakeFolders(const std::string& dir, bool& made, std::string& why) {
  // An empty name ends the climb for relative paths.
  if (dir.empty()) return true;
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    why = dir + " is not a folder";
    return false;
  }
  const size_t slash = dir.find_last_of('/', dir.size() - 1);
  // Parents come first: "a/b/c" makes a, then a/b, then a/b/c. The root itself is never recursed
  // into.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash), made, why)) return false;
  // EEXIST is accepted because someone else may have made the folder since the stat above.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    why = Errno();
    return false;
  }
  made = true;
  return true;
}

}  // namespace files
