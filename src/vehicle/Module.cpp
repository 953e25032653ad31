/*
 * Enters the vehicle components in the reflection table, each under its own class name.
 * EngineSound has a pure virtual wait and is not entered itself; its fields are reflected through
 * AudioScript and AudioScriptTaxi.
 */
#include "vehicle/Module.h"
#include "platform/Describe.h"
#include "vehicle/CameraFeedback.h"
#include "vehicle/HeroController.h"
#include "vehicle/VehicleAudio.h"

void RegisterVehicleTypes() {
  RegisterClass<HeroController>("HeroController");
  RegisterClass<TaxiHeroController>("TaxiHeroController");
  RegisterClass<CamMovement>("CamMovement");
  RegisterClass<Shake>("Shake");
  RegisterClass<VehicleTrail>("VehicleTrail");
  RegisterClass<ViewPosition>("ViewPosition");
  RegisterClass<AudioScript>("AudioScript");
  RegisterClass<AudioScriptTaxi>("AudioScriptTaxi");
  RegisterClass<AudioScriptNew>("AudioScriptNew");
  RegisterClass<HornScript>("HornScript");
  RegisterClass<HornScriptAlt>("HornScriptAlt");
}
