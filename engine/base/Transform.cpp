/*
 * Keeps a tree of poses in which the local position, rotation and scale are the stored truth and
 * the world pose is a cache derived from them. World-space setters convert into the parent's
 * space, store the local value and call Touch(); RefreshWorldPose rebuilds the cache from the
 * parent's downwards. SetParent relinks the tree through DetachFromParent, can keep the world
 * pose, and then brings the subtree's scene and activation into line with the new parent.
 */
#include "engine/base/Transform.h"

#include <algorithm>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"

namespace engine {

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Removed before clamping, so the index counts places among the other siblings: moving A to 2
    // in A, B, C leaves B, C and gives B, C, A. SetAsLastSibling relies on the clamp, as it passes
    // one past the last place.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent needs that to
    // refuse a transform as its own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    // Each part is matched against direct children only. Empty parts are skipped, so "A//B" equals
    // "A/B", a leading slash still searches from here, and an empty path gives this transform.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : cur->children_)
                if (c->gameObject().name == part && !c->gameObject().IsDestroyPending()) {
                    next = c;
                    break;
                }
            if (!next) {
                // Objects pending destruction still count until the frame's destruction step.
                for (Transform* c : cur->children_)
                    if (c->gameObject().name == part) {
                        next = c;
                        break;
                    }
            }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

std::string Transform::Path() const {
    std::string p = gameObject().name;
    for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject().name + "/" + p;
    return p;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    StructureEpoch::Bump();
    Touch();
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::RefreshWorldPose() const {
    // Read right to left: a point is scaled, then rotated, then moved.
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    if (parent_) {
        const Transform& p = parent_->World();
        worldMatrix_ = p.worldMatrix_ * local;
        worldRotation_ = glm::normalize(p.worldRotation_ * localRotation_);
        // Multiplied axis by axis, which ignores rotation between the two; under uneven scaling
        // only the matrix holds the exact result.
        worldScale_ = p.worldScale_ * localScale_;
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldPoseStale_ = false;
}

Mat4 Transform::localToWorldMatrix() const { return World().worldMatrix_; }

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    // Needs just the parent's matrix: a parent at (10, 0, 0) with scale 2 puts local (1, 0, 0) at
    // (12, 0, 0). SetPosition runs this backwards.
    return parent_ ? Vec3(parent_->World().worldMatrix_ * Vec4(localPosition_, 1.0f)) : localPosition_;
}

Quat Transform::rotation() const { return parent_ ? World().worldRotation_ : localRotation_; }

Vec3 Transform::lossyScale() const { return parent_ ? World().worldScale_ : localScale_; }

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f)) : p;
    Touch();
}

void Transform::SetRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    Touch();
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }

void Transform::Translate(Vec3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vec3 eulerDegrees, bool worldSpace) {
    Quat r = math::Euler(eulerDegrees);
    // A world-space turn is applied on the left of the world rotation, a local one on the right of
    // the local rotation.
    if (worldSpace) SetRotation(r * rotation());
    else {
        localRotation_ = glm::normalize(localRotation_ * r);
        Touch();
    }
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 dir = worldPoint - position();
    // A point this close gives no usable direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && !newParent->IsAlive()) {
        Log::Error("SetParent: the new parent of '" + gameObject().name + "' has been destroyed");
        return;
    }
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    // Read while the old parent is still linked, because detaching keeps the local values and so
    // changes the world pose.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    }
    StructureEpoch::Bump();
    Touch();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // World scale 6 under a parent of scale 2 gives local 3. A zero parent axis cannot be
        // divided by, so the world value is taken as it is.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        Touch();
    }
    // The subtree joins the new parent's scene and takes on its activation.
    GameObject& go = gameObject();
    // A transform that becomes a root keeps the scene it was in.
    if (parent_) {
        Scene* s = parent_->gameObject().scene_;
        std::vector<GameObject*> sub;
        go.CollectSubtree(sub);
        for (auto* o : sub) o->scene_ = s;
    }
    bool parentActive = !parent_ || parent_->gameObject().activeInHierarchy();
    // Taken before the refresh, so the runtime is told only when the activation really changes.
    bool was = go.activeInHierarchy();
    go.RefreshActiveInHierarchy(parentActive);
    if (!was && go.activeInHierarchy()) Runtime::Current().OnActivated(&go);
    else if (was && !go.activeInHierarchy()) Runtime::Current().OnDeactivated(&go);
}

}  // namespace engine
