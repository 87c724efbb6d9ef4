#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace platform {
class GameObject;
class Material;
class MeshRenderer;
class Transform;
}  // namespace platform

class Zone;

/// The look of a zone that swaps from locked to open: told when its zone is initialised and when the zone
/// has been bought.
class ZoneOpenAnimation : public platform::Component {
public:
    /// The zone, set by OnZoneInitialised.
    Zone* zone = nullptr;

    /// Shows the locked or the open look at once, as the zone is now.
    virtual void OnZoneInitialised(Zone& zone) = 0;
    /// Plays the change to the open look.
    virtual void OnZoneOpened() = 0;
};

/// Shared fields and the opening routine of the two zone looks.
class ZoneOpenAnimationBase : public ZoneOpenAnimation {
public:
    /// Seconds the barrier pieces take to shrink away.
    static constexpr float BARRIER_SHRINK_TIME = 0.3f;

    std::shared_ptr<platform::Material> environmentMaterial;
    std::shared_ptr<platform::Material> environmentDisabledMaterial;
    std::vector<platform::MeshRenderer*> floorMeshRenderers;
    std::vector<platform::MeshRenderer*> wallsMeshRenderers;
    /// Decoration shown once the zone is open.
    platform::GameObject* activeEnvironmentObject = nullptr;
    /// Objects that pop in on opening.
    std::vector<platform::GameObject*> activeObjects;
    /// Barriers shown while the zone is locked.
    platform::GameObject* disabledEnvironmentObject = nullptr;
    /// Barrier pieces that shrink away on opening.
    std::vector<platform::GameObject*> disabledObjects;

    void OnZoneOpened() override;
    /// True while the opening routine runs.
    bool IsOpening() const { return opening_; }

protected:
    /// Shows the open (true) or the locked look at once.
    void ShowLook(bool open, bool paintWalls, bool paintLockedMaterial);
    virtual bool PaintsWalls() const = 0;
    virtual bool PopsInActiveObjects() const = 0;
    /// Runs after the barriers are hidden, before the walkable mesh is rebuilt.
    virtual void AfterBarriersHidden() {}

private:
    platform::Routine OpeningRoutine();
    bool opening_ = false;
};

/// The look of the starting zone: floor and walls change material, and the open decoration pops in.
class FirstZoneOpenAnimation : public ZoneOpenAnimationBase {
public:
    /// Not read by the game.
    platform::Transform* maskCenterTransform = nullptr;

    void OnZoneInitialised(Zone& zone) override;

protected:
    bool PaintsWalls() const override { return true; }
    bool PopsInActiveObjects() const override { return true; }
};

/// The look of every zone that can be bought: only the floor changes material, the barriers shrink
/// away, and with an entrance set the camera returns to the main view 2 s after the barriers are gone.
class SecondZoneOpenAnimation : public ZoneOpenAnimationBase {
public:
    /// Seconds between the barriers going and the camera returning to the main view.
    static constexpr float ENTRANCE_CAMERA_DELAY = 2.0f;

    platform::Transform* entrance = nullptr;

    void OnZoneInitialised(Zone& zone) override;

protected:
    bool PaintsWalls() const override { return false; }
    bool PopsInActiveObjects() const override { return false; }
    void AfterBarriersHidden() override;
};
