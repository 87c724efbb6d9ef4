/*
 * Keeps the list of enabled virtual cameras, computes the pose each one asks for and picks the
 * winner. OnEnable and OnDisable maintain the list, which the static queries read. Each target's
 * object carries a CameraTargetLink that records who points at it, so either side can go first: a
 * dying camera removes itself from the links, and a dying link nulls the cameras' pointers and
 * tracked slots.
 */
#include "platform/camera/virtual_camera.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/statics.h"
#include "platform/transform.h"

namespace platform {

namespace {
std::vector<VirtualCamera*> liveVirtualCameras;
std::uint64_t nextLiveOrder = 1;
}  // namespace

// Both are reset together: numbering may restart at 1 only with an empty list, or older cameras
// would win ties against newer ones.
TOYSHOP_STATIC_RESET({
    liveVirtualCameras.clear();
    nextLiveOrder = 1;
});

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = Clamp01(t);
    CameraState out;
    out.position = LerpUnclamped(a.position, b.position, t);
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.fieldOfView = LerpUnclamped(a.fieldOfView, b.fieldOfView, t);
    return out;
}

void VirtualCamera::SetFollow(Transform* target) {
    if (target == follow_) return;
    Transform* old = follow_;
    // Assigned before Unwatch, which checks both slots and would keep the old target watched if
    // this one still held it.
    follow_ = target;
    Unwatch(old);
    Watch(target);
}

void VirtualCamera::SetLookAt(Transform* target) {
    if (target == lookAt_) return;
    Transform* old = lookAt_;
    lookAt_ = target;
    Unwatch(old);
    Watch(target);
}

void VirtualCamera::Watch(Transform* target) {
    // A target on this camera's own object goes with it; there is nothing to watch.
    if (!target || &target->gameObject() == &gameObject()) return;
    CameraTargetLink& link = CameraTargetLink::On(*target);
    // One entry serves both slots when the same target is followed and looked at.
    if (std::find(link.watchers_.begin(), link.watchers_.end(), this) == link.watchers_.end())
        link.watchers_.push_back(this);
}

void VirtualCamera::Unwatch(Transform* target) {
    // Still referenced through the other slot: keep watching.
    if (!target || target == follow_ || target == lookAt_ || &target->gameObject() == &gameObject()) return;
    if (CameraTargetLink* link = target->gameObject().GetComponent<CameraTargetLink>())
        std::erase(link->watchers_, this);
}

CameraState VirtualCamera::State() const {
    const Transform& own = transform();
    CameraState state;
    // With the default offset, a target at (5, 0, 5) puts the camera at (5, 10, -5), whichever way
    // the target faces.
    state.position = follow_ ? follow_->position() + followOffset : own.position();
    state.rotation = own.rotation();
    if (lookAt_) {
        const Vector3 direction = lookAt_->position() + lookAtOffset - state.position;
        // Closer than about 0.00001 units (1e-10 squared) there is no usable direction, so the
        // object's own rotation stays.
        if (SqrMagnitude(direction) > 1e-10f) state.rotation = quat::LookRotation(direction);
    }
    state.fieldOfView = fieldOfView;
    return state;
}

CameraState VirtualCamera::UpdateState() {
    const CameraState state = State();
    transform().SetPositionAndRotation(state.position, state.rotation);
    return state;
}

const std::vector<VirtualCamera*>& VirtualCamera::AllLive() {
    return liveVirtualCameras;
}

VirtualCamera* VirtualCamera::HighestPriority() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : liveVirtualCameras) {
        // Order numbers settle ties: with priorities 10, 10 and 5 and orders 1, 3 and 4, the
        // second camera wins.
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->liveOrder_ > best->liveOrder_))
            best = camera;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    // Enabling again takes a fresh number, so a camera switched off and on wins ties against
    // equals that stayed live.
    liveOrder_ = nextLiveOrder++;
    if (std::find(liveVirtualCameras.begin(), liveVirtualCameras.end(), this) == liveVirtualCameras.end())
        liveVirtualCameras.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(liveVirtualCameras, this);
}

VirtualCamera::~VirtualCamera() {
    std::erase(liveVirtualCameras, this);
    Transform* follow = follow_;
    Transform* lookAt = lookAt_;
    // Cleared first because Unwatch skips a target that a slot still holds; the local copies say
    // which links to leave.
    follow_ = lookAt_ = nullptr;
    Unwatch(follow);
    Unwatch(lookAt);
}

CameraTargetLink& CameraTargetLink::On(Transform& target) {
    GameObject& object = target.gameObject();
    if (CameraTargetLink* link = object.GetComponent<CameraTargetLink>()) return *link;
    return object.AddComponent<CameraTargetLink>();
}

void CameraTargetLink::Track(Transform* target, Transform** slot) {
    if (!target || !slot) return;
    CameraTargetLink& link = On(*target);
    if (std::find(link.slots_.begin(), link.slots_.end(), slot) == link.slots_.end())
        link.slots_.push_back(slot);
}

CameraTargetLink::~CameraTargetLink() {
    // The target's object is going: every camera that still points at it lets go.
    Transform* target = &transform();
    for (VirtualCamera* camera : watchers_) {
        // Both slots are tested, since this camera has a single entry even if it uses the target
        // twice.
        if (camera->follow_ == target) camera->follow_ = nullptr;
        if (camera->lookAt_ == target) camera->lookAt_ = nullptr;
    }
    for (Transform** slot : slots_)
        if (*slot == target) *slot = nullptr;
}

}  // namespace platform
