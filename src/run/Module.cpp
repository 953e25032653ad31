/*
 * Registers the run's types by calling two registration functions in turn.
 */
#include "app/Modules.h"
#include "run/RunTypes.h"

void RegisterRunTypes() {
  RegisterWorldTypes();
  RegisterHintAndTrafficTypes();
}
