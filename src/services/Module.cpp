/*
 * Hands registration on to the two groups, advert manager first.
 */
#include "services/Module.h"
#include "services/ServiceTypes.h"

void RegisterGameServiceTypes() {
  RegisterAdManagerTypes();
  RegisterLeaderboardAndBannerTypes();
}
