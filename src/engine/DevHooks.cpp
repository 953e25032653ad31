/*
 * Hands out one shared table of callbacks, created on first use.
 */
#include "engine/DevHooks.h"

DevHooks& DevHooks::Get() {
  static DevHooks hooks;
  return hooks;
}
