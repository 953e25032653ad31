/*
 * Drives the game from a text script, read from a file or standard input: each line is split into
 * words and matched against a command table, whose row names the handler to run. The handlers
 * change or question the live engine between frames; only `frames` and `until` let frames pass,
 * both through one function that also enforces the frame limit and the run and screen checks.
 * Handlers share the log lines gathered so far and the first breach, and report by status. The
 * first failed or malformed line ends the script, and the exit value tells the two apart.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/ConsolePath.h"
#include "app/ConsoleValues.h"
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

// Fail means the script was understood but the game did not do what it asked (exit value 1); Error
// means the line could not be carried out (exit value 2). Unmatched stays inside the dispatch:
// Execute turns it into an Error.
enum class Status { Ok, Fail, Error, Unmatched };
using Words = std::vector<Word>;

// Holds what must last from one script line to the next. The engine and backend are held by
// reference, so both must outlive it.
struct Runner {
  Engine& engine;
  Backend& backend;
  int line = 0;
  std::string command;
  std::vector<std::string> logLines;  // written since the previous `log`
  bool autopilot = false;
  long framesLeft = -1;  // frames the script may still run; -1: no limit (see RunScenario)
  bool quit = false;     // the window was closed: the script ends
  std::string breach;    // the first breach of the run or screen checks (`check run on`, `check screens on`): no frame runs after it

  // Prints at once and hands back the status, so a handler can end with `return Error(...)`.
  // Calling it without returning would print an error and let the script go on.
  Status Error(const std::string& why) {
    std::printf("ERROR line %d: %s\n", line, why.c_str());
    return Status::Error;
  }
  // Repeats the script line as it was written; the second line appears only when there is a value
  // to show.
  Status Fail(const std::string& actual) {
    std::printf("FAIL line %d: %s\n", line, command.c_str());
    if (!actual.empty()) std::printf("  actual: %s\n", actual.c_str());
    return Status::Fail;
  }

  // Must run after whatever may have logged and before logLines is read, or the newest lines are
  // missed. Lines stay until `log` prints them, so several `expect log` lines can match the same
  // one.
  void Collect() {
    for (std::string& l : Log::TakeNew()) logLines.push_back(std::move(l));
  }

  /// Runs one frame; false (and nothing run) once the frame limit is spent.
  bool RunFrame() {
    // A breach is never cleared, so one bad frame blocks every later one. With a limit of 2, two
    // calls run a frame and the third returns false; -1 passes both this test and the countdown
    // below.
    if (framesLeft == 0 || !breach.empty()) return false;
    if (framesLeft > 0) --framesLeft;
    // Input is polled before the frame so that the frame sees it. A closed window still uses up
    // one frame of the limit, as the count has already gone down.
    if (!backend.PollInput()) {  // the player closed the window
      quit = true;
      return false;
    }
    engine.Frame(backend.FrameTime());
    Collect();
    // The checks look at the frame just finished. The run check goes first and the screen check is
    // asked only while no breach is held, so the earliest one is kept; an empty answer means
    // nothing was breached. Here false means that the frame did run.
    if (const auto& run = DevHooks::Get().runBreach; run && breach.empty())
      if (std::string b = run(); !b.empty()) breach = "check run: " + b;
    if (const auto& screens = DevHooks::Get().screenBreach; screens && breach.empty()) breach = screens();
    return breach.empty();
  }
  // Explains a false from RunFrame. The breach is tested first because it is a failure of the
  // game, while a closed window or a spent limit is an Error.
  Status FrameLimit() {
    if (!breach.empty()) return Fail(breach);
    return Error(quit ? "the window was closed" : "the frame limit of TH_FUZZ_MAX_FRAMES is reached");
  }

  /// `PATH OP VALUE…` from words[at…]: evaluates the comparison now.
  Status Evaluate(const std::vector<Word>& w, size_t at, size_t end, bool& holds, std::string& actual) {
    // The subtraction is unsigned, so `at` must not exceed `end`. `expect` passes 1 and at least
    // 2; `until` passes 1 and at least 3, having cut off `max N`.
    if (end - at < 3 || !IsOp(w[at + 1].text)) return Error("expected PATH OP VALUE");
    Place p;
    std::string why;
    if (!ResolvePath(w[at].raw, p, why)) return Error(why);
    FieldType t = p.type;
    if (t.kind == Kind::List || t.kind == Kind::Plain) return Error("cannot compare " + w[at].raw);
    size_t v = at + 2;
    Value expected;
    // ParseValue moves `v` past the words it used, reading them as the type of the place. It is
    // not told `end`, so the test that follows catches both leftover words and a value that ran on
    // into `max N`.
    if (!ParseValue(w, v, t, expected, why)) return Error(why);
    if (v != end) return Error("unexpected words after the value");
    if (!Compare(p.value, w[at + 1].text, expected, holds)) return Error("cannot compare these values with " + w[at + 1].text);
    // Filled only when the comparison was made; on an Error the caller must not use `holds` or
    // `actual`.
    actual = p.value.ToString();
    return Status::Ok;
  }

  // Plain substring search, with upper and lower case distinct.
  bool LogHas(const std::string& text) const {
    for (const std::string& l : logLines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  long LogCount(const std::string& text) const {
    long n = 0;
    for (const std::string& l : logLines)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }

  // A word that reads as a whole number is a build index, anything else a scene name.
  Status Load(const Word& w) {
    long index;
    // Where long is wider than int, a large index would be cut to another scene's number:
    // 4294967296 would become 0.
    if (ParseLong(w.text, index) && index != int(index)) return Error("no scene with build index " + w.text);
    const bool ok = ParseLong(w.text, index) ? engine.LoadNow(int(index)) : engine.LoadNow(w.text);
    // Gathered before the result is looked at, so that what a failed load logged is kept too.
    Collect();
    return ok ? Status::Ok : Error(engine.lastError());
  }

  // Arguments are read in the order of the operation's declared types, each taking as many words
  // as its type needs; `at` must then stand exactly at the end of the line.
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

  // The special forms need their keyword unquoted and the right count of words. Anything else
  // falls through to a comparison, so `expect scene == 3`, with four words, is read as a path
  // named scene.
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
      // The expected word may match as written or in the form in which Value prints a string, so
      // the script need not say which type the pref has.
      const std::string asString = Value(v).ToString();
      return actual == v || actual == asString ? Status::Ok : Fail(actual);
    }
    if ((what == "log" || what == "nolog") && w.size() == 3 && !w[1].quoted) {
      Collect();
      const bool has = LogHas(w[2].text);
      // For `nolog` the right side is false, so the line passes exactly when the text is absent.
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

  // Each form tests its condition before running a frame: one that already holds costs no frame,
  // and `max 2` allows three tests with two frames between them. `max 0` is a plain test.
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
    if (w[1].text == "advert" && !w[1].quoted && w.size() == 5) {
      const std::string& want = w[2].text;
      if (want != "none" && want != "up" && want != "done") return Error("until advert none|up|done max N");
      // A hook that is not installed tests false and must not be called; the other commands that
      // use DevHooks check in the same way.
      if (!DevHooks::Get().advertState) return Error("the demo advert network is not available");
      for (long f = 0;; ++f) {
        const std::string state = DevHooks::Get().advertState();
        if (state == want) return Status::Ok;
        if (f >= max) return Fail("advert " + state);
        if (!RunFrame()) return FrameLimit();
      }
    }
    for (long f = 0;; ++f) {
      bool holds;
      std::string actual;
      // The path is resolved anew on each pass, since a frame may replace the scene or its
      // objects. A path that does not resolve ends the wait with an Error at once, so `until`
      // cannot wait for an object to come into being.
      const Status s = Evaluate(w, 1, w.size() - 2, holds, actual);
      if (s != Status::Ok) return s;
      if (holds) return Status::Ok;
      if (f >= max) return Fail(actual);
      if (!RunFrame()) return FrameLimit();
    }
  }

  // The underscore keeps this method from hiding the class Prefs, which its body calls. Wrong
  // shapes return the usage text here instead of Unmatched.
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

  // ---- the commands; each takes the whole line's words, the command first ----
  // A handler returns Status::Unmatched for a shape of arguments it does not take: the line is then an
  // unknown command, as it is for a name no row has.

  Status Seed(const Words& w) {
    long n;
    if (!ParseLong(w[1].text, n)) return Status::Unmatched;
    // A negative seed is accepted and wraps: -1 becomes the largest 64-bit value.
    Random::Seed(uint64_t(n));
    return Status::Ok;
  }
  Status ScreenSize(const Words& w) {
    long width, height;
    // The limits are tested on the long values, before the casts to int, so an oversized number
    // cannot wrap into the range.
    if (!ParseLong(w[1].text, width) || !ParseLong(w[2].text, height) || width < 1 || height < 1 ||
        width > kMaxScreenSide || height > kMaxScreenSide)
      return Error("screen W H: whole numbers from 1 to " + std::to_string(kMaxScreenSide));
    backend.SetScreenSize(int(width), int(height));
    return Status::Ok;
  }
  Status FrameTime(const Words& w) {
    double d;
    // Written as a negation so that NaN, for which both comparisons are false, is refused. The
    // upper bound keeps the cast to float finite.
    if (!ParseDouble(w[1].text, d) || !(d >= 0 && d <= FLT_MAX)) return Status::Unmatched;
    backend.SetFrameTime(float(d));
    return Status::Ok;
  }
  Status Clock(const Words& w) {
    if (w[1].text != "real") return Status::Unmatched;
    backend.UseRealFrameTime();
    return Status::Ok;
  }
  Status LoadScene(const Words& w) { return Load(w[1]); }
  Status Frames(const Words& w) {
    long n;
    // Zero is allowed and runs nothing.
    if (!ParseLong(w[1].text, n) || n < 0) return Status::Unmatched;
    for (long i = 0; i < n; ++i)
      if (!RunFrame()) return FrameLimit();
    return Status::Ok;
  }
  Status Tilt(const Words& w) {
    double x, y, z;
    if (!ParseDouble(w[1].text, x) || !ParseDouble(w[2].text, y) || !ParseDouble(w[3].text, z)) return Error("tilt X Y Z");
    Input::SetSensorReading(Vector3(x, y, z));
    return Status::Ok;
  }
  Status Autopilot(const Words& w) {
    if (w[1].text != "on" && w[1].text != "off") return Status::Unmatched;
    if (!DevHooks::Get().autopilot) return Error("the autopilot is not available");
    DevHooks::Get().autopilot(w[1].text == "on");
    return Status::Ok;
  }
  Status CheckRun(const Words& w) {
    if (w[2].text != "on" && w[2].text != "off") return Status::Unmatched;
    if (w[1].text == "screens") {
      if (!DevHooks::Get().screenChecks) return Error("the screen checks are not available");
      std::string summary;
      DevHooks::Get().screenChecks(w[2].text == "on", summary);
      std::fputs(summary.c_str(), stdout);
      return Status::Ok;
    }
    if (w[1].text != "run") return Status::Unmatched;
    if (!DevHooks::Get().runChecks) return Error("the run checks are not available");
    std::string summary;
    // The hook's text names what the run lacked. The summary is printed before that text can fail
    // the line, so it is seen in either case.
    const std::string missing = DevHooks::Get().runChecks(w[2].text == "on", summary);
    std::fputs(summary.c_str(), stdout);
    return missing.empty() ? Status::Ok : Fail("check run: " + missing);
  }
  Status Back(const Words&) {
    Input::state().backDown = true;
    return Status::Ok;
  }
  Status Key(const Words& w) {
    if (w[1].text != "down" && w[1].text != "up") return Status::Unmatched;
    const bool down = w[1].text == "down";
    if (const auto key = Input::KeyNamed(w[2].text)) {
      Input::SetKey(*key, down);
      return Status::Ok;
    }
    // Any other key by the window's name ("J", "Space", "Left"): as the window passes it on, through the
    // player's bindings and else the game's own keys; a key that means nothing does nothing.
    if (Input::SetNamedKey(w[2].text, down)) return Status::Ok;
    // Reached only when the name was not taken as given; a lower-case try lets `LEFT` find `left`.
    // The cast matters because tolower is undefined for negative char values. A name unknown here
    // too still counts as Ok.
    std::string lower(w[2].text);
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (const auto key = Input::KeyNamed(lower)) Input::SetKey(*key, down);
    return Status::Ok;
  }
  // A point of the reference canvas as the game's layouts fit it into the screen.
  static Vector2 OnScreen(double x, double y) {
    // Scales from the 768 by 1024 canvas into the fitted rectangle and adds its offset. With a fit
    // at x 100, y 0, sized 384 by 512, the canvas point 384, 512 becomes 292, 256. Points outside
    // the canvas are not clamped.
    const Rect fit = Screen::FitReference(768, 1024);
    return {fit.x + float(x) * fit.width / 768.f, fit.y + float(y) * fit.height / 1024.f};
  }
  Status Tap(const Words& w) {
    double x, y;
    if (!ParseDouble(w[1].text, x) || !ParseDouble(w[2].text, y)) return Error("tap X Y");
    const Vector2 p = OnScreen(x, y);
    // Press and release are queued together with no frame between them, and pointerHeld is left
    // alone. Use `pointer down` and `pointer up` around `frames` for a press that lasts.
    Input::state().pointer = p;
    Input::state().events.push_back({Input::PointerEvent::Down, p});
    Input::state().events.push_back({Input::PointerEvent::Up, p});
    return Status::Ok;
  }
  // A press that stays down (a finger holding an on-screen button) until `pointer up`; `pointer move`
  // drags it (or moves a pointer that is up).
  Status Pointer(const Words& w) {
    Input::State& in = Input::state();
    const bool move = w[1].text == "move";
    if ((w[1].text == "down" || move) && w.size() == 4) {
      double x, y;
      if (!ParseDouble(w[2].text, x) || !ParseDouble(w[3].text, y)) return Error("pointer down|move X Y");
      in.pointer = OnScreen(x, y);
      // Leaves before the lines that set pointerHeld and queue an event, so a move neither presses
      // nor releases.
      if (move) return Status::Ok;
    } else if (w[1].text != "up" || w.size() != 2) {
      return Status::Unmatched;
    }
    in.pointerHeld = w[1].text == "down";
    // `up` takes no coordinates: it releases at the last pointer position, wherever `down`, `move`
    // or `tap` put it.
    in.events.push_back({in.pointerHeld ? Input::PointerEvent::Down : Input::PointerEvent::Up, in.pointer});
    return Status::Ok;
  }
  Status Type(const Words& w) {  // text typed during the next frame, as a keyboard types it
    // Appended, so two `type` lines with no frame between them add up.
    Input::state().typed += w[1].text;
    return Status::Ok;
  }
  Status ClickButton(const Words& w) { return Click(w[1].text); }
  Status Add(const Words& w) {
    Place p;
    std::string why;
    if (!ResolvePath(w[1].raw, p, why)) return Error(why);
    GameObject* go = p.value.asObject();
    const TypeInfo* t = Registry::Get().Find(w[2].text);
    if (!go) return Error("add needs a scene object");
    if (!t || !t->isComponent || !t->createComponent) return Error("unknown component class " + w[2].text);
    // The component is woken and started here and not left to a later frame, so the next script
    // line finds it ready.
    engine.AwakeAndStart(*go->AddComponent(t));
    Collect();
    return Status::Ok;
  }
  Status Send(const Words& w) {
    Place p;
    std::string why;
    if (!ResolvePath(w[1].raw, p, why)) return Error(why);
    GameObject* go = p.value.asObject();
    if (!go) return Error("send needs a scene object");
    Value arg;
    if (w.size() == 4) {
      // The argument is read as the type of the first receiver's operation of that name.
      const OpInfo* op = nullptr;
      // The assignment inside the test leaves `op` on the last component looked at when no break
      // happens. It may then be null or take another number of arguments, which is why both are
      // tested again after the loop.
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
  Status Set(const Words& w) {
    Place p;
    std::string why;
    if (!ResolvePath(w[1].raw, p, why)) return Error(why);
    // A place without a setter can be read but not written.
    if (!p.set) return Error(w[1].raw + " cannot be written");
    size_t at = 2;
    Value v;
    if (!ParseValue(w, at, p.type, v, why)) return Error(why);
    if (at != w.size()) return Error("unexpected words after the value");
    if (!p.set(v)) return Error("wrong type of value for " + w[1].raw);
    return Status::Ok;
  }
  Status Get(const Words& w) {
    Place p;
    std::string why;
    if (!ResolvePath(w[1].raw, p, why)) return Error(why);
    std::printf("%s = %s\n", w[1].raw.c_str(), p.value.ToString().c_str());
    return Status::Ok;
  }
  Status PrintScene(const Words&) {
    std::printf("scene %d %s\n", engine.scene().index, Value(engine.scene().name).ToString().c_str());
    return Status::Ok;
  }
  Status PrintPref(const Words& w) {
    std::string v;
    if (Prefs::Describe(w[1].text, v)) std::printf("pref %s = %s\n", w[1].text.c_str(), v.c_str());
    else std::printf("pref %s missing\n", w[1].text.c_str());
    return Status::Ok;
  }
  Status PrintLog(const Words&) {
    Collect();
    for (const std::string& l : logLines) std::printf("log: %s\n", l.c_str());
    // Starts a new span for `expect log`, `nolog` and `logcount`: lines printed here no longer
    // count for them.
    logLines.clear();
    return Status::Ok;
  }
  Status Ads(const Words& w) {
    const std::string& a = w[1].text;
    if (a != "fill" && a != "empty" && a != "fail-show" && a != "close" && a != "tap-close")
      return Error("ads fill|empty|fail-show|close|tap-close");
    if (!DevHooks::Get().ads || !DevHooks::Get().ads(a)) return Error("the demo advert network is not available");
    return Status::Ok;
  }
  Status SignIn(const Words& w) {
    const std::string& a = w[1].text;
    if (a != "ok" && a != "fail" && a != "never") return Error("signin ok|fail");
    if (!DevHooks::Get().signin || !DevHooks::Get().signin(a)) return Error("the game services are not available");
    return Status::Ok;
  }
  Status Record(const Words& w) {
    if (!DevHooks::Get().record) return Error("runs cannot be recorded here");
    DevHooks::Get().record(w[1].text);
    return Status::Ok;
  }
  Status Screenshot(const Words& w) {
    if (!DevHooks::Get().screenshot) return Error("cannot write " + w[1].text + ": no screen capture");
    if (const std::string why = DevHooks::Get().screenshot(w[1].text); !why.empty())
      return Error("cannot write " + w[1].text + ": " + why);
    return Status::Ok;
  }
  // This and Execute are only declared here because they read the command table, which itself
  // needs the handlers of the complete Runner.
  Status Help(const Words&);

  Status Execute(const Words& w);

  // Calls the button's operation directly instead of sending pointer events as `tap` does, so
  // neither position nor anything drawn over the button matters.
  Status Click(const std::string& name) {
    GameObject* go = nullptr;
    // Names need not be unique. The first living match is held, and gives way only to an active
    // one while it is itself inactive: of inactive, active, active the second is chosen.
    for (const auto& o : engine.scene().objects())
      if (o->alive() && o->name == name && (!go || (o->activeInHierarchy() && !go->activeInHierarchy()))) go = o.get();
    if (!go) return Error("no scene object named " + name);
    const TypeInfo* button = Registry::Get().Find("Button");
    Component* b = button ? go->GetComponent(button) : nullptr;
    if (!b) return Error("@" + name + " has no Button");
    const Vector3 s = go->transform().lossyScale();
    // A button that is hidden, disabled or scaled to nothing is a Fail and not an Error, because
    // it depends on the state of the game and not on how the line is written.
    if (!go->activeInHierarchy() || !b->enabled || s.x == 0 || s.y == 0) return Fail("the button is not on screen");
    if (!Invoke(InstanceRef{static_cast<void*>(b), b->type(), b->handle()}, "Click")) return Error("@" + name + " cannot be clicked");
    Collect();
    return Status::Ok;
  }
};


/// The console's commands: a line runs the row of its first word when its count of arguments (the words
/// after the command) is within the row's bounds; `kAny` leaves the count to the handler.
struct Command {
  const char* name;
  size_t minArgs, maxArgs;
  const char* usage;
  Status (Runner::*run)(const Words&);
};
// The largest size_t, so the test for too many arguments can never be true.
constexpr size_t kAny = SIZE_MAX;

// The lower bounds protect the handlers: Tilt reads w[3] unchecked because its row demands three
// arguments. Lower a minimum only together with a size check in the handler. Each name needs a
// single row, as the search stops at the first match.
constexpr Command kCommands[] = {
    {"seed", 1, 1, "seed N", &Runner::Seed},
    {"screen", 2, 2, "screen W H", &Runner::ScreenSize},
    {"dt", 1, 1, "dt S", &Runner::FrameTime},
    {"clock", 1, 1, "clock real", &Runner::Clock},
    {"prefs", 0, kAny, "prefs clear | prefs set KEY int|string V | prefs delete KEY", &Runner::Prefs_},
    {"load", 1, 1, "load N | load NAME", &Runner::LoadScene},
    {"frames", 1, 1, "frames N", &Runner::Frames},
    {"until", 0, kAny, "until PATH OP VALUE max N | until scene N max M | until advert none|up|done max M", &Runner::Until},
    {"tilt", 3, 3, "tilt X Y Z", &Runner::Tilt},
    {"autopilot", 1, 1, "autopilot on|off", &Runner::Autopilot},
    {"check", 2, 2, "check run on|off | check screens on|off", &Runner::CheckRun},
    {"back", 0, 0, "back", &Runner::Back},
    {"key", 2, 2, "key down|up left|right|a|d|escape|KEY", &Runner::Key},
    {"tap", 2, 2, "tap X Y", &Runner::Tap},
    {"pointer", 1, 3, "pointer down X Y | pointer move X Y | pointer up", &Runner::Pointer},
    {"type", 1, 1, "type TEXT", &Runner::Type},
    {"click", 1, 1, "click NAME", &Runner::ClickButton},
    {"call", 0, kAny, "call PATH [ARG ...]", &Runner::Call},
    {"add", 2, 2, "add @Object Class", &Runner::Add},
    {"send", 2, 3, "send @Object NAME [ARG]", &Runner::Send},
    {"set", 2, kAny, "set PATH VALUE", &Runner::Set},
    {"get", 1, 1, "get PATH", &Runner::Get},
    {"scene", 0, 0, "scene", &Runner::PrintScene},
    {"pref", 1, 1, "pref KEY", &Runner::PrintPref},
    {"log", 0, 0, "log", &Runner::PrintLog},
    {"ads", 1, 1, "ads fill|empty|fail-show|close|tap-close", &Runner::Ads},
    {"signin", 1, 1, "signin ok|fail", &Runner::SignIn},
    {"record", 1, 1, "record DIR", &Runner::Record},
    {"screenshot", 1, 1, "screenshot FILE", &Runner::Screenshot},
    {"expect", 0, kAny,
     "expect PATH OP VALUE | expect scene N | expect pref KEY == VALUE | expect pref KEY missing | "
     "expect log \"TEXT\" | expect nolog \"TEXT\" | expect logcount \"TEXT\" OP N",
     &Runner::Expect},
    {"help", 0, 0, "help", &Runner::Help},
};

Status Runner::Help(const Words&) {
  for (const Command& c : kCommands) std::printf("%s\n", c.usage);
  return Status::Ok;
}

// Needs at least one word: with none, the count would wrap and w[0] would not exist.
Status Runner::Execute(const Words& w) {
  const size_t args = w.size() - 1;
  for (const Command& c : kCommands) {
    if (w[0].text != c.name) continue;
    if (args < c.minArgs || args > c.maxArgs) break;
    const Status s = (this->*c.run)(w);
    // For `frames -5` the count fits the row but the handler returns Unmatched, so the line is
    // reported as an unknown command, just like a wrong count or a name without a row.
    if (s != Status::Unmatched) return s;
    break;
  }
  return Error("unknown command: " + command);
}

}  // namespace

// Returns 0 when the script reached its end, 1 after a Fail and 2 after an Error or an unreadable
// script. A path of `-` reads standard input.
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
  // The values are matched to Runner's fields by position, so a field added or moved there must be
  // added or moved here as well.
  Runner r{engine, backend, 0, {}, {}, false, -1, false, {}};
  backend.SetFrameTime(1.f / 60.f);  // a script's frames are 1/60 s until it says otherwise, in a window too
  // The fuzzer bounds the work of one script by the frames it may run in all; a script that asks for more
  // ends with an error, as if it were malformed.
  if (const char* max = std::getenv("TH_FUZZ_MAX_FRAMES"); max && *max) r.framesLeft = std::max(0L, std::atol(max));
  std::string text;
  while (std::getline(*in, text)) {
    // Blank and comment lines count too, so the numbers in messages agree with the script file.
    ++r.line;
    size_t first = text.find_first_not_of(" \t\r");
    // A `#` opens a comment only as the first visible character; further along it belongs to the
    // command.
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
    // Flushed after each command, so that a program reading the output through a pipe sees a
    // result before the next line runs.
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
