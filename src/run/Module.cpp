/*
 * Registers the run classes in two groups, world types first.
 */
#include "run/Module.h"
#include "run/RunTypes.h"

void RegisterRunTypes() {
  RegisterWorldTypes();
  RegisterHintAndTrafficTypes();
}
