/*
 * Keeps one copy of the text and hands it to the sink; the copy is stored first, so a refusal
 * leaves text() already changed.
 */
#include "platform/Clipboard.h"

namespace {
struct State {
  std::string text;
  std::function<bool(const std::string&)> sink;
};
State& Get() {
  static State s;
  return s;
}
}  // namespace

namespace Clipboard {
bool SetText(std::string_view text) {
  State& s = Get();
  s.text.assign(text);
  return !s.sink || s.sink(s.text);
}
const std::string& text() { return Get().text; }
void SetSink(std::function<bool(const std::string&)> sink) { Get().sink = std::move(sink); }
}  // namespace Clipboard
