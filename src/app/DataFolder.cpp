#include "app/DataFolder.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace {

constexpr const char* kBelowHome = "/.local/share/TiltHighway/TiltHighway/";

/// The home folder: $HOME when it is an absolute path, else the system's user database.
std::string Home() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  const passwd* user = ::getpwuid(::getuid());
  return user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : "";
}

}  // namespace

std::string GameDataFolder() {
  std::string why;
  if (char* dir = SDL_GetPrefPath("TiltHighway", "TiltHighway")) {
    const std::string folder = dir;
    SDL_free(dir);
    if (folder[0] == '/') return folder;
    why = "the data folder " + folder + " is a relative path";
  } else {
    why = std::string("there is no usable data folder (") + SDL_GetError() + ")";
  }
  const std::string fixed = Home() + kBelowHome;
  bool made = false;
  std::string error;
  files::MakeFolders(fixed, made, error);  // a failure shows at the first save, on screen
  Log::Write("Game data: " + why + "; the game's files are kept in " + fixed);
  return fixed;
}
