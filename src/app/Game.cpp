#include "app/Game.h"

#include "app/Modules.h"
#include "engine/Engine.h"
#include "menus/SceneTable.h"
#include "platform/Controls.h"
#include "platform/Describe.h"

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  keys::DeclareAll();
  controls::DeclareKeys();
  DeclareArt();
  // Engine classes first: game classes name them as bases and field types.
  RegisterPhysicsTypes();
  RegisterAudioTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterServiceTypes();
  RegisterRunTypes();
  RegisterVehicleTypes();
  RegisterCollectibleTypes();
  RegisterHudTypes();
  RegisterBarTypes();
  RegisterEnvironmentTypes();
  RegisterMenuTypes();
  RegisterGameServiceTypes();
  Registry::Get().Finalize();
}

void InstallSystems(Engine& engine) {
  InstallPhysics(engine);
  InstallAudio(engine);
  InstallRender(engine);
  InstallUi(engine);
  InstallServices(engine);
  InstallSaveNotice(engine);
}
