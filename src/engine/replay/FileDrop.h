#pragma once
/// Whole files written off the main thread: each goes to a temporary name beside its place, then is renamed
/// over it, so a reader finds the old file or the new one, never half of one. Folders are made as needed.
#include <string>

namespace filedrop {
/// Queues `bytes` for `path` (a later file for the same path replaces one not yet written).
void Write(std::string path, std::string bytes);
/// Waits until every queued file is written or has failed (exit, tests).
void Flush();
/// Writes at once on this thread; false with `error` when it failed.
bool WriteNow(const std::string& path, const std::string& bytes, std::string& error);
}  // namespace filedrop
