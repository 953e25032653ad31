#pragma once
/// Files that come from outside the game (the store and its lock, the score file, fonts, settings, scenes)
/// are opened so that a FIFO, a device or a socket put in their place can neither block nor feed the game:
/// only regular files are read, never past a size bound. Damaged files of ours are kept aside under numbered
/// names, the newest few. The calls that differ between systems live in SafeFile.cpp alone.
#include <cstddef>
#include <string>

namespace files {

/// Why a FIFO, a device, a socket or a folder is refused.
inline constexpr const char* kNotRegular = "is not a regular file";

struct Text {
  enum Status { Ok, Missing, Refused, TooLarge } status = Missing;
  std::string text;  ///< Ok: the whole file
  std::string why;   ///< Refused or TooLarge: why, as a reader of a message would want it
};
/// Reads the whole regular file at `path`, at most `maxBytes` of it.
Text ReadBounded(const std::string& path, size_t maxBytes);

/// Opens the regular file at `path` for reading without blocking, with `extraFlags` (O_CREAT, O_NOFOLLOW …)
/// added. Returns the descriptor, or -1 with `why` set: kNotRegular, the system's reason, or empty when the
/// file is simply missing.
int OpenRegular(const std::string& path, int extraFlags, std::string& why);

/// Why the file at `path` cannot be one of ours: it is there and is no regular file (a link is followed).
/// Empty when it is a regular file or is missing.
std::string NotRegular(const std::string& path);

/// Whether `path` itself is a symbolic link.
bool IsLink(const std::string& path);
/// The first `bytes` bytes of the regular file at `path` (fewer when it is shorter; empty when unreadable).
std::string Head(const std::string& path, size_t bytes);

/// How many damaged copies of one file are kept; older ones go.
inline constexpr int kKeptAside = 3;
/// Renames `path` to `path.damaged.N`, N one past the highest kept, and removes copies older than the newest
/// kKeptAside. Returns the new name, or empty with `why` set; the file is then left as it is.
std::string SetAside(const std::string& path, std::string& why);

/// Writes `text` to `path` so that a crash or a full disk at any moment leaves the old or the new file whole
/// (an exclusive temporary file, every write checked, rename); `Durable` adds an fsync before the rename, so
/// that a power cut cannot leave it empty either. Returns why it could not, or an empty string. A `path` that
/// is there but not a regular file is left alone.
enum class Sync { Durable, Plain };
std::string WriteAtomically(const std::string& path, const std::string& text, Sync sync);

/// Makes the folder `dir` and those above it that are missing (`made` tells whether any was); false with
/// `why` when it cannot.
bool MakeFolders(const std::string& dir, bool& made, std::string& why);

}  // namespace files
