/*
 * Turns console text into words, words into typed values, and compares two values under an
 * operator. Split cuts a line into words, and ParseValue reads them from the cursor `at`, moving
 * it past what it used, so that several values can be read from one line in turn. Scene paths are
 * resolved from a word's raw form, all other values are read from its unquoted text. Splitting and
 * parsing values report a failure by returning false with the reason in `why`; the number readers
 * and Compare return false alone.
 */
#include "app/ConsoleValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/ConsolePath.h"
#include "platform/Describe.h"

// Words are appended to `out`, which is not cleared first; on an unterminated quote the words
// before it are already in there.
bool Split(const std::string& line, std::vector<Word>& out, std::string& why) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // Blanks at the end of the line would otherwise add an empty word.
    if (i >= line.size()) break;
    Word w;
    bool inQuote = false;
    // A quote may open in the middle of a word: `a"b c"d` is one word with the text `ab cd`.
    while (i < line.size() && (inQuote || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
      const char c = line[i];
      w.raw += c;
      if (c == '"') {
        inQuote = !inQuote;
        // Stays set after the closing quote, so `""` is told from a missing word and a quoted `$x`
        // or `null` loses its special meaning.
        w.quoted = true;
      } else if (inQuote && c == '\\' && i + 1 < line.size()) {
        // Both characters go into the raw form, only the second into the text, so an escaped quote
        // does not end the quoted part.
        w.raw += line[++i];
        w.text += line[i];
      } else {
        w.text += c;
      }
      ++i;
    }
    if (inQuote) { why = "unterminated quote"; return false; }
    out.push_back(std::move(w));
  }
  return true;
}

bool ParseLong(const std::string& s, long& out) {
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  // Empty text also leaves `end` at the terminator and needs its own test; `12x` stops at the `x`
  // and is refused.
  return !s.empty() && *end == '\0' && errno != ERANGE;
}
bool ParseDouble(const std::string& s, double& out) {
  if (s == "nan") { out = NAN; return true; }
  if (s == "inf") { out = INFINITY; return true; }
  if (s == "-inf") { out = -INFINITY; return true; }
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0';
}

namespace {
/// A scene object, or the component of the member's class on it, from a path word.
bool ParseSceneRef(const Word& first, const FieldType& t, Value& out, std::string& why) {
  Place p;
  std::string path = first.raw;
  if (!ResolvePath(path, p, why)) return false;
  // A path to an object will do where a component is expected: the component of the member's class
  // is looked up on it.
  if (p.value.kind() == Kind::Object && t.kind == Kind::Component) {
    GameObject* go = p.value.asObject();
    Component* c = go ? go->GetComponent(t.cls()) : nullptr;
    if (!c) { why = "the object has no " + (t.cls() ? t.cls()->name : std::string("such")) + " component"; return false; }
    out = Value(InstanceRef{static_cast<void*>(c), c->type(), c->handle()});
    return true;
  }
  // None passes too: a path that holds nothing gives an empty reference.
  if (p.value.kind() != Kind::Object && p.value.kind() != Kind::Component && p.value.kind() != Kind::None) {
    why = "expected a scene object";
    return false;
  }
  out = p.value;
  return true;
}
}  // namespace

bool ParseValue(const std::vector<Word>& w, size_t& at, const FieldType& t, Value& out, std::string& why) {
  if (at >= w.size()) { why = "missing value"; return false; }
  const Word& first = w[at];
  // `$path` stands for the value the path holds now, in that value's own kind whatever `t` is. A
  // lone `$` is ordinary text.
  if (!first.quoted && first.text.size() > 1 && first.text[0] == '$') {
    Place p;
    if (!ResolvePath(first.raw.substr(1), p, why)) return false;
    out = p.value;
    ++at;
    return true;
  }
  // For a string member `null` is not special and reads as those four letters.
  if (!first.quoted && first.text == "null" &&
      (t.kind == Kind::Object || t.kind == Kind::Component || t.kind == Kind::Asset || t.kind == Kind::None)) {
    out = Value();
    ++at;
    return true;
  }
  // Takes one word per number, so a vector spans several words. On failure `at` stays on the word
  // that is not a number, past those already read.
  auto number = [&](double& d) {
    if (at >= w.size() || !ParseDouble(w[at].text, d)) { why = "expected a number"; return false; }
    ++at;
    return true;
  };
  double d[4];
  switch (t.kind) {
    case Kind::Bool:
      if (first.text != "true" && first.text != "false") { why = "expected true or false"; return false; }
      out = first.text == "true";
      ++at;
      return true;
    case Kind::Int: {
      long n;
      if (!ParseLong(first.text, n)) { why = "expected a whole number"; return false; }
      out = int64_t(n);
      ++at;
      return true;
    }
    case Kind::Float:
      if (!number(d[0])) return false;
      out = d[0];
      return true;
    case Kind::String:
      out = first.text;
      ++at;
      return true;
    case Kind::Vec2:
      if (!number(d[0]) || !number(d[1])) return false;
      out = Vector2(d[0], d[1]);
      return true;
    case Kind::Vec3:
      if (!number(d[0]) || !number(d[1]) || !number(d[2])) return false;
      out = Vector3(d[0], d[1], d[2]);
      return true;
    case Kind::Vec4: case Kind::Quat: case Kind::Color: case Kind::Rect:
      for (double& x : d)
        if (!number(x)) return false;
      // The fourth number goes first into the constructor: `1 2 3 4` becomes Quaternion(4, 1, 2,
      // 3).
      if (t.kind == Kind::Quat) out = Quaternion(float(d[3]), float(d[0]), float(d[1]), float(d[2]));
      else if (t.kind == Kind::Color) out = Color(float(d[0]), float(d[1]), float(d[2]), float(d[3]));
      else if (t.kind == Kind::Rect) out = Rect(float(d[0]), float(d[1]), float(d[2]), float(d[3]));
      else out = Vector4(d[0], d[1], d[2], d[3]);
      return true;
    case Kind::Object:
    case Kind::Component:
      if (!ParseSceneRef(first, t, out, why)) return false;
      ++at;
      return true;
    case Kind::Asset: {
      if (!t.findAsset) { why = "this member takes no value from a script"; return false; }
      const AssetRef a = t.findAsset(first.text);
      if (!a.ptr) { why = "no " + std::string(t.asset) + " named " + first.text; return false; }
      out = Value(a);
      ++at;
      return true;
    }
    default:
      why = "this member cannot be given a value";
      return false;
  }
}

bool Compare(const Value& a, const std::string& op, const Value& b, bool& ok) {
  // An operator that matches none of the tests ends up as `>=`, so `op` must be one that IsOp
  // accepts.
  auto order = [&](auto x, auto y) {
    if (op == "==") return x == y;
    if (op == "!=") return x != y;
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    return x >= y;
  };
  auto close = [](double x, double y) {
    // NaN equals NaN here, so that a script can expect `nan`. Infinities are compared directly, as
    // their difference would be NaN.
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
    if (std::isinf(x) || std::isinf(y)) return x == y;
    return std::fabs(x - y) <= 1e-4;
  };
  const Kind ka = a.kind(), kb = b.kind();
  const bool numA = ka == Kind::Int || ka == Kind::Float, numB = kb == Kind::Int || kb == Kind::Float;
  if (numA && numB) {
    // Two whole numbers are compared exactly, without the tolerance or the rounding of large
    // values to double.
    if (ka == Kind::Int && kb == Kind::Int) { ok = order(a.asInt(), b.asInt()); return true; }
    const double x = a.asFloat(), y = b.asFloat();
    // The tolerance holds for the orderings too: 1.00005 against 1 is `==`, `<=` and `>=`, but not
    // `>`.
    const bool eq = close(x, y);
    if (op == "==") ok = eq;
    else if (op == "!=") ok = !eq;
    else if (op == "<=") ok = eq || x < y;
    else if (op == ">=") ok = eq || x > y;
    else if (op == "<") ok = !eq && x < y;
    else ok = !eq && x > y;
    return true;
  }
  // Strings are ordered character by character, so `10` comes before `9`.
  if (ka == Kind::String && kb == Kind::String) { ok = order(a.asString(), b.asString()); return true; }
  // The kinds below have no order; `ok` is left as it was.
  if (op != "==" && op != "!=") return false;
  bool eq;
  if (ka == Kind::Vec3 && kb == Kind::Vec3) {
    eq = close(a.asVec3().x, b.asVec3().x) && close(a.asVec3().y, b.asVec3().y) && close(a.asVec3().z, b.asVec3().z);
  } else if (ka == Kind::Vec2 && kb == Kind::Vec2) {
    eq = close(a.asVec2().x, b.asVec2().x) && close(a.asVec2().y, b.asVec2().y);
  } else if ((ka == Kind::Vec4 || ka == Kind::Color || ka == Kind::Rect || ka == Kind::Quat) && ka == kb) {
    // Equal texts settle it; otherwise the numbers are read back from both texts and compared pair
    // by pair within the tolerance.
    eq = a.ToString() == b.ToString();
    if (!eq) {
      std::istringstream sa(a.ToString()), sb(b.ToString());
      double x, y;
      eq = true;
      while (sa >> x && sb >> y) eq = eq && close(x, y);
    }
  } else if (ka == Kind::Bool && kb == Kind::Bool) {
    eq = a.asBool() == b.asBool();
  } else if ((ka == Kind::Object || ka == Kind::None) && (kb == Kind::Object || kb == Kind::None)) {
    eq = a.asObject() == b.asObject();
  } else if ((ka == Kind::Component || ka == Kind::None) && (kb == Kind::Component || kb == Kind::None)) {
    // Compares what the handles resolve to now, not the stored pointers; None goes in as an empty
    // handle.
    eq = Object::Resolve(a.isNone() ? Handle{} : a.asInstance().handle) ==
         Object::Resolve(b.isNone() ? Handle{} : b.asInstance().handle);
  } else if ((ka == Kind::Asset || ka == Kind::None) && (kb == Kind::Asset || kb == Kind::None)) {
    eq = (ka == Kind::None ? nullptr : a.asAsset().ptr) == (kb == Kind::None ? nullptr : b.asAsset().ptr);
  } else {
    return false;
  }
  ok = op == "==" ? eq : !eq;
  return true;
}

bool IsOp(const std::string& s) { return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">="; }
