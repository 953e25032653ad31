/*
 * Holds preferences in one in-memory map and mirrors it to a checksummed JSON file with a backup
 * copy. `Open` fills the map from the first usable file, setters and deletions change it and mark
 * it dirty, and `SaveIfChanged` writes both copies. Declared key types are consulted only while a
 * file is being read, so `Declare` has to run before `Open` to have an effect.
 */
#include "platform/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "platform/Log.h"

namespace {

using json = nlohmann::json;
using Entry = std::variant<int, std::string>;

struct Store {
  // `std::less<>` lets a `string_view` be looked up without building a string first.
  std::map<std::string, Entry, std::less<>> values;
  std::map<std::string, bool, std::less<>> declaredInt;  // key → holds an integer
  std::string path;
  bool dirty = false;
};

Store& S() {
  static Store s;
  return s;
}

uint64_t Checksum(const std::string& text) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  // `unsigned char` keeps bytes above 127 from being sign-extended before the XOR. The product
  // wraps modulo 2^64 by design.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Serialize() {
  json ints = json::object(), strings = json::object();
  for (const auto& [k, v] : S().values) {
    if (const int* i = std::get_if<int>(&v)) ints[k] = *i;
    else strings[k] = std::get<std::string>(v);
  }
  json body = {{"ints", ints}, {"strings", strings}};
  // Keys and values may hold any bytes; what is not UTF-8 is saved as U+FFFD, as the reader will see it.
  const std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
  // The checksum covers the compact dump of the body, while the file itself is indented. `Read`
  // parses and dumps the body compactly again, so whitespace does not affect the result, and the
  // sorted keys of a JSON object keep the text the same.
  json file = {{"format", "tilt-highway-prefs"}, {"version", 1}, {"body", body}, {"check", Checksum(text)}};
  return file.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

/// Reads a store file; returns the reason it is unusable, or an empty string.
std::string Read(const std::string& path, std::map<std::string, Entry, std::less<>>& out) {
  std::ifstream in(path, std::ios::binary);
  // Also the answer for a file that exists but cannot be opened; `Open` then goes on without
  // moving anything aside.
  if (!in) return "missing";
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions turned off, a syntax error yields a discarded value. That is not an object, so
  // the next test rejects it.
  const json file = json::parse(ss.str(), nullptr, false);
  if (!file.is_object() || !file.contains("format") || file["format"] != "tilt-highway-prefs") return "not a preference file";
  if (!file.contains("body") || !file["body"].is_object() || !file.contains("check")) return "truncated";
  const json& body = file["body"];
  if (!file["check"].is_number_unsigned() || file["check"].get<uint64_t>() != Checksum(body.dump()))
    return "checksum mismatch";
  if (!body.contains("ints") || !body["ints"].is_object() || !body.contains("strings") || !body["strings"].is_object())
    return "truncated";
  for (auto& [k, v] : body["ints"].items()) {
    if (!v.is_number_integer()) return "key \"" + k + "\" is not an integer";
    // A key that was never declared is accepted with either type. On a mismatch `out` may already
    // be partly filled, which is why the caller passes a fresh map for each file.
    auto d = S().declaredInt.find(k);
    if (d != S().declaredInt.end() && !d->second) return "key \"" + k + "\" holds an integer, not a string";
    out[k] = v.get<int>();
  }
  for (auto& [k, v] : body["strings"].items()) {
    if (!v.is_string()) return "key \"" + k + "\" is not a string";
    auto d = S().declaredInt.find(k);
    if (d != S().declaredInt.end() && d->second) return "key \"" + k + "\" holds a string, not an integer";
    out[k] = v.get<std::string>();
  }
  return "";
}

/// Writes `text` to `path` so that a crash at any moment leaves either the old or the new file whole.
bool WriteAtomically(const std::string& path, const std::string& text) {
  // The temporary file sits in the same directory, because a rename replaces its target atomically
  // only within one file system.
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    // `write` may take fewer bytes than asked. If 600 of 1000 go through, the next round starts at
    // offset 600 with 400 left.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) { ::close(fd); return false; }
    done += size_t(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name pointing
  // at incomplete contents.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced && std::rename(tmp.c_str(), path.c_str()) == 0;
}

void Change() { S().dirty = true; }

}  // namespace

namespace Prefs {

int GetInt(std::string_view key, int fallback) {
  auto it = S().values.find(key);
  if (it == S().values.end()) return fallback;
  const int* i = std::get_if<int>(&it->second);
  // A key that holds a string counts as absent here and gives the fallback, with no conversion.
  return i ? *i : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
  auto it = S().values.find(key);
  if (it == S().values.end()) return std::string(fallback);
  const std::string* s = std::get_if<std::string>(&it->second);
  return s ? *s : std::string(fallback);
}

void SetInt(std::string_view key, int value) {
  auto it = S().values.find(key);
  if (it != S().values.end()) {
    // Only an equal integer counts as unchanged. A string stored under this key is replaced and
    // its type changes.
    if (const int* i = std::get_if<int>(&it->second); i && *i == value) return;
    it->second = value;
  } else {
    S().values.emplace(std::string(key), value);
  }
  Change();
}

void SetString(std::string_view key, std::string_view value) {
  auto it = S().values.find(key);
  if (it != S().values.end()) {
    if (const std::string* s = std::get_if<std::string>(&it->second); s && *s == value) return;
    it->second = std::string(value);
  } else {
    S().values.emplace(std::string(key), std::string(value));
  }
  Change();
}

bool HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void DeleteKey(std::string_view key) {
  auto it = S().values.find(key);
  // Deleting a missing key must not mark the store dirty, or it would cause a needless save.
  if (it == S().values.end()) return;
  S().values.erase(it);
  Change();
}

void DeleteAll() {
  if (S().values.empty()) return;
  S().values.clear();
  Change();
}

void Declare(IntKey k) { S().declaredInt[k.name] = true; }
void Declare(StringKey k) { S().declaredInt[k.name] = false; }

void Open(const std::string& path) {
  Store& s = S();
  s.path = path;
  // Values not yet saved are discarded. If neither file is usable, the store stays empty and
  // clean, and the next change creates the files anew.
  s.values.clear();
  s.dirty = false;
  // The main file first, then its backup copy: either alone holds the last save.
  for (const std::string& candidate : {path, path + ".bak"}) {
    std::map<std::string, Entry, std::less<>> read;
    const std::string why = Read(candidate, read);
    if (why.empty()) {
      s.values = std::move(read);
      if (candidate != path) s.dirty = true;  // restore the main file from the backup
      return;
    }
    if (why == "missing") continue;
    const std::string aside = candidate + ".damaged";
    // Moving the bad file away keeps it for inspection and frees its name for the next save. An
    // earlier `.damaged` file of the same name is replaced.
    std::rename(candidate.c_str(), aside.c_str());
    Log::Write("Preference file " + candidate + " is damaged (" + why + "); moved aside to " + aside);
  }
}

void SaveIfChanged() {
  Store& s = S();
  if (!s.dirty || s.path.empty()) return;
  // Cleared before writing, so a failing disk is logged once per change and not once per call.
  s.dirty = false;
  const std::string text = Serialize();
  // The backup is written only after the main file succeeded. If the first write fails, the backup
  // still holds the previous save.
  if (!WriteAtomically(s.path, text) || !WriteAtomically(s.path + ".bak", text))
    Log::Write("Preference file " + s.path + " could not be written");
}

bool Describe(std::string_view key, std::string& out) {
  auto it = S().values.find(key);
  if (it == S().values.end()) return false;
  // Integers print bare and strings as quoted JSON, so the number 5 and the string "5" can be told
  // apart.
  if (const int* i = std::get_if<int>(&it->second)) out = std::to_string(*i);
  else out = json(std::get<std::string>(it->second)).dump(-1, ' ', false, json::error_handler_t::replace);
  return true;
}

}  // namespace Prefs
