// Typing into the window's text field: a held Backspace keeps erasing, as in any text box.
#include <SDL.h>

#include "EngineFixture.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/Input.h"

namespace {
void PushBackspace(Uint32 type, Uint8 repeat) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  e.key.keysym.sym = SDLK_BACKSPACE;
  SDL_PushEvent(&e);
}
}  // namespace

class WindowTyping : public EngineTest {};

TEST_F(WindowTyping, AHeldBackspaceRepeatsInATextFieldOnly) {
  std::string why;
  SdlBackend::Options o;
  o.width = 64;
  o.height = 96;
  auto window = SdlBackend::Create(o, why);
  if (!window) GTEST_SKIP() << "no window: " << why;
  for (const bool field : {true, false}) {
    Input::State& in = Input::state();
    in = Input::State{};
    in.textWanted = field;
    window->PollInput();
    PushBackspace(SDL_KEYDOWN, 0);
    for (int i = 0; i < 3; ++i) PushBackspace(SDL_KEYDOWN, 1);  // what the system sends while it is held
    PushBackspace(SDL_KEYUP, 0);
    window->PollInput();
    EXPECT_EQ(in.erased, field ? 4 : 0) << (field ? "in a text field" : "in play");
  }
  Input::state() = Input::State{};
}
