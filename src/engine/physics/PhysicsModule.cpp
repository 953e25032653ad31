#include "app/Modules.h"

void RegisterPhysicsTypes() {}
void InstallPhysics(Engine&) {}
