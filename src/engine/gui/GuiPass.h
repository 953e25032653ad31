#pragma once
/// The GUI system's side of the immediate-mode GUI: it opens a pass of one event type, runs each component's
/// OnGUI inside it, and closes it. Controls identify themselves by component, call order and size, so a
/// press and the matching release find the same button.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Gui.h"

class Component;

namespace gui {
/// Opens a pass of `type`; `screenPointer` is the pointer (or the event's position) in screen pixels.
void BeginPass(EventType type, Vector2 screenPointer);
void EndPass();
/// Resets skin, matrix and groups for one component's OnGUI.
void BeginComponent(const Component& c);
void EndComponent();
/// Forgets the pressed control (scene change).
void Reset();
/// The pressed control, 0 when none.
uint64_t hotControl();
bool inPass();
/// Whether a control of the last Layout pass (a button, a toggle, a box) takes presses at a screen point.
/// The GUI lies above the retained UI: such a press is the GUI's alone.
bool TakesPressAt(Vector2 screenPoint);
/// Where the last button or toggle of the last Layout pass lies on screen (the top dialog's last control).
std::optional<Rect> LastButtonLaidOut();
/// Screen rectangles of the buttons and toggles that the last Repaint pass drew (layout checks read them).
const std::vector<Rect>& buttonsDrawn();
}  // namespace gui
