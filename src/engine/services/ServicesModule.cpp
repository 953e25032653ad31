#include "app/Modules.h"

void RegisterServiceTypes() {}
void InstallServices(Engine&) {}
