#pragma once

#include "platform/component.h"

namespace platform {

/// Tells a layout group how big this child wants to be. Negative values mean "not set".
class LayoutElement : public platform::Component {
public:
    /// Left out of the parent's layout entirely (it keeps its own anchors and position).
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    /// Share of the space left over once every child has its preferred size.
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace platform
