#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform {

/// One paid ad impression as reported to an attribution service.
struct AttributionRevenue {
    std::string adPlatform;  // the network that reported it
    std::string adSource;    // the network that served it
    std::string adUnit;
    std::string adFormat;
    std::string placement;
    double revenue = 0.0;
    std::string currency;
};

/// Substitute of an install-attribution service: it records the ad revenue reported to it. Safe from any
/// thread.
class AttributionService {
public:
    explicit AttributionService(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    /// Reports one paid impression.
    void TrackAdRevenue(const AttributionRevenue& revenue);
    /// Impressions reported so far, oldest first.
    std::vector<AttributionRevenue> Revenues() const;
    void Clear();

private:
    std::string name_;
    mutable std::mutex mutex_;
    std::vector<AttributionRevenue> revenues_;
};

}  // namespace platform
