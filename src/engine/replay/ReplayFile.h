#pragma once
/// A replay file (.thr): a run as its inputs. One zstd frame holding "THRP", the header, the frames (each
/// frame's time as its exact 32-bit float and the input as the game read it, each field written only when it
/// changed), the state hashes taken every few seconds and the frame-stamped outcomes of services and adverts.
/// Reading is bounded (file size, unpacked size, counts and lengths) and takes hostile bytes apart without
/// trusting any length in them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace replay {

inline constexpr uint32_t kFormatVersion = 1;
/// A three-minute run is tens of kilobytes: a file past this is not a run of ours.
inline constexpr size_t kMaxFileBytes = 1 << 20;
/// What the file may unpack to (an hour of frames fits many times over).
inline constexpr size_t kMaxUnpackedBytes = 32 << 20;
/// Parts of the state a hash covers, each hashed apart so that a divergence names the part it is in.
inline constexpr size_t kStateParts = 5;

struct Header {
  std::string build;     ///< commit, compiler and the flags that change arithmetic
  uint64_t assets = 0;   ///< hash of the data files
  std::string settings;  ///< the settings in play, "key=value" lines
  uint64_t seed = 0;     ///< of the gameplay random stream at the run's start
  int32_t scene = -1;
  std::string store;     ///< the preference store at the run's start, in the store file's own form
  int32_t width = 0, height = 0;
  double startTime = 0;  ///< game time and frame count when the run began (routines wait on them)
  int64_t startFrame = 0;
  float timeScale = 1;
  int32_t level = 0, score = 0;  ///< what the player saw at the end
};

/// One frame's input as the game read it.
struct FrameInput {
  float dt = 0;
  Vector3 acceleration{0, -1, 0};
  Vector2 pointer{0, 0};
  uint16_t flags = 0;  ///< Flag bits
  uint8_t keys = 0;    ///< bit i: Input::Key(i) held
  std::vector<Input::PointerEvent> events;
  std::string typed;
  int32_t erased = 0;
  std::string capturedKey;

  enum Flag : uint16_t {
    kPointerHeld = 1, kTiltSensor = 2, kGamepad = 4, kSensorTilt = 8, kTouchLeft = 16, kTouchRight = 32,
    kBackDown = 64, kPauseDown = 128, kFromStandIn = 256,
  };
  static constexpr uint16_t kAllFlags = 511;
  bool operator==(const FrameInput&) const = default;
};

/// The frame's input from the input state, and back.
void Capture(const Input::State& in, FrameInput& out);
void Apply(const FrameInput& f, Input::State& in);

struct StateHash {
  uint32_t frame = 0;  ///< frames of the run played when it was taken
  std::array<uint32_t, kStateParts> parts{};
};

/// What a service or advert answered, as the run saw it (the console's "ads" and "signin").
struct ServiceEvent {
  uint32_t frame = 0;  ///< it applies before this frame of the run
  std::string kind, arg;
};

/// Appends frames to a byte stream, each field only when it differs from the frame before; the same
/// frames always give the same bytes, so a run's name can be made from them.
class FrameWriter {
public:
  void Append(const FrameInput& f);
  const std::string& bytes() const { return bytes_; }
  uint32_t count() const { return count_; }
  void Reserve(size_t n) { bytes_.reserve(n); }

private:
  std::string bytes_;
  FrameInput last_;
  uint32_t count_ = 0;
};

/// Reads the frames of a stream one at a time.
class FrameReader {
public:
  FrameReader(std::string_view bytes, uint32_t count) : bytes_(bytes), left_(count) {}
  /// The next frame into `f` (which holds the one before); false at the end or with `error` set when damaged.
  bool Next(FrameInput& f, std::string& error);
  uint32_t left() const { return left_; }

private:
  std::string_view bytes_;
  size_t at_ = 0;
  uint32_t left_;
};

struct Replay {
  Header header;
  uint32_t frameCount = 0;
  std::string frames;  ///< FrameWriter bytes
  std::vector<StateHash> hashes;
  std::vector<ServiceEvent> events;
};

/// The whole file.
std::string Encode(const Replay& r);
/// Takes a file apart; empty optional with `error` ("not a replay", "truncated", "too large" …).
std::optional<Replay> Decode(std::string_view file, std::string& error);

/// The run's name, 64 hex digits: SHA-256 of its identity and of its frames written again as FrameWriter
/// writes them, so the same inputs give the same name however the file that carries them was packed.
std::string RunId(const Replay& r);

/// The part of the header that names the run (build, data, settings, seed, scene, store, screen, clock),
/// without what the player claims at the end.
std::string IdentityBytes(const Header& h);

}  // namespace replay
