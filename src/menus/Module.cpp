#include "app/Modules.h"

void RegisterMenuTypes() {}
