/*
 * Enters the bar classes in the reflection table, each under a string that matches its class name
 * exactly.
 */
#include "bars/Module.h"
#include "bars/GUIBar.h"
#include "bars/GUIController.h"
#include "bars/ScrollBarEssential.h"
#include "bars/ScrollBarEssentials.h"

void RegisterBarTypes() {
  // ManaSystems and VoteManaSystems name this class as their base in their own Reflect functions,
  // so it is registered ahead of them.
  RegisterClass<ScrollBarEssential>("ScrollBarEssential");
  RegisterClass<ManaSystems>("ManaSystems");
  RegisterClass<VoteManaSystems>("VoteManaSystems");
  RegisterClass<GradientColorKey>("GradientColorKey");
  RegisterClass<GradientAlphaKey>("GradientAlphaKey");
  RegisterClass<Gradient>("Gradient");
  RegisterClass<GUIBar>("GUIBar");
  RegisterClass<ScrollBarEssentials>("ScrollBarEssentials");
  RegisterClass<HealthSystem>("HealthSystem");
  RegisterClass<ManaSystem>("ManaSystem");
  RegisterClass<ExperienceSystem>("ExperienceSystem");
  RegisterClass<GlobeBarSystem>("GlobeBarSystem");
  RegisterClass<GUIController>("GUIController");
  RegisterClass<ExampleGUIAspectsController>("ExampleGUIAspectsController");
}
