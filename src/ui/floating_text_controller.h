#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "ui/floating_text_style.h"

namespace Velmora {
class Pool;
}

class FloatingTextBaseBehaviour;

/// One style of floating text: its template (carrying a FloatingTextBaseBehaviour) and, after
/// start-up, the pool of its copies.
class FloatingTextCase {
public:
    FloatingTextCase(FloatingTextStyle style, platform::Prefab behaviourTemplate);
    ~FloatingTextCase();
    FloatingTextCase(FloatingTextCase&&) noexcept;
    FloatingTextCase& operator=(FloatingTextCase&&) noexcept;

    FloatingTextStyle floatingTextStyle = FloatingTextStyle::Default;
    platform::Prefab floatingTextBehaviour;

    FloatingTextStyle Style() const { return floatingTextStyle; }
    const platform::Prefab& FloatingTextBehaviour() const { return floatingTextBehaviour; }
    Velmora::Pool* FloatingTextPool() const { return floatingTextPool.get(); }

private:
    friend class FloatingTextController;
    std::unique_ptr<Velmora::Pool> floatingTextPool;
};

/// Short texts that pop up over a place in the world and go away by themselves ("+40" over a
/// collected pile, "MAX" over a full-handed player). A component of the game scene; callers ask by
/// style through the static SpawnFloatingText.
class FloatingTextController : public platform::Component {
public:
    /// One case per style used (editor data, set by the scene builder).
    std::vector<FloatingTextCase> floatingTextCases;

    /// Start-up step: makes one pool per case (named after its template, one copy, may grow).
    void Inititalise();
    void OnDestroy() override;

    /// Shows `text` at `position` in `style`; none (and nothing shown) when the style has no case.
    static FloatingTextBaseBehaviour* SpawnFloatingText(FloatingTextStyle floatingTextStyle,
                                                        const std::string& text,
                                                        const platform::Vector3& position,
                                                        bool dispenserText = false);

    static FloatingTextController* Instance() { return floatingTextController; }
    static void ResetStatics();

private:
    static FloatingTextController* floatingTextController;
    static std::map<FloatingTextStyle, int> floatingTextLink;
};
