#include "app/Modules.h"

void RegisterGameServiceTypes() {}
