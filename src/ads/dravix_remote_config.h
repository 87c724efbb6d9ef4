#pragma once

#include <map>
#include <string>

#include "platform/services/remote_config.h"

class Dravix;

/// The monetisation component's side of the remote configuration: the keys with their defaults, and
/// applying the active values to the component's fields. It holds the app-start threshold of app-open ads.
class DravixRemoteConfig {
public:
    /// Seconds a fetched configuration is reused.
    static constexpr double CACHE_SECONDS = 3600.0;

    /// Every key with its default, the start values of `dravix` where the key has none of its own.
    std::map<std::string, platform::RemoteValue> Defaults(const Dravix& dravix) const;
    /// Writes every key's active value into its field of `dravix` (and of the analytics wrapper).
    void Apply(const platform::RemoteConfig& config, Dravix& dravix);

    /// App-open ads only from this app start on ("SDKSessionNumberToShowOpenAdFrom").
    int sessionNumberToShowOpenAdFrom = 0;
};
