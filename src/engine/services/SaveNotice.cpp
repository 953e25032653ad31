// A strip over the top of the screen while the preference store (or the score file) cannot be saved, with
// the reason, so that the player knows progress is at risk before it is lost. It goes when a retry succeeds.
#include "engine/services/SaveNotice.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/overlay/OverlayDraw.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"

namespace {

std::string g_scoreTitle, g_scoreReason;

class SaveNotice : public System {
public:
  const char* name() const override { return "save-notice"; }
  void Gui(Scene&) override {
    const bool store = !Prefs::SaveProblem().empty();
    static const std::string kStoreTitle = "Progress cannot be saved";
    const std::string& title = store ? kStoreTitle : g_scoreTitle;
    const std::string& reason = store ? Prefs::SaveProblem() : g_scoreReason;
    if (title.empty()) return;
    const Rect safe = Screen::safeArea();
    const float w = safe.width, pixel = std::max(1.f, std::floor(w / 160));
    const float line = 7 * pixel, gap = 3 * pixel;
    const Rect strip{safe.x, safe.y, w, 2 * line + 3 * gap};
    overlay::Panel(strip, Color::Bytes(150, 20, 20, 230));
    const float cx = strip.x + w * 0.5f, inner = w * 0.94f;
    overlay::Text(title, cx, strip.y + gap, overlay::FitPixel(title, inner, pixel), 1, Color::White());
    overlay::Text(reason, cx, strip.y + 2 * gap + line, overlay::FitPixel(reason, inner, pixel), 1, Color::White());
  }
};

}  // namespace

void InstallSaveNotice(Engine& engine) { engine.AddSystem(std::make_unique<SaveNotice>()); }

void ShowScoreProblem(std::string title, std::string reason) {
  g_scoreTitle = std::move(title);
  g_scoreReason = std::move(reason);
}
