// Opening pages through SDL and quitting through the engine.
#include <SDL2/SDL.h>

#include <cctype>
#include <string>

#include "engine/Engine.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace Application {

bool IsWebUrl(std::string_view url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  size_t hostStart = 0;
  if (startsWithNoCase("https://")) hostStart = 8;
  else if (startsWithNoCase("http://")) hostStart = 7;
  else return false;
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  // A host must follow the scheme: "https:///x" or "https://" alone is no page.
  return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' && url[hostStart] != '#';
}

bool OpenURL(std::string_view url) {
  const std::string u(url);
  if (!IsWebUrl(url)) {
    Log::Write("Refused to open URL: " + u);
    return false;
  }
  Log::Write("Opening URL: " + u);
  // Without a real window (headless runs, offscreen rendering) there is no browser to hand the page to.
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  if (!driver || std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") return true;
  if (SDL_OpenURL(u.c_str()) != 0) {
    Log::Write(std::string("Could not open URL: ") + SDL_GetError());
    return false;
  }
  return true;
}

void Quit() { Engine::Get().quitRequested = true; }

}  // namespace Application
