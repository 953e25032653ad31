#include "services/ServiceTypes.h"

void RegisterLeaderboardAndBannerTypes() {}
