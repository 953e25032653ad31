/*
 * Reads the game's output and turns its last verify line into a Verdict, or gives nothing when the
 * line cannot be relied on. ParseVerifyOutput cuts the line out, Fields splits it into a map, and
 * the checks then depend on the result: a verified line must be complete, a rejected one needs
 * just a reason.
 */
#include "server/VerifyLine.h"

#include <charconv>
#include <map>

namespace {
// Splits `key=value` fields; a value in double quotes may hold spaces and \" or \\ escapes.
std::optional<std::map<std::string, std::string>> Fields(const std::string& line) {
  std::map<std::string, std::string> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size()) break;
    size_t equals = line.find('=', i);
    if (equals == std::string::npos) return std::nullopt;
    std::string key = line.substr(i, equals - i);
    // A word without its own '=' runs into the next key, as in "a b=1", and the space gives it
    // away.
    if (key.empty() || key.find(' ') != std::string::npos) return std::nullopt;
    i = equals + 1;
    std::string value;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // The backslash is dropped and the next character kept, so an escaped quote does not end
        // the value.
        if (c == '\\' && i < line.size()) c = line[i++];
        value.push_back(c);
      }
      if (!closed) return std::nullopt;
    } else {
      size_t end = line.find(' ', i);
      if (end == std::string::npos) end = line.size();
      value = line.substr(i, end - i);
      i = end;
    }
    // A repeated key keeps its last value.
    fields[key] = value;
  }
  return fields;
}

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character that does not fit, so the end is checked too: "12x"
  // fails, as does empty text.
  return error == std::errc() && end == text.data() + text.size();
}

bool HexId(const std::string& s) {
  if (s.empty() || s.size() > 128) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}
}  // namespace

std::optional<Verdict> ParseVerifyOutput(const std::string& output) {
  // The last line that starts with "verify ", whatever the game logged before it.
  size_t at = output.rfind("\nverify ");
  // The +1 steps over the newline; the other case is a verify line at the very start of the
  // output.
  at = at == std::string::npos ? (output.rfind("verify ", 0) == 0 ? 0 : std::string::npos) : at + 1;
  if (at == std::string::npos) return std::nullopt;
  // "verify " is 7 characters. Without a newline the length is huge and substr stops at the end.
  std::string line = output.substr(at + 7, output.find('\n', at) - (at + 7));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  auto fields = Fields(line);
  if (!fields) return std::nullopt;
  auto& f = *fields;
  Verdict v;
  // A missing key reads as empty text, so a line without a result ends here.
  if (f["result"] != "verified" && f["result"] != "rejected") return std::nullopt;
  v.verified = f["result"] == "verified";
  v.bot = f["bot"] == "yes";
  v.runHash = f["run"];
  v.reason = f["reason"];
  bool numbers = ParseNumber(f["level"], v.level) && ParseNumber(f["score"], v.score);
  if (v.verified) {
    if (!numbers || v.level < 1 || v.score < 0 || !HexId(v.runHash) || (f["bot"] != "yes" && f["bot"] != "no"))
      return std::nullopt;
  } else {
    if (v.reason.empty()) return std::nullopt;
    // Both are cleared, because a good level may have been stored before the score failed: level=3
    // score=x gives 0 and 0.
    if (!numbers) v.level = 0, v.score = 0;  // a file too broken to name its level
  }
  return v;
}
