/*
 * Runs the Bullet simulation for registered colliders and rigid bodies and answers ray, sweep and
 * overlap queries. Registering just adds an entry; Sync later makes or updates the Bullet objects
 * from the transforms. Step runs Sync, then Bullet, then writes poses back to the transforms and
 * gathers contacts. DispatchEvents compares those contacts with the previous ones and calls the
 * enter, stay and exit callbacks. Public ray, sphere and overlap queries sync first when the world
 * is out of date. The entries are owned here, while colliders and bodies hold raw pointers to
 * them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

namespace {
// Stored as a Bullet object's user index to tell what its untyped user pointer is, a ColliderEntry
// or a BodyEntry. Code has to look at this tag before it casts.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
// Casts are cut to this length, because an infinite distance would give an end point that is no
// usable coordinate.
constexpr float kFarAway = 1.0e6f;
// Bullet keeps contact points slightly apart; these count as touching.
constexpr float kTouchDistance = 0.02f;
// Stricter than for solid pairs: at a gap of 0.01 two solid colliders count as touching, but a
// trigger does not.
constexpr float kTriggerDistance = 0.005f;
}  // namespace

struct BodyEntry;

// The world's record of one registered collider. Once built it takes one of two forms: a child of
// a body's compound without an object of its own, or an own `object`, which is static unless it
// follows a body or belongs to a controller.
struct ColliderEntry {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object when not part of a body
    BodyEntry* body = nullptr;                  // the body whose shape this is a child of
    BodyEntry* follow = nullptr;                // a trigger carried along by a body
    // Its place among the body's children and in the compound, which SyncBody fills in the same
    // order. Bullet reports a hit on a body by this index.
    int childIndex = -1;
    ShapeSignature signature;  // what its shape is made from
    btTransform relPose = btTransform::getIdentity();  // pose within its body's compound
    bool built = false;
    Vec3 lastPos{0.0f};
    Quat lastRot = math::Identity();
    // When it was last brought up to date: the pose stamp, the body list, and its world scale.
    uint64_t poseStamp = 0;
    uint64_t bodiesStamp = ~uint64_t{0};
    Vec3 scale{1.0f};
};

// The record of one registered Rigidbody. `dirty` means the children changed and the compound must
// be rebuilt. `params` holds the settings last given to Bullet, so an edited field is found by
// comparison. The body points to the compound, so the compound is declared first and destroyed
// after it.
struct BodyEntry {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> children;
    std::array<float, 11> params{};
    bool dirty = true;
    bool inWorld = false;
    Vec3 lastPos{0.0f};
    Quat lastRot = math::Identity();
    Vec3 velocityBefore{0.0f};  // at the start of the last step, for contact reports
    // Set by SetMoveTarget and used up by a kinematic body's next sync with a positive dt.
    bool hasMovePos = false, hasMoveRot = false;
    Vec3 movePos{0.0f};
    Quat moveRot = math::Identity();
};

namespace {

// The world pose of a collider's shape: its object's pose moved by the scaled centre.
btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    Quat r = t.rotation();
    Vec3 p = t.position() + r * (c.center * t.lossyScale());
    return bt::Pose(p, r);
}

btTransform BodyPose(const Rigidbody& rb) { return bt::Pose(rb.transform().position(), rb.transform().rotation()); }

// The instance IDs of two touching colliders, the lower one in `a`, so a pair has one key
// whichever way round Bullet lists it.
struct PairKey {
    uint64_t a, b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// Holds Refs because a collider may be destroyed between the step that found the pair and the
// delivery that needs it.
struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> contactsA;  // normals toward a
};

}  // namespace

struct PhysicsWorld::Impl {
    // What a ray query meets, kept between queries so a query allocates nothing once warm.
    struct RayHit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<RayHit> rayHits;
    std::vector<RaycastHit> raycastHits;
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        // With a callback set, Bullet's pair cache asks this instead of doing its own group and
        // mask test. It asks when a pair is formed, so a pair already held is not judged again
        // unless `refilter` is set.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    PhysicsWorld* owner;
    // The world keeps pointers to the dispatcher, broadphase, solver and configuration. Members
    // are built in this order and destroyed in reverse, so these have to stay declared before it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    // Keyed by instance IDs, lower first. Unregistering leaves the entry here, so a pair stays
    // ignored while one of its colliders is disabled and enabled again.
    std::set<std::pair<uint64_t, uint64_t>> ignoredPairs;
    // Touching pairs, sorted by key: the last step's, and this step's as gathered (a pool:
    // only the first `currentCount` entries count, the rest keep their buffers for reuse).
    std::vector<std::pair<PairKey, PairState>> previous, current, dispatching;
    size_t previousCount = 0, currentCount = 0, dispatchingCount = 0;
    std::vector<Ref<Behaviour>> targetsScratch;
    Collision collisionScratch;
    int deliverDepth = 0;
    long long bodyReAdds = 0;
    bool refilter = false;
    bool haveContacts = false;
    bool dirty = true;  // something joined, left or changed how pairs meet
    int syncedFrame = -1, syncedStep = -1;
    uint64_t bodiesStamp = 0;  // grows whenever a body joins or leaves

    explicit Impl(PhysicsWorld* o) : owner(o) {
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Keeps the solver from shuffling its constraints, so that equal input is solved in an
        // equal order.
        world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    }

    // Bullet has to let go of the objects before the entries that own them are freed. That happens
    // right after this body runs, and before `world` itself is destroyed.
    ~Impl() {
        for (auto& e : colliders)
            if (e->object) world.removeCollisionObject(e->object.get());
        for (auto& b : bodies)
            if (b->inWorld) world.removeRigidBody(b->body.get());
    }

    // What pair filtering needs to know about one Bullet object. `moving` includes kinematic
    // bodies, following triggers and controllers; `dynamic` is kept for bodies that forces can
    // push.
    struct Side {
        bool moving = false, dynamic = false, trigger = false;
        int layer = 0;
        const BodyEntry* body = nullptr;
        const ColliderEntry* col = nullptr;
    };

    // For a body the layer is that of the Rigidbody's object, not of its child colliders.
    // `trigger` stays false for it, since triggers are not put into compounds.
    static Side Describe(const btCollisionObject* co) {
        Side s;
        if (co->getUserIndex() == kColliderTag) {
            auto* e = static_cast<const ColliderEntry*>(co->getUserPointer());
            s.col = e;
            s.trigger = e->collider->isTrigger;
            s.moving = e->follow != nullptr || e->collider->IsController();
            s.layer = e->collider->gameObject().layer;
            s.body = e->follow;
        } else if (co->getUserIndex() == kBodyTag) {
            auto* b = static_cast<const BodyEntry*>(co->getUserPointer());
            s.body = b;
            s.moving = true;
            s.dynamic = !b->rb->isKinematic;
            s.layer = b->rb->gameObject().layer;
        }
        return s;
    }

    template <class Fn>
    static void ForEachCollider(const Side& s, Fn&& fn) {
        if (s.col) fn(s.col->collider);
        else if (s.body)
            for (auto* c : s.body->children) fn(c->collider);
    }

    // Bullet pairs whole objects, so for bodies this looks at every combination of child
    // colliders, and one ignored combination turns off the whole pair.
    bool Ignored(const Side& a, const Side& b) const {
        if (ignoredPairs.empty()) return false;
        bool found = false;
        ForEachCollider(a, [&](const Collider* ca) {
            ForEachCollider(b, [&](const Collider* cb) {
                if (owner->GetIgnoreCollision(ca, cb)) found = true;
            });
        });
        return found;
    }

    // Filters from cheap to costly. A static wall and a kinematic body fail the second test, as
    // nothing could be pushed or reported; a static trigger and the same body pass it. Two static
    // triggers fail the first test, since neither moves.
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
        Side sa = Describe(a), sb = Describe(b);
        if (!sa.moving && !sb.moving) return false;
        if (!(sa.dynamic || sb.dynamic || sa.trigger || sb.trigger)) return false;
        // A trigger carried by a body does not report that body's own parts.
        if (sa.body && sa.body == sb.body) return false;
        if (!owner->LayersCollide(sa.layer, sb.layer)) return false;
        return !Ignored(sa, sb);
    }

    // The collider a collision object stands for; for a body, its child `index`.
    static Collider* Resolve(const btCollisionObject* co, int index) {
        if (co->getUserIndex() == kColliderTag) return static_cast<const ColliderEntry*>(co->getUserPointer())->collider;
        if (co->getUserIndex() == kBodyTag) {
            auto* b = static_cast<const BodyEntry*>(co->getUserPointer());
            if (b->children.empty()) return nullptr;
            // An index outside the children falls back to the first one, so the contact is still
            // given to one of the body's colliders.
            if (index < 0 || index >= static_cast<int>(b->children.size())) index = 0;
            return b->children[index]->collider;
        }
        return nullptr;
    }

    // The nearest registered body at or above the collider. It goes by entry_ rather than by the
    // enabled flag, because the result is used as an entry to attach to.
    BodyEntry* FindBody(const Collider* c) const {
        if (bodies.empty()) return nullptr;
        for (const Transform* t = &c->transform(); t; t = t->parent())
            for (auto& comp : t->gameObject().components())
                if (auto* rb = ComponentCast<Rigidbody>(comp.get()); rb && rb->entry_) return rb->entry_;
        return nullptr;
    }

    // Takes the collider out of Bullet but leaves it registered; with `built` false the next sync
    // makes it anew. The object leaves the world before it is freed. A body that loses a child is
    // marked dirty, because its compound still refers to the old shape.
    void Detach(ColliderEntry& e) {
        if (e.object) {
            world.removeCollisionObject(e.object.get());
            e.object.reset();
        }
        if (e.body) {
            auto& ch = e.body->children;
            ch.erase(std::remove(ch.begin(), ch.end(), &e), ch.end());
            e.body->dirty = true;
            e.body = nullptr;
        }
        e.follow = nullptr;
        e.built = false;
    }

    // Adds to the collider's own numbers what also forces a rebuild: scale, the trigger flag
    // (which decides between compound and own object) and the centre. These are seven of the
    // signature's 16 places, leaving nine for AppendSignature; a mesh uses five.
    static void AppendShapeKey(const Collider& c, Vec3 scale, ShapeSignature& sig) {
        sig.Clear();
        c.AppendSignature(sig);
        sig.Add({scale.x, scale.y, scale.z, c.isTrigger ? 1.0f : 0.0f, c.center.x, c.center.y, c.center.z});
    }

    // Brings one collider up to date in the cheapest way that fits: leave it, move it, or rebuild
    // it. A rebuild happens when the signature, the owning body or the followed body has changed.
    void SyncCollider(ColliderEntry& e) {
        Collider* c = e.collider;
        ShapeSignature sig;
        // Most colliders are scenery that never moves: with no pose, parent or body change
        // since the last sync, only the collider's own shape fields can differ.
        if (e.built && e.bodiesStamp == bodiesStamp && c->transform().WorldPoseStamp() <= e.poseStamp) {
            // The scale of the last full sync is used again, so this check needs no world scale
            // worked out.
            AppendShapeKey(*c, e.scale, sig);
            if (sig == e.signature) return;
        }
        e.poseStamp = Transform::PoseStampNow();
        e.bodiesStamp = bodiesStamp;
        // A controller keeps its own object even below a body. A solid collider joins the body's
        // compound. A trigger cannot, because Bullet's no-response flag covers a whole object, so
        // it gets its own object and follows the body.
        BodyEntry* body = c->IsController() ? nullptr : FindBody(c);
        BodyEntry* compoundBody = body && !c->isTrigger ? body : nullptr;
        BodyEntry* follow = body && c->isTrigger ? body : nullptr;
        const Transform& tf = c->transform();
        const Vec3 pos = tf.position();
        const Quat rot = tf.rotation();
        const Vec3 lossy = tf.lossyScale();
        const Vec3 scale = glm::abs(lossy);
        auto pose = [&] { return bt::Pose(pos + rot * (c->center * lossy), rot); };
        e.scale = scale;
        AppendShapeKey(*c, scale, sig);
        btTransform rel = btTransform::getIdentity();
        // The collider's pose in the body's frame. With the body at x 10 and the collider at x 12,
        // both unrotated, it is x 2, and it stays so while they move together.
        if (compoundBody) rel = BodyPose(*compoundBody->rb).inverse() * pose();
        if (e.built && sig == e.signature && compoundBody == e.body && follow == e.follow) {
            // A part of a body that moved within it: the compound's child follows, and the body
            // stays in the world. The pose is read back from the body's float transform each
            // step, so changes below a hair are rounding, not movement.
            if (compoundBody && !compoundBody->dirty && compoundBody->compound && e.childIndex >= 0 &&
                e.childIndex < compoundBody->compound->getNumChildShapes() && Moved(rel, e.relPose)) {
                compoundBody->compound->updateChildTransform(e.childIndex, rel);
                e.relPose = rel;
            }
            // An exact comparison does here, since lastPos was copied from the transform and has
            // not passed through Bullet.
            if (e.object && (pos != e.lastPos || rot != e.lastRot)) {
                e.object->setWorldTransform(pose());
                e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
                // Refreshes the broadphase box at once, so a query made before the next step finds
                // the object in its new place.
                world.updateSingleAabb(e.object.get());
                e.lastPos = pos;
                e.lastRot = rot;
            }
            return;
        }
        // From here on the collider is rebuilt. Detach comes before the new shape is assigned,
        // because the old object still points to the shape that assignment frees.
        Detach(e);
        e.shape = c->MakeShape(scale);
        e.signature = sig;
        e.relPose = rel;
        e.built = true;
        e.follow = follow;
        // No own object is made. The dirty flag leads SyncBody, which runs after the colliders, to
        // build the compound and set childIndex.
        if (compoundBody) {
            e.body = compoundBody;
            compoundBody->children.push_back(&e);
            compoundBody->dirty = true;
            return;
        }
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        int flags = 0;
        if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Followers and controllers are moved from outside between steps, so they are kinematic
        // and kept from falling asleep. The others are static.
        if (follow || c->IsController()) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            e.object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        }
        e.object->setCollisionFlags(flags);
        e.object->setUserIndex(kColliderTag);
        e.object->setUserPointer(&e);
        e.object->setFriction(0.6f);
        e.object->setWorldTransform(pose());
        e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
        e.lastPos = pos;
        e.lastRot = rot;
        // Group and mask are given openly instead of letting Bullet pick them by object kind, so
        // that PairAllowed alone decides who meets.
        world.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }

    // The new body has no mass and an empty compound and is not yet in the world; SyncBody
    // supplies the rest. The pending velocities are those Unregister saves, so a body that is
    // disabled and enabled again goes on at its old speed.
    void EnsureBody(BodyEntry& b) {
        if (b.body) return;
        b.compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(kBodyTag);
        b.body->setUserPointer(&b);
        b.body->setWorldTransform(BodyPose(*b.rb));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->setLinearVelocity(ToBt(b.rb->pendingVelocity_));
        b.body->setAngularVelocity(ToBt(b.rb->pendingAngular_));
        b.lastPos = b.rb->transform().position();
        b.lastRot = b.rb->transform().rotation();
    }

    static bool Moved(const btTransform& a, const btTransform& b) {
        constexpr float kHair = 1e-4f;
        if ((a.getOrigin() - b.getOrigin()).length2() > kHair * kHair) return true;
        btQuaternion qa = a.getRotation(), qb = b.getRotation();
        // A quaternion and its negative are the same rotation, hence the inner abs.
        return std::abs(std::abs(qa.dot(qb)) - 1.0f) > kHair * kHair;
    }

    // Works in two parts. The first takes the body out and adds it again when its children or one
    // of the eleven settings changed. The second settles who leads the pose: the transform or move
    // target for a kinematic body, and Bullet for a dynamic one unless the transform was moved by
    // hand.
    void SyncBody(BodyEntry& b, float dt) {
        Rigidbody& rb = *b.rb;
        std::array<float, 11> params = {rb.mass,
                                     rb.isKinematic ? 1.0f : 0.0f,
                                     rb.useGravity ? 1.0f : 0.0f,
                                     rb.drag,
                                     rb.angularDrag,
                                     static_cast<float>(rb.constraints),
                                     rb.friction,
                                     rb.bounciness,
                                     owner->gravity_.x,
                                     owner->gravity_.y,
                                     owner->gravity_.z};
        btRigidBody& body = *b.body;
        if (b.dirty || params != b.params) {
            // Bullet files a body by its kind when it is added and keeps contact data for its
            // shape, so the body is out of the world while these change.
            if (b.inWorld) world.removeRigidBody(&body);
            b.inWorld = false;
            if (b.dirty) {
                b.compound = std::make_unique<btCompoundShape>();
                btTransform inv = BodyPose(rb).inverse();
                for (size_t i = 0; i < b.children.size(); ++i) {
                    ColliderEntry* ce = b.children[i];
                    ce->childIndex = static_cast<int>(i);
                    // Placed relative to the body's current pose. The compound keeps a raw
                    // pointer; the collider's entry goes on owning the shape.
                    b.compound->addChildShape(inv * ColliderPose(*ce->collider), ce->shape.get());
                }
                body.setCollisionShape(b.compound.get());
            }
            int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                     btCollisionObject::CF_STATIC_OBJECT);
            if (rb.isKinematic) {
                body.setMassProps(0.0f, btVector3(0, 0, 0));
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                body.setActivationState(DISABLE_DEACTIVATION);
            } else {
                btVector3 inertia(0, 0, 0);
                // Kept above zero, because Bullet takes a mass of 0 to mean a body that cannot be
                // moved.
                float mass = std::max(rb.mass, 1e-4f);
                // Without children there is no shape to derive inertia from. It stays zero, which
                // Bullet treats as not turned by torque.
                if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
                body.setMassProps(mass, inertia);
                // A plain setActivationState is ignored while deactivation is disabled, so a body
                // that was kinematic needs the forced call to be able to sleep again.
                if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
            }
            // Has to follow setMassProps, which marks a body of zero mass as static. Writing the
            // flags afterwards leaves a kinematic body kinematic only.
            body.setCollisionFlags(flags);
            body.updateInertiaTensor();
            int bflags = body.getFlags();
            if (rb.useGravity) bflags &= ~BT_DISABLE_WORLD_GRAVITY;
            else bflags |= BT_DISABLE_WORLD_GRAVITY;
            body.setFlags(bflags);
            // Bullet keeps (1 - damping)^dt of the velocity, so this form turns drag into a decay
            // of exp(-drag * dt). Drag 1 gives damping of about 0.632, and after one second about
            // 0.368 of the speed is left. Negative drag counts as 0.
            body.setDamping(1.0f - std::exp(-std::max(rb.drag, 0.0f)), 1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)));
            int k = rb.constraints;
            // A factor of 0 cancels motion along that axis: FreezePositionY alone gives (1, 0, 1).
            body.setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
            body.setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
            body.setFriction(rb.friction);
            body.setRestitution(rb.bounciness);
            world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            ++bodyReAdds;
            // Has to follow the mass, because Bullet stores a body's gravity as a force. The zero
            // vector also clears an earlier pull when gravity was switched off.
            body.setGravity(rb.useGravity ? ToBt(owner->gravity_) : btVector3(0, 0, 0));
            b.inWorld = true;
            b.dirty = false;
            b.params = params;
        }
        Vec3 p = rb.transform().position();
        Quat r = rb.transform().rotation();
        if (rb.isKinematic) {
            // Syncs made for queries pass a dt of 0. Using up the target there would leave the
            // step no distance to cover, and so no velocity to derive.
            if (dt <= 0.0f && (b.hasMovePos || b.hasMoveRot)) return;  // the step moves it
            Vec3 tp = b.hasMovePos ? b.movePos : p;
            Quat tr = b.hasMoveRot ? b.moveRot : r;
            b.hasMovePos = b.hasMoveRot = false;
            btTransform pose = bt::Pose(tp, tr);
            if (dt > 0.0f) {
                // Bullet derives the kinematic velocity from the interpolation pose to this one.
                body.setInterpolationWorldTransform(body.getWorldTransform());
            }
            body.setWorldTransform(pose);
            if (tp != p || tr != r) rb.transform().SetPositionAndRotation(tp, tr);
            // Read back from the transform instead of copied from the target, so that lastPos
            // holds exactly what the transform will return.
            b.lastPos = rb.transform().position();
            b.lastRot = rb.transform().rotation();
        } else if (glm::length(p - b.lastPos) > 1e-5f || math::Angle(r, b.lastRot) > 1e-3f) {
            // Moved by hand since the last step: teleport.
            body.setWorldTransform(bt::Pose(p, r));
            // Both poses are set, so the jump is not taken for movement. The velocity is kept, and
            // the body is woken in case it was asleep.
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
            b.lastPos = p;
            b.lastRot = r;
        }
    }

    // The order matters. Bodies need their Bullet object before SyncBody uses it, and colliders
    // come before SyncBody because they change children and set dirty flags that it then acts on.
    // A dt of 0 means a sync for a query, not for a step.
    void Sync(float dt) {
        dirty = false;
        syncedFrame = Time::frameCount;
        syncedStep = owner->stepCount_;
        for (auto& b : bodies) EnsureBody(*b);
        for (auto& e : colliders) SyncCollider(*e);
        for (auto& b : bodies) SyncBody(*b, dt);
        if (refilter) {
            refilter = false;
            struct Remove : btOverlapCallback {
                Impl* impl;
                bool processOverlap(btBroadphasePair& pair) override {
                    // Returning true makes Bullet drop the pair. Pairs formed before the rules
                    // changed are judged anew this way.
                    return !impl->PairAllowed(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                                              static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
                }
            } remove;
            remove.impl = this;
            world.getPairCache()->processAllOverlappingPairs(&remove, &dispatcher);
        }
    }

    // Runs before the simulation, because afterwards the velocities already include the bounce,
    // and a report would show the speed after the impact.
    void RememberVelocities() {
        for (auto& b : bodies)
            b->velocityBefore = b->inWorld ? FromBt(b->body->getLinearVelocity()) : Vec3(0.0f);
    }

    void WriteBack() {
        for (auto& b : bodies) {
            // Kinematic bodies are led by their transform, and sleeping ones have not moved.
            if (!b->inWorld || b->rb->isKinematic || !b->body->isActive()) continue;
            const btTransform& t = b->body->getWorldTransform();
            b->rb->transform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
            // Read back through the transform, so that rounding on the way is not taken for a move
            // by hand at the next sync.
            b->lastPos = b->rb->transform().position();
            b->lastRot = b->rb->transform().rotation();
        }
    }

    // The entry for `key` in this step's pool: the last one when consecutive points share it
    // (the points of one manifold), else a fresh slot; duplicates are merged after sorting.
    PairState& CurrentEntry(const PairKey& key, bool& fresh) {
        if (currentCount > 0) {
            auto& last = current[currentCount - 1];
            if (last.first.a == key.a && last.first.b == key.b) {
                fresh = false;
                return last.second;
            }
        }
        // The pool grows just when no used-up slot is left. A reused slot keeps its contact buffer
        // but also its old colliders and trigger flag, which the caller overwrites when `fresh` is
        // true.
        if (currentCount == current.size()) current.emplace_back();
        auto& slot = current[currentCount++];
        slot.first = key;
        slot.second.contactsA.clear();
        fresh = true;
        return slot.second;
    }

    // One pair can have points in several manifolds that do not follow each other. Keys A, B, A
    // sort to A, A, B; the second A adds its points to the first, up to 8 in total, and B moves to
    // slot 1, leaving two entries. FindPair relies on the sorted result.
    void SortAndMergeCurrent() {
        auto begin = current.begin(), end = current.begin() + static_cast<std::ptrdiff_t>(currentCount);
        std::sort(begin, end, [](const auto& x, const auto& y) { return x.first < y.first; });
        size_t kept = 0;
        for (size_t i = 0; i < currentCount; ++i) {
            if (kept > 0 && !(current[kept - 1].first < current[i].first)) {
                auto& into = current[kept - 1].second.contactsA;
                for (const auto& cp : current[i].second.contactsA)
                    if (into.size() < 8) into.push_back(cp);
                continue;
            }
            // Swapped rather than overwritten, so the merged slot's buffer stays in the pool for
            // later steps.
            if (kept != i) std::swap(current[kept], current[i]);
            ++kept;
        }
        currentCount = kept;
    }

    // A binary search, so the first `count` entries must be sorted by key. Entries beyond them are
    // leftovers of the pool and are not looked at.
    static const PairState* FindPair(const std::vector<std::pair<PairKey, PairState>>& list, size_t count,
                                     const PairKey& key) {
        auto end = list.begin() + static_cast<std::ptrdiff_t>(count);
        auto it = std::lower_bound(list.begin(), end, key, [](const auto& e, const PairKey& k) { return e.first < k; });
        return it != end && !(key < it->first) ? &it->second : nullptr;
    }

    // Walks Bullet's contact points and files those close enough to count under their collider
    // pair. Trigger pairs are recorded without points, since their callbacks receive just the
    // other collider.
    void GatherContacts() {
        currentCount = 0;
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* co0 = m->getBody0();
            const btCollisionObject* co1 = m->getBody1();
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                Collider* c0 = Resolve(co0, pt.m_index0);
                Collider* c1 = Resolve(co1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                bool trigger = c0->isTrigger || c1->isTrigger;
                if (pt.getDistance() > (trigger ? kTriggerDistance : kTouchDistance)) continue;
                // The lower ID becomes `a`. If body 0's collider has ID 9 and body 1's has ID 4,
                // the key is (4, 9) and `a` is body 1, so the point on B is taken and the normal
                // is turned round to point toward `a`.
                bool swap = c1->GetInstanceID() < c0->GetInstanceID();
                PairKey key{swap ? c1->GetInstanceID() : c0->GetInstanceID(), swap ? c0->GetInstanceID() : c1->GetInstanceID()};
                bool fresh = false;
                PairState& s = CurrentEntry(key, fresh);
                if (fresh) {
                    s.a = swap ? c1 : c0;
                    s.b = swap ? c0 : c1;
                    s.trigger = trigger;
                }
                if (!trigger && s.contactsA.size() < 8) {
                    // m_normalWorldOnB points from body 1 toward body 0.
                    Vec3 n0 = FromBt(pt.m_normalWorldOnB);
                    ContactPoint cp;
                    cp.point = FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
                    cp.normal = swap ? -n0 : n0;
                    cp.separation = pt.getDistance();
                    s.contactsA.push_back(cp);
                }
            }
        }
        SortAndMergeCurrent();
        haveContacts = true;
    }

    // A collider without a registered body counts as standing still.
    Vec3 VelocityOf(const Collider* c) const {
        Rigidbody* rb = c->attachedRigidbody();
        return rb && rb->entry_ ? rb->entry_->velocityBefore : Vec3(0.0f);
    }

    // Lists who hears about a contact: the behaviours on the collider's object, then those on its
    // body's object when that is a different one. The list is made before the first call, so
    // callbacks may add or remove components without disturbing the loop.
    static void Targets(Collider* c, std::vector<Ref<Behaviour>>& out) {
        out.clear();
        auto add = [&](GameObject& go) {
            if (!go.activeInHierarchy() || go.IsDestroyPending()) return;
            for (auto& comp : go.components())
                if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
        };
        add(c->gameObject());
        Rigidbody* rb = c->attachedRigidbody();
        if (rb && &rb->gameObject() != &c->gameObject()) add(rb->gameObject());
    }

    enum class Phase { Enter, Stay, Exit };

    // Tells both colliders of a pair about each other, `a` first. If either is gone or disabled by
    // then, nothing is delivered, exits included.
    void Deliver(Phase phase, const PairState& s) {
        Collider* a = s.a.get();
        Collider* b = s.b.get();
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) return;
        // Scratch buffers keep their capacity between steps; a delivery from inside a callback
        // gets its own.
        struct DepthGuard {
            int& d;
            explicit DepthGuard(int& v) : d(v) { ++d; }
            ~DepthGuard() { --d; }
        } guard(deliverDepth);
        std::vector<Ref<Behaviour>> ownTargets;
        Collision ownCollision;
        std::vector<Ref<Behaviour>>& targets = deliverDepth == 1 ? targetsScratch : ownTargets;
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? s.a.get() : s.b.get();
            Collider* other = side == 0 ? s.b.get() : s.a.get();
            // Tested again for the second side, because the first side's callbacks may have
            // destroyed or disabled either collider.
            if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
            Targets(self, targets);
            Collision& col = deliverDepth == 1 ? collisionScratch : ownCollision;
            // The scratch object still holds the previous delivery, so its fields are reset before
            // use.
            col.collider = nullptr;
            col.rigidbody = nullptr;
            col.gameObject = nullptr;
            col.transform = nullptr;
            col.relativeVelocity = Vec3(0.0f);
            col.contacts.clear();
            if (!s.trigger) {
                col.collider = other;
                col.rigidbody = other->attachedRigidbody();
                // The body's object when the other collider is part of one.
                col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other->gameObject();
                col.transform = &col.gameObject->transform();
                // Seen from `self`: moving at x 3 toward a wall at rest gives a relative velocity
                // of x -3.
                col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
                col.contacts.assign(s.contactsA.begin(), s.contactsA.end());
                // The stored normals point toward `a`, so they are reversed when `b` is the one
                // being told.
                if (side == 1)
                    for (auto& cp : col.contacts) cp.normal = -cp.normal;
            }
            Ref<Collider> otherRef(other);
            for (auto& t : targets) {
                Behaviour* beh = t.get();
                // An earlier callback in this loop may have destroyed this behaviour or the other
                // collider.
                if (!beh || !otherRef) continue;
                try {
                    if (s.trigger) {
                        if (phase == Phase::Enter) beh->OnTriggerEnter(other);
                        else if (phase == Phase::Stay) beh->OnTriggerStay(other);
                        else beh->OnTriggerExit(other);
                    } else {
                        if (phase == Phase::Enter) beh->OnCollisionEnter(col);
                        else if (phase == Phase::Stay) beh->OnCollisionStay(col);
                        else beh->OnCollisionExit(col);
                    }
                } catch (const std::exception& ex) {
                    // An exception is logged and the remaining behaviours still get their call.
                    Log::Error("Exception in " + beh->name() + ": " + ex.what());
                }
            }
        }
    }

    // Does nothing unless a step has gathered contacts since the last call. Enter and stay calls
    // go out first, then exits.
    void Dispatch() {
        if (!haveContacts) return;
        haveContacts = false;
        // This step's pairs move aside while they are delivered: a callback may step the world
        // again and gather anew.
        std::swap(dispatching, current);
        dispatchingCount = currentCount;
        currentCount = 0;
        for (size_t i = 0; i < dispatchingCount; ++i) {
            const auto& [key, s] = dispatching[i];
            // A pair that was also in the previous list stays; one that was not has just entered.
            Deliver(FindPair(previous, previousCount, key) ? Phase::Stay : Phase::Enter, s);
        }
        for (size_t i = 0; i < previousCount; ++i)
            if (!FindPair(dispatching, dispatchingCount, previous[i].first)) Deliver(Phase::Exit, previous[i].second);
        // Comes last because both loops compare against the old list. Swapping hands the old
        // buffers on for reuse.
        std::swap(previous, dispatching);
        previousCount = dispatchingCount;
        dispatchingCount = 0;
    }

    // Query filtering ---------------------------------------------------------------------
    struct QueryFilter {
        int mask;
        bool triggers;
        bool Accept(const Collider* c) const {
            if (!c) return false;
            if (c->isTrigger && !triggers) return false;
            int layer = c->gameObject().layer;
            return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
        }
        // A coarse test on whole objects: a body passes when one of its children does. The child
        // that is really hit is tested again once it is known.
        bool AcceptObject(const btCollisionObject* co) const {
            if (co->getUserIndex() == kColliderTag) return Accept(static_cast<const ColliderEntry*>(co->getUserPointer())->collider);
            if (co->getUserIndex() == kBodyTag) {
                for (auto* ch : static_cast<const BodyEntry*>(co->getUserPointer())->children)
                    if (Accept(ch->collider)) return true;
            }
            return false;
        }
    };

    QueryFilter MakeFilter(int mask, QueryTriggerInteraction q) const {
        // Triggers are met when the query asks for them, or when it defers to the world's setting
        // and that is on.
        bool hit = q == QueryTriggerInteraction::Collide ||
                   (q == QueryTriggerInteraction::UseGlobal && owner->queriesHitTriggers);
        return {mask, hit};
    }

    static RaycastHit MakeHit(Collider* c, Vec3 point, Vec3 normal, float distance) {
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.transform = &c->transform();
        h.point = point;
        h.normal = normal;
        h.distance = distance;
        return h;
    }
};

// ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {
    impl_->world.setGravity(ToBt(gravity_));
    Runtime& rt = Runtime::Current();
    // Stepping and callbacks are hooked to separate frame phases: Step just gathers contacts, and
    // the second hook delivers them.
    stepHook_ = rt.AddHook(FramePhase::PhysicsStep, [this] { Step(Time::fixedDeltaTime); });
    eventHook_ = rt.AddHook(FramePhase::PhysicsEvents, [this] { DispatchEvents(); });
}

PhysicsWorld::~PhysicsWorld() {
    if (Runtime::HasCurrent()) {
        Runtime::Current().RemoveHook(FramePhase::PhysicsStep, stepHook_);
        Runtime::Current().RemoveHook(FramePhase::PhysicsEvents, eventHook_);
    }
    // Colliders and bodies may outlive the world. With entry_ null, a later Unregister returns at
    // once instead of following a freed entry.
    for (auto& e : impl_->colliders) e->collider->entry_ = nullptr;
    for (auto& b : impl_->bodies) b->rb->entry_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() { return Runtime::Current().Get<PhysicsWorld>(); }

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    // Gravity is among the settings SyncBody compares, so the next sync gives the new value to
    // each body by adding it again.
    impl_->dirty = true;
}

// Kept symmetric: ignoring 3 and 5 sets bit 5 in row 3 and bit 3 in row 5, so a lookup works in
// either order. Layers outside 0 to 31 are left alone.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        ignoredLayers_[a] |= 1u << b;
        ignoredLayers_[b] |= 1u << a;
    } else {
        ignoredLayers_[a] &= ~(1u << b);
        ignoredLayers_[b] &= ~(1u << a);
    }
    impl_->refilter = true;
    impl_->dirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (ignoredLayers_[a] & (1u << b)) != 0;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    uint64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
    // The lower ID goes first, so (a, b) and (b, a) name the same entry.
    std::pair<uint64_t, uint64_t> key(std::min(ia, ib), std::max(ia, ib));
    if (ignore) impl_->ignoredPairs.insert(key);
    else impl_->ignoredPairs.erase(key);
    impl_->refilter = true;
    impl_->dirty = true;
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    if (!a || !b || impl_->ignoredPairs.empty()) return false;
    uint64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
    return impl_->ignoredPairs.count({std::min(ia, ib), std::max(ia, ib)}) != 0;
}

// The order is fixed: transforms go in, the old velocities are noted, Bullet runs, and then poses
// and contacts come out. Callbacks are not called from here.
void PhysicsWorld::Step(float dt) {
    impl_->Sync(dt);
    impl_->RememberVelocities();
    auto t0 = std::chrono::steady_clock::now();
    // With zero sub-steps allowed, Bullet advances by exactly dt in a single step and keeps no
    // time of its own in reserve.
    impl_->world.stepSimulation(dt, 0, dt);
    librarySeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Now differs from the value Sync stored, so the next query syncs again and sees the poses
    // after the step.
    ++stepCount_;
    impl_->WriteBack();
    impl_->GatherContacts();
}

void PhysicsWorld::DispatchEvents() { impl_->Dispatch(); }

void PhysicsWorld::SyncTransforms() { impl_->Sync(0.0f); }

// Without autoSyncTransforms, one sync serves the queries of a frame until the next step or a
// change that sets `dirty`. Moving a transform does not set it, so such a move is seen at the next
// sync.
void PhysicsWorld::EnsureSynced() {
    if (autoSyncTransforms || impl_->dirty || impl_->syncedFrame != Time::frameCount ||
        impl_->syncedStep != stepCount_)
        impl_->Sync(0.0f);
}

long long PhysicsWorld::bodyReAdds() const { return impl_->bodyReAdds; }

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody* rb) {
    if (!rb || !rb->entry_) return nullptr;
    // A body made since the last step gets its shape and mass now, so forces apply at once.
    if (!rb->entry_->inWorld) impl_->Sync(0.0f);
    return rb->entry_->body.get();
}

// Stores a target for the next step. A null part keeps what was set before, and a second call
// ahead of the step replaces the first. A body that is not registered ignores the call.
void PhysicsWorld::SetMoveTarget(Rigidbody* rb, const Vec3* p, const Quat* q) {
    BodyEntry* b = rb ? rb->entry_ : nullptr;
    if (!b) return;
    if (p) {
        b->hasMovePos = true;
        b->movePos = *p;
    }
    if (q) {
        b->hasMoveRot = true;
        b->moveRot = glm::normalize(*q);
    }
}

// Makes the entry but no shape or Bullet object; the next sync does that. Registering twice has no
// effect.
void PhysicsWorld::Register(Collider* c) {
    if (c->entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    c->entry_ = e.get();
    impl_->colliders.push_back(std::move(e));
    impl_->dirty = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    ColliderEntry* e = c->entry_;
    if (!e) return;
    // Has to run while the entry is alive, since Bullet's object and the body's child list both
    // point to it. The erase below frees it.
    impl_->Detach(*e);
    impl_->dirty = true;
    c->entry_ = nullptr;
    auto& v = impl_->colliders;
    v.erase(std::remove_if(v.begin(), v.end(), [e](const auto& p) { return p.get() == e; }), v.end());
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->entry_) return;
    auto b = std::make_unique<BodyEntry>();
    b->rb = rb;
    rb->entry_ = b.get();
    impl_->bodies.push_back(std::move(b));
    // Makes the next sync skip its shortcut, so that each collider looks for its body again and
    // those below this one can join it.
    ++impl_->bodiesStamp;
    impl_->dirty = true;
}

// Saves the velocities for a later Register, frees the body's colliders from it, and then takes it
// out of the world. Colliders go first because they hold pointers to the entry that is erased at
// the end.
void PhysicsWorld::Unregister(Rigidbody* rb) {
    BodyEntry* b = rb->entry_;
    if (!b) return;
    if (b->body) {
        rb->pendingVelocity_ = FromBt(b->body->getLinearVelocity());
        rb->pendingAngular_ = FromBt(b->body->getAngularVelocity());
    }
    // Its colliders become static (or join a parent body) at the next sync.
    for (auto& e : impl_->colliders)
        if (e->body == b || e->follow == b) impl_->Detach(*e);
    if (b->inWorld) impl_->world.removeRigidBody(b->body.get());
    ++impl_->bodiesStamp;
    impl_->dirty = true;
    rb->entry_ = nullptr;
    auto& v = impl_->bodies;
    v.erase(std::remove_if(v.begin(), v.end(), [b](const auto& p) { return p.get() == b; }), v.end());
}

// False when the collider is not registered or could not be built, which leaves the caller to work
// out the box itself.
bool PhysicsWorld::GetBounds(const Collider* c, Bounds& out) {
    ColliderEntry* e = c->entry_;
    if (!e) return false;
    EnsureSynced();
    if (!e->built || !e->shape) return false;
    btTransform pose;
    // A part of a body has no object, so its pose is the body's pose followed by its place in the
    // compound.
    if (e->object) pose = e->object->getWorldTransform();
    else if (e->body && e->body->body) pose = e->body->body->getWorldTransform() * e->body->compound->getChildTransform(e->childIndex);
    else return false;
    btVector3 mn, mx;
    e->shape->getAabb(pose, mn, mx);
    out.SetMinMax(FromBt(mn), FromBt(mx));
    return true;
}

// Queries --------------------------------------------------------------------------------

namespace {

// For a compound, Bullet puts the child's index in the triangle field. Without shape information,
// child 0 is assumed.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : 0; }

// Collects the hits of a ray, either all of them or the closest one. Boxes are solved by EntersBox
// during the broadphase pass, and other shapes go through Bullet; both end in Add.
struct RayCallback : btCollisionWorld::RayResultCallback {
    PhysicsWorld::Impl::QueryFilter filter;
    bool all = false;
    btVector3 from, to;
    using Hit = PhysicsWorld::Impl::RayHit;
    std::vector<Hit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.AcceptObject(co)) return false;
        // Boxes are met exactly here: Bullet's convex ray casts drift by centimetres and miss
        // slanted rays outright against long thin boxes (a road, a floor), which is what
        // wheels and probes cast against.
        return !const_cast<RayCallback*>(this)->ExactBoxes(co);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorld::Impl::Resolve(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Returning the current fraction tells Bullet to go on with the ray's reach unchanged.
        if (!filter.Accept(c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Add(r.m_collisionObject, c, static_cast<float>(r.m_hitFraction), n);
        return m_closestHitFraction;
    }
    void Add(const btCollisionObject* co, Collider* c, float fraction, const btVector3& n) {
        // m_closestHitFraction is left at its starting value here, so a near hit does not hide
        // those behind it.
        if (all) {
            hits.push_back({c, fraction, n});
            m_collisionObject = co;
            return;
        }
        if (fraction <= m_closestHitFraction) {
            m_closestHitFraction = fraction;
            m_collisionObject = co;
            hits.assign(1, {c, fraction, n});
        }
    }
    // Where the segment from..to enters a box of these half extents at this pose: false when
    // it misses or starts inside (a ray leaving a shape reports nothing).
    bool EntersBox(const btTransform& pose, const btVector3& half, float& fraction, btVector3& normal) const {
        // Works in the box's own frame, cutting the segment by each pair of faces. From x -5 to x
        // 5 against half extent 1, d is 10, so the segment enters at 0.4 and leaves at 0.6; the
        // normal is the low x face's. The latest entry over the axes counts, and it must not come
        // after the earliest exit.
        const btTransform inv = pose.inverse();
        const btVector3 a = inv * from, b = inv * to, d = b - a;
        float enter = -1.0f, exit = 1.0f;
        int axis = -1;
        float sign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            // The segment runs along these faces, so dividing is out of the question: it lies
            // between them for its whole length or misses the box.
            if (std::abs(d[i]) < 1e-12f) {
                if (a[i] < -half[i] || a[i] > half[i]) return false;
                continue;
            }
            float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
            float s = -1.0f;  // entering through the low face
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1.0f;
            }
            if (t0 > enter) {
                enter = t0;
                axis = i;
                sign = s;
            }
            exit = std::min(exit, t1);
            if (enter > exit) return false;
        }
        // From x 0 to x 5 inside the same box the entry is at -0.2, behind the start, so a ray
        // that begins inside reports nothing.
        if (axis < 0 || enter < 0.0f || enter > 1.0f) return false;
        btVector3 local(0, 0, 0);
        local[axis] = sign;
        normal = pose.getBasis() * local;
        fraction = enter;
        return true;
    }
    // Tests an object made only of boxes exactly; false (and nothing added) for other shapes.
    bool ExactBoxes(const btCollisionObject* co) {
        const btCollisionShape* shape = co->getCollisionShape();
        const btTransform& pose = co->getWorldTransform();
        float f = 0.0f;
        btVector3 n;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // With the margin included these are the box's full half extents; Bullet keeps a
            // smaller inner box internally.
            if (EntersBox(pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), f, n))
                if (Collider* c = PhysicsWorld::Impl::Resolve(co, 0); filter.Accept(c)) Add(co, c, f, n);
            return true;
        }
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        // Every child is checked before a hit is added. A mixed compound is left to Bullet as a
        // whole, since otherwise its boxes would be reported twice.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
            if (EntersBox(pose * compound->getChildTransform(i), box->getHalfExtentsWithMargin(), f, n))
                if (Collider* c = PhysicsWorld::Impl::Resolve(co, i); filter.Accept(c)) Add(co, c, f, n);
        }
        return true;
    }
};

// Collects the hits of a moving convex shape in two modes. With `self` null it filters by mask, as
// the sphere casts do. With `self` set it serves a controller and goes by layer collisions and
// ignored pairs instead.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    PhysicsWorld::Impl::QueryFilter filter;
    bool all = false;
    // Controller sweeps: the moving collider, its layer and direction (hits it moves away
    // from do not block).
    const Collider* self = nullptr;
    const PhysicsWorld* world = nullptr;
    int selfLayer = -1;
    btVector3 dir{0, 0, 0};
    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal, point;
    };
    std::vector<Hit> hits;  // every hit, when `all`
    Hit best{};             // otherwise the closest (kept here: a sweep per frame allocates nothing)
    bool hasBest = false;
    bool AcceptController(const Collider* c) const {
        if (!c || c == self || c->isTrigger) return false;
        if (!world->LayersCollide(selfLayer, c->gameObject().layer)) return false;
        return !world->GetIgnoreCollision(self, c);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (self) {
            if (co->getUserIndex() == kColliderTag)
                return AcceptController(static_cast<const ColliderEntry*>(co->getUserPointer())->collider);
            // A body is let through whole, because which of its colliders is met is known just in
            // addSingleResult.
            return co->getUserIndex() == kBodyTag;
        }
        return filter.AcceptObject(co);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorld::Impl::Resolve(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (self ? !AcceptController(c) : !filter.Accept(c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving along x over a floor with normal (0, 1, 0) gives 0 and is let go, so a controller
        // can slide along it. A wall facing it with normal (-1, 0, 0) gives -1 and blocks.
        if (self && n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        if (all) {
            hits.push_back({c, static_cast<float>(r.m_hitFraction), n, r.m_hitPointLocal});
            return m_closestHitFraction;
        }
        if (r.m_hitFraction <= m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            // Despite its name, m_hitPointLocal is in world space for these sweeps.
            best = {c, static_cast<float>(r.m_hitFraction), n, r.m_hitPointLocal};
            hasBest = true;
        }
        return m_closestHitFraction;
    }
};

// Receives the contacts of a query shape. Without `self` it notes which accepted colliders
// overlap; with `self` it adds up how far the shape must move to get out of the solid ones.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    PhysicsWorld::Impl::QueryFilter filter;
    const btCollisionObject* query = nullptr;
    const Collider* self = nullptr;
    const PhysicsWorld* world = nullptr;
    int selfLayer = -1;
    std::vector<Collider*>* found = nullptr;  // null: only whether anything overlaps
    bool any = false;
    Vec3 push{0.0f};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (co == query) return false;
        if (self) return co->getUserIndex() == kColliderTag || co->getUserIndex() == kBodyTag;
        return filter.AcceptObject(co);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may hand over the two objects in either order, so the query is recognised by its
        // address.
        bool otherIs0 = w0->getCollisionObject() != query;
        const btCollisionObject* other = otherIs0 ? w0->getCollisionObject() : w1->getCollisionObject();
        Collider* c = PhysicsWorld::Impl::Resolve(other, otherIs0 ? index0 : index1);
        if (self) {
            if (!c || c == self || c->isTrigger || !world->LayersCollide(selfLayer, c->gameObject().layer) ||
                world->GetIgnoreCollision(self, c))
                return 0;
            if (cp.getDistance() < 0.0f) {
                // The normal points from body 1 toward body 0; push the query object out.
                Vec3 n = FromBt(cp.m_normalWorldOnB);
                if (otherIs0) n = -n;
                // The distance is negative when overlapping, so a depth of 0.03 with the normal
                // pointing up adds 0.03 upward. Each contact point adds its share.
                push += n * -cp.getDistance();
            }
            return 0;
        }
        // Bullet also reports points that are near but apart; past this small gap they do not
        // count.
        if (cp.getDistance() > 1e-4f || !filter.Accept(c)) return 0;
        any = true;
        // A collider can give several contact points but is listed once.
        if (found && std::find(found->begin(), found->end(), c) == found->end()) found->push_back(c);
        return 0;
    }
};

// The shortest rotation taking unit vector `from` onto unit vector `to`.
Quat RotationBetween(Vec3 from, Vec3 to) {
    float d = glm::dot(from, to);
    if (d < -0.99999f) {
        // For opposite vectors the formula below comes to zero, so a half turn about some
        // perpendicular axis is used. The x axis gives one unless `from` lies along it, and then z
        // does.
        Vec3 axis = glm::cross(Vec3(1, 0, 0), from);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(Vec3(0, 0, 1), from);
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    Vec3 c = glm::cross(from, to);
    // Half-angle form without trigonometry. From y to x, d is 0 and c is (0, 0, -1), and
    // normalising (1, 0, 0, -1) gives a quarter turn about -z.
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Vec3 SafeDir(Vec3 d) {
    // A vector too short to have a direction becomes zero, which the casts test for.
    float l = glm::length(d);
    return l > 1e-8f ? d / l : Vec3(0.0f);
}

}  // namespace

// Nearest first, hits at the same distance in the order they were met; in place (the hits
// of one query are few).
template <class H>
void SortByFraction(std::vector<H>& hits) {
    for (size_t i = 1; i < hits.size(); ++i) {
        H h = hits[i];
        size_t j = i;
        for (; j > 0 && h.fraction < hits[j - 1].fraction; --j) hits[j] = hits[j - 1];
        hits[j] = h;
    }
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> all;
    // Borrows the world's buffer and hands it back below, so repeated rays reuse its capacity.
    // `hit` is the nearest of all hits, as the list is sorted.
    all.swap(impl_->raycastHits);
    RaycastAll(origin, direction, maxDistance, layerMask, triggers, all);
    const bool found = !all.empty();
    if (found) hit = all.front();
    all.swap(impl_->raycastHits);
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
    return out;
}

void PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
    out.clear();
    Vec3 dir = SafeDir(direction);
    // Written as a negated comparison so that a NaN distance is turned away too.
    if (dir == Vec3(0.0f) || !(maxDistance > 0.0f)) return;
    EnsureSynced();
    float len = std::min(maxDistance, kFarAway);
    RayCallback cb;
    cb.hits.swap(impl_->rayHits);
    cb.hits.clear();
    cb.filter = impl_->MakeFilter(layerMask, triggers);
    cb.all = true;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * len);
    impl_->world.rayTest(cb.from, cb.to, cb);
    SortByFraction(cb.hits);
    for (auto& h : cb.hits) {
        // Fractions are turned back into distances: with a length of 20, a fraction of 0.25 is a
        // point 5 along the ray.
        Vec3 p = origin + dir * (len * h.fraction);
        out.push_back(Impl::MakeHit(h.collider, p, SafeDir(FromBt(h.normal)), len * h.fraction));
    }
    cb.hits.swap(impl_->rayHits);
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    auto all = SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vec3 dir = SafeDir(direction);
    // Bad arguments give an empty list without syncing the world.
    if (dir == Vec3(0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return out;
    EnsureSynced();
    float len = std::min(maxDistance, kFarAway);
    btSphereShape sphere(radius);
    SweepCallback cb;
    cb.filter = impl_->MakeFilter(layerMask, triggers);
    cb.all = true;
    btTransform from = bt::Pose(origin, math::Identity()), to = bt::Pose(origin + dir * len, math::Identity());
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0.0f);
    // Sorting has to come before the loop below, which keeps the first hit of each collider and so
    // its nearest.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    std::vector<Collider*> seen;
    for (auto& h : cb.hits) {
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        out.push_back(Impl::MakeHit(h.collider, FromBt(h.point), SafeDir(FromBt(h.normal)), len * h.fraction));
    }
    return out;
}

namespace {
// Whether anything passing `filter` overlaps `shape` at `pose`; each such collider once into
// `out` when given.
bool Overlap(PhysicsWorld::Impl& impl, btCollisionShape& shape, const btTransform& pose,
             PhysicsWorld::Impl::QueryFilter filter, std::vector<Collider*>* out) {
    // The query object is not added to the world; contactTest compares it with what is there, and
    // it ends with this call.
    btCollisionObject obj;
    obj.setCollisionShape(&shape);
    obj.setWorldTransform(pose);
    OverlapCallback cb;
    cb.filter = filter;
    cb.query = &obj;
    cb.found = out;
    impl.world.contactTest(&obj, cb);
    return cb.any;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphereInto(center, radius, layerMask, triggers, &out);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(Vec3 p0, Vec3 p1, float radius, int layerMask,
                                                    QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapCapsuleInto(p0, p1, radius, layerMask, triggers, &out);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                                                QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapBoxInto(center, halfExtents, orientation, layerMask, triggers, &out);
    return out;
}

bool PhysicsWorld::OverlapSphereInto(Vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers,
                                     std::vector<Collider*>* out) {
    // A radius that is zero, negative or NaN overlaps nothing, and `out` is left as it was.
    if (!(radius > 0.0f)) return false;
    EnsureSynced();
    btSphereShape s(radius);
    return Overlap(*impl_, s, bt::Pose(center, math::Identity()), impl_->MakeFilter(layerMask, triggers), out);
}

bool PhysicsWorld::OverlapCapsuleInto(Vec3 p0, Vec3 p1, float radius, int layerMask, QueryTriggerInteraction triggers,
                                      std::vector<Collider*>* out) {
    if (!(radius > 0.0f)) return false;
    Vec3 axis = p1 - p0;
    float len = glm::length(axis);
    // With the ends together there is no axis to divide by, and the capsule is a sphere anyway.
    if (len < 1e-5f) return OverlapSphereInto(p0, radius, layerMask, triggers, out);
    EnsureSynced();
    // The points are the centres of the end caps, so their distance is the cylinder's height as
    // Bullet wants it. Points at y 0 and y 2 with radius 0.5 give a capsule 3 tall, centred at y
    // 1.
    btCapsuleShape s(radius, len);
    // Bullet's capsule runs along its local Y axis.
    Quat rot = RotationBetween(Vec3(0, 1, 0), axis / len);
    return Overlap(*impl_, s, bt::Pose((p0 + p1) * 0.5f, rot), impl_->MakeFilter(layerMask, triggers), out);
}

bool PhysicsWorld::OverlapBoxInto(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                                  QueryTriggerInteraction triggers, std::vector<Collider*>* out) {
    EnsureSynced();
    btBoxShape s(ToBt(glm::max(halfExtents, Vec3(1e-4f))));
    // btBoxShape moves the margin into its inner extents, so the outer size stays as given.
    s.setMargin(0.0f);
    return Overlap(*impl_, s, bt::Pose(center, orientation), impl_->MakeFilter(layerMask, triggers), out);
}

// Finds the first thing that blocks a controller's shape on a straight path; `fraction` is the
// part of the path covered before it. The rotation stays the same throughout. It does not sync, so
// it meets the world as last brought up to date.
PhysicsWorld::SweepHit PhysicsWorld::Sweep(const btConvexShape& shape, Vec3 from, Vec3 to, Quat rot,
                                           const Collider* self, int layer) {
    SweepHit out;
    // Too short a move has no direction to judge normals by and counts as free.
    if (glm::length(to - from) < 1e-7f) return out;
    SweepCallback cb;
    cb.self = self;
    cb.world = this;
    cb.selfLayer = layer;
    cb.dir = ToBt(SafeDir(to - from));
    impl_->world.convexSweepTest(&shape, bt::Pose(from, rot), bt::Pose(to, rot), cb, 0.0f);
    if (!cb.hasBest) return out;
    const auto& h = cb.best;
    out.hit = true;
    out.fraction = h.fraction;
    out.point = FromBt(h.point);
    out.normal = SafeDir(FromBt(h.normal));
    out.collider = h.collider;
    return out;
}

// Returns the offset that the overlaps add up to, zero when there are none. Nothing is moved here;
// applying the offset is up to the caller.
Vec3 PhysicsWorld::Depenetrate(const btConvexShape& shape, Vec3 pos, Quat rot, const Collider* self, int layer) {
    btCollisionObject obj;
    obj.setCollisionShape(const_cast<btConvexShape*>(&shape));
    obj.setWorldTransform(bt::Pose(pos, rot));
    OverlapCallback cb;
    cb.query = &obj;
    cb.self = self;
    cb.world = this;
    cb.selfLayer = layer;
    impl_->world.contactTest(&obj, cb);
    return cb.push;
}

// Puts a controller's object where its transform now is, without waiting for a sync. Recording the
// pose in lastPos and lastRot spares the next sync from moving it again.
void PhysicsWorld::UpdateControllerPose(Collider* c) {
    ColliderEntry* e = c->entry_;
    if (!e || !e->object) return;
    e->object->setWorldTransform(ColliderPose(*c));
    e->object->setInterpolationWorldTransform(e->object->getWorldTransform());
    impl_->world.updateSingleAabb(e->object.get());
    e->lastPos = c->transform().position();
    e->lastRot = c->transform().rotation();
}

}  // namespace engine
