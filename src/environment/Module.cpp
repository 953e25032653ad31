#include "app/Modules.h"

void RegisterEnvironmentTypes() {}
