#pragma once
/// The menu and intro screen classes registered with the reflection table.
void RegisterMenuTypes();
