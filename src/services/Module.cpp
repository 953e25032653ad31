/*
 * Runs both service registration groups in turn, the advert manager first.
 */
#include "app/Modules.h"
#include "services/ServiceTypes.h"

void RegisterGameServiceTypes() {
  RegisterAdManagerTypes();
  RegisterLeaderboardAndBannerTypes();
}
