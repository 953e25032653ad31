#pragma once
/// The preference store's files: where they are, and the lock that lets two running copies of the game share
/// one store (reading, writing and setting aside go through SafeFile.h).
#include <string>

namespace prefs {

/// The files of one store. `main` is the store with symbolic links followed, so that a linked store is
/// written through to its target; the backup, lock and temporary files sit beside that target.
struct Paths {
  std::string shown;  ///< the path as given, for messages
  std::string main, backup, lock;
  bool linked = false;  ///< `shown` is a link: `main` is a file the player pointed it at
  static Paths For(const std::string& path);
};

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
