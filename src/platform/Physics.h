#pragma once
/// Rigid bodies, colliders, collision reports and ray casts as game components see them. The simulation
/// behind them lives in the engine; these classes hold the settings and mirror the simulated state.
#include <limits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

template <class T>
class TypeBuilder;
class GameObject;
class Rigidbody;
class PhysicsWorld;

/// Bits of `Rigidbody.constraints`: axes along which the body may not move, or about which it may not turn.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2;
inline constexpr int FreezePositionY = 4;
inline constexpr int FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16;
inline constexpr int FreezeRotationY = 32;
inline constexpr int FreezeRotationZ = 64;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

/// A body moved by the simulation (or, when kinematic, by its transform). Colliders on its object and on
/// children without a body of their own make up its shape. It has no off switch of its own (`enabled` is not
/// looked at): deactivate its object to take it out.
class Rigidbody : public Component {
public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1;
  /// Linear damping: each step multiplies the velocity by 1 / (1 + drag × step).
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Follows its transform (and `MovePosition`), pushes dynamic bodies, is not pushed itself.
  bool isKinematic = false;
  /// RigidbodyConstraints bits.
  int constraints = RigidbodyConstraints::None;

  /// World-space velocity as of the last physics step, or as last set (a kinematic body keeps what was set).
  Vector3 velocity() const { return velocity_; }
  void setVelocity(Vector3 v);
  /// Radians per second about world axes.
  Vector3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(Vector3 w);
  /// An impulse (mass × velocity change), applied at the next physics step.
  void AddForce(Vector3 impulse);
  /// Moves the body to `position` during the next physics step (a kinematic body sweeps there and pushes what
  /// it meets on the way).
  void MovePosition(Vector3 position);
  /// Dynamic bodies never sleep here; an idle kinematic one (which otherwise rests until it moves) stays
  /// awake through the next step.
  void WakeUp();

  static void Reflect(TypeBuilder<Rigidbody>& t);

private:
  friend class PhysicsWorld;
  void QueueRequest();
  Vector3 velocity_{0};
  Vector3 angularVelocity_{0};
  Vector3 impulse_{0};
  Vector3 movePosition_{0};
  bool velocitySet_ = false;
  bool angularVelocitySet_ = false;
  bool moveRequested_ = false;
  bool wakeRequested_ = false;
  bool requestQueued_ = false;  // in the list of requests for the next step
  int listIndex_ = -1;  // place in the live list
  int bodySlot_ = -1;   // the simulation's body for it
};

/// A shape on a scene object. A collider belongs to the nearest Rigidbody on its object or a parent;
/// without one it is static (it may still be moved by setting its transform).
class Collider : public Component {
public:
  Collider();
  ~Collider() override;

  /// Reports overlaps (OnTriggerEnter) instead of colliding.
  bool isTrigger = false;
  /// Centre of the shape in the object's own axes.
  Vector3 center{0};

  enum class Shape { Box, Sphere, Plane };
  virtual Shape shape() const = 0;

  static void Reflect(TypeBuilder<Collider>& t);

private:
  friend class PhysicsWorld;
  int listIndex_ = -1;
  int bodySlot_ = -1;
};

class BoxCollider : public Collider {
public:
  Vector3 size{1, 1, 1};
  Shape shape() const override { return Shape::Box; }
  static void Reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
public:
  float radius = 0.5f;
  Shape shape() const override { return Shape::Sphere; }
  static void Reflect(TypeBuilder<SphereCollider>& t);
};

/// A flat rectangle through the object's origin facing its up axis; `size` is its extent along x and z.
/// It is solid a little way below its face, so that fast bodies do not tunnel through it.
class PlaneCollider : public Collider {
public:
  Vector2 size{10, 10};
  Shape shape() const override { return Shape::Plane; }
  static void Reflect(TypeBuilder<PlaneCollider>& t);
};

struct ContactPoint {
  Vector3 point{0};
  /// Points away from the other body, toward the one that receives the report.
  Vector3 normal{0};
  /// Negative while the shapes overlap.
  float separation = 0;
};

/// What OnCollisionEnter receives: the other side of the contact. Collisions and trigger contacts are reported
/// once, in the physics step in which a pair starts touching, to every started component of the object on
/// each side (the object carrying the Rigidbody when the collider sits on a child), enabled or not, as
/// common engines do. A pair of solid colliders reports only when one side has a non-kinematic Rigidbody; a
/// trigger contact needs a Rigidbody (kinematic or not) on either side.
struct Collision {
  static constexpr int kMaxContacts = 8;
  /// The object carrying the other side's Rigidbody, or the other collider's object when it has none.
  GameObject* gameObject = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  /// Velocity of the other side minus that of the receiver, just before they met.
  Vector3 relativeVelocity{0};
  ContactPoint contacts[kMaxContacts];
  int contactCount = 0;

  const ContactPoint& GetContact(int i) const { return contacts[i < 0 ? 0 : (i >= contactCount ? 0 : i)]; }
};

struct RaycastHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
};

namespace Physics {
/// Casts a ray against every collider that is not a trigger; poses set on transforms since the last
/// physics step count, and colliders switched off or destroyed since then are passed by (colliders switched
/// on since then join at the next step). A collider that contains the origin is not hit.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity());
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity());
Vector3 gravity();

// Engine side.
/// The simulation that answers ray casts (null when none is installed: every cast misses).
class Caster {
public:
  virtual ~Caster() = default;
  virtual bool Cast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit) = 0;
};
void SetCaster(Caster* caster);
Caster* CurrentCaster();
/// Every live body and collider of the process, in no particular order.
const std::vector<Rigidbody*>& AllRigidbodies();
const std::vector<Collider*>& AllColliders();
/// Bodies with a velocity, impulse, move or wake request waiting for a physics step; the simulation takes
/// out those it served (clearing their flags through its friendship with Rigidbody).
std::vector<Rigidbody*>& PendingRequests();

/// Told of whatever may change which Bullet objects a scene needs: a body or collider made or destroyed, an
/// object switched on or off, re-parented, given a component or destroyed. The simulation walks the scene
/// again only when this count has moved.
void StructureChanged();
uint32_t StructureCount();

/// Told by a transform the simulation follows (one with `physicsSlot` set) that its pose was written.
class PoseListener {
public:
  virtual ~PoseListener() = default;
  virtual void PoseWritten(int slot) = 0;
};
void SetPoseListener(PoseListener* listener);
PoseListener* CurrentPoseListener();
void PoseWritten(int slot);
}  // namespace Physics
