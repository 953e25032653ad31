/*
 * Fills the reflection table by calling the registration function of each engine and game module,
 * and sets up an engine by calling the subsystems' install functions in a fixed order.
 */
#include "app/Game.h"

#include "art/ArtModule.h"
#include "bars/Module.h"
#include "collectibles/Module.h"
#include "engine/Engine.h"
#include "engine/audio/AudioModule.h"
#include "engine/gui/UiModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/services/SaveNotice.h"
#include "engine/services/ServicesModule.h"
#include "environment/Module.h"
#include "game/SceneTable.h"
#include "hud/Module.h"
#include "menus/Module.h"
#include "platform/Controls.h"
#include "platform/Describe.h"
#include "run/Module.h"
#include "services/Module.h"
#include "vehicle/Module.h"

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made during registration returns at once.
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
  // Runs when all the modules above have added their classes; the call for a new module belongs
  // before it.
  Registry::Get().Finalize();
}

// Has no once-only guard: each call installs everything on the engine it is given.
void InstallSystems(Engine& engine) {
  InstallPhysics(engine);
  InstallAudio(engine);
  InstallRender(engine);
  InstallUi(engine);
  InstallServices(engine);
  InstallSaveNotice(engine);
}
