#pragma once
/// Art made on a worker thread while the main thread does other start-up work (opening the window and the
/// GL context). The asset library's makers for the art of the catalog take a picture or mesh made ahead,
/// wait for one still being made, or make it themselves when nobody has started it.
///
/// Safe because a maker of src/art reads nothing but its own code and constants; sprites (which look their
/// picture up in the asset library) are never made ahead.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Value.h"

namespace art {

class MakeAhead {
public:
  /// Starts a worker that asks `names` (on the worker) for the names wanted, then makes the textures and
  /// meshes of the catalog that bear one of them (other names are ignored).
  explicit MakeAhead(std::function<std::vector<std::string>()> names);
  /// Stops after the asset in hand and joins; what was made stays for the library to take.
  ~MakeAhead();
  MakeAhead(const MakeAhead&) = delete;
  MakeAhead& operator=(const MakeAhead&) = delete;

private:
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

/// The catalog entry `index` made, or taken from the work made ahead (what DeclareArt's makers call).
std::unique_ptr<Asset> TakeOrMake(size_t index);

}  // namespace art
