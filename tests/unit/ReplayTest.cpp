// Replays: the random streams a run draws from, and the file that carries a run.
#include <gtest/gtest.h>

#include "engine/replay/ReplayFile.h"
#include "engine/replay/Sha256.h"
#include "platform/Random.h"

namespace {

TEST(RandomStreams, APointInTheSphereDrawsXThenYThenZ) {
  // Drawn inside one argument list, the compiler would choose the order (gcc and clang choose differently).
  Random::Stream sphere(42), byHand(42);
  // Points are found by rejection: the cube drawn from has a volume of 8 and the unit sphere about
  // 4.19, so nearly half the rounds are redrawn. Fifty points therefore check the number of draws
  // as well as their order, since one draw too many or too few shifts the points after it.
  for (int i = 0; i < 50; ++i) {
    const Vector3 p = sphere.insideUnitSphere();
    Vector3 q;
    do {
      const float x = byHand.Range(-1.f, 1.f);
      const float y = byHand.Range(-1.f, 1.f);
      const float z = byHand.Range(-1.f, 1.f);
      q = {x, y, z};
    } while (glm::dot(q, q) > 1.f);
    ASSERT_EQ(p, q) << "point " << i;
  }
}

TEST(RandomStreams, CosmeticDrawsLeaveTheGameplayStreamAlone) {
  Random::Seed(9);
  const int first = Random::Range(0, 1 << 30);
  // Seeding again rewinds the gameplay stream and its draw count, which is why the count below is
  // 1: the draw made before this line no longer counts, and the cosmetic ones must not.
  Random::Seed(9);
  for (int i = 0; i < 100; ++i) Random::Cosmetic().Range(0.f, 1.f);  // shake, smoke, rain
  EXPECT_EQ(Random::Range(0, 1 << 30), first);
  EXPECT_EQ(Random::Gameplay().draws(), 1u);
}

TEST(RandomStreams, EachRunHasItsOwnSeedAndASeededProcessPlaysTheSameRuns) {
  Random::Seed(5);
  const uint64_t a = Random::NextRunSeed(), b = Random::NextRunSeed();
  EXPECT_NE(a, b);
  Random::Seed(5);
  EXPECT_EQ(Random::NextRunSeed(), a);
  Random::StartRun(a);
  EXPECT_EQ(Random::seed(), 5u) << "a run's start keeps the seed the process was given";
  const float inRun = Random::value();
  // Without this second start the next value would be the run's second draw instead of its first
  // again.
  Random::StartRun(a);
  EXPECT_EQ(Random::value(), inRun);
}

replay::FrameInput Frame(float dt, float tilt) {
  replay::FrameInput f;
  f.dt = dt;
  f.acceleration = {tilt, -0.9f, 0.1f};
  return f;
}

/// A short run with some of everything a frame can hold.
replay::Replay SampleRun() {
  replay::Replay r;
  r.header.build = "commit=abc compiler=gcc";
  r.header.assets = 77;
  r.header.settings = "ads.fill=fill\n";
  r.header.seed = 0xfeedface12345678ull;
  r.header.scene = 3;
  r.header.store = "{\"body\":{}}";
  r.header.width = 768;
  r.header.height = 1024;
  r.header.startTime = 12.345678901234;
  r.header.startFrame = 740;
  r.header.level = 1;
  r.header.score = 1234;
  replay::FrameWriter w;
  for (int i = 0; i < 300; ++i) {
    // Frames 0, 7, 14 and so on last 0.0171 s and the rest 1/60 s. The integer division holds the
    // tilt for 30 frames, then raises it by 0.1, up to 0.9 in the last thirty. Each pass builds a
    // fresh frame, so a field set below is back to its default as soon as its condition fails.
    replay::FrameInput f = Frame(i % 7 ? 1.f / 60 : 0.0171f, float(i / 30) * 0.1f);
    if (i == 10) f.events = {{Input::PointerEvent::Down, {100, 200}}, {Input::PointerEvent::Up, {101, 202}}};
    if (i == 20) f.typed = "Ann\xc3\xa9";
    if (i == 21) f.erased = 2;
    if (i >= 30 && i < 60) f.keys = 1u << int(Input::Key::Left);
    if (i == 40) f.flags = replay::FrameInput::kBackDown | replay::FrameInput::kFromStandIn;
    if (i >= 50) f.capturedKey = "J";
    w.Append(f);
  }
  r.frameCount = w.count();
  r.frames = w.bytes();
  r.hashes = {{120, {1, 2, 3, 4, 5}}, {240, {6, 7, 8, 9, 10}}};
  r.events = {{5, "ads", "empty"}, {9, "signin", "fail"}};
  return r;
}

TEST(ReplayFile, ARunComesBackAsItWasWritten) {
  const replay::Replay r = SampleRun();
  const std::string file = replay::Encode(r);
  EXPECT_LT(file.size(), r.frames.size()) << "the file is packed";
  std::string error;
  const auto back = replay::Decode(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(replay::IdentityBytes(back->header), replay::IdentityBytes(r.header));
  EXPECT_EQ(back->header.score, 1234);
  EXPECT_EQ(back->hashes.size(), 2u);
  EXPECT_EQ(back->hashes[1].parts[4], 10u);
  ASSERT_EQ(back->events.size(), 2u);
  EXPECT_EQ(back->events[1].arg, "fail");
  // Frame by frame, held state carried over and what happens within a frame only in its frame.
  replay::FrameReader reader(back->frames, back->frameCount);
  replay::FrameWriter again;
  // One object serves the whole loop, so Next itself has to drop the events of frame 10 before
  // frame 11 is checked.
  replay::FrameInput f;
  int n = 0;
  // The loop ending does not prove a full read; the empty error and the count of 300 below do.
  while (reader.Next(f, error)) {
    if (n == 10) EXPECT_EQ(f.events.size(), 2u);
    if (n == 11) EXPECT_TRUE(f.events.empty());
    if (n == 20) EXPECT_EQ(f.typed, "Ann\xc3\xa9");
    if (n == 35) EXPECT_EQ(f.keys, 1u << int(Input::Key::Left));
    if (n == 299) EXPECT_EQ(f.capturedKey, "J");
    // Writing the frames again covers the fields that the checks above sample in only a few
    // frames.
    again.Append(f);
    ++n;
  }
  EXPECT_EQ(error, "");
  EXPECT_EQ(n, 300);
  EXPECT_EQ(again.bytes(), r.frames) << "the same frames write the same bytes";
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheirReason) {
  const std::string good = replay::Encode(SampleRun());
  struct Case {
    const char* what;
    // A string keeps its own length, so a cut or extended replay may hold zero bytes.
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"nothing", "", "not a replay"},
      {"another file", "PNG\x0d\x0a\x1a\x0a and more", "not a replay"},
      {"only zstd's mark", "\x28\xb5\x2f\xfd", "truncated"},
      {"cut in half", good.substr(0, good.size() / 2), "truncated"},
      {"bytes after it", good + "x", "bytes after the replay"},
      {"garbage packed", "\x28\xb5\x2f\xfd" + std::string(200, '\x5a'), "damaged compression"},
      {"past a megabyte", std::string(replay::kMaxFileBytes + 1, 'a'), "too large"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(replay::Decode(c.bytes, error)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
  }
  // Every prefix of a good file, and every byte of it flipped, is refused or read within bounds.
  for (size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(replay::Decode(good.substr(0, n), error)) << n;
    std::string flipped = good;
    // XOR with 0x41 turns over two bits, so the byte is sure to change: 0x28 becomes 0x69.
    flipped[n] = char(flipped[n] ^ 0x41);
    // A changed file may still decode, so neither outcome is asserted; when it does, its frames
    // are read until the reader stops.
    if (auto r = replay::Decode(flipped, error)) {
      replay::FrameReader reader(r->frames, r->frameCount);
      replay::FrameInput f;
      while (reader.Next(f, error)) {}
    }
  }
}

TEST(ReplayFile, RunNamesAreSha256) {
  const struct {
    std::string in;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  // The empty input is padding alone, "abc" fits in one 64-byte block, and 1000 bytes fill 15
  // blocks and leave 40 bytes for a last, padded one.
  for (const auto& c : cases) {
    Sha256 sha;
    sha.Add(c.in);
    EXPECT_EQ(sha.HexDigest(), c.digest) << c.in.size() << " bytes";
  }
}

}  // namespace
