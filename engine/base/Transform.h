#pragma once
// Position, rotation and scale, local to the parent, and the object hierarchy: an ordered
// list of children with sibling indexes. World values are computed from the chain of parents.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace engine {

class Transform : public Component {
public:
    // Hierarchy
    Transform* parent() const { return parent_; }
    Transform* root();
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    // Finds a descendant by a path of child names separated by "/" ("Panel/Title").
    Transform* Find(const std::string& path) const;
    // The path of names from the root to this transform ("Canvas/Panel/Title").
    std::string Path() const;

    // Local pose
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 e) {
        localRotation_ = math::Euler(e);
        Touch();
    }

    // Pose stamps: every change of a local pose or of the parent stamps the transform with a
    // new, larger number, so the world pose may have changed since stamp S when
    // WorldPoseStamp() > S. Caches of world poses use it, asking of thousands of still
    // transforms each physics step: the largest stamp up the parents is kept, and a change
    // marks it stale down the subtree (stopping where it already is, as everything below a
    // stale transform is stale too).
    static uint64_t PoseStampNow() { return poseClock_; }
    uint64_t WorldPoseStamp() const {
        if (worldStampStale_) {
            const uint64_t up = parent_ ? parent_->WorldPoseStamp() : 0;
            worldStamp_ = up > stamp_ ? up : stamp_;
            worldStampStale_ = false;
        }
        return worldStamp_;
    }

    // World pose
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(Vec3 e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 forward() const { return rotation() * math::Forward(); }
    Vec3 right() const { return rotation() * math::Right(); }
    Vec3 up() const { return rotation() * math::Up(); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vec3 worldPoint, Vec3 worldUp = math::Up());
    void LookAt(const Transform& target) { LookAt(target.position()); }

private:
    friend class GameObject;
    friend class Runtime;
    void DetachFromParent();
    void Touch() {
        stamp_ = ++poseClock_;
        MarkWorldStale();
    }
    // Each kept world value is stale below a transform whose own is (a transform refreshes
    // its parent's first), so the marking stops where both already are.
    void MarkWorldStale() {
        if (worldStampStale_ && worldPoseStale_) return;
        worldStampStale_ = worldPoseStale_ = true;
        for (Transform* c : children_) c->MarkWorldStale();
    }
    // The world pose, kept: parents are read far more often than they move (a walker's parts,
    // the scenery under its groups), and each read would multiply up the whole chain.
    void RefreshWorldPose() const;
    const Transform& World() const {
        if (worldPoseStale_) RefreshWorldPose();
        return *this;
    }
    static inline uint64_t poseClock_ = 0;
    uint64_t stamp_ = ++poseClock_;
    mutable uint64_t worldStamp_ = 0;
    mutable bool worldStampStale_ = true;
    mutable bool worldPoseStale_ = true;
    mutable Quat worldRotation_ = math::Identity();
    mutable Vec3 worldScale_{1.0f};
    mutable Mat4 worldMatrix_{1.0f};

    Transform* parent_ = nullptr;
    bool childPurgePending_ = false;  // dead children to drop at the end of a destruction pass
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = math::Identity();
    Vec3 localScale_{1.0f};
};

}  // namespace engine
