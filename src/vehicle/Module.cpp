#include "app/Modules.h"

void RegisterVehicleTypes() {}
