#pragma once
/// Collectibles in short one-lane columns: released from a parked pool, moved toward the player at road
/// speed, picked up when the player passes over them, and turned into meter steps, a sound and an icon.
#include <vector>

#include "platform/Describe.h"

class World;
class HUD;
class CoinGUI;
class VoteGUI;
class FlyTo;
class Tutorial;
class GUIBar;

/// The fields and steps both generators share; the two differ in their run gate, their lanes and which
/// removal flies.
class GeneratorBase : public Component {
public:
  Ref<GameObject> TargetObject;
  Ref<GameObject> Hero;
  std::vector<Ref<GameObject>> goldcoin;
  float coinxmindist = 0;
  float CoinRandomX = 0;
  Template Collectible;
  Ref<GameObject> PanelParent;
  Ref<GameObject> target;
  Ref<GameObject> FlyObject;
  Ref<Tutorial> TutorialScript;

  std::vector<Ref<GameObject>> CoinPool;
  std::vector<Ref<GameObject>> CoinsOnRoad;
  float CoinStateTime = 5;
  int coincount = 0;
  float coindistance = 0;
  bool Level8Enabled = false;
  Ref<World> TargetScript;
  Ref<HUD> HUDScript;
  Ref<CoinGUI> GBS;
  Ref<VoteGUI> GBS1;
  Ref<FlyTo> FlyScript;
  Ref<GameObject> CoinPickUpSound;

  void MoveCoin();
  void ReleaseCoin(float x, int count);
  void RemoveCoins(GameObject* item);
  void RemoveVotes(GameObject* item);

  void Start() override;
  void Update() override;

protected:
  /// VoteGenerator: runs before the run starts and keeps the scene-9 meters going after it ends.
  virtual bool votes() const = 0;
  void PickupTest();
  float NextLane() const;
  void CollectWithIcon(GameObject* item);
  void CollectWithFlight(GameObject* item);
  void PlayPickupSound();
  static void MoveAside(GameObject* item);
  template <class T>
  static void ReflectShared(TypeBuilder<T>& t);
};

class CoinGenerator : public GeneratorBase {
public:
  static void Reflect(TypeBuilder<CoinGenerator>& t);

protected:
  bool votes() const override { return false; }
};

class VoteGenerator : public GeneratorBase {
public:
  Ref<CoinGenerator> CollectibleScript;

  void Start() override;
  static void Reflect(TypeBuilder<VoteGenerator>& t);

protected:
  bool votes() const override { return true; }
};

/// Holds a coin pool and empty vote lists; it places, moves and collects nothing.
class CoinAndVoteGenerator : public Component {
public:
  Ref<GameObject> TargetObject;
  std::vector<Ref<GameObject>> GoldCoin;
  std::vector<Ref<GameObject>> Vote;
  std::vector<Ref<GameObject>> CoinPool;
  Ref<World> TargetScript;
  Ref<HUD> HUDScript;
  Ref<GUIBar> GUIBarScript;
  Ref<GameObject> CoinPickUpSound;

  void Start() override;
  static void Reflect(TypeBuilder<CoinAndVoteGenerator>& t);
};
