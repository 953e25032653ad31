/*
 * Logs the owning object's name on start and binds its fields and operation to string names.
 */
#include "services/AdLoad.h"

#include "platform/Log.h"

void AdLoad::Start() { Log::Write("Ad load" + gameObject().name); }

void AdLoad::Reflect(TypeBuilder<AdLoad>& t) {
  t.field("AdLoadTimeOut", &AdLoad::AdLoadTimeOut).field("Timer", &AdLoad::Timer).op("LoadAds", &AdLoad::LoadAds);
}
