#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/ConsolePath.h"
#include "engine/DevHooks.h"
#include "engine/Engine.h"
#include "platform/Describe.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Screen.h"

namespace {

/// Largest `screen` side: the screen's pixels must fit the capture's pixel buffer and the GL limits.
constexpr long kMaxScreenSide = 8192;

struct Word {
  std::string text;  ///< without quotes and escapes
  std::string raw;   ///< as written (paths keep their quotes)
  bool quoted = false;
};

/// Splits a line into words; a double-quoted part may hold spaces (`\"` and `\\` escape inside quotes).
bool Split(const std::string& line, std::vector<Word>& out, std::string& why) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    Word w;
    bool inQuote = false;
    while (i < line.size() && (inQuote || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
      const char c = line[i];
      w.raw += c;
      if (c == '"') {
        inQuote = !inQuote;
        w.quoted = true;
      } else if (inQuote && c == '\\' && i + 1 < line.size()) {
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

enum class Status { Ok, Fail, Error };

struct Runner {
  Engine& engine;
  Backend& backend;
  int line = 0;
  std::string command;
  std::vector<std::string> logLines;  // written since the previous `log`
  bool autopilot = false;
  long framesLeft = -1;  // frames the script may still run; -1: no limit (see RunScenario)
  bool quit = false;     // the window was closed: the script ends
  std::string breach;    // the first breach of the whole-run checks (`check run on`): no frame runs after it

  Status Error(const std::string& why) {
    std::printf("ERROR line %d: %s\n", line, why.c_str());
    return Status::Error;
  }
  Status Fail(const std::string& actual) {
    std::printf("FAIL line %d: %s\n", line, command.c_str());
    if (!actual.empty()) std::printf("  actual: %s\n", actual.c_str());
    return Status::Fail;
  }

  void Collect() {
    for (std::string& l : Log::TakeNew()) logLines.push_back(std::move(l));
  }

  /// Runs one frame; false (and nothing run) once the frame limit is spent.
  bool RunFrame() {
    if (framesLeft == 0 || !breach.empty()) return false;
    if (framesLeft > 0) --framesLeft;
    if (!backend.PollInput()) {  // the player closed the window
      quit = true;
      return false;
    }
    engine.Frame(backend.FrameTime());
    Collect();
    if (DevHooks::Get().runBreach) breach = DevHooks::Get().runBreach();
    return breach.empty();
  }
  Status FrameLimit() {
    if (!breach.empty()) return Fail("check run: " + breach);
    return Error(quit ? "the window was closed" : "the frame limit of TH_FUZZ_MAX_FRAMES is reached");
  }

  /// A whole number that fits a long (strtol would saturate one that does not).
  static bool ParseLong(const std::string& s, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && errno != ERANGE;
  }
  static bool ParseDouble(const std::string& s, double& out) {
    if (s == "nan") { out = NAN; return true; }
    if (s == "inf") { out = INFINITY; return true; }
    if (s == "-inf") { out = -INFINITY; return true; }
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0';
  }

  /// Reads words[at…] as a value of type `t`; advances `at`.
  bool ParseValue(const std::vector<Word>& w, size_t& at, const FieldType& t, Value& out, std::string& why) {
    if (at >= w.size()) { why = "missing value"; return false; }
    const Word& first = w[at];
    if (!first.quoted && first.text.size() > 1 && first.text[0] == '$') {
      Place p;
      if (!ResolvePath(first.raw.substr(1), p, why)) return false;
      out = p.value;
      ++at;
      return true;
    }
    if (!first.quoted && first.text == "null" &&
        (t.kind == Kind::Object || t.kind == Kind::Component || t.kind == Kind::Asset || t.kind == Kind::None)) {
      out = Value();
      ++at;
      return true;
    }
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
        if (t.kind == Kind::Quat) out = Quaternion(float(d[3]), float(d[0]), float(d[1]), float(d[2]));
        else if (t.kind == Kind::Color) out = Color(float(d[0]), float(d[1]), float(d[2]), float(d[3]));
        else if (t.kind == Kind::Rect) out = Rect(float(d[0]), float(d[1]), float(d[2]), float(d[3]));
        else out = Vector4(d[0], d[1], d[2], d[3]);
        return true;
      case Kind::Object:
      case Kind::Component: {
        Place p;
        std::string path = first.raw;
        if (!ResolvePath(path, p, why)) return false;
        ++at;
        if (p.value.kind() == Kind::Object && t.kind == Kind::Component) {
          GameObject* go = p.value.asObject();
          Component* c = go ? go->GetComponent(t.cls()) : nullptr;
          if (!c) { why = "the object has no " + (t.cls() ? t.cls()->name : std::string("such")) + " component"; return false; }
          out = Value(InstanceRef{static_cast<void*>(c), c->type(), c->handle()});
          return true;
        }
        if (p.value.kind() != Kind::Object && p.value.kind() != Kind::Component && p.value.kind() != Kind::None) {
          why = "expected a scene object";
          return false;
        }
        out = p.value;
        return true;
      }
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

  /// Compares `actual OP expected`; floats within 1e-4.
  static bool Compare(const Value& a, const std::string& op, const Value& b, bool& ok) {
    auto order = [&](auto x, auto y) {
      if (op == "==") return x == y;
      if (op == "!=") return x != y;
      if (op == "<") return x < y;
      if (op == "<=") return x <= y;
      if (op == ">") return x > y;
      return x >= y;
    };
    auto close = [](double x, double y) {
      if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
      if (std::isinf(x) || std::isinf(y)) return x == y;
      return std::fabs(x - y) <= 1e-4;
    };
    const Kind ka = a.kind(), kb = b.kind();
    const bool numA = ka == Kind::Int || ka == Kind::Float, numB = kb == Kind::Int || kb == Kind::Float;
    if (numA && numB) {
      if (ka == Kind::Int && kb == Kind::Int) { ok = order(a.asInt(), b.asInt()); return true; }
      const double x = a.asFloat(), y = b.asFloat();
      const bool eq = close(x, y);
      if (op == "==") ok = eq;
      else if (op == "!=") ok = !eq;
      else if (op == "<=") ok = eq || x < y;
      else if (op == ">=") ok = eq || x > y;
      else if (op == "<") ok = !eq && x < y;
      else ok = !eq && x > y;
      return true;
    }
    if (ka == Kind::String && kb == Kind::String) { ok = order(a.asString(), b.asString()); return true; }
    if (op != "==" && op != "!=") return false;
    bool eq;
    if (ka == Kind::Vec3 && kb == Kind::Vec3) {
      eq = close(a.asVec3().x, b.asVec3().x) && close(a.asVec3().y, b.asVec3().y) && close(a.asVec3().z, b.asVec3().z);
    } else if (ka == Kind::Vec2 && kb == Kind::Vec2) {
      eq = close(a.asVec2().x, b.asVec2().x) && close(a.asVec2().y, b.asVec2().y);
    } else if ((ka == Kind::Vec4 || ka == Kind::Color || ka == Kind::Rect || ka == Kind::Quat) && ka == kb) {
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

  static bool IsOp(const std::string& s) { return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">="; }

  /// `PATH OP VALUE…` from words[at…]: evaluates the comparison now.
  Status Evaluate(const std::vector<Word>& w, size_t at, size_t end, bool& holds, std::string& actual) {
    if (end - at < 3 || !IsOp(w[at + 1].text)) return Error("expected PATH OP VALUE");
    Place p;
    std::string why;
    if (!ResolvePath(w[at].raw, p, why)) return Error(why);
    FieldType t = p.type;
    if (t.kind == Kind::List || t.kind == Kind::Plain) return Error("cannot compare " + w[at].raw);
    size_t v = at + 2;
    Value expected;
    if (!ParseValue(w, v, t, expected, why)) return Error(why);
    if (v != end) return Error("unexpected words after the value");
    if (!Compare(p.value, w[at + 1].text, expected, holds)) return Error("cannot compare these values with " + w[at + 1].text);
    actual = p.value.ToString();
    return Status::Ok;
  }

  bool LogHas(const std::string& text) const {
    for (const std::string& l : logLines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  long LogCount(const std::string& text) const {
    long n = 0;
    for (const std::string& l : logLines)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }

  Status Load(const Word& w) {
    long index;
    if (ParseLong(w.text, index) && index != int(index)) return Error("no scene with build index " + w.text);
    const bool ok = ParseLong(w.text, index) ? engine.LoadNow(int(index)) : engine.LoadNow(w.text);
    Collect();
    return ok ? Status::Ok : Error(engine.lastError());
  }

  Status Call(const std::vector<Word>& w) {
    if (w.size() < 2) return Error("call needs an operation path");
    InstanceRef target;
    const OpInfo* op = nullptr;
    std::string why;
    if (!ResolveOperation(w[1].raw, target, op, why)) return Error(why);
    std::vector<Value> args;
    size_t at = 2;
    for (const FieldType& t : op->args) {
      Value v;
      if (!ParseValue(w, at, t, v, why)) return Error(why);
      args.push_back(std::move(v));
    }
    if (at != w.size()) return Error("too many arguments for " + op->name);
    if (!op->invoke(target.ptr, args.data(), args.size())) return Error("arguments of the wrong type for " + op->name);
    Collect();
    return Status::Ok;
  }

  Status Expect(const std::vector<Word>& w) {
    if (w.size() < 2) return Error("expect what?");
    const std::string& what = w[1].text;
    if (what == "scene" && w.size() == 3 && !w[1].quoted) {
      long n;
      if (!ParseLong(w[2].text, n)) return Error("expect scene takes a build index");
      return engine.scene().index == n ? Status::Ok : Fail("scene " + std::to_string(engine.scene().index));
    }
    if (what == "pref" && w.size() >= 4 && !w[1].quoted) {
      std::string actual;
      const bool has = Prefs::Describe(w[2].text, actual);
      if (w[3].text == "missing" && w.size() == 4) return has ? Fail(actual) : Status::Ok;
      if (w[3].text != "==" || w.size() != 5) return Error("expect pref KEY == VALUE or expect pref KEY missing");
      if (!has) return Fail("missing");
      const std::string& v = w[4].text;
      const std::string asString = Value(v).ToString();
      return actual == v || actual == asString ? Status::Ok : Fail(actual);
    }
    if ((what == "log" || what == "nolog") && w.size() == 3 && !w[1].quoted) {
      Collect();
      const bool has = LogHas(w[2].text);
      return has == (what == "log") ? Status::Ok : Fail(has ? "found" : "not found");
    }
    if (what == "logcount" && w.size() == 5 && !w[1].quoted) {
      Collect();
      long n;
      if (!IsOp(w[3].text) || !ParseLong(w[4].text, n)) return Error("expect logcount \"TEXT\" OP N");
      bool ok;
      Compare(Value(int64_t(LogCount(w[2].text))), w[3].text, Value(int64_t(n)), ok);
      return ok ? Status::Ok : Fail(std::to_string(LogCount(w[2].text)));
    }
    bool holds;
    std::string actual;
    const Status s = Evaluate(w, 1, w.size(), holds, actual);
    if (s != Status::Ok) return s;
    return holds ? Status::Ok : Fail(actual);
  }

  Status Until(const std::vector<Word>& w) {
    if (w.size() < 5 || w[w.size() - 2].text != "max") return Error("until … max N");
    long max;
    if (!ParseLong(w.back().text, max) || max < 0) return Error("max takes a whole number");
    if (w[1].text == "scene" && !w[1].quoted && w.size() == 5) {
      long n;
      if (!ParseLong(w[2].text, n)) return Error("until scene takes a build index");
      for (long f = 0; engine.scene().index != n; ++f) {
        if (f >= max) return Fail("scene " + std::to_string(engine.scene().index));
        if (!RunFrame()) return FrameLimit();
      }
      return Status::Ok;
    }
    for (long f = 0;; ++f) {
      bool holds;
      std::string actual;
      const Status s = Evaluate(w, 1, w.size() - 2, holds, actual);
      if (s != Status::Ok) return s;
      if (holds) return Status::Ok;
      if (f >= max) return Fail(actual);
      if (!RunFrame()) return FrameLimit();
    }
  }

  Status Prefs_(const std::vector<Word>& w) {
    if (w.size() == 2 && w[1].text == "clear") { Prefs::DeleteAll(); return Status::Ok; }
    if (w.size() == 3 && w[1].text == "delete") { Prefs::DeleteKey(w[2].text); return Status::Ok; }
    if (w.size() == 5 && w[1].text == "set") {
      if (w[3].text == "int") {
        long n;
        if (!ParseLong(w[4].text, n) || n != int(n)) return Error("prefs set KEY int takes a whole number of 32 bits");
        Prefs::SetInt(w[2].text, int(n));
        return Status::Ok;
      }
      if (w[3].text == "string") { Prefs::SetString(w[2].text, w[4].text); return Status::Ok; }
    }
    return Error("prefs clear | prefs set KEY int|string V | prefs delete KEY");
  }

  Status Execute(const std::vector<Word>& w) {
    const std::string& c = w[0].text;
    long n = 0;
    double d = 0;
    std::string why;
    if (c == "seed" && w.size() == 2 && ParseLong(w[1].text, n)) { Random::Seed(uint64_t(n)); return Status::Ok; }
    if (c == "screen" && w.size() == 3) {
      long h;
      if (!ParseLong(w[1].text, n) || !ParseLong(w[2].text, h) || n < 1 || h < 1 || n > kMaxScreenSide ||
          h > kMaxScreenSide)
        return Error("screen W H: whole numbers from 1 to " + std::to_string(kMaxScreenSide));
      backend.SetScreenSize(int(n), int(h));
      return Status::Ok;
    }
    if (c == "dt" && w.size() == 2 && ParseDouble(w[1].text, d) && d >= 0 && d <= FLT_MAX) {
      backend.SetFrameTime(float(d));
      return Status::Ok;
    }
    if (c == "prefs") return Prefs_(w);
    if (c == "load" && w.size() == 2) return Load(w[1]);
    if (c == "frames" && w.size() == 2 && ParseLong(w[1].text, n) && n >= 0) {
      for (long i = 0; i < n; ++i)
        if (!RunFrame()) return FrameLimit();
      return Status::Ok;
    }
    if (c == "until") return Until(w);
    if (c == "tilt" && w.size() == 4) {
      double x, y, z;
      if (!ParseDouble(w[1].text, x) || !ParseDouble(w[2].text, y) || !ParseDouble(w[3].text, z)) return Error("tilt X Y Z");
      Input::SetSensorReading(Vector3(x, y, z));
      return Status::Ok;
    }
    if (c == "autopilot" && w.size() == 2 && (w[1].text == "on" || w[1].text == "off")) {
      if (!DevHooks::Get().autopilot) return Error("the autopilot is not available");
      DevHooks::Get().autopilot(w[1].text == "on");
      return Status::Ok;
    }
    if (c == "check" && w.size() == 3 && w[1].text == "run" && (w[2].text == "on" || w[2].text == "off")) {
      if (!DevHooks::Get().runChecks) return Error("the run checks are not available");
      std::string summary;
      const std::string missing = DevHooks::Get().runChecks(w[2].text == "on", summary);
      std::fputs(summary.c_str(), stdout);
      return missing.empty() ? Status::Ok : Fail("check run: " + missing);
    }
    if (c == "back" && w.size() == 1) { Input::state().backDown = true; return Status::Ok; }
    if (c == "key" && w.size() == 3 && (w[1].text == "down" || w[1].text == "up")) {
      const bool down = w[1].text == "down";
      if (const auto key = Input::KeyNamed(w[2].text)) {
        Input::SetKey(*key, down);
        return Status::Ok;
      }
      // Any other key by the window's name ("J", "Space", "Left"): as the window passes it on, through the
      // player's bindings and else the game's own keys; a key that means nothing does nothing.
      if (Input::SetNamedKey(w[2].text, down)) return Status::Ok;
      std::string lower(w[2].text);
      for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      if (const auto key = Input::KeyNamed(lower)) Input::SetKey(*key, down);
      return Status::Ok;
    }
    if (c == "tap" && w.size() == 3) {
      double x, y;
      if (!ParseDouble(w[1].text, x) || !ParseDouble(w[2].text, y)) return Error("tap X Y");
      // The reference canvas as the game's layouts fit it into the screen.
      const Rect fit = Screen::FitReference(768, 1024);
      const Vector2 p(fit.x + float(x) * fit.width / 768.f, fit.y + float(y) * fit.height / 1024.f);
      Input::state().pointer = p;
      Input::state().events.push_back({Input::PointerEvent::Down, p});
      Input::state().events.push_back({Input::PointerEvent::Up, p});
      return Status::Ok;
    }
    if (c == "pointer" && ((w.size() == 4 && w[1].text == "down") || (w.size() == 2 && w[1].text == "up"))) {
      // A press that stays down (a finger holding an on-screen button) until `pointer up`.
      Input::State& in = Input::state();
      if (w[1].text == "down") {
        double x, y;
        if (!ParseDouble(w[2].text, x) || !ParseDouble(w[3].text, y)) return Error("pointer down X Y");
        in.pointer = Vector2(float(x) * Screen::width() / 768.f, float(y) * Screen::height() / 1024.f);
      }
      in.pointerHeld = w[1].text == "down";
      in.events.push_back({in.pointerHeld ? Input::PointerEvent::Down : Input::PointerEvent::Up, in.pointer});
      return Status::Ok;
    }
    if (c == "type" && w.size() == 2) {  // text typed during the next frame, as a keyboard types it
      Input::state().typed += w[1].text;
      return Status::Ok;
    }
    if (c == "click" && w.size() == 2) return Click(w[1].text);
    if (c == "call") return Call(w);
    if (c == "add" && w.size() == 3) {
      Place p;
      if (!ResolvePath(w[1].raw, p, why)) return Error(why);
      GameObject* go = p.value.asObject();
      const TypeInfo* t = Registry::Get().Find(w[2].text);
      if (!go) return Error("add needs a scene object");
      if (!t || !t->isComponent || !t->createComponent) return Error("unknown component class " + w[2].text);
      engine.AwakeAndStart(*go->AddComponent(t));
      Collect();
      return Status::Ok;
    }
    if (c == "send" && (w.size() == 3 || w.size() == 4)) {
      Place p;
      if (!ResolvePath(w[1].raw, p, why)) return Error(why);
      GameObject* go = p.value.asObject();
      if (!go) return Error("send needs a scene object");
      Value arg;
      if (w.size() == 4) {
        // The argument is read as the type of the first receiver's operation of that name.
        const OpInfo* op = nullptr;
        for (const auto& comp : go->components())
          if ((op = comp->type()->FindOp(w[2].text)) && op->args.size() == 1) break;
        if (!op || op->args.size() != 1) return Error("no operation " + w[2].text + " with one argument on @" + go->name);
        size_t at = 3;
        if (!ParseValue(w, at, op->args[0], arg, why)) return Error(why);
      }
      SendMessage(go, w[2].text, arg);
      Collect();
      return Status::Ok;
    }
    if (c == "set" && w.size() >= 3) {
      Place p;
      if (!ResolvePath(w[1].raw, p, why)) return Error(why);
      if (!p.set) return Error(w[1].raw + " cannot be written");
      size_t at = 2;
      Value v;
      if (!ParseValue(w, at, p.type, v, why)) return Error(why);
      if (at != w.size()) return Error("unexpected words after the value");
      if (!p.set(v)) return Error("wrong type of value for " + w[1].raw);
      return Status::Ok;
    }
    if (c == "get" && w.size() == 2) {
      Place p;
      if (!ResolvePath(w[1].raw, p, why)) return Error(why);
      std::printf("%s = %s\n", w[1].raw.c_str(), p.value.ToString().c_str());
      return Status::Ok;
    }
    if (c == "scene" && w.size() == 1) {
      std::printf("scene %d %s\n", engine.scene().index, Value(engine.scene().name).ToString().c_str());
      return Status::Ok;
    }
    if (c == "pref" && w.size() == 2) {
      std::string v;
      if (Prefs::Describe(w[1].text, v)) std::printf("pref %s = %s\n", w[1].text.c_str(), v.c_str());
      else std::printf("pref %s missing\n", w[1].text.c_str());
      return Status::Ok;
    }
    if (c == "log" && w.size() == 1) {
      Collect();
      for (const std::string& l : logLines) std::printf("log: %s\n", l.c_str());
      logLines.clear();
      return Status::Ok;
    }
    if (c == "ads" && w.size() == 2) {
      const std::string& a = w[1].text;
      if (a != "fill" && a != "empty" && a != "fail-show" && a != "close") return Error("ads fill|empty|fail-show|close");
      if (!DevHooks::Get().ads || !DevHooks::Get().ads(a)) return Error("the demo advert network is not available");
      return Status::Ok;
    }
    if (c == "signin" && w.size() == 2) {
      const std::string& a = w[1].text;
      if (a != "ok" && a != "fail" && a != "never") return Error("signin ok|fail");
      if (!DevHooks::Get().signin || !DevHooks::Get().signin(a)) return Error("the game services are not available");
      return Status::Ok;
    }
    if (c == "screenshot" && w.size() == 2) {
      if (!DevHooks::Get().screenshot || !DevHooks::Get().screenshot(w[1].text)) return Error("cannot write " + w[1].text);
      return Status::Ok;
    }
    if (c == "expect") return Expect(w);
    return Error("unknown command: " + command);
  }

  Status Click(const std::string& name) {
    GameObject* go = nullptr;
    for (const auto& o : engine.scene().objects())
      if (o->alive() && o->name == name && (!go || (o->activeInHierarchy() && !go->activeInHierarchy()))) go = o.get();
    if (!go) return Error("no scene object named " + name);
    const TypeInfo* button = Registry::Get().Find("Button");
    Component* b = button ? go->GetComponent(button) : nullptr;
    if (!b) return Error("@" + name + " has no Button");
    const Vector3 s = go->transform().lossyScale();
    if (!go->activeInHierarchy() || !b->enabled || s.x == 0 || s.y == 0) return Fail("the button is not on screen");
    if (!Invoke(InstanceRef{static_cast<void*>(b), b->type(), b->handle()}, "Click")) return Error("@" + name + " cannot be clicked");
    Collect();
    return Status::Ok;
  }
};

}  // namespace

int RunScenario(Engine& engine, Backend& backend, const std::string& path) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    file.open(path);
    if (!file) {
      std::printf("ERROR line 0: cannot read %s\n", path.c_str());
      return 2;
    }
    in = &file;
  }
  Runner r{engine, backend, 0, {}, {}, false, -1, false, {}};
  backend.SetFrameTime(1.f / 60.f);  // a script's frames are 1/60 s until it says otherwise, in a window too
  // The fuzzer bounds the work of one script by the frames it may run in all; a script that asks for more
  // ends with an error, as if it were malformed.
  if (const char* max = std::getenv("TH_FUZZ_MAX_FRAMES"); max && *max) r.framesLeft = std::max(0L, std::atol(max));
  std::string text;
  while (std::getline(*in, text)) {
    ++r.line;
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    r.command = text.substr(first);
    while (!r.command.empty() && (r.command.back() == '\r' || r.command.back() == ' ')) r.command.pop_back();
    std::vector<Word> words;
    std::string why;
    if (!Split(r.command, words, why)) {
      r.Error(why);
      return 2;
    }
    const Status s = r.Execute(words);
    std::fflush(stdout);
    if (s == Status::Fail) return 1;
    if (s == Status::Error) return 2;
  }
  // A folder opens but cannot be read; a read error ends the lines early: neither is an empty script.
  if (in->bad()) {
    std::printf("ERROR line %d: cannot read %s\n", r.line, path.c_str());
    return 2;
  }
  return 0;
}
