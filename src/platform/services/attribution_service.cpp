/*
 * Reported impressions collect in a list under one mutex, and readers get a copy that later
 * reports or a clear cannot change.
 */
#include "platform/services/attribution_service.h"

namespace platform {

void AttributionService::TrackAdRevenue(const AttributionRevenue& revenue) {
    std::lock_guard lock(mutex_);
    revenues_.push_back(revenue);
}

std::vector<AttributionRevenue> AttributionService::Revenues() const {
    std::lock_guard lock(mutex_);
    return revenues_;
}

void AttributionService::Clear() {
    std::lock_guard lock(mutex_);
    revenues_.clear();
}

}  // namespace platform
