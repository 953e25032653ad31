// Edits a replay the way a cheat would, for the verifier's tests: replay-edit IN OUT EDIT, EDIT one of
//   score=N  level=N  seed=N  build=TEXT   what the header claims
//   tilt=F   dt=F                          frame F's steering (hard the other way) or its time (5 s)
//   hash=I   drop-hash                     a bit of state hash I changed; the last hash left out
//   bomb                                   (IN unused) a file that unpacks far past any replay's size
#include <zstd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/replay/ReplayFile.h"

namespace {
int Usage() {
  std::fprintf(stderr, "usage: replay-edit IN OUT score=N|level=N|seed=N|build=TEXT|tilt=F|dt=F|hash=I|drop-hash|bomb\n");
  return 2;
}

bool Save(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

/// The frames again, with frame `at` changed by `edit`.
template <class Edit>
void EditFrame(replay::Replay& r, uint32_t at, Edit edit) {
  replay::FrameReader reader(r.frames, r.frameCount);
  replay::FrameWriter writer;
  replay::FrameInput f;
  std::string error;
  for (uint32_t i = 0; reader.Next(f, error); ++i) {
    replay::FrameInput copy = f;
    if (i == at) edit(copy);
    writer.Append(copy);
  }
  r.frames = writer.bytes();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string edit = argv[3], key = edit.substr(0, edit.find('=')),
                    value = edit.find('=') == std::string::npos ? "" : edit.substr(edit.find('=') + 1);
  if (edit == "bomb") {
    const std::string zeros(40 << 20, '\0');
    std::string packed(ZSTD_compressBound(zeros.size()), '\0');
    packed.resize(ZSTD_compress(packed.data(), packed.size(), zeros.data(), zeros.size(), 19));
    return Save(argv[2], packed) ? 0 : 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto r = replay::Decode(bytes, error);
  if (!r) {
    std::fprintf(stderr, "replay-edit: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (key == "score") r->header.score = std::stoi(value);
  else if (key == "level") r->header.level = std::stoi(value);
  else if (key == "seed") r->header.seed = std::stoull(value);
  else if (key == "build") r->header.build = value;
  else if (key == "tilt") EditFrame(*r, uint32_t(std::stoul(value)), [](replay::FrameInput& f) { f.acceleration.x = f.acceleration.x > 0 ? -0.9f : 0.9f; });
  else if (key == "dt") EditFrame(*r, uint32_t(std::stoul(value)), [](replay::FrameInput& f) { f.dt = 5.f; });
  else if (key == "hash" && std::stoul(value) < r->hashes.size()) r->hashes[std::stoul(value)].parts[2] ^= 1;
  else if (edit == "drop-hash" && !r->hashes.empty()) r->hashes.pop_back();
  else return Usage();
  return Save(argv[2], replay::Encode(*r)) ? 0 : 1;
}
