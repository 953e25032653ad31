#pragma once
/// The components a scene's frame calls, kept in tick order as they come and go, so that no frame walks
/// every object to find them: one list per per-frame hook (physics tick, per-frame tick, GUI pass), the
/// components not started yet, and lists of the classes the engine asks for (canvases, emitters).
///
/// Tick order is the order of a walk over the scene: objects in creation order, then each object's
/// components in order. Components added while a list is being walked join it at the next `Merge`, which
/// every walk begins with. Dead components leave at `DropDead`, before their memory goes.
#include <cstddef>
#include <cstdint>
#include <vector>

class Component;
struct TypeInfo;

class TickLists {
public:
  TickLists();
  /// A new component (its `tickOrder` set).
  void Add(Component& c) { incoming_.push_back(&c); }
  /// Puts the components added since the last call into their places.
  void Merge();
  /// Removes destroyed components from every list.
  void DropDead();

  /// Components overriding one of kHookFixedUpdate, kHookUpdate, kHookGUI (merged).
  const std::vector<Component*>& WithHook(uint32_t hook);
  /// Components whose start step has not run (merged); the engine removes the started ones.
  std::vector<Component*>& unstarted() { return unstarted_; }
  bool hasIncoming() const { return !incoming_.empty(); }
  /// Every component of a class or one derived from it (merged). `everything` lists the scene's components
  /// in tick order, for the first request of a class.
  template <class Each>
  const std::vector<Component*>& OfType(const TypeInfo* type, Each&& everything) {
    Merge();
    for (Tracked& t : tracked_)
      if (t.type == type) return t.list;
    tracked_.push_back({type, {}});
    everything([&](Component& c) { if (Matches(c, type)) tracked_.back().list.push_back(&c); });
    return tracked_.back().list;
  }

private:
  struct Tracked {
    const TypeInfo* type;
    std::vector<Component*> list;
  };
  static bool Matches(const Component& c, const TypeInfo* type);
  static void Insert(std::vector<Component*>& list, size_t firstNew);
  std::vector<Component*> incoming_, fixed_, update_, gui_, unstarted_;
  std::vector<Tracked> tracked_;
};
