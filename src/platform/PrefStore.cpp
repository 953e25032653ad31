#include "platform/PrefStore.h"

#include "platform/Log.h"

void PrefStore::Open(const std::string& path) {
  const prefs::Paths paths = prefs::Paths::For(path);
  writer_.Reset(paths);
  values_.clear();
  pending_ = {};
  soon_ = false;
  problem_.clear();
  logged_.clear();
  open_ = true;
  // Under the lock when it can be had, so that a copy saving at this moment is not taken for damage.
  prefs::FileLock lock;
  std::string ignored;
  lock.Acquire(paths.lock, 1.0, ignored);
  notes_.clear();
  const prefs::Loaded loaded = prefs::LoadBest(paths, declared_, values_, notes_);
  if (!loaded.blocked.empty()) writer_.Block(loaded.blocked);  // on screen from the first frame
  if (loaded.fromBackup) {
    pending_.rewrite = true;  // the main file is made whole again from the backup
    soon_ = true;
  }
  for (std::string& n : notes_) LogOnce(std::move(n));
}

void PrefStore::Declare(std::string_view key, bool holdsInt) { declared_.insert_or_assign(std::string(key), holdsInt); }

const prefs::Value* PrefStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool PrefStore::Set(std::string_view key, prefs::Value value) {
  if (std::string* s = std::get_if<std::string>(&value); s && !prefs::IsUtf8(*s)) *s = prefs::ToUtf8(*s);
  auto it = values_.find(key);
  if (it == values_.end()) {
    if (!prefs::IsUtf8(key)) {
      LogOnce("Preference key " + prefs::ToUtf8(key) + " is not valid UTF-8; not stored");
      return false;
    }
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else if (it->second == value) {
    return true;  // writing the value a key holds is no change
  } else {
    it->second = std::move(value);
  }
  if (auto p = pending_.changes.find(key); p != pending_.changes.end()) p->second = it->second;
  else pending_.changes.emplace(it->first, it->second);
  return true;
}

void PrefStore::Delete(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  pending_.changes.insert_or_assign(it->first, std::nullopt);
  values_.erase(it);
}

void PrefStore::DeleteAll() {
  if (values_.empty() && !pending_.clearAll) return;
  values_.clear();
  pending_.changes.clear();
  pending_.clearAll = true;
}

void PrefStore::EndFrame() {
  TakeWriterNews();
  const bool soon = soon_;
  soon_ = false;
  if (pending_.empty()) {
    if (soon && !problem_.empty()) writer_.RetryNow();  // the cause may have gone: try now
    return;
  }
  const Clock::time_point now = Clock::now();
  if (!soon && now - lastHandOff_ < std::chrono::duration<double>(timing_.coalesceSeconds)) return;
  lastHandOff_ = now;
  HandOff();
  if (soon) writer_.RetryNow();
}

void PrefStore::Flush() {
  HandOff();
  writer_.RetryNow();
  writer_.Wait();
  TakeWriterNews();
}

void PrefStore::WaitForWriter() {
  writer_.Wait();
  TakeWriterNews();
}

void PrefStore::Close() {
  HandOff();
  writer_.Stop();
  TakeWriterNews();
}

void PrefStore::HandOff() {
  if (!open_) pending_ = {};  // a store with no file lives in memory only
  if (pending_.empty()) return;
  pending_.declared = declared_;
  pending_.known = values_;
  writer_.Submit(std::move(pending_));
  pending_ = {};
}

void PrefStore::TakeWriterNews() {
  notes_.clear();
  if (!writer_.TakeNews(notes_, problem_)) return;
  for (std::string& n : notes_) LogOnce(std::move(n));
}

void PrefStore::LogOnce(std::string line) {
  if (logged_.size() > 256) logged_.clear();  // bounded; a line may then come again, much later
  if (!logged_.insert(line).second) return;
  Log::Write(line);
}
