#include "app/Game.h"

#include "engine/Engine.h"
#include "menus/SceneTable.h"
#include "platform/Describe.h"

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  keys::DeclareAll();
  Registry::Get().Finalize();
}

void InstallSystems(Engine& engine) {}
