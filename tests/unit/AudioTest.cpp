#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "EngineFixture.h"
#include "art/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Controls.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"
#include "platform/Rendering.h"

namespace {
/// What the master bus makes of a centred voice's sample (constant-power centre, master gain).
float Centred(float sample) { return sample * 0.70710678f * audio::Mixer::kMasterGain; }

/// A clip of `seconds` at 1000 samples per second holding `value` throughout.
AudioClip Flat(float seconds, float value = 0.5f) {
  // Adding a half rounds to the nearest sample count, so 0.1 s gives 100 samples even if the float
  // product lands just below 100.
  return AudioClip(std::vector<float>(size_t(seconds * 1000.f + 0.5f), value), 1000);
}

}  // namespace

class AudioTest : public EngineTest {
protected:
  void SetUp() override {
    DeclareSounds();
    EngineTest::SetUp();
  }
  // Listener volume and time scale are static and outlive the engine, so a test that silences or
  // slows the game would otherwise affect the next one.
  void TearDown() override {
    AudioListener::setVolume(1);
    Time::setTimeScale(1);
    EngineTest::TearDown();
  }
  // Each call makes a new object and points go at it, so after two calls Destroy(go) removes only
  // the later one. The clip is held by pointer and must outlive the source's use of it.
  AudioSource* Source(const AudioClip* clip, bool loop = false, const char* name = "Speaker") {
    go = scene().Create(name);
    AudioSource* s = go->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = loop;
    engine->AwakeAndStart(*s);
    return s;
  }
  GameObject* go = nullptr;
};

TEST_F(AudioTest, AOneShotStopsOnceItsLengthHasPlayed) {
  const AudioClip half = Flat(0.5f);
  struct Case {
    float pitch, timeScale;
    int frames;  // at 60 frames per second, until the half second has played
  };
  // Frames needed are 60 × 0.5 s / (pitch × time scale): pitch 2 gives 15, and pitch 0.5 or half
  // time scale gives 60.
  for (const Case c : {Case{1, 1, 30}, Case{2, 1, 15}, Case{0.5f, 1, 60}, Case{1, 0.5f, 60}}) {
    Time::setTimeScale(c.timeScale);
    AudioSource* s = Source(&half);
    s->pitch = c.pitch;
    s->Play();
    ASSERT_TRUE(s->isPlaying());
    // Stopping one frame short pins the end to an exact frame. At pitch 2, 14 frames have played
    // 14 / 60 × 2 = 0.467 s of the 0.5 s clip.
    Frames(c.frames - 1);
    EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch << " scale " << c.timeScale;
    EXPECT_NEAR(s->time(), (c.frames - 1) / 60.f * c.pitch * c.timeScale, 1e-4);
    Frames(1);
    EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch << " scale " << c.timeScale;
    EXPECT_EQ(s->time(), 0.f);
    Destroy(go);
  }
}

TEST_F(AudioTest, ALoopKeepsPlayingAndItsTimeWraps) {
  const AudioClip half = Flat(0.5f);
  AudioSource* s = Source(&half, true);
  s->Play();
  Frames(40);  // 0.667 s into a 0.5 s loop
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 40 / 60.f - 0.5f, 1e-4);
  // Ten more seconds are twenty whole loops, so the time has to stay inside the clip however often
  // it wraps.
  Frames(600);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_GE(s->time(), 0.f);
  EXPECT_LT(s->time(), 0.5f);
}

TEST_F(AudioTest, StopPlayAndPauseMoveTheClockAsAPlayerExpects) {
  const AudioClip clip = Flat(2.f);
  AudioSource* s = Source(&clip);
  s->Play();
  Frames(30);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4);
  s->Play();  // again while playing: from the top
  EXPECT_EQ(s->time(), 0.f);
  Frames(30);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);
  Frames(10);
  EXPECT_EQ(s->time(), 0.f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Frames(30);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Frames(30);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4);  // held while paused
  s->UnPause();
  Frames(30);
  EXPECT_NEAR(s->time(), 1.f, 1e-4);
  // Play depends on the state it finds: a playing source restarts from 0, as above, while a paused
  // one goes on from where it was held.
  s->Pause();
  s->Play();  // resumes rather than restarts
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.f, 1e-4);
  s->setTime(1.9f);
  // Five frames reach 1.9 + 5 / 60 = 1.983 s, still inside the 2 s clip; two more reach 2.017 s
  // and end it.
  Frames(5);
  EXPECT_TRUE(s->isPlaying());
  Frames(2);  // past the end
  EXPECT_FALSE(s->isPlaying());
  // A time that is not a number becomes 0, and one beyond the clip is capped at its length, so the
  // clock cannot leave the clip's range.
  s->setTime(std::nanf(""));
  EXPECT_EQ(s->time(), 0.f);
  s->setTime(50);
  EXPECT_EQ(s->time(), 2.f);
}

TEST_F(AudioTest, PlayWithoutAClipDoesNothingAndAClipTakenAwayStops) {
  AudioSource* s = Source(nullptr);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  const AudioClip clip = Flat(1.f);
  s->clip = &clip;
  s->loop = true;
  s->Play();
  Frames(2);
  // The source is looping, so only the missing clip can end it, and that is noticed at the next
  // frame.
  s->clip = nullptr;
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  const AudioClip empty;
  s->clip = &empty;
  s->Play();
  Frames(1);
  EXPECT_FALSE(s->isPlaying());  // an empty loop ends instead of spinning
}

TEST_F(AudioTest, SilenceDoesNotStopTheClocks) {
  const AudioClip half = Flat(0.5f);
  AudioSource* s = Source(&half);
  AudioSource* muted = Source(&half, false, "Muted");
  muted->mute = true;
  // Clocks advance with the frames and not with what is heard, so a sound begun in silence is at
  // the right place, or over, when volume returns.
  AudioListener::setVolume(0);  // the game pauses or turns sound off this way
  s->Play();
  muted->Play();
  Frames(15);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.25f, 1e-4);
  EXPECT_NEAR(muted->time(), 0.25f, 1e-4);
  Frames(15);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(muted->isPlaying());
}

TEST_F(AudioTest, ASourcePlaysOnlyWhileItsObjectIsActive) {
  const AudioClip clip = Flat(1.f);
  GameObject* parent = scene().Create("Car");
  AudioSource* s = Source(&clip, true);
  // The source's own object is never switched off here; deactivating the parent has to be enough
  // to stop it.
  go->transform().SetParent(&parent->transform());
  s->playOnAwake = true;
  s->Play();
  Frames(3);
  parent->SetActive(false);
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  s->Play();  // an inactive source cannot start
  EXPECT_FALSE(s->isPlaying());
  parent->SetActive(true);
  Frames(1);
  EXPECT_TRUE(s->isPlaying());  // played on awakening again
  // With playOnAwake cleared, enabling the source again must not start it. This shows that
  // disabling stops a sound and does not merely pause it.
  s->playOnAwake = false;
  s->enabled = false;
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  s->enabled = true;
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObject) {
  const AudioClip clip = Flat(1.f);
  for (bool onAwake : {true, false}) {
    GameObject* o = scene().Create("Siren");
    o->SetActive(false);  // set up as a scene file would, before the source wakes
    auto* s = o->AddComponent<AudioSource>();
    s->clip = &clip;
    s->playOnAwake = onAwake;
    EXPECT_FALSE(s->isPlaying());
    o->SetActive(true);
    EXPECT_EQ(s->isPlaying(), onAwake);
  }
}

TEST_F(AudioTest, OneShotsSoundOverTheClipAndEndOnTheirOwn) {
  const AudioClip loopClip = Flat(1.f);
  const AudioClip shot = Flat(0.25f);
  AudioSource* s = Source(&loopClip, true);
  // The looping clip has not been started, so once the 15 frames of this 0.25 s shot are over
  // nothing is left playing.
  s->PlayOneShot(&shot);
  EXPECT_TRUE(s->isPlaying());  // the shot alone counts as playing
  Frames(15);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  Frames(10);
  for (int i = 0; i < 6; ++i) s->PlayOneShot(&shot);  // more than fit: the oldest give way
  EXPECT_EQ(s->shotCount(), AudioSource::kMaxShots);
  EXPECT_NEAR(s->time(), 10 / 60.f, 1e-4);  // the clip was not restarted
  Frames(15);
  EXPECT_EQ(s->shotCount(), 0);
  EXPECT_TRUE(s->isPlaying());
  s->PlayOneShot(nullptr);
  EXPECT_EQ(s->shotCount(), 0);
  s->PlayOneShot(&shot);
  // Stop ends the overlaid shots as well as the clip.
  s->Stop();
  EXPECT_EQ(s->shotCount(), 0);
}

TEST_F(AudioTest, DestroyingAPlayingSourceIsSafe) {
  const AudioClip clip = Flat(1.f);
  AudioSource* s = Source(&clip, true);
  s->Play();
  s->PlayOneShot(&clip);
  // The reference reads as empty as soon as Destroy is called, although the memory is released
  // later, at the end of a frame.
  Ref<AudioSource> ref = s;
  Destroy(go);
  EXPECT_FALSE(ref);
  Frames(3);  // the memory goes at the end of the first
  const auto& all = AudioSource::All();
  // By now s points to freed memory; it is only compared with the list's entries and must not be
  // dereferenced.
  EXPECT_EQ(std::count(all.begin(), all.end(), s), 0);
  Source(&clip, true)->Play();  // others keep working after the list was reshuffled
  Frames(3);
  EXPECT_TRUE(go->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioTest, ScriptsReachTheSourceByItsMemberNames) {
  AudioSource* s = Source(nullptr, true);
  const TypeInfo* t = TypeOf<AudioSource>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name, "AudioSource");
  // The accessors take an untyped pointer, so the cast to Component first settles which base
  // address they are given.
  void* self = static_cast<Component*>(s);
  for (const char* f : {"clip", "volume", "pitch", "loop", "playOnAwake", "mute", "isPlaying", "time"})
    EXPECT_NE(t->FindField(f), nullptr) << f;
  for (const char* op : {"Play", "Stop", "Pause", "UnPause", "PlayOneShot"}) EXPECT_NE(t->FindOp(op), nullptr) << op;
  const FieldInfo* clip = t->FindField("clip");
  // The field's own type looks up the asset by name, so a script can assign a clip without knowing
  // its C++ type.
  ASSERT_TRUE(clip->set(self, Value(clip->type.findAsset("siren"))));
  ASSERT_NE(s->clip, nullptr);
  EXPECT_EQ(s->clip->name, "siren");
  ASSERT_TRUE(t->FindOp("Play")->invoke(self, nullptr, 0));
  EXPECT_TRUE(t->FindField("isPlaying")->get(self).asBool());
  EXPECT_FALSE(t->FindField("isPlaying")->set(self, Value(false)));  // read only
  // Setting the time caps it at the clip's length, so this relies on the siren lasting at least
  // 0.75 s.
  EXPECT_TRUE(t->FindField("time")->set(self, Value(0.75)));
  EXPECT_NEAR(t->FindField("time")->get(self).asFloat(), 0.75, 1e-6);
  EXPECT_TRUE(t->FindField("volume")->set(self, Value(3)));  // kept as written; the mix caps it
  EXPECT_EQ(s->volume, 3.f);
  const Value coin(clip->type.findAsset("coin"));
  EXPECT_TRUE(t->FindOp("PlayOneShot")->invoke(self, &coin, 1));
  EXPECT_EQ(s->shotCount(), 1);
}

TEST_F(AudioTest, VoicesCarryVolumeTimesListenerWithinRange) {
  const AudioClip clip = Flat(1.f);
  struct Case {
    float volume, listener;
    bool mute;
    float gain;
  };
  // Gain is volume times listener volume, held to 0…1: 0.5 × 0.5 gives 0.25, 3 × 1 gives 1 and −1
  // × 1 gives 0. Mute and a volume that is not a number both give 0.
  for (const Case c : {Case{0.5f, 1, false, 0.5f}, Case{0.5f, 0.5f, false, 0.25f}, Case{3, 1, false, 1},
                       Case{-1, 1, false, 0}, Case{1, 0, false, 0}, Case{1, 1, true, 0}, Case{NAN, 1, false, 0},
                       Case{1, 7, false, 1}}) {
    AudioSource* s = Source(&clip);
    s->volume = c.volume;
    s->mute = c.mute;
    s->pitch = 9;  // beyond what is played
    AudioListener::setVolume(c.listener);
    s->Play();
    audio::Voice v[audio::Mixer::kMaxVoices];
    const int n = audio::AudioSystem::Collect(v, audio::Mixer::kMaxVoices);
    const audio::Voice* mine = nullptr;
    // The upper 32 bits of a voice's key hold the uid of its source, which is how this source's
    // voice is found in the list.
    for (int i = 0; i < n; ++i)
      if (v[i].key >> 32 == s->uid()) mine = &v[i];
    // A voice must be listed even when its gain is 0; silence is expressed by the gain, not by
    // leaving the voice out.
    ASSERT_NE(mine, nullptr);
    EXPECT_FLOAT_EQ(mine->gain, c.gain) << c.volume << " × " << c.listener;
    // A pitch of 9 is cut to a rate of 3.
    EXPECT_FLOAT_EQ(mine->rate, 3.f);
    Destroy(go);
  }
}

TEST_F(AudioTest, EveryButtonGivesAClickUnderTheEffectsVolumeThatOutlastsItsButton) {
  const AudioClip* click = Assets::Get().Find<AudioClip>("click");
  ASSERT_NE(click, nullptr);
  const auto clicks = [&] {
    audio::Voice v[audio::Mixer::kMaxVoices];
    const int n = audio::AudioSystem::Collect(v, audio::Mixer::kMaxVoices);
    std::vector<audio::Voice> out;
    for (int i = 0; i < n; ++i)
      if (v[i].clip == click) out.push_back(v[i]);
    return out;
  };
  Prefs::Set(controls::kEffectsVolume, 40);
  Time::setTimeScale(0);  // a paused game clicks all the same
  GameObject* button = scene().Create("Button");
  button->AddComponent<Button>()->Click();
  Destroy(button);  // as a button that leaves the scene does
  Frames(1);
  auto now = clicks();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_FLOAT_EQ(now[0].gain, 0.4f);
  EXPECT_FLOAT_EQ(now[0].pan, 0.f);
  AudioListener::setVolume(0);  // sound off
  EXPECT_FLOAT_EQ(clicks()[0].gain, 0.f);
  Frames(int(click->length() * 60) + 2);
  EXPECT_TRUE(clicks().empty()) << "the click ends on its own";
  Prefs::Delete(controls::kEffectsVolume);
}

TEST_F(AudioTest, TheRoadPlacesItsSoundsLeftOrRightAndThePlayersOwnCarNearTheMiddle) {
  ASSERT_TRUE(engine->LoadNow("AutoMode")) << engine->lastError();
  AudioListener::setVolume(1);
  Frames(200);  // the engine runs
  GameObject* hero = FindObject("Hero");
  ASSERT_NE(hero, nullptr);
  // A car on the far right of the road, and the player's own car on the far left.
  const AudioClip clip = Flat(1.f);
  AudioSource* car = Source(&clip, true, "Car");
  go->AddComponent<MeshRenderer>();
  go->transform().setPosition({1.6f, 0, 5});
  car->Play();
  hero->transform().setPositionX(-1.6f);
  audio::Voice v[audio::Mixer::kMaxVoices];
  const int n = audio::AudioSystem::Collect(v, audio::Mixer::kMaxVoices);
  const audio::Voice *mine = nullptr, *theirs = nullptr;
  for (int i = 0; i < n; ++i) {
    if (v[i].key >> 32 == hero->GetComponent<AudioSource>()->uid()) mine = &v[i];
    if (v[i].key >> 32 == car->uid()) theirs = &v[i];
  }
  ASSERT_TRUE(mine && theirs);
  EXPECT_GT(theirs->pan, 0.25f);
  EXPECT_LT(mine->pan, 0);
  EXPECT_GT(mine->pan, -0.1f) << "the player's own engine is pulled to one side";
}

// The mixer on its own, as the device callback drives it, at a rate that makes samples easy to follow.
class MixerTest : public ::testing::Test {
protected:
  // This equals the rate of the test clips, so at rate 1 one output frame consumes exactly one
  // clip sample.
  void SetUp() override { mixer.SetSampleRate(1000); }
  // Samples are interleaved, left then right: frame i is at out[2 * i] and out[2 * i + 1].
  std::vector<float> Render(int frames) {
    std::vector<float> out(size_t(frames) * 2);
    mixer.Render(out.data(), frames, 2);
    return out;
  }
  // The list replaces the previous one, so a voice left out of it is taken as stopped. A voice's
  // values are key, serial, clip, start in seconds, gain, rate and loop.
  void Publish(std::initializer_list<audio::Voice> voices) {
    std::vector<audio::Voice> v(voices);
    mixer.Publish(v.data(), int(v.size()));
  }
  audio::Mixer mixer;
};

TEST_F(MixerTest, PitchResamplesAndAOneShotFallsSilentAtItsEnd) {
  std::vector<float> ramp(1000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 2000.f;  // 0 … 0.5 over one second
  const AudioClip clip(ramp, 1000);
  Publish({{1, 1, &clip, 0, 0.5f, 2, false}});
  const auto out = Render(600);
  for (int i : {10, 100, 300, 499}) {
    EXPECT_NEAR(out[2 * i], Centred(0.5f * ramp[size_t(2 * i)]), 1e-5) << i;
    EXPECT_EQ(out[2 * i], out[2 * i + 1]);  // the same on both channels
  }
  for (int i = 501; i < 600; ++i) EXPECT_EQ(out[2 * i], 0.f) << i;
}

TEST_F(MixerTest, RepublishingContinuesAVoiceAndANewSerialRestartsIt) {
  std::vector<float> ramp(1000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 1000.f;
  const AudioClip clip(ramp, 1000);
  audio::Voice v{7, 1, &clip, 0, 1, 1, true};
  Publish({v});
  Render(100);
  v.start = 0.9f;  // the game's clock differs a little; same serial, so the mixer keeps its own position
  Publish({v});
  EXPECT_NEAR(Render(1)[0], Centred(ramp[100]), 1e-5);
  v.serial = 2;  // restarted at 0.4 s: the old voice fades while the new one rises from the start point
  v.start = 0.4f;
  Publish({v});
  Render(256);
  EXPECT_NEAR(Render(1)[0], Centred(ramp[400 + 256]), 1e-5);
  Render(1000);  // loops on
  EXPECT_EQ(mixer.liveVoices(), 1);
}

TEST_F(MixerTest, AStoppedVoiceFadesOutWithinABlock) {
  const AudioClip clip = Flat(5.f, 0.8f);
  Publish({{3, 1, &clip, 0, 1, 1, true}});
  EXPECT_NEAR(Render(10)[18], Centred(0.8f), 1e-5);
  Publish({});
  const auto out = Render(512);
  EXPECT_GT(out[0], Centred(0.5f));  // no click: it ramps down
  EXPECT_LT(out[2 * 200], out[0]);
  for (int i = 256; i < 512; ++i) EXPECT_EQ(out[2 * i], 0.f);
  EXPECT_EQ(mixer.liveVoices(), 0);
}

TEST_F(MixerTest, AnEndedOneShotStaysSilentWhileTheGameStillListsIt) {
  const AudioClip clip = Flat(0.1f, 0.5f);
  const audio::Voice v{5, 1, &clip, 0, 1, 1, false};
  Publish({v});
  // The clip has 100 samples, so it ends 50 frames before this block does. Publishing the same key
  // and serial again must not be taken as a new start.
  Render(150);  // ran out inside the mixer before the game's clock said so
  Publish({v});
  const auto out = Render(100);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.f; }));
}

TEST_F(MixerTest, ALoopStartingFromSilenceFadesInAndAOneShotStartsAtOnce) {
  const AudioClip hum = Flat(1.f, 0.5f);  // a loop's first sample is wherever its wave is, not 0
  Publish({{1, 1, &hum, 0, 1, 1, true}});
  auto out = Render(100);
  EXPECT_LT(std::fabs(out[0]), Centred(0.5f) * 0.1f) << "the loop jumps in with a click";
  EXPECT_NEAR(out[2 * 99], Centred(0.5f), 1e-3);
  Publish({});
  Render(200);
  const AudioClip shot = Flat(1.f, 0.5f);
  Publish({{2, 1, &shot, 0, 1, 1, false}});
  out = Render(10);
  EXPECT_NEAR(out[0], Centred(0.5f), 1e-3) << "a one-shot's attack is its own";
}

TEST_F(MixerTest, APileOfLoudVoicesIsLimitedBelowTheCeilingAndTheLimiterLetsGoSmoothly) {
  const AudioClip loud = Flat(2.f, 0.9f), quiet = Flat(5.f, 0.3f);
  std::vector<audio::Voice> pile;
  for (uint64_t k = 1; k <= 8; ++k) pile.push_back({k, 1, &loud, 0, 1, 1, true, k % 2 ? -0.5f : 0.5f});
  mixer.Publish(pile.data(), int(pile.size()));
  const auto limited = Render(500);
  for (float x : limited) EXPECT_LE(std::fabs(x), audio::Mixer::kCeiling);
  EXPECT_NEAR(limited[2 * 400], audio::Mixer::kCeiling, 1e-4);  // held at the ceiling, not squashed below it
  // The pile stops; a quiet voice comes back to its own level as the limiter releases, without a jump.
  Publish({{20, 1, &quiet, 0, 1, 1, true}});
  const auto after = Render(1000);
  float biggestStep = 0;
  for (int i = 300; i < 1000; ++i) biggestStep = std::max(biggestStep, std::fabs(after[2 * i] - after[2 * i - 2]));
  EXPECT_LT(biggestStep, 0.01f);
  EXPECT_NEAR(after[2 * 999], Centred(0.3f), 1e-3);
}

TEST_F(MixerTest, ALoudSoundOnOneSideTurnsTheOtherDownWithoutAJump) {
  // A quiet loop on the left; then a crash of loud one-shots starts at once on the right.
  mixer.SetSampleRate(48000);  // a device's rate: the limiter's millisecond of attack spans many samples
  const AudioClip quiet = Flat(2.f, 0.5f), loud = Flat(1.f, 1.f);
  Publish({{1, 1, &quiet, 0, 1, 1, true, -1}});
  const float alone = Render(1000)[2 * 999];
  std::vector<audio::Voice> crash{{1, 1, &quiet, 0, 1, 1, true, -1}};
  for (uint64_t k = 2; k < 10; ++k) crash.push_back({k, 1, &loud, 0, 1, 1, false, 1});
  mixer.Publish(crash.data(), int(crash.size()));
  const auto mixed = Render(2000);
  float biggestStep = std::fabs(mixed[0] - alone);
  for (int i = 1; i < 2000; ++i) {
    biggestStep = std::max(biggestStep, std::fabs(mixed[2 * i] - mixed[2 * i - 2]));
    EXPECT_LE(std::fabs(mixed[2 * i + 1]), audio::Mixer::kCeiling);
  }
  EXPECT_LT(biggestStep, 0.01f) << "the left speaker clicks";
  EXPECT_LT(mixed[2 * 1999], 0.4f * alone) << "the limiter holds the sum";
}

TEST_F(MixerTest, APanPlacesAVoiceBetweenTheSpeakersAtConstantPower) {
  const AudioClip clip = Flat(2.f, 0.5f);
  for (float pan : {-1.f, -0.4f, 0.f, 0.7f, 1.f}) {
    Publish({{1, 1, &clip, 0, 1, 1, true, pan}});
    const auto out = Render(300);
    const float l = out[2 * 299], r = out[2 * 299 + 1];
    EXPECT_NEAR(l * l + r * r, 2 * Centred(0.5f) * Centred(0.5f), 1e-6) << pan;
    EXPECT_EQ(l > r, pan < 0) << pan;
    if (pan == -1.f) EXPECT_NEAR(r, 0, 1e-6);
    Publish({});
    Render(300);
  }
}

TEST(AudioDeviceTest, TheDummyDeviceOpensMixesAndCloses) {
  // SDL reads the driver name when its audio starts, so this must precede Open. The dummy driver
  // needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  DeclareSounds();
  const AudioClip* coin = Assets::Get().Find<AudioClip>("coin");
  ASSERT_NE(coin, nullptr);
  audio::Mixer mixer;
  for (int round = 0; round < 2; ++round) {  // and again after closing
    ASSERT_TRUE(mixer.Open()) << SDL_GetError();
    EXPECT_TRUE(mixer.Open());  // a second open is harmless
    EXPECT_GT(mixer.sampleRate(), 0);
    const audio::Voice v{1, 1, coin, 0, 1, 1, true};
    mixer.Publish(&v, 1);
    // The callback runs on a thread of SDL's, so the test polls for its first frames and gives up
    // after three seconds instead of hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (mixer.framesRendered() == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(mixer.framesRendered(), 0u);  // the callback ran
    mixer.Close();
    EXPECT_FALSE(mixer.isOpen());
  }
}

/// Opens a mixer playing a clip, leaves its device to the exit, then lets the mixer and the clip go while the
/// device still runs; ends the process with 0 when nothing went wrong.
[[noreturn]] static void LeaveADeviceAndFreeItsMixer() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto clip = std::make_unique<AudioClip>(std::vector<float>(48000, 0.5f), 48000);
  auto mixer = std::make_unique<audio::Mixer>();
  if (!mixer->Open()) std::_Exit(3);
  const audio::Voice v{1, 1, clip.get(), 0, 1, 1, true};
  mixer->Publish(&v, 1);
  while (mixer->framesRendered() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  audio::Mixer::LeaveOpenDeviceToExit();
  if (mixer->isOpen()) std::_Exit(4);
  mixer.reset();  // the device's callbacks must not reach the mixer or the clip from now on
  clip.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::_Exit(0);
}

TEST(AudioDeviceTest, ADeviceLeftToTheExitReadsNoMixer) {
  // In a child process: leaving holds for the rest of the process.
  EXPECT_EXIT(LeaveADeviceAndFreeItsMixer(), ::testing::ExitedWithCode(0), "");
}

TEST(AudioDeviceTest, WhatIsMixedReachesTheDevice) {
  // SDL's disk driver writes the device stream to a file: float stereo, as the mixer asked for.
  const std::string file = testing::TempDir() + "/mix-" + std::to_string(getpid()) + ".raw";
  std::remove(file.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  const AudioClip clip = Flat(5.f, 0.5f);
  audio::Mixer mixer;
  ASSERT_TRUE(mixer.Open()) << SDL_GetError();
  const audio::Voice v{1, 1, &clip, 0, 0.5f, 1, true};
  mixer.Publish(&v, 1);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (mixer.framesRendered() < 8192 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  mixer.Close();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(file, std::ios::binary);
  std::vector<float> out;
  float x;
  while (in.read(reinterpret_cast<char*>(&x), sizeof x)) out.push_back(x);
  ASSERT_GE(out.size(), 2 * 4096u);
  size_t steady = 0;
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    EXPECT_EQ(out[i], out[i + 1]);
    steady += std::fabs(out[i] - Centred(0.25f)) < 1e-6f;  // clip 0.5 at gain 0.5
  }
  EXPECT_GT(steady, out.size() / 4);
  std::remove(file.c_str());
}

TEST_F(AudioTest, TheEngineOpensTheDeviceOnRequestAndSurvivesDestroyedSources) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The request is only noted here; the system opens or closes the device during the next frame.
  audio::EnableDevice(true);
  Frames(1);
  auto* system = engine->FindSystem<audio::AudioSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(system->mixer().isOpen());
  AudioSource* s = Source(Assets::Get().Find<AudioClip>("engine_loop_car"), true);
  s->Play();
  Source(Assets::Get().Find<AudioClip>("horn_1"))->Play();
  Frames(20);
  // go is the horn, made last, so the car loop in s survives and its pitch can be changed while
  // the device plays.
  Destroy(go);
  s->pitch = 2;
  Frames(20);
  audio::EnableDevice(false);
  Frames(1);
  EXPECT_FALSE(system->mixer().isOpen());
  EXPECT_TRUE(s->isPlaying());  // clocks go on without a device
}

TEST(SoundsTest, EveryClipIsDeclaredSaneWithoutOffsetAndLoopsWithoutASeam) {
  DeclareSounds();
  const char* const expected[] = {"engine_start_auto", "engine_loop_auto", "engine_start_car", "engine_loop_car",
                                  "humming", "horn_1", "horn_2", "horn_3", "siren", "ambulance_siren", "crash",
                                  "coin", "fuel", "star", "rain", "click"};
  for (const char* name : expected) {
    const AudioClip* c = Assets::Get().Find<AudioClip>(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_GT(c->frequency, 8000) << name;
    EXPECT_GE(c->length(), 0.03f) << name;
    EXPECT_LE(c->length(), 5.f) << name;
    // Curvature (second difference) at every sample, wrapping round: a seam shows up as a kink far
    // sharper than the clip has anywhere else.
    const auto& d = c->data;
    const size_t n = d.size();
    auto curve = [&](size_t i) { return std::fabs(d[(i + 1) % n] - 2 * d[i] + d[(i + n - 1) % n]); };
    float peak = 0;
    double squares = 0, sum = 0;
    for (size_t i = 0; i < n; ++i) {
      sum += d[i];
      ASSERT_TRUE(std::isfinite(d[i])) << name << " @" << i;
      ASSERT_LE(std::fabs(d[i]), 1.f) << name << " @" << i;
      peak = std::max(peak, std::fabs(d[i]));
      if (i > 0 && i + 1 < n) squares += double(curve(i)) * curve(i);
    }
    EXPECT_GT(peak, 0.5f) << name << " is nearly silent";
    EXPECT_LT(std::fabs(sum / double(n)), 1e-4) << name << " has a DC offset";
    bool loops = false;
    for (const auto& e : sounds::All())
      if (std::string_view(e.name) == name) loops = e.loop;
    const float rms = float(std::sqrt(squares / double(n - 2)));
    if (loops) {
      EXPECT_LE(curve(0), 4 * rms + 1e-3f) << name << " kinks where it wraps";
      EXPECT_LE(curve(n - 1), 4 * rms + 1e-3f) << name << " kinks where it wraps";
    } else {
      EXPECT_LE(std::fabs(d.front()), 1e-3f) << name << " starts with a click";
      EXPECT_LE(std::fabs(d.back()), 1e-3f) << name << " ends with a click";
    }
  }
  EXPECT_EQ(sounds::All().size(), std::size(expected));
}
