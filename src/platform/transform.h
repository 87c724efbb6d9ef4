#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform {

class GameObject;

/// Position, rotation and scale of a GameObject relative to its parent, and the parent-child tree.
/// World values are cached and recomputed only after a change up the chain.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return quat::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(quat::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    /// World scale (ignores skew, like a lossy scale).
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return quat::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(quat::Euler(e)); }

    Vector3 forward() const { return rotation() * vec3::forward; }
    Vector3 right() const { return rotation() * vec3::right; }
    Vector3 up() const { return rotation() * vec3::up; }
    /// Turns the object so its forward points along `direction`.
    void SetForward(const Vector3& direction) { SetRotation(quat::LookRotation(direction)); }
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = vec3::up);
    /// Rotates by Euler angles in degrees about the local axes.
    void Rotate(const Vector3& eulerDegrees);
    void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }

    const Matrix4& localToWorldMatrix() const;
    /// Goes up each time the world pose is worked out anew (after a change here or up the chain); equal
    /// numbers mean an unchanged world pose. Read it after localToWorldMatrix().
    std::uint64_t worldVersion() const { return worldVersion_; }
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, else the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view nameOrPath) const;
    /// Any descendant with this name (depth first).
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void DetachFromParent();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    mutable Matrix4 world_{1.0f};
    mutable bool dirty_ = true;
    mutable std::uint64_t worldVersion_ = 0;
};

}  // namespace platform
