#pragma once
/// The loaded scene and scene loading. Loads requested during a frame happen at its end; nothing but the
/// preference store survives them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/TickLists.h"
#include "platform/Value.h"

struct ObjectDesc;  // a parsed object description of a scene file (engine/SceneFile.h)

/// A stored object description (a scene file's prefab) from which objects are cloned at run time.
struct Template : Asset {
  const ObjectDesc* desc = nullptr;
  explicit operator bool() const { return desc != nullptr; }
};

class Scene {
public:
  int index = -1;
  std::string name;

  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  /// Components wake (Awake) as their objects first become active once the engine has started the scene,
  /// except while a clone is being built: its members are not set yet.
  bool waking() const { return waking_ && holds_ == 0; }
  void StartWaking() { waking_ = true; }
  /// Holds waking back for its lifetime.
  class WakeHold {
  public:
    explicit WakeHold(Scene& s) : s_(s) { ++s_.holds_; }
    ~WakeHold() { --s_.holds_; }
    WakeHold(const WakeHold&) = delete;
    WakeHold& operator=(const WakeHold&) = delete;

  private:
    Scene& s_;
  };

  /// Every object of the scene in creation order, children included.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  GameObject* Create(std::string name);
  /// Objects created since the scene was built (pickup icons and effects during a run).
  size_t createdAtRunTime() const { return runtimeCreated_; }
  void MarkBuilt() { runtimeCreated_ = 0; }
  /// Frees destroyed objects; returns how many went.
  size_t Sweep();
  /// Engine bookkeeping: an object of the scene was destroyed, so the next sweep has work (a frame with none
  /// leaves the lists alone).
  void NoteDestroyed() { sweepDue_ = true; }
  /// The components the frame calls, in tick order (engine bookkeeping).
  TickLists& ticks() { return ticks_; }
  /// Every component of a registered class (or one derived from it), in tick order, dead ones included
  /// until the end of the frame.
  const std::vector<Component*>& ComponentsOf(const TypeInfo* type);

  /// The file's prefabs by name; `prefabStore` owns what they point to. Filled before any object is built.
  std::vector<Template> templates;
  std::vector<std::shared_ptr<const ObjectDesc>> prefabStore;
  const Template* FindTemplate(std::string_view name) const;

private:
  std::vector<std::unique_ptr<GameObject>> objects_;
  TickLists ticks_;
  uint64_t nextSerial_ = 1;
  bool sweepDue_ = false;
  size_t runtimeCreated_ = 0;
  bool waking_ = false;
  int holds_ = 0;
};

namespace Scenes {
/// The scene being played (never null once the engine runs).
Scene& Active();
int activeIndex();
const std::string& activeName();
/// Requests a scene by build index or by name; it replaces the current one at the end of the frame.
void LoadScene(int buildIndex);
void LoadScene(std::string_view name);
/// Clones a template into the active scene, under `parent` when given; what is active of the clone is
/// created (Awake) at once and started before its first tick, the rest on its first activation.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
}  // namespace Scenes

/// What runs the scenes behind the facade above: the engine installs itself, so that the platform needs
/// nothing of it.
class SceneHost {
public:
  virtual ~SceneHost() = default;
  virtual Scene& ActiveScene() = 0;
  virtual void RequestLoad(int buildIndex) = 0;
  virtual void RequestLoad(std::string_view name) = 0;
  virtual GameObject* Instantiate(const Template& t, Transform* parent) = 0;
  /// Sets the host of the facade; a host that goes uninstalls itself (a later one stays).
  static void Install(SceneHost* host);
  static void Uninstall(const SceneHost* host);
};
