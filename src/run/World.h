#pragma once
/// The run controller of a game scene: start delay, world speed, the road state machine (cars, blocks,
/// convoy, chase), the pools of road objects, crashes, the police chase with its life tokens, level changes,
/// the engine-sound model, roadside scenery and the scrolling road.
#include <string>
#include <vector>

#include "platform/Describe.h"
#include "platform/Math.h"
#include "platform/Routine.h"

class HUD;
class Texture;
class Animator;
class AudioSource;
class Rigidbody;
class Tutorial;
class CoinGUI;
class VoteGUI;
class Shake;
class DayNightCycle;

class World : public Component {
public:
  // Scene references.
  Ref<GameObject> Hero;
  Ref<Animator> Running;
  Ref<GameObject> VehicleSmoke;
  Ref<GameObject> LifeHalo, CoinEffect;
  Ref<Tutorial> TargetScript;  ///< the hint display
  Ref<GameObject> Politician, Ambulance, Police;
  Ref<GameObject> PoliceChaseObject;
  Ref<GameObject> ConvoyIndicator;
  std::vector<Ref<GameObject>> ScrollTexturedItems;
  std::vector<const Texture*> ShopTextures, MarutiTextures;
  Ref<GameObject> CocconutOne, CocconutTwo, ShopOne, ShopTwo;
  /// The pools: these very lists are `VehiclePool`, `BlockPool`, `SpikePool` and `LifePool`.
  std::vector<Ref<GameObject>> Cars, Blocks, Spikes, Life;

  // Tuning.
  float WaitTimeForPlayer = 2;
  float MinSpeed = 0, MaxSpeed = 0;
  float CarZIncrement = 0;
  float HeroMinZ = -4.1f, HeroMaxZ = -4;
  float MinVehicleTime = 0, MaxVehicleTime = 0;
  float MinBlockTime = 0, MaxBlockTime = 0;
  float MaxVehicleDelay = 0, MaxBlockDelay = 0;
  float MaxLifeDelay = 0, MinLifeTime = 0, MaxLifeTime = 0;
  int ConvoyProbability = 0;
  float pitchIncrement = 0.01f, audioPitchMax = 2, audioPitch = 1;
  int pitchCount = 0, pitchCountMax = 4;

  // Run state shared with other components.
  bool isStarted = false;
  bool HeroAccelerating = false, HeroAccelerate = false;
  float speed = 0;
  float currentTime = 0;
  float StateTime = 0;
  float CoinXPosition = 0;
  bool CoinReleased = false;
  bool PoliceChaseStarted = false, PoliceChaseFinished = false;
  int CrashCount = 0;
  Ref<GameObject> CrashedCar;
  Ref<GameObject> CollidedVehicle;
  bool isCrashedWithObstacle = false;
  bool isInterstitialAdReady = false, isRewardedAdReady = false;
  std::string StateBeforeAdWasOpened;
  int HintSelectionVariable = 0;

  // Road states.
  int state = 0;
  int STATE_EMPTY = 0, STATE_CARS = 1, STATE_BLOCKS = 2, STATE_CONVOY = 3, STATE_CHASE = 4;
  bool ConvoyReady = false, NoConvoyForThisState = false;
  bool ConvoyOnRoad = false, ConvoyCrashed = false;
  bool CarCrashCounted = false, GameLevelWin = false;
  std::vector<Ref<GameObject>>& VehiclePool = Cars;
  std::vector<Ref<GameObject>>& LifePool = Life;
  std::vector<Ref<GameObject>>& BlockPool = Blocks;
  std::vector<Ref<GameObject>>& SpikePool = Spikes;
  std::vector<Ref<GameObject>> VehiclesOnRoad, LifesOnRoad, ConvoysOnRoad, ItemsOnRoad;
  float VehicleDelay = 0, LifeDelay = 0, BlockDelay = 0;
  float lifeCurrentTime = 0, LifeStateTime = 0, LifeRandomX = 0;
  Ref<HUD> HUDScript;
  Ref<CoinGUI> MeterScript;
  Ref<VoteGUI> MeterScript1;
  Ref<Shake> ShakeScript;
  Ref<GameObject> HummingSound, TaxiCrashSound, CoinPickUpSound;
  std::vector<Ref<AudioSource>> allAudioSources;
  Vector2 ScrollValue{0, 1}, Offset{0, 0};
  bool PoliceReleased = false, policechasingplayer = false;
  float mindistancefromplayer = 4;
  bool lifestartedonroad = false, obstaclestartedonroad = false;
  bool LifeHaloEnabled = false;
  bool PoliceAudioEnabled = false, Hint1Shown = false, Hint2Shown = false, Hint3Shown = false,
       HintLifeShown = false, Hint2WaitingToShow = false, Hint3WaitingToShow = false;
  std::string CurrentScene;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Road states.
  void ChangeState(int s);
  void DecideNextState();
  void ReadyConvoyRandom();
  // Traffic, obstacles and the convoy.
  void ReleaseCar();
  void ReleaseBlock();
  void ReleaseSpike();
  /// A block or spike from its pool onto the road ahead, resting at `y` in its rest pose.
  void ReleaseObstacle(std::vector<Ref<GameObject>>& pool, float y, Vector3 restAngles);
  void ReleaseConvoy();
  void MoveCars();
  void MoveObstacles();
  void MoveConvoy();
  void MoveAllThingsFromRoad();
  void MoveConvoyFromRoad();
  void MoveRemainingObstacle();
  // Crashes and the end of a run.
  void CarCrash(GameObject* car);
  void ConvoyCrash(GameObject* vehicle);
  Routine EnvCrash();
  void Busted();
  void PoliticianCrash();
  void VehicleCrash(GameObject* vehicle);
  void MoveCollidedVehicle(GameObject* vehicle);
  void StopAllAudio();
  void InterstitialAdStatus(bool ready);
  void RewardedAdStatus(bool ready);
  void ContinueGameAfterRewardedVideo();
  // The police chase and life tokens.
  void StartPoliceChase();
  void PoliceChase();
  void PoliceChaseRelease();
  void PoliceChaseAudioStart();
  void MoveLife();
  void ReleaseLife(float x);
  void MoveRemainingLife();
  void LifeValue(float value);
  void RemoveLife(GameObject* token);
  Routine EnableParticles();
  // Level changes and presentation.
  void Levelup();
  void Level2up();
  void Level3up();
  void Level4up();
  Routine Slowmotion();
  void Level3down();
  void ChangeCarSound();
  void SwapShopTexture(GameObject* shop);
  void SwapMarutiTexture(GameObject* car);
  // Screen tween callbacks.
  void TweenPauseToScreen(float value);
  void TweenMeterToScreen(float value);
  void TweenMeter2ToScreen(float value);

  static void Reflect(TypeBuilder<World>& t);

private:
  int sceneIndex_ = -1;
  Ref<GameObject> camera_;
  Ref<DayNightCycle> dayNight_;
  std::vector<Handle> spikeHomes_;  // which pool an obstacle of an unexpected name goes back to
  /// Live bodies on the road held still by a pause, with the velocities they drive on with afterwards.
  struct Held {
    Ref<Rigidbody> body;
    Vector3 velocity;
  };
  std::vector<Held> held_;
  bool holding_ = false;

  bool CountDownStart(float dt);
  void StepRoad();
  void CarPass();
  void ObstaclePass();
  void LifePass();
  void ParkCar(GameObject* car, std::vector<Ref<GameObject>>* pool, std::vector<Ref<GameObject>>& onRoad);
  void ParkObstacle(GameObject* item);
  void ParkLife(GameObject* token);
  void ClearObstacles();
  void Push(GameObject* vehicle, float strength);
  void ShowMeters(bool show);
  void RaiseConvoyIndicator(float y);
  void ChaseHintCheck(const char* key);
  void HintStep();
  void MoveScenery();
  void LevelWon();
  void SetMeter2Value(float value);
  void HoldRoad(bool hold);
};
