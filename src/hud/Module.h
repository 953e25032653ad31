#pragma once
/// The run's on-screen classes (HUD, score sharing) registered with the reflection table.
void RegisterHudTypes();
