/*
 * Turns a run into compressed file bytes and back, and derives the run's name. Input snapshots
 * become a stream in which held state appears only when it changes, so frames must be read from
 * the first, in order, into one FrameInput that is kept between calls. Encode wraps that stream
 * with the header, hashes and events, and Decode undoes it under fixed limits but leaves the
 * frames packed; damage inside them shows up when FrameReader walks them. Writer and reader share
 * no schema: the order of the Put calls must match the order of the reads.
 */
#include "engine/replay/ReplayFile.h"

#include <zstd.h>

#include "engine/replay/Sha256.h"

#include <bit>
#include <cstring>
#include <memory>

namespace replay {
namespace {

/// A file is one zstd frame (whose own magic number starts it); what it unpacks to starts with ours.
constexpr std::string_view kZstdMagic = "\x28\xb5\x2f\xfd";
constexpr std::string_view kMagic = "THRP";
// Bounds of what a frame or header may hold: generous for a player, small for an attacker.
constexpr size_t kMaxText = 1 << 16;
constexpr size_t kMaxTyped = 1024;  // a window frame types at most a few hundred bytes
constexpr size_t kMaxKeyName = 64;
// Limits the settings text as well as the store.
constexpr size_t kMaxStore = 1 << 18;
constexpr size_t kMaxEventsPerFrame = 64;
constexpr size_t kMaxHashes = 1 << 20;
constexpr size_t kMaxServiceEvents = 1 << 16;

// Seven bits a byte, lowest first, with the high bit meaning that more follow: 300 becomes 0xAC
// 0x02, and values below 128 take one byte.
void PutVar(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(char(uint8_t(v) | 0x80));
    v >>= 7;
  }
  out.push_back(char(v));
}
// Lowest byte first by shifting, so the bytes do not depend on the machine's own order.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(char(v >> (8 * i)));
}
// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
void PutSigned(std::string& out, int64_t v) { PutVar(out, (uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
// The exact bits are kept, so a replayed value is the recorded one without rounding.
void PutFloat(std::string& out, float f) { PutU32(out, std::bit_cast<uint32_t>(f)); }
void PutText(std::string& out, std::string_view s) {
  PutVar(out, s.size());
  out.append(s);
}

/// Reads what the Put functions wrote; every read checks what is left, and the first failure sticks.
class Bytes {
public:
  explicit Bytes(std::string_view b, size_t at = 0) : b_(b), at_(at) {}
  bool ok() const { return ok_; }
  // Lets a caller reject a value that was read whole but is out of range; later reads then return
  // zero or empty.
  void Fail() { ok_ = false; }
  size_t at() const { return at_; }
  bool done() const { return at_ == b_.size(); }
  uint64_t Var() {
    uint64_t v = 0;
    // Ten bytes are enough for 64 bits; a tenth byte that still announces another fails the read.
    for (int shift = 0; shift < 64; shift += 7) {
      if (!Need(1)) return 0;
      const uint8_t byte = uint8_t(b_[at_++]);
      v |= uint64_t(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return v;
    }
    ok_ = false;
    return 0;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b_[at_++])) << (8 * i);
    return v;
  }
  uint64_t U64() {
    // The low half must be taken in its own statement, as PutU64 writes it first.
    const uint64_t lo = U32();
    return lo | uint64_t(U32()) << 32;
  }
  int64_t Signed() {
    const uint64_t v = Var();
    // Undoes PutSigned: 3 gives 1 ^ -1 = -2.
    return int64_t(v >> 1) ^ -int64_t(v & 1);
  }
  int32_t Int32() {
    const int64_t v = Signed();
    if (v < INT32_MIN || v > INT32_MAX) ok_ = false;
    return ok_ ? int32_t(v) : 0;
  }
  float Float() { return std::bit_cast<float>(U32()); }
  double Double() { return std::bit_cast<double>(U64()); }
  // The view points into the bytes being read, so callers copy it to keep it beyond them. The
  // length is compared with `max` in 64 bits before it is narrowed.
  std::string_view Text(size_t max) {
    const uint64_t n = Var();
    if (n > max || !Need(size_t(n))) {
      ok_ = false;
      return {};
    }
    const std::string_view s = b_.substr(at_, size_t(n));
    at_ += size_t(n);
    return s;
  }

private:
  bool Need(size_t n) {
    // Comparing with what is left, rather than adding `n` to the position, cannot overflow while
    // the position is within the bytes.
    if (ok_ && b_.size() - at_ >= n) return true;
    ok_ = false;
    return false;
  }
  std::string_view b_;
  size_t at_;
  bool ok_ = true;
};

// Bits of the mask byte in front of each frame's fields. Together they make 0x7f, the largest mask
// FrameReader accepts; it reads the mask as a variable-length number, so a further bit would no
// longer fit in the single byte written.
enum Field : uint8_t {
  kAcceleration = 1, kPointer = 2, kFlagsKeys = 4, kEvents = 8, kTyped = 16, kErased = 32, kCapturedKey = 64,
};

}  // namespace

// Leaves `out.dt` alone: the frame's length has to come from the caller. Everything else is
// overwritten, so one FrameInput can be reused from frame to frame.
void Capture(const Input::State& in, FrameInput& out) {
  out.acceleration = in.acceleration;
  out.pointer = in.pointer;
  uint16_t f = 0;
  const std::pair<bool, FrameInput::Flag> bits[] = {
      {in.pointerHeld, FrameInput::kPointerHeld}, {in.tiltSensor, FrameInput::kTiltSensor},
      {in.gamepad, FrameInput::kGamepad},         {in.sensorTilt, FrameInput::kSensorTilt},
      {in.touchLeft, FrameInput::kTouchLeft},     {in.touchRight, FrameInput::kTouchRight},
      {in.backDown, FrameInput::kBackDown},       {in.pauseDown, FrameInput::kPauseDown},
      {Input::TiltFromStandIn(), FrameInput::kFromStandIn}};
  for (const auto& [on, bit] : bits)
    if (on) f |= bit;
  out.flags = f;
  out.keys = 0;
  // Key number k takes bit k, so key 2 held alone gives 4; the byte has room for eight keys.
  for (int k = 0; k < int(Input::Key::Count); ++k)
    if (in.keys[k]) out.keys |= uint8_t(1u << k);
  out.events.assign(in.events.begin(), in.events.end());
  out.typed.assign(in.typed);
  out.erased = in.erased;
  out.capturedKey.assign(in.capturedKey);
}

// The reverse of Capture, overwriting the same fields so that nothing of the previous frame's
// input lingers. `dt` is not passed on; the caller has to use it itself.
void Apply(const FrameInput& f, Input::State& in) {
  in.acceleration = f.acceleration;
  in.pointer = f.pointer;
  in.pointerHeld = f.flags & FrameInput::kPointerHeld;
  in.tiltSensor = f.flags & FrameInput::kTiltSensor;
  in.gamepad = f.flags & FrameInput::kGamepad;
  in.sensorTilt = f.flags & FrameInput::kSensorTilt;
  in.touchLeft = f.flags & FrameInput::kTouchLeft;
  in.touchRight = f.flags & FrameInput::kTouchRight;
  in.backDown = f.flags & FrameInput::kBackDown;
  in.pauseDown = f.flags & FrameInput::kPauseDown;
  // A reading left from an earlier frame must not outlive the flag, hence the reset.
  if (f.flags & FrameInput::kFromStandIn) in.standInReading = f.acceleration;
  else in.standInReading.reset();
  for (int k = 0; k < int(Input::Key::Count); ++k) in.keys[k] = f.keys & (1u << k);
  in.events.assign(f.events.begin(), f.events.end());
  in.typed.assign(f.typed);
  in.erased = f.erased;
  in.capturedKey.assign(f.capturedKey);
}

// A frame with nothing new takes 5 bytes: the time and a zero mask. One where the pointer moved
// and one event came has mask 2 | 8 = 10 and takes 4 + 1 + 8 + 1 + 9 = 23. The fields follow in
// the order FrameReader::Next reads them.
void FrameWriter::Append(const FrameInput& f) {
  // Held state is written when it changes; what happens within one frame (presses, text) when there is any.
  uint8_t mask = 0;
  // Compares bits, not values: 0 and -0 count as a change, and a NaN with the same bits does not.
  // The first frame is compared with a default FrameInput, so a reader must start from one too.
  if (std::memcmp(&f.acceleration, &last_.acceleration, sizeof f.acceleration) != 0) mask |= kAcceleration;
  if (std::memcmp(&f.pointer, &last_.pointer, sizeof f.pointer) != 0) mask |= kPointer;
  if (f.flags != last_.flags || f.keys != last_.keys) mask |= kFlagsKeys;
  if (!f.events.empty()) mask |= kEvents;
  if (!f.typed.empty()) mask |= kTyped;
  if (f.erased != 0) mask |= kErased;
  // A name that becomes empty is a change as well, written as a text of length zero, which clears
  // it in the reader.
  if (f.capturedKey != last_.capturedKey) mask |= kCapturedKey;
  PutFloat(bytes_, f.dt);
  bytes_.push_back(char(mask));
  if (mask & kAcceleration) {
    PutFloat(bytes_, f.acceleration.x);
    PutFloat(bytes_, f.acceleration.y);
    PutFloat(bytes_, f.acceleration.z);
  }
  if (mask & kPointer) {
    PutFloat(bytes_, f.pointer.x);
    PutFloat(bytes_, f.pointer.y);
  }
  if (mask & kFlagsKeys) {
    PutVar(bytes_, f.flags);
    bytes_.push_back(char(f.keys));
  }
  if (mask & kEvents) {
    PutVar(bytes_, f.events.size());
    for (const Input::PointerEvent& e : f.events) {
      bytes_.push_back(char(e.type));
      PutFloat(bytes_, e.position.x);
      PutFloat(bytes_, e.position.y);
    }
  }
  if (mask & kTyped) PutText(bytes_, f.typed);
  if (mask & kErased) PutSigned(bytes_, f.erased);
  if (mask & kCapturedKey) PutText(bytes_, f.capturedKey);
  // Only held state carries over to the next frame's comparison.
  last_.acceleration = f.acceleration;
  last_.pointer = f.pointer;
  last_.flags = f.flags;
  last_.keys = f.keys;
  last_.capturedKey.assign(f.capturedKey);
  ++count_;
}

// At the end of the run `error` stays untouched, which is how a caller tells it from damage. After
// a failure `f` may be partly overwritten, while the reader's position and count have not moved.
bool FrameReader::Next(FrameInput& f, std::string& error) {
  if (left_ == 0) return false;
  Bytes in(bytes_, at_);
  f.dt = in.Float();
  const uint64_t mask = in.Var();
  if (mask & kAcceleration) {
    // Declarators are evaluated left to right, so the values leave the stream in the order they
    // were written.
    const float x = in.Float(), y = in.Float(), z = in.Float();
    f.acceleration = {x, y, z};
  }
  if (mask & kPointer) {
    const float x = in.Float(), y = in.Float();
    f.pointer = {x, y};
  }
  if (mask & kFlagsKeys) {
    const uint64_t flags = in.Var();
    if (flags > FrameInput::kAllFlags) {
      error = "damaged frame";
      return false;
    }
    f.flags = uint16_t(flags);
    f.keys = uint8_t(in.Var() & 0xff);
  }
  // Events, text and erasures belong to one frame, so they are emptied even when the mask has no
  // bit for them; held fields keep the previous frame's value.
  f.events.clear();
  if (mask & kEvents) {
    const uint64_t n = in.Var();
    // Failing here also keeps the loop from running, so an oversized count stores nothing.
    if (n > kMaxEventsPerFrame) in.Fail();
    for (uint64_t i = 0; i < n && in.ok(); ++i) {
      const uint64_t type = in.Var();
      const float x = in.Float(), y = in.Float();
      if (type > Input::PointerEvent::Up) in.Fail();
      f.events.push_back({Input::PointerEvent::Type(type), {x, y}});
    }
  }
  f.typed.clear();
  if (mask & kTyped) f.typed.assign(in.Text(kMaxTyped));
  f.erased = (mask & kErased) ? in.Int32() : 0;
  if (mask & kCapturedKey) f.capturedKey.assign(in.Text(kMaxKeyName));
  // A mask above 0x7f has bits with no known field, so where the next frame starts could not be
  // known. Failed checks inside the reader, such as too many events, are also reported as
  // truncation.
  if (!in.ok() || mask > 0x7f) {
    error = in.ok() ? "damaged frame" : "truncated frames";
    return false;
  }
  // Moves on only after the whole frame has passed.
  at_ = in.at();
  --left_;
  return true;
}

// Serves both as the start of the encoded header and as input to the run's name. A change of order
// or form here must be matched in Decode, and it changes the names of runs. Level and score are
// added by Encode alone, so they do not affect the name.
std::string IdentityBytes(const Header& h) {
  std::string out;
  PutText(out, h.build);
  PutU64(out, h.assets);
  PutText(out, h.settings);
  PutU64(out, h.seed);
  PutSigned(out, h.scene);
  PutText(out, h.store);
  PutSigned(out, h.width);
  PutSigned(out, h.height);
  PutU64(out, std::bit_cast<uint64_t>(h.startTime));
  PutSigned(out, h.startFrame);
  PutFloat(out, h.timeScale);
  return out;
}

// Another packer may repeat a pointer that did not move, with mask 2; reading and appending it
// again gives mask 0, so the spelling of the stream drops out of the name.
std::string RunId(const Replay& r) {
  FrameReader reader(r.frames, r.frameCount);
  FrameWriter canonical;
  FrameInput f;
  std::string error;
  while (reader.Next(f, error)) canonical.Append(f);
  Sha256 sha;
  sha.Add(IdentityBytes(r.header));
  sha.Add(canonical.bytes());
  return sha.HexDigest();
}

std::string Encode(const Replay& r) {
  std::string payload(kMagic);
  PutVar(payload, kFormatVersion);
  payload += IdentityBytes(r.header);
  PutSigned(payload, r.header.level);
  PutSigned(payload, r.header.score);
  PutVar(payload, r.frameCount);
  PutText(payload, r.frames);
  PutVar(payload, r.hashes.size());
  for (const StateHash& h : r.hashes) {
    PutVar(payload, h.frame);
    // No count is written for the parts: a different kStateParts changes the file layout.
    for (uint32_t part : h.parts) PutU32(payload, part);
  }
  PutVar(payload, r.events.size());
  for (const ServiceEvent& e : r.events) {
    PutVar(payload, e.frame);
    PutText(payload, e.kind);
    PutText(payload, e.arg);
  }
  // With the frame's checksum a byte damaged on the way is caught before anything is played.
  std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> ctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
  // An empty string is the only sign of failure, here and when compression fails below.
  if (!ctx) return {};
  ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_compressionLevel, 9);
  ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_checksumFlag, 1);
  // Room for the worst case, so one call always has enough space; the string is then cut to the
  // size used.
  std::string file(ZSTD_compressBound(payload.size()), '\0');
  const size_t n = ZSTD_compress2(ctx.get(), file.data(), file.size(), payload.data(), payload.size());
  file.resize(ZSTD_isError(n) ? 0 : n);
  return file;
}

namespace {
/// Unpacks one zstd frame, never past kMaxUnpackedBytes whatever the frame says of its size.
bool Unpack(std::string_view packed, std::string& out, std::string& error) {
  std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> ctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
  if (!ctx) {
    error = "cannot unpack";
    return false;
  }
  // The window decides how much memory the decoder must hold, and the frame asks for it; a larger
  // request comes back as an error.
  ZSTD_DCtx_setParameter(ctx.get(), ZSTD_d_windowLogMax, 23);  // an 8 MB window at most
  ZSTD_inBuffer in{packed.data(), packed.size(), 0};
  char chunk[1 << 14];
  // Zero means a frame is complete, so the loop starts from nonzero: empty input then ends as
  // truncated, not as success.
  size_t left = 1;
  // The decoder can still hold output after taking the last input byte, so the loop also runs on
  // while `left` is nonzero.
  while (in.pos < in.size || left != 0) {
    ZSTD_outBuffer o{chunk, sizeof chunk, 0};
    const size_t before = in.pos;
    left = ZSTD_decompressStream(ctx.get(), &o, &in);
    if (ZSTD_isError(left)) {
      error = "damaged compression";
      return false;
    }
    // Checked before the append, so `out` stays within the bound. It grows by what was really
    // unpacked, at most 16 KB a turn.
    if (out.size() + o.pos > kMaxUnpackedBytes) {
      error = "decompresses past the bound";
      return false;
    }
    out.append(chunk, o.pos);
    // The frame is finished but input remains; another turn would begin decoding it as a second
    // frame.
    if (left == 0 && in.pos < in.size) {
      error = "bytes after the replay";
      return false;
    }
    if (in.pos == before && o.pos == 0) break;  // no progress: the input ended inside the frame
  }
  if (left != 0) {
    error = "truncated";
    return false;
  }
  return true;
}
}  // namespace

std::optional<Replay> Decode(std::string_view file, std::string& error) {
  // The cheap checks come first, before any decompression work.
  if (file.size() > kMaxFileBytes) {
    error = "too large";
    return std::nullopt;
  }
  if (file.size() < kZstdMagic.size() || file.substr(0, kZstdMagic.size()) != kZstdMagic) {
    error = "not a replay";
    return std::nullopt;
  }
  std::string payload;
  if (!Unpack(file, payload, error)) return std::nullopt;
  if (payload.compare(0, kMagic.size(), kMagic) != 0) {
    error = "not a replay";
    return std::nullopt;
  }
  Bytes in(payload, kMagic.size());
  const uint64_t version = in.Var();
  // A version that could not be read is not reported as a foreign format; it falls through to the
  // truncation error at the end.
  if (in.ok() && version != kFormatVersion) {
    error = "replay format " + std::to_string(version) + " (this build reads " + std::to_string(kFormatVersion) + ")";
    return std::nullopt;
  }
  // The reads below are not checked one by one: after a failure they give zeros and empty texts,
  // and the test at the end discards the result.
  Replay r;
  Header& h = r.header;
  h.build.assign(in.Text(kMaxText));
  h.assets = in.U64();
  h.settings.assign(in.Text(kMaxStore));
  h.seed = in.U64();
  h.scene = in.Int32();
  h.store.assign(in.Text(kMaxStore));
  h.width = in.Int32();
  h.height = in.Int32();
  h.startTime = in.Double();
  h.startFrame = in.Signed();
  h.timeScale = in.Float();
  h.level = in.Int32();
  h.score = in.Int32();
  const uint64_t frames = in.Var();
  // Copies the text, since the view points into `payload`, which is gone after the return.
  r.frames.assign(in.Text(kMaxUnpackedBytes));
  // Every frame takes at least its time and its field mask.
  if (in.ok() && frames > r.frames.size() / 5) {
    error = "truncated frames";
    return std::nullopt;
  }
  r.frameCount = uint32_t(frames);
  const uint64_t hashes = in.Var();
  if (hashes > kMaxHashes) in.Fail();
  for (uint64_t i = 0; i < hashes && in.ok(); ++i) {
    StateHash s;
    const uint64_t frame = in.Var();
    s.frame = uint32_t(frame);
    for (uint32_t& part : s.parts) part = in.U32();
    // Equal is allowed: the number counts frames already played, so a hash taken after the last
    // frame has the full count.
    if (frame > frames) in.Fail();
    r.hashes.push_back(s);
  }
  const uint64_t events = in.Var();
  if (events > kMaxServiceEvents) in.Fail();
  for (uint64_t i = 0; i < events && in.ok(); ++i) {
    ServiceEvent e;
    e.frame = uint32_t(in.Var());
    e.kind.assign(in.Text(64));
    e.arg.assign(in.Text(64));
    r.events.push_back(std::move(e));
  }
  // Every byte must be accounted for: leftovers are an error just as a failed read is.
  if (!in.ok() || !in.done()) {
    error = in.ok() ? "bytes after the replay" : "truncated";
    return std::nullopt;
  }
  return r;
}

}  // namespace replay
