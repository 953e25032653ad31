// Full screen in a real window with no window manager (the offscreen driver has none): the window takes the
// desktop's size and the drawing surface holds all of it, and leaving full screen gives the window its own
// size back, since nobody else will.
#include <SDL.h>
#include <epoxy/egl.h>
#include <gtest/gtest.h>

#include "engine/sdl/SdlBackend.h"

namespace {
struct Sizes {
  int windowW, windowH, surfaceW, surfaceH;
};

Sizes Read() {
  Sizes s{};
  SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &s.windowW, &s.windowH);
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  eglQuerySurface(display, surface, EGL_WIDTH, &s.surfaceW);
  eglQuerySurface(display, surface, EGL_HEIGHT, &s.surfaceH);
  return s;
}
}  // namespace

TEST(FullScreenGlTest, TheDrawingHoldsTheWindowInAndOutOfFullScreen) {
  for (const bool atStart : {false, true}) {
    SCOPED_TRACE(atStart ? "started full screen" : "switched to full screen");
    std::string why;
    SdlBackend::Options o;
    o.fullscreen = atStart;
    auto window = SdlBackend::Create(o, why);
    ASSERT_TRUE(window) << why;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs the offscreen driver (no window manager)";
    if (!atStart) window->SetFullscreen(true);
    window->PollInput();
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    Sizes s = Read();
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(s.windowW, desktop.w);
    EXPECT_EQ(s.windowH, desktop.h);
    EXPECT_GE(s.surfaceW, s.windowW);
    EXPECT_GE(s.surfaceH, s.windowH);
    EXPECT_EQ(window->drawableWidth(), s.windowW);
    EXPECT_EQ(window->drawableHeight(), s.windowH);

    window->SetFullscreen(false);
    window->PollInput();
    s = Read();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(s.windowW, o.width);
    EXPECT_EQ(s.windowH, o.height);
    EXPECT_GE(s.surfaceW, s.windowW);
    EXPECT_GE(s.surfaceH, s.windowH);
    EXPECT_EQ(window->drawableWidth(), o.width);
    EXPECT_EQ(window->drawableHeight(), o.height);
  }
}
