#include "app/Modules.h"
#include "environment/DayNight.h"
#include "environment/Weather.h"
#include "platform/Describe.h"

void RegisterEnvironmentTypes() {
  RegisterClass<DayNightChange>("DayNightChange");
  RegisterClass<DayNightCycle>("DayNightCycle");
  RegisterClass<ClimateCycle>("ClimateCycle");
  RegisterClass<ScrollUV>("ScrollUV");
  RegisterClass<Mover>("Mover");
  RegisterClass<TitleMovementScript>("TitleMovementScript");
}
