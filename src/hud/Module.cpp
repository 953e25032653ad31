/*
 * Defines the HUD registration hook with an empty body, registering nothing.
 */
#include "app/Modules.h"

void RegisterHudTypes() {}
