/*
 * Forwards advert calls to whichever network is installed and keeps the state of each advert in a
 * shared slot. Loading, showing and destroying update the slot before the network is called, so
 * the network already sees the new state. With no network, loading and initialising only write one
 * log line per run.
 */
#include "platform/Ads.h"

#include "platform/Log.h"

namespace {
AdNetwork* g_network = nullptr;

void NoNetwork() {
  static bool told = false;
  if (!told) Log::Write("Ads: no advert network is installed; adverts will not load");
  told = true;
}
}  // namespace

namespace Ads {
// Without a network, `done` is dropped and never called.
void Initialize(std::function<void()> done) {
  if (g_network) g_network->Initialize(std::move(done));
  else NoNetwork();
}
AdNetwork* Network() { return g_network; }
void SetNetwork(AdNetwork* network) { g_network = network; }
}  // namespace Ads

Advert::Advert(AdFormat format, std::string unitId) : slot_(std::make_shared<AdSlot>()) {
  slot_->format = format;
  slot_->unitId = std::move(unitId);
}

void Advert::LoadAd(const AdRequest& request) {
  // Clearing this flag lets an advert be loaded again after Destroy.
  slot_->destroyed = false;
  slot_->loaded = false;
  ++slot_->loadSerial;
  if (g_network) g_network->Load(slot_, request);
  else NoNetwork();
}

void Advert::Destroy() {
  slot_->destroyed = true;
  slot_->loaded = false;
  ++slot_->loadSerial;
  if (g_network) g_network->Destroy(slot_);
}

void InterstitialAd::Show() {
  if (!slot_->loaded || slot_->destroyed) return;
  // Cleared before the network is called, so a second Show does nothing until another load
  // succeeds.
  slot_->loaded = false;
  if (g_network) g_network->Show(slot_);
}

void RewardedAd::Show() {
  if (!slot_->loaded || slot_->destroyed) return;
  slot_->loaded = false;
  if (g_network) g_network->Show(slot_);
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : Advert(AdFormat::Banner, std::move(adUnitId)) {
  slot_->size = size;
  slot_->position = position;
}
