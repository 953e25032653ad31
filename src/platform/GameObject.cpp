/*
 * Keeps scene objects, their components and their active state in step with the scene, the tick
 * list and physics. Activation runs in two passes: flags settle down the subtree, then components
 * that have not yet had their Awake get it, parents first, but only in a scene that is waking.
 * Changes to the tree bump a shared counter, and those that touch something physics follows also
 * notify that world. Destroying only marks objects and components dead, so the lookups here skip
 * whatever is no longer alive.
 */
#include "platform/GameObject.h"

#include "platform/Physics.h"
#include "platform/Scene.h"

GameObject::GameObject(std::string n) : name(std::move(n)) {}

namespace {
/// A component the physics world follows: a body, a collider, or one that hears what they report.
bool FollowedByPhysics(const Component& c) {
  if (!c.alive()) return false;
  if (c.type() && (c.type()->hooks & (kHookCollision | kHookTrigger))) return true;
  return dynamic_cast<const Rigidbody*>(&c) || dynamic_cast<const Collider*>(&c);
}

}  // namespace

bool FollowedByPhysics(const GameObject& go) {
  for (const auto& c : go.components())
    if (FollowedByPhysics(*c)) return true;
  for (const Transform* child : go.transform().children())
    if (FollowedByPhysics(child->gameObject())) return true;
  return false;
}

GameObject::~GameObject() {
  // Components go first (they may still look at the object), then the transform unlinks itself.
  for (auto& c : components_) c->Kill();
  components_.clear();
}

void GameObject::SetActive(bool active) {
  // Setting the same value again skips the notifications but still refreshes the hierarchy flag.
  if (active != active_) {
    if (FollowedByPhysics(*this)) Physics::StructureChanged();
    NoteTreeChange();
  }
  active_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  // The whole subtree's flags first, so that an Awake sees its children as they now are.
  if (PropagateActive() && activeInHierarchy_ && scene_ && scene_->waking()) WakeTree();
}

bool GameObject::PropagateActive() {
  const Transform* parent = transform_.parent();
  const bool now = active_ && (!parent || parent->gameObject().activeInHierarchy_);
  // An unchanged flag ends the descent, since the children's flags depend on this object only
  // through it. A child switched off itself stays inactive when its parent comes on.
  if (now == activeInHierarchy_) return false;
  activeInHierarchy_ = now;
  for (Transform* c : transform_.children()) c->gameObject().PropagateActive();
  return true;
}

void GameObject::Wake() {
  // By index: an Awake may add components (they wake on their own) or deactivate or destroy the object,
  // which leaves the rest for the next activation.
  for (size_t k = 0; k < components_.size() && alive() && activeInHierarchy_; ++k) components_[k]->RunAwake();
}

void GameObject::WakeTree() {
  if (!alive() || !activeInHierarchy_) return;
  Wake();
  const std::vector<Transform*>& children = transform_.children();
  for (size_t i = 0; i < children.size(); ++i) children[i]->gameObject().WakeTree();
}

void Component::RunAwake() {
  if (awoken_ || !alive()) return;
  // Set before the call, so an Awake that leads back here cannot run twice.
  awoken_ = true;
  if (type_->hooks & kHookAwake) Awake();
}

Component* GameObject::GetComponent(const TypeInfo* type) const {
  if (!type) return nullptr;
  for (const auto& c : components_)
    if (c->alive() && c->type()->IsA(type)) return c.get();
  return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo* type) {
  if (!type || !type->createComponent) return nullptr;
  Component* c = type->createComponent();
  c->gameObject_ = this;
  c->type_ = type;
  // Object serial above, component index in the low 16 bits: serial 3 with index 2 gives 196610,
  // after everything of serial 2. This holds below 65536 components per object.
  c->tickOrder_ = (serial_ << 16) | uint64_t(components_.size());
  components_.emplace_back(c);
  if (scene_) scene_->ticks().Add(*c);
  if (FollowedByPhysics(*c)) Physics::StructureChanged();  // a new listener (bodies and colliders count themselves)
  NoteTreeChange();
  // Last, so that Awake finds the component already owned, typed and listed.
  if (scene_ && scene_->waking() && alive() && activeInHierarchy_) c->RunAwake();
  return c;
}

bool Component::isActiveAndEnabled() const { return enabled && gameObject_ && gameObject_->activeInHierarchy(); }

GameObject* FindObject(std::string_view nameOrPath) {
  const Scene& s = Scenes::Active();
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& o : s.objects())
      if (o->alive() && o->name == nameOrPath && o->activeInHierarchy()) return o.get();
    return nullptr;
  }
  // "Door/Handle/Knob" looks for a root "Door" and hands "Handle/Knob" to its transform. If that
  // fails, the next root of the same name is tried. Unlike a plain name, a path also finds
  // inactive objects.
  const std::string_view root = nameOrPath.substr(0, slash);
  for (const auto& o : s.objects())
    if (o->alive() && !o->transform().parent() && o->name == root)
      if (Transform* t = o->transform().Find(nameOrPath.substr(slash + 1))) return &t->gameObject();
  return nullptr;
}

GameObject* FindWithTag(std::string_view tag) {
  for (const auto& o : Scenes::Active().objects())
    if (o->alive() && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

namespace {
uint64_t treeChanges = 0;
}  // namespace

uint64_t TreeChanges() { return treeChanges; }
void NoteTreeChange() { ++treeChanges; }

GameObject* MainCamera() {
  for (const auto& o : Scenes::Active().objects())
    if (o->alive() && o->name == "MainCamera") return o.get();
  return nullptr;
}

static void KillTree(GameObject* o) {
  o->destroyPending = true;
  if (Scene* s = o->scene()) s->NoteDestroyed();
  for (Transform* c : o->transform().children()) KillTree(&c->gameObject());
  for (auto& c : o->components()) c->Kill();
  o->Kill();
}

void Destroy(GameObject* object) {
  if (!object || !object->alive()) return;
  // Asked before the kill, because dead components no longer count as followed.
  const bool physics = FollowedByPhysics(*object);
  KillTree(object);
  if (physics) Physics::StructureChanged();
  NoteTreeChange();
}
