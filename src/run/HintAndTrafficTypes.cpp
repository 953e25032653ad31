/*
 * Registers three component classes under the names by which the registry finds them.
 */
#include "platform/Describe.h"
#include "run/CollisionDetection.h"
#include "run/Dodge.h"
#include "run/RunTypes.h"
#include "run/Tutorial.h"

void RegisterHintAndTrafficTypes() {
  RegisterClass<Tutorial>("Tutorial");
  RegisterClass<Dodge>("Dodge");
  RegisterClass<CollisionDetection>("CollisionDetection");
}
