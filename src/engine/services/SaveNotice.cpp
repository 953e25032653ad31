// A strip over the top of the screen while the preference store cannot be saved, with the reason, so
// that the player knows progress is at risk before it is lost. It goes when a retry succeeds.
#include "engine/services/SaveNotice.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/overlay/OverlayDraw.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"

namespace {

class SaveNotice : public System {
public:
  const char* name() const override { return "save-notice"; }
  void Gui(Scene&) override {
    const std::string& reason = Prefs::SaveProblem();
    if (reason.empty()) return;
    const Rect safe = Screen::safeArea();
    const float w = safe.width, pixel = std::max(1.f, std::floor(w / 160));
    const float line = 7 * pixel, gap = 3 * pixel;
    const Rect strip{safe.x, safe.y, w, 2 * line + 3 * gap};
    overlay::Panel(strip, Color::Bytes(150, 20, 20, 230));
    const float cx = strip.x + w * 0.5f, inner = w * 0.94f;
    overlay::Text(kTitle, cx, strip.y + gap, overlay::FitPixel(kTitle, inner, pixel), 1, Color::White());
    overlay::Text(reason, cx, strip.y + 2 * gap + line, overlay::FitPixel(reason, inner, pixel), 1, Color::White());
  }

private:
  static constexpr const char* kTitle = "Progress cannot be saved";
};

}  // namespace

void InstallSaveNotice(Engine& engine) { engine.AddSystem(std::make_unique<SaveNotice>()); }
