/*
 * Defines a registration function with an empty body, so calling it registers nothing.
 */
#include "run/RunTypes.h"

void RegisterWorldTypes() {}
