#include "render/animator_poses.h"

#include <cctype>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/render/animator.h"
#include "platform/transform.h"

namespace platform::render {

namespace {

bool NameHas(const std::string& name, const char* word) {
    const std::size_t n = std::char_traits<char>::length(word);
    if (name.size() < n) return false;
    for (std::size_t i = 0; i + n <= name.size(); ++i) {
        std::size_t k = 0;
        while (k < n && std::tolower(static_cast<unsigned char>(name[i + k])) == word[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

/// The parameter of that name and type, if the controller declares it (asking for others would warn).
bool Has(const Animator& animator, const char* name, AnimatorParameterType type) {
    const auto& controller = animator.runtimeAnimatorController();
    if (!controller) return false;
    for (const auto& p : controller->parameters())
        if (p.type == type && p.name == name) return true;
    return false;
}

Matrix4 RotateAbout(const Vector3& pivot, const Vector3& axis, float degrees) {
    return glm::translate(Matrix4(1.0f), pivot) * glm::mat4_cast(glm::angleAxis(degrees * DEG2RAD, axis)) *
           glm::translate(Matrix4(1.0f), -pivot);
}

}  // namespace

AnimatorPoses::Pose AnimatorPoses::Evaluate(const Animator& animator, float time) {
    Pose pose;
    const bool running = Has(animator, "Run", AnimatorParameterType::Bool) && animator.GetBool("Run");
    float pace = std::max(animator.speed, 0.0f);
    if (Has(animator, "Speed", AnimatorParameterType::Float))
        pace *= std::clamp(animator.GetFloat("Speed"), 0.0f, 3.0f);
    const int hands = animator.GetLayerIndex("Hands");
    const float carry = hands >= 0 ? Clamp01(animator.GetLayerWeight(hands)) : 0.0f;
    // Each character gets its own phase so a crowd does not march in step.
    const float phase = time * 2.0f * PI * 2.2f * std::max(pace, 0.3f) +
                        static_cast<float>(animator.instanceId() % 97) * 0.37f;
    if (running && pace > 0.0f) {
        pose.bob = std::abs(std::sin(phase)) * 0.045f;
        pose.leanDegrees = 7.0f * std::min(pace, 1.5f);
        pose.swingDegrees = 28.0f * std::sin(phase) * (1.0f - 0.8f * carry);
    }
    pose.carryDegrees = 75.0f * carry;
    return pose;
}

void AnimatorPoses::CollectArms(Transform& node, std::vector<Transform*>& out) const {
    for (Transform* child : node.children()) {
        if (!child->gameObject().activeSelf()) continue;
        const std::string& name = child->gameObject().name();
        if (NameHas(name, "arm") || NameHas(name, "hand")) {
            out.push_back(child);
            continue;  // a hand below an arm moves with the arm
        }
        CollectArms(*child, out);
    }
}

void AnimatorPoses::Begin(float time) {
    adjust_.clear();
    animators_ = 0;
    if (!Engine::HasCurrent()) return;
    std::vector<Transform*> arms;
    for (Animator* animator : Engine::Current().FindObjectsOfType<Animator>()) {
        if (!animator->isActiveAndEnabled()) continue;
        ++animators_;
        const Pose pose = Evaluate(*animator, time);
        if (pose.bob == 0.0f && pose.carryDegrees == 0.0f && pose.swingDegrees == 0.0f) continue;
        Transform& root = animator->transform();
        const Vector3 rootPos = root.position();
        // Each of these walks the parents; once per character, not once per arm.
        const Quaternion rotation = root.rotation();
        const Vector3 up = rotation * vec3::up, right = rotation * vec3::right;
        const float height = std::max(root.lossyScale().y, 0.01f);
        // The characters are about five units tall at scale 1: the bob is a share of that height.
        Matrix4 body = glm::translate(Matrix4(1.0f), up * (pose.bob * 5.0f * height)) *
                       RotateAbout(rootPos, right, pose.leanDegrees);
        adjust_[&root] = body;
        arms.clear();
        CollectArms(root, arms);
        if (arms.empty()) continue;
        const Matrix4 toLocal = glm::inverse(root.localToWorldMatrix());
        for (Transform* arm : arms) {
            const Vector3 shoulder = arm->position();
            const Vector3 local{toLocal * Vector4(shoulder, 1.0f)};
            const float side = local.x < 0.0f ? 1.0f : -1.0f;  // left and right arms swing in opposition
            // Negative angles about the body's right axis swing a hanging arm forward (+Z).
            const float angle = -pose.carryDegrees + side * pose.swingDegrees;
            adjust_[arm] = body * RotateAbout(shoulder, right, angle);
        }
    }
}

Matrix4 AnimatorPoses::Adjust(const Transform& node, const Matrix4& world) const {
    for (const Transform* t = &node; t; t = t->parent()) {
        auto it = adjust_.find(t);
        if (it != adjust_.end()) return it->second * world;
    }
    return world;
}

}  // namespace platform::render
