#pragma once
/// Registers the retained-UI elements with the reflection table; installs the GUI passes and UI input.
class Engine;

void RegisterUiTypes();
void InstallUi(Engine& engine);
