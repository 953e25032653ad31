#pragma once
/// The day, night and weather classes registered with the reflection table, and the skies declared as assets.
void RegisterEnvironmentTypes();
