#pragma once
/// The rigid-body simulation behind Rigidbody and the colliders: a Bullet world kept in step with the scene.
///
/// Each physics step: bodies follow what changed in the scene (activation, enabling, destruction, settings,
/// poses set on transforms), Bullet advances one step, dynamic bodies write their poses back, and the
/// contacts that began during the step are reported. A step looks at what changed: the scene is walked
/// only after a structure change, poses come from the transforms that were written, and Bullet pairs only
/// what can push each other or be heard. Bullet objects:
///  - one body per Rigidbody, its shape the compound of its solid colliders (on its object and on children
///    without a body of their own);
///  - one static body per solid collider without a Rigidbody;
///  - one body per trigger collider, following its Rigidbody or its own transform.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "platform/Physics.h"

class btCollisionShape;
class btTransform;
class btCompoundShape;
class btRigidBody;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btPersistentManifold;
struct btOverlapFilterCallback;

class PhysicsWorld : public System, public Physics::Caster, public Physics::PoseListener {
public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  const char* name() const override { return "Physics"; }

  void FixedStep(Scene& scene, float dt) override;
  void SceneUnloading(Scene& scene) override;
  bool Cast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit) override;
  void PoseWritten(int slot) override;

  /// Bullet objects in the world (bodies, statics and triggers), for tests and benchmarks.
  int bodyCount() const;
  /// Pairs of objects whose bounds overlap and that are worth a narrow-phase test, for tests and benchmarks.
  int pairCount() const;
  /// Bodies at rest that the ground carries without a contact, for tests and benchmarks.
  int carriedCount() const;

  enum class Kind : uint8_t { Body, Static, Trigger };

  /// One collider's shape, in the frame of the object its Bullet object follows.
  struct ShapeDesc {
    Handle collider;
    const Collider* source = nullptr;  // valid while the scene's structure count stands
    Collider::Shape shape = Collider::Shape::Box;
    Vector3 halfExtents{0};  // radius in x for spheres
    Vector3 offset{0};
    Quaternion rotation{1, 0, 0, 0};
    /// What of the collider's transform shapes it: its scale and, on a child of the followed object, where it
    /// sits in that object's frame. A move of the followed object leaves it alone.
    struct Placement {
      Vector3 scale{0};
      Vector3 followScale{0};
      Vector3 localPosition{0};
      Quaternion localRotation{1, 0, 0, 0};
      uint32_t version = 0;  // further down the hierarchy: any write to its transform counts
      bool operator==(const Placement&) const = default;
    };
    // What it was made from, so that an unchanged collider need not be measured again.
    Handle follow;
    Placement placement;
    Vector4 raw{0};
    Vector3 rawCenter{0};
    bool Same(const ShapeDesc& o) const;
  };

  struct Part {
    uint32_t id = 0;  // unique per Bullet object ever made; 0 marks a free slot
    Kind kind = Kind::Body;
    Handle key;        // the Rigidbody (Body) or the collider (Static, Trigger)
    Handle follow;     // the object whose transform places it (and that receives its reports)
    Handle rigidbody;  // its Rigidbody, if any
    Rigidbody* rb = nullptr;  // Body: its Rigidbody, valid while the scene's structure count stands
    bool inWorld = false;
    bool kinematic = false;  // Body: settings as last applied; Trigger: always moved, never pushed
    bool hearsTriggers = false;  // a component on `follow` handles trigger reports
    bool hearsCollisions = false;  // a component on `follow` handles collision reports
    // Body: the flat static box it rests on (slot and id), which carries its weight without a contact.
    int ground = -1;
    uint32_t groundId = 0;
    uint8_t pairing = 0;         // Pairing() when Bullet last filtered this object's pairs
    bool movedThisStep = false;   // kinematic and trigger objects sleep through steps in which they stay put
    bool awake = false;           // in the list of kinematic and trigger objects not yet put to sleep
    bool movedByRequest = false;  // moved by MovePosition this step: its object takes the new pose
    bool poseStale = false;       // a kinematic body without shapes: placed only once its pose matters
    uint32_t mark = 0;
    uint32_t seenVersion = 0;
    float mass = 1, drag = -1, angularDrag = -1, dampingDt = 0;
    bool useGravity = true;
    int constraints = -1;
    Vector3 preVelocity{0};
    // Where the Bullet object sits in its object's frame (a lone collider's offset) and the way back, as Bullet
    // transforms (basis rows, then origin) worked out once per shape.
    std::array<float, 12> local{}, localInverse{};
    bool offset = false;  // it sits anywhere but on its object's pose
    Vector3 prePosition{0};
    Quaternion preRotation{1, 0, 0, 0};
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<ShapeDesc> desc;     // what the compound is built from
    std::vector<ShapeDesc> pending;  // what this pass found, once it differs from `desc`
    size_t found = 0;                // colliders this pass found
    bool changed = false;

    bool Dynamic() const { return kind == Kind::Body && !kinematic; }
    /// Moved only by its transform (or MovePosition): asleep whenever it stays put.
    bool Moved() const { return kind == Kind::Trigger || (kind == Kind::Body && kinematic); }
    /// A trigger sphere: turning it about its own centre changes none of its overlaps.
    bool TurnsFreely() const { return kind == Kind::Trigger && desc.size() == 1 && desc[0].shape == Collider::Shape::Sphere; }
    /// What decides which pairs it makes.
    uint8_t Pairing() const;
  };

private:
  struct Touch {
    uint64_t key;
    int manifold;
  };
  struct Event;

  /// An object whose transform is followed: by the parts placed by it, and by bodies with a collider on it.
  struct Follower {
    Handle object;
    int begin = 0, end = 0;  // its parts: links_[begin, end)
    bool queued = false;     // in `moved_`
    Vector3 scale{0};        // its lossy scale when last looked at: unscaled, a move leaves its own colliders be
  };

  /// Walks the scene's bodies and colliders: what joins, leaves or changes shape. Only after a structure change.
  void SyncStructure(Scene& scene);
  void Describe(Part& p, const Collider& c, const GameObject& follow);
  void Redescribe(Part& p, const GameObject& follow);
  void Settle(Part& p);
  void RebuildLists();
  void Watch(GameObject& go, int slot);
  /// Settings held in plain fields, compared each step; false when a collider needs the scene walk.
  bool SyncSettings();
  /// Poses written since the last look, then idle moved objects to sleep (`forStep`).
  void SyncPoses(bool forStep);
  void KeepAwake(Part& p);
  void ServeRequests();
  void WriteBack(Part& p);
  /// The body's settings are those last applied: nothing to do for it this step.
  bool SettingsHeld(const Part& p, const Rigidbody& rb) const;
  void ApplySettings(Part& p, Rigidbody& rb, float dt);
  void ApplyRequests(Part& p, Rigidbody& rb);
  void CollectEvents();
  void Dispatch();
  int Ensure(int& slot, Kind kind, Handle key);
  void Build(Part& p);
  void Insert(Part& p);
  void Remove(Part& p);
  void Free(int slot);
  btTransform ObjectPose(const Part& p) const;
  /// Where the Bullet object goes when its object is at `pos`, `rot`.
  static btTransform BodyPose(const Part& p, const Vector3& pos, const Quaternion& rot);
  /// `stepFollows`: a step comes before any query, and it refreshes the bounds of bodies that are awake.
  void SetPose(Part& p, const Vector3& pos, const Quaternion& rot, bool teleport, bool stepFollows);
  /// Places a body whose moves were let pass (see Part::poseStale) where its object is.
  void CatchUp(Part& p);
  bool Reports(const Part& a, const Part& b) const;
  /// Dynamic bodies that rest on flat ground (PhysicsSupport.cpp): before each step, those that came to rest
  /// are carried, those that left it fall again.
  void Support();
  void Unsupport(Part& p);
  /// A body resting on the other: their contact needs no narrow phase.
  bool Carries(const Part& a, const Part& b) const;
  static uint64_t PairKey(const Part& a, const Part& b);
  /// The two touched at the end of the last step.
  bool Touching(const Part& a, const Part& b) const;
  /// Carried pairs count as touching, with no contact points.
  void KeepCarriedTouching();
  std::vector<int> grounds_;  // static boxes and planes that can carry a body: unturned
  /// Whether a pair is worth a narrow-phase test: it can push, or a side listens for what it would report.
  static bool Pairs(const Part& a, const Part& b);
  void Refilter(Part& p);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<class PhysicsDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<Part> parts_;
  std::vector<int> free_;
  uint32_t nextId_ = 1;
  uint32_t mark_ = 0;
  float dt_ = 0.02f;
  Scene* scene_ = nullptr;
  std::vector<Touch> touching_;
  std::vector<uint64_t> previous_, current_;
  std::vector<Event> events_;
  // Dirty lists: only these are looked at in a step without structure changes.
  uint32_t structure_ = ~0u;  // Physics::StructureCount() at the last scene walk
  std::vector<Follower> followers_;
  int followersUsed_ = 0;
  std::vector<uint64_t> links_;  // follower << 32 | part, sorted
  std::vector<int> moved_;    // followers whose transforms were written
  std::vector<int> awake_;    // moved objects awake (see Part::awake)
  /// A collider in play and the settings it was last built from.
  struct Watched {
    const Collider* collider;
    Vector4 raw;
    Vector3 center;
    Collider::Shape shape;
    bool trigger;
  };
  std::vector<Watched> watched_;  // what the step compares its settings with
  std::vector<int> bodies_;   // of those, the bodies
  std::vector<int> dynamic_;  // of those, the live ones, as of this step's settings
  std::vector<int> served_;   // bodies whose requests this step served

  friend class PhysicsDispatcher;
  friend struct PairFilter;
  friend struct RayCallback;
};
