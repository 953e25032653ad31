/*
 * Shares the making of catalog assets between a worker and the threads that ask for them. The
 * worker claims wanted idle slots in catalog order, builds each asset and marks it ready;
 * TakeOrMake collects it, waits for it, or builds it itself. One mutex guards all slot states, and
 * building happens outside it.
 */
#include "art/MadeAhead.h"

#include <condition_variable>
#include <mutex>
#include <unordered_set>

#include "art/Catalog.h"

namespace art {
namespace {

// Goes from Idle to Making, Ready and Taken, or straight from Idle to Taken when the worker was
// not first.
enum class State : uint8_t { Idle, Making, Ready, Taken };

struct Slot {
  State state = State::Idle;
  std::unique_ptr<Asset> made;
};

/// One slot per catalog entry, shared by the worker and the main thread.
struct Board {
  std::mutex lock;
  std::condition_variable ready;
  std::vector<Slot> slots;
  Board() : slots(Catalog().size()) {}
};

Board& TheBoard() {
  static Board board;
  return board;
}

}  // namespace

std::unique_ptr<Asset> TakeOrMake(size_t index) {
  Board& b = TheBoard();
  std::unique_lock hold(b.lock);
  Slot& s = b.slots[index];
  b.ready.wait(hold, [&] { return s.state != State::Making; });
  const State was = s.state;
  // Set under the lock so the worker passes this entry over. A later call finds Taken and makes a
  // fresh asset.
  s.state = State::Taken;
  if (was == State::Ready) return std::move(s.made);
  hold.unlock();
  return Catalog()[index].make();
}

MakeAhead::MakeAhead(std::function<std::vector<std::string>()> names) {
  Catalog();  // built here, before the worker reads it
  TheBoard();
  worker_ = std::thread([this, names = std::move(names)] {
    const std::vector<std::string> list = names();
    const std::unordered_set<std::string> wanted(list.begin(), list.end());
    const Entries& all = Catalog();
    Board& b = TheBoard();
    for (size_t i = 0; i < all.size(); ++i) {
      if ((all[i].type != "Texture" && all[i].type != "Mesh") || !wanted.count(all[i].name)) continue;
      // Checked before claiming, so stopping never leaves a slot in Making with someone waiting on
      // it.
      if (stop_) return;
      {
        std::lock_guard hold(b.lock);
        if (b.slots[i].state != State::Idle) continue;
        b.slots[i].state = State::Making;
      }
      std::unique_ptr<Asset> made = all[i].make();
      {
        std::lock_guard hold(b.lock);
        b.slots[i].made = std::move(made);
        b.slots[i].state = State::Ready;
      }
      // Waiters share one condition but watch different slots, so all must wake.
      b.ready.notify_all();
    }
  });
}

MakeAhead::~MakeAhead() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

}  // namespace art
