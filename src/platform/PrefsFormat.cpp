#include "platform/PrefsFormat.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Utf8.h"

namespace prefs {
namespace {

using json = nlohmann::json;

constexpr const char* kFormat = "tilt-highway-prefs";

/// The deepest nesting of arrays and objects in `text`, stopping early past `limit`. The JSON parser
/// recurses once per level, so a file of 100 000 brackets must be refused before it reaches the parser.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

std::string Quoted(std::string_view key) { return json(key).dump(-1, ' ', false, json::error_handler_t::replace); }

/// An integer entry as the store holds it, or why it is left out.
std::string ReadInt(const json& v, int& out) {
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return "is out of range";
    out = int(v.get<uint64_t>());
    return "";
  }
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return "is out of range";
    out = int(i);
    return "";
  }
  return "is not an integer";
}

/// One section of the body ("ints" or "strings"): every entry that fits goes into `out`.
void ReadSection(const json& section, bool ints, const KeyTypes& declared, Values& out,
                 std::vector<std::string>& dropped) {
  for (const auto& [key, v] : section.items()) {
    std::string why;
    const auto d = declared.find(key);
    if (d != declared.end() && d->second != ints) why = ints ? "holds an integer, not a string" : "holds a string, not an integer";
    else if (ints) {
      int i = 0;
      if ((why = ReadInt(v, i)).empty()) out[key] = i;
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else {
      why = "is not a string";
    }
    if (!why.empty()) dropped.push_back("key " + Quoted(key) + " " + why);
  }
}

}  // namespace

uint64_t Checksum(std::string_view bodyText) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : bodyText) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Serialize(const Values& values) {
  json ints = json::object(), strings = json::object();
  for (const auto& [k, v] : values) {
    if (const int* i = std::get_if<int>(&v)) ints[k] = *i;
    else strings[k] = std::get<std::string>(v);
  }
  json body = {{"ints", ints}, {"strings", strings}};
  // The store holds UTF-8 only (keys are checked when set, values made UTF-8), so `replace` never fires;
  // it keeps a stray byte from throwing.
  const std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
  json file = {{"format", kFormat}, {"version", 1}, {"body", body}, {"check", Checksum(text)}};
  return file.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string Parse(std::string_view text, const KeyTypes& declared, Values& out, std::vector<std::string>& dropped) {
  if (text.size() > kMaxFileBytes) return "larger than " + std::to_string(kMaxFileBytes) + " bytes";
  if (NestingDepth(text, kMaxDepth) > kMaxDepth) return "nested deeper than " + std::to_string(kMaxDepth) + " levels";
  const json file = json::parse(text, nullptr, false);
  if (!file.is_object()) return "not a preference file";
  const auto format = file.find("format");
  if (format == file.end() || *format != kFormat) return "not a preference file";
  const auto body = file.find("body");
  const auto check = file.find("check");
  if (body == file.end() || !body->is_object() || check == file.end()) return "truncated";
  if (!check->is_number_unsigned() || check->get<uint64_t>() != Checksum(body->dump())) return "checksum mismatch";
  const auto ints = body->find("ints");
  const auto strings = body->find("strings");
  if (ints == body->end() || !ints->is_object() || strings == body->end() || !strings->is_object()) return "truncated";
  ReadSection(*ints, true, declared, out, dropped);
  ReadSection(*strings, false, declared, out, dropped);
  return "";
}

bool LooksLikeOurs(std::string_view text) { return text.find(kFormat) != std::string_view::npos; }

bool IsUtf8(std::string_view s) {
  char32_t cp;
  for (size_t i = 0, n; i < s.size(); i += n)
    if ((n = utf8::WellFormedAt(s, i, cp)) == 0) return false;
  return true;
}

std::string ToUtf8(std::string_view s) {
  if (IsUtf8(s)) return std::string(s);
  return json::parse(Quoted(s)).get<std::string>();
}

}  // namespace prefs
