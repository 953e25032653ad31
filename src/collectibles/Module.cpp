/*
 * Registers the pickup classes with the reflection table under the names given as strings.
 */
#include "collectibles/Module.h"
#include "collectibles/CoinGenerator.h"
#include "collectibles/Counters.h"
#include "collectibles/PickupAnimations.h"
#include "collectibles/ScorePop.h"
#include "platform/Describe.h"

void RegisterCollectibleTypes() {
  // GeneratorBase gets no entry of its own: it is abstract, and each generator's Reflect adds the
  // shared fields to its own type.
  RegisterClass<CoinGenerator>("CoinGenerator");
  RegisterClass<VoteGenerator>("VoteGenerator");
  RegisterClass<CoinAndVoteGenerator>("CoinAndVoteGenerator");
  RegisterClass<TweenCollectible>("TweenCollectible");
  RegisterClass<FlyTo>("FlyTo");
  RegisterClass<FlyToVoteMeter>("FlyToVoteMeter");
  RegisterClass<FlyToMeter>("FlyToMeter");
  RegisterClass<ScorePop>("ScorePop");
  RegisterClass<CoinRotation>("CoinRotation");
  RegisterClass<LifeRotation>("LifeRotation");
  RegisterClass<CoinGUI>("CoinGUI");
  RegisterClass<VoteGUI>("VoteGUI");
  RegisterClass<CoinMeterBarScript>("CoinMeterBarScript");
}
