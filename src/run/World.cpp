/*
 * Drives a run frame by frame: the player's vehicle stays nearly in place while the road, scenery
 * and traffic move towards it at a shared speed. Start resets the run and finds its helpers;
 * Update then waits out the start delay, steps the hints, handles pausing, and only with a live,
 * unpaused HUD advances speed, road state and scenery. The convoy moves in FixedUpdate instead, so
 * it tests for a pause itself. HoldRoad freezes loose bodies when a pause begins and gives them
 * back their velocities when it ends. Winning a level brakes first and hands over to the HUD from
 * a coroutine.
 */
#include "run/World.h"

#include "collectibles/Counters.h"
#include "environment/DayNight.h"
#include "game/SceneTable.h"
#include "hud/HUD.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "run/Tutorial.h"
#include "run/WorldParts.h"
#include "vehicle/CameraFeedback.h"

using namespace world;

void World::Awake() {
  // Takes the sources of objects alive at this moment; this pass does not see any added later.
  allAudioSources.clear();
  for (const auto& o : Scenes::Active().objects()) {
    if (!o->alive()) continue;
    for (const auto& c : o->components())
      if (auto* s = dynamic_cast<AudioSource*>(c.get())) allAudioSources.emplace_back(s);
  }
}

void World::Start() {
  sceneIndex_ = Scenes::activeIndex();
  CrashCount = 0;
  CurrentScene = Scenes::activeName();
  // The number is an index into the tutorial's hint texts and picks the third hint of the opening
  // sequence, the one that tells this mode's goal.
  switch (sceneIndex_) {
    case scene::kAutoMode: HintSelectionVariable = 3; break;
    case scene::kTaxiMode: HintSelectionVariable = 6; break;
    case scene::kPoliticianMode: HintSelectionVariable = 7; break;
    case scene::kAmbulanceMode: HintSelectionVariable = 10; break;
    default: break;
  }
  if (Rigidbody* rb = Body(PoliceChaseObject)) rb->setVelocity(Vector3(0));

  GameObject* cam = MainCamera();
  camera_ = cam;
  HUDScript = cam ? cam->GetComponent<HUD>() : nullptr;
  MeterScript = cam ? cam->GetComponent<CoinGUI>() : nullptr;
  if (sceneIndex_ == scene::kPoliticianMode || sceneIndex_ == scene::kAmbulanceMode)
    MeterScript1 = cam ? cam->GetComponent<VoteGUI>() : nullptr;
  ShakeScript = cam ? cam->GetComponent<Shake>() : nullptr;
  HummingSound = FindObject("HummingSound");
  TaxiCrashSound = FindObject("CrashSound");
  CoinPickUpSound = FindObject("CoinPickUpSound");
  dayNight_ = GetComponent<DayNightCycle>();

  PoliceReleased = false;
  Screen::SetNeverSleep(true);

  HeroAccelerating = HeroAccelerate = true;
  speed = MinSpeed;
  currentTime = 0;
  lifeCurrentTime = 0;
  ConvoyCrashed = false;

  VehicleDelay = MaxVehicleDelay;
  LifeDelay = MaxLifeDelay;
  BlockDelay = MaxBlockDelay;
  // Room for every pooled object on the road at once, so that releasing never allocates during the run.
  VehiclesOnRoad.clear();
  VehiclesOnRoad.reserve(Cars.size());
  ItemsOnRoad.clear();
  ItemsOnRoad.reserve(Blocks.size() + Spikes.size());
  ConvoysOnRoad.clear();
  // The convoy has three vehicles: the ambulance, the police car and the politician's.
  ConvoysOnRoad.reserve(3);
  LifesOnRoad.clear();
  LifesOnRoad.reserve(Life.size());
  held_.clear();
  held_.reserve(Cars.size() + Life.size() + 4);  // the traffic, the tokens, the convoy and the police car
  holding_ = false;
  // Spikes is itself the live SpikePool, so the handles are noted here, before the run starts
  // taking spikes from it.
  spikeHomes_.clear();
  for (const auto& s : Spikes)
    if (s) spikeHomes_.push_back(s.handle());

  RaiseConvoyIndicator(10);
  ChangeState(STATE_CARS);
  PoliceChaseStarted = false;
  // ChaseHintCheck shows its hints only while the key reads "true", so both keys are set anew at
  // each scene start.
  Prefs::Set(keys::FirstCrash, "true");
  Prefs::Set(keys::FirstCrashConvoy, "true");
}

void World::Update() {
  const float dt = Time::deltaTime();
  HUD* hud = HUDScript.get();

  // 1. The start delay.
  if (!isStarted && !CountDownStart(dt)) return;

  // 2, 3. Pickup effect and hints run even while paused or over.
  if (LifeHaloEnabled && Hero) {
    const Vector3 h = Hero->transform().position();
    if (LifeHalo) {
      Vector3 p = LifeHalo->transform().position();
      if (sceneIndex_ == scene::kAutoMode) LifeHalo->transform().setPosition({p.x, 0.47f, h.z});
      else if (sceneIndex_ == scene::kTaxiMode) LifeHalo->transform().setPosition({p.x, 0.79f, h.z - 0.63f});
    }
    if (CoinEffect) CoinEffect->transform().setPosition({h.x, 1.73f, h.z - 0.5f});
  }
  HintStep();

  // 4. The back key always ends in the paused state.
  if (Input::backKeyDown() && hud) {
    hud->Paused = !hud->Paused;
    hud->PauseGame();
  } else if (Input::pauseKeyDown() && hud && !hud->GameOver) {
    // The player's own pause key pauses and resumes.
    if (hud->Paused) hud->ResumeGame();
    else hud->PauseGame();
  }
  // Comparing with holding_ calls HoldRoad once per change, whoever changed Paused. It has to come
  // before the return below, or a pause would leave the frame without freezing anything.
  if (hud && hud->Paused != holding_) HoldRoad(hud->Paused);
  if (!hud || hud->Paused || hud->GameOver) return;

  ChangeCarSound();
  currentTime += dt;
  lifeCurrentTime += dt;
  StateTime -= dt;
  LifeStateTime -= dt;

  // Speed changes per tick, not per second.
  if (HeroAccelerating) {
    // Both branches change speed by CarZIncrement per frame, so a faster frame rate accelerates
    // and brakes faster.
    speed += CarZIncrement;
    if (Hero) MoveZ(Hero, CarZIncrement);
    speed = math::Clamp(speed, MinSpeed, MaxSpeed);
    // Ties the runner's animation to the world speed: at speed 2 it plays at 2.9.
    if (sceneIndex_ == scene::kAutoMode && Running) Running->speed = speed * 0.5f + 1.9f;
  } else {
    speed -= CarZIncrement;
  }
  // With the default limits of -4.1 and -4 the vehicle creeps forward by 0.1 at most; the sense of
  // driving comes from everything else moving.
  if (Hero) SetZ(Hero, math::Clamp(Z(Hero), HeroMinZ, HeroMaxZ));

  StepRoad();
  MoveScenery();

  // ScrollValue is (0, 1) by default, so only y grows: speed 2 and a 0.02 s frame add 0.04. Both
  // maps below get the same offset, which keeps the bumps aligned with the picture.
  Offset += ScrollValue * speed * dt;
  for (const auto& item : ScrollTexturedItems) {
    if (!item) continue;
    if (Renderer* r = item->GetComponent<Renderer>()) {
      r->material.SetTextureOffset("_MainTex", Offset);
      r->material.SetTextureOffset("_BumpMap", Offset);
    }
  }
}

/// Counts the wait before the run down; when it is over the run starts and the HUD slides in.
bool World::CountDownStart(float dt) {
  // Until this returns true Update stops right after it, so hints, keys and the road wait too. The
  // frame that ends the wait goes on into the run.
  HUD* hud = HUDScript.get();
  WaitTimeForPlayer -= dt;
  // With the default wait of 2 the smoke is already on after the first call; only a wait longer
  // than 2.9 delays it.
  if (WaitTimeForPlayer < 2.9f && VehicleSmoke) VehicleSmoke->SetActive(true);
  if (WaitTimeForPlayer <= 0) {
    isStarted = true;
    if (sceneIndex_ == scene::kAutoMode) SetAnimators(Hero, true);
    if (hud) {
      GameObject* self = &gameObject();
      // Tween callbacks are named by string, so renaming one of these methods means changing its
      // string here as well. Each receives the moving value as a screen x.
      if (hud->PauseButton) Tween::ValueTo(hud->PauseButton, -100, 75, 0.5f).onUpdate(self, "TweenPauseToScreen");
      if (hud->Meter) Tween::ValueTo(hud->Meter, -100, 50, 0.5f).onUpdate(self, "TweenMeterToScreen");
      if (hud->Meter2 && CurrentScene != scene::kAutoModeName && CurrentScene != scene::kTaxiModeName)
        Tween::ValueTo(hud->Meter2, 100, -50, 0.5f).onUpdate(self, "TweenMeter2ToScreen");
    }
  }
  return isStarted;
}

/// One step of the road in its state; each test sees the state the previous call left.
void World::StepRoad() {
  if (state == STATE_CARS) MoveCars();
  if (state == STATE_BLOCKS) MoveObstacles();
  if (state == STATE_CONVOY) MoveConvoy();
  if (state == STATE_CHASE) {
    if (!ConvoyCrashed) {
      // The flag makes the chase audio start once, although this state is stepped every frame.
      if (!PoliceAudioEnabled) {
        PoliceChaseAudioStart();
        PoliceAudioEnabled = true;
      }
      ChaseHintCheck(keys::FirstCrash.name);
      MoveAllThingsFromRoad();
    } else {
      MoveCollidedVehicle(CollidedVehicle);
      ChaseHintCheck(keys::FirstCrashConvoy.name);
      MoveConvoyFromRoad();
      MoveAllThingsFromRoad();
    }
  }
  // The chase proper waits until the last ordinary vehicle has left the road; until then the calls
  // above keep clearing it.
  if (PoliceChaseStarted && VehiclesOnRoad.empty()) {
    PoliceChase();
    MoveLife();
    MoveObstacles();
  }
  if (lifestartedonroad) MoveRemainingLife();
  if (obstaclestartedonroad) MoveRemainingObstacle();
}

void World::FixedUpdate() {
  if (!ConvoyOnRoad) return;
  // The convoy stands still with the rest of the road while the run is paused or over.
  if (const HUD* hud = HUDScript.get(); hud && (hud->Paused || hud->GameOver)) return;
  // Uses the fixed step, not the frame time: speed 2 and a 0.02 s step move the convoy by -0.32.
  const float dz = -8 * speed * Time::fixedDeltaTime;
  for (GameObject* g : {Ambulance.get(), Police.get(), Politician.get()})
    if (Rigidbody* rb = Body(g)) rb->MovePosition(g->transform().position() + Vector3(0, 0, dz));
}

void World::HoldRoad(bool hold) {
  holding_ = hold;
  if (hold) {
    // A car knocked aside by a crash, a falling one, the chasing police car or the player's vehicle still
    // turning from a crash would otherwise move on under the pause panel: the physics keeps stepping.
    held_.clear();
    auto hold1 = [this](GameObject* g) {
      Rigidbody* rb = Body(g);
      // Bodies that are already kinematic are left out, so the resume does not set loose something
      // that was meant to stand still.
      if (!rb || rb->isKinematic) return;
      // The velocity is recorded before Freeze, while the body still has the motion it should
      // resume with.
      held_.push_back({rb, rb->velocity()});
      Freeze(g);
    };
    for (const auto& list : {&VehiclesOnRoad, &ConvoysOnRoad, &LifesOnRoad})
      for (const auto& g : *list) hold1(g);
    if (PoliceReleased) hold1(PoliceChaseObject);
    hold1(Hero);  // after a crash into an obstacle it may still turn with the blow
    return;
  }
  // What left the road during the pause (a continue clears it) stays parked.
  auto onRoad = [this](const GameObject* g) {
    for (const auto& list : {&VehiclesOnRoad, &ConvoysOnRoad, &LifesOnRoad})
      for (const auto& r : *list)
        if (r.get() == g) return true;
    return g == Hero.get() || (PoliceReleased && g == PoliceChaseObject.get());
  };
  for (const Held& h : held_) {
    Rigidbody* rb = h.body.get();
    if (!rb || !onRoad(&rb->gameObject())) continue;
    // The body must stop being kinematic before it gets its velocity, since physics does not drive
    // a kinematic body by velocity.
    rb->isKinematic = false;
    rb->setVelocity(h.velocity);
  }
  held_.clear();
}

void World::MoveScenery() {
  const float dz = -9 * speed * Time::deltaTime();
  for (GameObject* palm : {CocconutOne.get(), CocconutTwo.get()}) {
    if (!palm) continue;
    MoveZ(palm, dz);
    if (Z(palm) < -10) {
      SetZ(palm, 40.f + float(Random::Cosmetic().Range(0, 9)));
      // The draw is an angle in radians, nearly a full turn, converted because Rotate is given
      // degrees. The new heading keeps the returning palm from looking the same.
      palm->transform().Rotate({0, 1, 0}, Random::Cosmetic().Range(0.f, 6.28f) * math::kRadToDeg);
    }
  }
  for (GameObject* shop : {ShopOne.get(), ShopTwo.get()}) {
    if (!shop) continue;
    MoveZ(shop, dz);
    if (Z(shop) < -10) {
      // The skin changes in the same call that sends the shop ahead, so a shop never changes its
      // look while passing the player.
      SwapShopTexture(shop);
      SetZ(shop, 35.f + float(Random::Cosmetic().Range(0, 9)));
    }
  }
}

// ---- hints ----

void World::HintStep() {
  Tutorial* tutorial = TargetScript.get();
  if (!tutorial) return;
  // Reading the flag also clears it, so one finished report advances only one stage. The tutorial
  // raises it in any frame without display time left, even before the first hint, so a stage may
  // pass as soon as its hint appears. The order still holds, because ShowHintTimes does nothing
  // while another hint is on display.
  auto finished = [tutorial] {
    if (!tutorial->HintFinished) return false;
    tutorial->HintFinished = false;
    return true;
  };
  if (!Hint1Shown) {
    tutorial->ShowHintTimes(1, 1);
    if (finished()) {
      Hint2WaitingToShow = true;
      Hint1Shown = true;
    }
  }
  if (Hint2WaitingToShow && !Hint2Shown) {
    tutorial->ShowHintTimes(2, 1);
    if (finished()) {
      Hint3WaitingToShow = true;
      Hint2Shown = true;
    }
  }
  if (Hint3WaitingToShow && !Hint3Shown) {
    tutorial->ShowHintTimes(HintSelectionVariable, 1);
    if (finished()) Hint3Shown = true;
  }
  // In ambulance mode this is hint 11, the last id that has a counter. The call repeats every
  // frame, but the limit of 1 lets it show once.
  if (Hint3Shown && sceneIndex_ == scene::kAmbulanceMode) tutorial->ShowHintTimes(HintSelectionVariable + 1, 1);
}

void World::ChaseHintCheck(const char* key) {
  if (HintLifeShown || !Prefs::HasKey(key) || Prefs::GetString(key) != "true") return;
  if (Tutorial* tutorial = TargetScript.get()) {
    tutorial->ShowHintTimes(4, 1);
    // Hint 5 waits in the tutorial's queue and comes up about a second after the current hint's
    // time has run out.
    tutorial->ShowHintLater(5, 1);
  }
  // Set even when there is no tutorial or hint 4 was refused because another was showing, so this
  // is tried only once.
  HintLifeShown = true;
}

// ---- level changes, engine sound, skins ----

void World::LevelWon() {
  GameLevelWin = true;
  MoveAllThingsFromRoad();
  // Sends Update into its braking branch, where CarZIncrement is now the braking step: at 0.05 per
  // frame, 20 frames take off 1 unit of speed.
  HeroAccelerating = false;
  HeroAccelerate = false;
  CarZIncrement = 0.05f;
  StartCoroutine(Slowmotion());
}
void World::Levelup() { LevelWon(); }
void World::Level2up() { LevelWon(); }
void World::Level3up() { LevelWon(); }
void World::Level4up() { LevelWon(); }

Routine World::Slowmotion() {
  // Leaves the braking begun in LevelWon 1.1 seconds to be seen before sound and road stop and the
  // HUD takes over.
  co_await WaitForSeconds(1.1f);
  StopAllAudio();
  speed = 0;
  HUD* hud = HUDScript.get();
  if (!hud) co_return;
  switch (sceneIndex_) {
    case scene::kAutoMode: StartCoroutine(hud->SetLevelUp()); break;
    case scene::kTaxiMode: StartCoroutine(hud->SetLevel2Up()); break;
    case scene::kPoliticianMode: StartCoroutine(hud->SetLevel3Up()); break;
    case scene::kAmbulanceMode: StartCoroutine(hud->SetLevel4Up()); break;
    default: break;
  }
}

void World::Level3down() {
  ShowMeters(false);
  HeroAccelerating = false;
  StopAllAudio();
  // A lost level stops dead, without the braking phase of a won one.
  speed = 0;
  if (HUDScript) StartCoroutine(HUDScript->SetLevel3Down());
}

void World::ChangeCarSound() {
  // Imitates gear changes: when the pitch reaches its maximum it drops back and climbs half as
  // fast. With the defaults the step goes from 0.01 to 0.005 and then 0.0025, and the pitch
  // restarts at 1, 1.4, 1.6 and 1.8. After the fourth change it stays at the maximum.
  if (audioPitch >= audioPitchMax && pitchCount < pitchCountMax) {
    pitchCount += 1;
    pitchIncrement /= 2;
    audioPitch = pitchCount == 1 ? 1.f : 1.f + 0.2f * float(pitchCount);
    AudioSource* hum = Sound(HummingSound);
    if (pitchCount >= 3 && hum && !hum->isPlaying()) {
      // Starts silent; the last line of this method fades it in towards 0.3, a thousandth of the
      // gap per frame.
      hum->volume = 0;
      hum->Play();
    }
  }
  audioPitch = math::Clamp(audioPitch + pitchIncrement, 1.f, audioPitchMax);
  if (sceneIndex_ == scene::kAutoMode) return;
  // The camera carries the engine sound; it is looked up again only when it is gone (a scan of the scene
  // every frame would cost more than the rest of the sound model).
  if (!camera_ || !camera_->alive()) camera_ = MainCamera();
  if (AudioSource* engine = Sound(camera_.get())) {
    engine->volume = math::Lerp(engine->volume, 0.1f, 0.004f);
    // The engine follows the gear count rather than audioPitch: it eases towards 0.4 at first and
    // 0.56 after four changes.
    engine->pitch = math::Lerp(engine->pitch, 0.4f + 0.04f * float(pitchCount), 0.04f);
  }
  if (AudioSource* hum = Sound(HummingSound); hum && hum->isPlaying()) hum->volume = math::Lerp(hum->volume, 0.3f, 0.001f);
}

namespace {
void SwapTexture(GameObject* g, const std::vector<const Texture*>& textures) {
  if (!g || textures.empty()) return;  // an empty list is a scene fault: keep the skin it has
  // The upper bound is the last index, so a list of one texture gives 0.
  if (Renderer* r = g->GetComponentInChildren<Renderer>())
    r->material.SetTexture("_MainTex", textures[Random::Cosmetic().Range(0, int(textures.size()) - 1)]);
}
}  // namespace

void World::SwapShopTexture(GameObject* shop) { SwapTexture(shop, ShopTextures); }
void World::SwapMarutiTexture(GameObject* car) { SwapTexture(car, MarutiTextures); }

// The sound button has no tween of its own; it rides on the pause button's x, 200 units below it.
void World::TweenPauseToScreen(float value) {
  if (!HUDScript) return;
  SetAnchored(HUDScript->PauseButton, {value, 261});
  SetAnchored(HUDScript->SoundButton, {value, 61});
}
void World::TweenMeterToScreen(float value) {
  if (HUDScript) SetAnchored(HUDScript->Meter, {value, -230});
}
// Its value runs from 100 down to -50, so this meter slides in the opposite way to the first one.
void World::TweenMeter2ToScreen(float value) {
  if (HUDScript) SetAnchored(HUDScript->Meter2, {value, -230});
}
