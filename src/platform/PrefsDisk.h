#pragma once
/// The preference store's file operations: reading only regular files, writing atomically through an
/// exclusive temporary file, keeping damaged copies aside under numbered names, and the lock that lets two
/// running copies of the game share one store.
#include <string>

namespace prefs {

/// The files of one store. `main` is the store with symbolic links followed, so that a linked store is
/// written through to its target; the backup, lock and temporary files sit beside that target.
struct Paths {
  std::string shown;  ///< the path as given, for messages
  std::string main, backup, lock;
  static Paths For(const std::string& path);
};

struct FileText {
  enum Status { Ok, Missing, Refused } status = Missing;
  std::string text;  ///< Ok: the contents (at most one byte past the size limit)
  std::string why;   ///< Refused: not a regular file, or cannot be read, and why
};
/// Reads a store file without blocking on a FIFO or device and without reading past the size limit.
FileText ReadFile(const std::string& path);

/// Renames `path` to the first free `path.damaged.N`; returns the new name, or empty with `why` set.
std::string SetAside(const std::string& path, std::string& why);

/// Writes `text` to `path` so that a crash at any moment leaves the old or the new file whole. Returns why
/// it could not, or an empty string. A `path` that is there but not a regular file is left alone.
std::string WriteAtomically(const std::string& path, const std::string& text);

/// An exclusive lock on a lock file, held for the life of the object.
class FileLock {
public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();
  /// Waits up to `seconds` for the lock; false with `why` set when it cannot be had.
  bool Acquire(const std::string& path, double seconds, std::string& why);

private:
  int fd_ = -1;
};

}  // namespace prefs
