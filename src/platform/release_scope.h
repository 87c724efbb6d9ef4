#pragma once

namespace platform {

/// Whether objects are being freed in a batch right now (a scene unloading, the objects destroyed in a
/// frame, the engine ending): a destructor that runs then may find its neighbours already freed, so it must
/// not call out to other objects.
bool IsReleasingObjects();

/// Marks a batch release for as long as it lives (the engine's own use).
class ReleaseScope {
public:
    ReleaseScope();
    ~ReleaseScope();
    ReleaseScope(const ReleaseScope&) = delete;
    ReleaseScope& operator=(const ReleaseScope&) = delete;
};

}  // namespace platform
