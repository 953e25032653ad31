#include "app/Modules.h"

void RegisterCollectibleTypes() {}
