#include "platform/PrefsWriter.h"

#include "platform/SafeFile.h"

namespace prefs {

void ChangeSet::Absorb(ChangeSet&& newer) {
  if (newer.clearAll) {
    const bool keepRewrite = rewrite;
    *this = std::move(newer);
    rewrite |= keepRewrite;
    return;
  }
  rewrite |= newer.rewrite;
  for (auto& [key, change] : newer.changes) changes.insert_or_assign(key, std::move(change));
  known = std::move(newer.known);
  declared = std::move(newer.declared);
}

Loaded LoadBest(const Paths& paths, const KeyTypes& declared, Values& out, std::vector<std::string>& notes) {
  Loaded result;
  for (const std::string* path : {&paths.main, &paths.backup}) {
    const bool isMain = path == &paths.main;
    const std::string what = isMain ? "the preference file" : "the preference backup";
    files::Text file = files::ReadBounded(*path, kMaxFileBytes);
    if (file.status == files::Text::Missing) continue;
    if (file.status == files::Text::Refused) {
      // Not ours to replace: a FIFO, a device, a folder, or a file this user may not read.
      notes.push_back("Preference file " + *path + " " + file.why + "; left as it is");
      if (result.blocked.empty()) result.blocked = what + " " + file.why;
      continue;
    }
    Values values;
    std::vector<std::string> dropped;
    const std::string why = file.status == files::Text::TooLarge ? "larger than " + std::to_string(kMaxFileBytes) + " bytes"
                                                                 : Parse(file.text, declared, values, dropped);
    if (why.empty()) {
      for (const std::string& d : dropped) notes.push_back("Preference file " + *path + ": " + d + "; that key is left out");
      out = std::move(values);
      result.fromBackup = !isMain;
      result.found = true;
      return result;
    }
    // A store the player linked elsewhere is set aside only when the file there is one of ours.
    if (isMain && paths.linked && !LooksLikeOurs(file.text)) {
      notes.push_back("Preference file " + paths.shown + " links to " + *path + ", which is not a preference file; left as it is");
      if (result.blocked.empty()) result.blocked = what + " links to a file that is not the game's";
      continue;
    }
    std::string error;
    const std::string aside = files::SetAside(*path, error);
    notes.push_back("Preference file " + *path + " is damaged (" + why + "); " +
                    (aside.empty() ? "could not move it aside: " + error + "; left as it is" : "moved aside to " + aside));
    if (aside.empty() && result.blocked.empty()) result.blocked = "the damaged " + what.substr(4) + " cannot be set aside: " + error;
  }
  return result;
}

void Writer::Reset(const Paths& paths) {
  std::unique_lock lk(m_);
  done_.wait(lk, [this] { return !busy_; });
  queued_.reset();
  tried_ = submitted_;
  retryNow_ = false;
  paths_ = paths;
  if (!problem_.empty()) {
    problem_.clear();
    news_ = true;
  }
}

void Writer::Submit(ChangeSet&& changes) {
  std::lock_guard lk(m_);
  if (queued_) queued_->Absorb(std::move(changes));
  else queued_ = std::move(changes);
  ++submitted_;
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

void Writer::Block(std::string cause) {
  std::lock_guard lk(m_);
  notes_.push_back("Preference file " + paths_.shown + " could not be written: " + cause);
  problem_ = std::move(cause);
  news_ = true;
}

void Writer::RetryNow() {
  std::lock_guard lk(m_);
  if (problem_.empty() || !queued_) return;
  retryNow_ = true;
  ++submitted_;  // a Wait from now on waits for this try
  wake_.notify_one();
}

void Writer::Wait() {
  std::unique_lock lk(m_);
  const uint64_t target = submitted_;
  done_.wait(lk, [&] { return tried_ >= target || !thread_.joinable(); });
}

void Writer::Stop() {
  {
    std::lock_guard lk(m_);
    if (!thread_.joinable()) return;
    stop_ = true;
    retryNow_ = true;  // the last save is tried now, whatever its retry time
    wake_.notify_one();
  }
  thread_.join();
  std::lock_guard lk(m_);
  stop_ = false;
  tried_ = submitted_;
  done_.notify_all();
}

bool Writer::TakeNews(std::vector<std::string>& notes, std::string& problem) {
  if (!news_.load(std::memory_order_acquire)) return false;
  std::lock_guard lk(m_);
  news_ = false;
  for (std::string& n : notes_) notes.push_back(std::move(n));
  notes_.clear();
  problem = problem_;
  return true;
}

void Writer::Run() {
  std::unique_lock lk(m_);
  for (;;) {
    const bool due = queued_ && (problem_.empty() || retryNow_ || Clock::now() >= retryAt_);
    if (due) {
      ChangeSet job = std::move(*queued_);
      queued_.reset();
      retryNow_ = false;
      busy_ = true;
      const uint64_t generation = submitted_;
      const Paths paths = paths_;
      lk.unlock();
      std::vector<std::string> notes;
      std::string cause = Save(paths, job, notes);
      lk.lock();
      busy_ = false;
      for (std::string& n : notes) notes_.push_back(std::move(n));
      Finished(std::move(cause), std::move(job));
      tried_ = generation;
      done_.notify_all();
      continue;
    }
    if (stop_) return;
    if (queued_) wake_.wait_until(lk, retryAt_);
    else wake_.wait(lk);
  }
}

std::string Writer::Save(const Paths& paths, const ChangeSet& job, std::vector<std::string>& notes) {
  std::string why;
  // A folder removed while the game runs (a cleaner, a sync tool) is made again.
  const size_t slash = paths.main.find_last_of('/');
  const std::string folder = slash == std::string::npos || slash == 0 ? std::string() : paths.main.substr(0, slash);
  bool made = false;
  if (!files::MakeFolders(folder, made, why)) return why;
  if (made) notes.push_back("Preference folder " + folder + " was gone; made it again");
  FileLock lock;
  if (!lock.Acquire(paths.lock, 2.0, why)) return why;
  // What another copy saved since stays; only the keys this copy changed are laid over it. With no file to
  // lay them over (deleted, or damaged and set aside) every key this copy holds is written, or the rest of
  // the progress it holds would be lost.
  Values disk;
  if (!job.clearAll) {
    const Loaded loaded = LoadBest(paths, job.declared, disk, notes);
    if (!loaded.blocked.empty()) return loaded.blocked;
    if (!loaded.found) disk = job.known;
  }
  for (const auto& [key, change] : job.changes) {
    if (change) disk.insert_or_assign(key, *change);
    else if (auto it = disk.find(key); it != disk.end()) disk.erase(it);
  }
  const std::string text = Serialize(disk);
  if (text.size() > kMaxFileBytes) return "the saved data is larger than the store allows";
  if (std::string e = files::WriteAtomically(paths.main, text, files::Sync::Durable); !e.empty()) return e;
  return files::WriteAtomically(paths.backup, text, files::Sync::Durable);
}

void Writer::Finished(std::string cause, ChangeSet&& job) {
  const std::string& shown = paths_.shown;
  if (cause.empty()) {
    if (!problem_.empty()) notes_.push_back("Preference file " + shown + " saved again");
    problem_.clear();
    if (!notes_.empty()) news_ = true;
    return;
  }
  // Kept for the next try; what was handed over since is newer and wins.
  if (queued_) job.Absorb(std::move(*queued_));
  queued_ = std::move(job);
  retryAt_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(retry_));
  if (cause != problem_) notes_.push_back("Preference file " + shown + " could not be written: " + cause);
  problem_ = std::move(cause);
  news_ = true;
}

}  // namespace prefs
