#include "app/Modules.h"

void RegisterRenderTypes() {}
