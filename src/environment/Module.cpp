/*
 * Makes the environment classes known by name to the reflection table and declares three sky
 * materials, for dawn and dusk, day, and night. The skies come from a small table, and each
 * material is built by a factory handed to the asset store.
 */
#include "environment/Module.h"
#include "environment/DayNight.h"
#include "environment/Weather.h"
#include "platform/Assets.h"
#include "platform/Describe.h"
#include "platform/Rendering.h"

namespace {
/// The skies of the day cycle: the painted sky pictures wrapped around the horizon over a gradient.
void DeclareSkies() {
  struct Sky {
    const char* name;
    const char* picture;
    Color top, horizon, ground;
  };
  static const Sky kSkies[] = {
      {"SkyDawnDusk", "sky_dusk", Color::Bytes(92, 84, 140), Color::Bytes(246, 168, 110), Color::Bytes(120, 96, 80)},
      {"SkyDay", "sky_day", Color::Bytes(70, 140, 225), Color::Bytes(190, 222, 240), Color::Bytes(130, 150, 120)},
      {"SkyNight", "sky_night", Color::Bytes(6, 8, 30), Color::Bytes(24, 30, 80), Color::Bytes(10, 12, 24)},
  };
  for (const Sky& s : kSkies) {
    // A material already found under this name is kept, so it takes precedence over the built-in
    // sky.
    if (Assets::Get().Find("Material", s.name)) continue;
    // The factory holds its own copy of the row, and looks the picture up when it runs, not when
    // the sky is declared.
    Assets::Get().Declare("Material", s.name, [s]() -> std::unique_ptr<Asset> {
      auto m = std::make_unique<Material>();
      m->name = s.name;
      m->shader = "Sky";
      m->setMainTexture(Assets::Get().Find<Texture>(s.picture));
      m->SetColor("_TopColor", s.top);
      m->SetColor("_HorizonColor", s.horizon);
      m->SetColor("_GroundColor", s.ground);
      return m;
    });
  }
}
}  // namespace

void RegisterEnvironmentTypes() {
  RegisterClass<DayNightChange>("DayNightChange");
  RegisterClass<DayNightCycle>("DayNightCycle");
  RegisterClass<ClimateCycle>("ClimateCycle");
  RegisterClass<ScrollUV>("ScrollUV");
  RegisterClass<Mover>("Mover");
  RegisterClass<TitleMovementScript>("TitleMovementScript");
  DeclareSkies();
}
