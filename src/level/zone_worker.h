#pragma once

class Zone;

/// What a zone needs of a hired worker. The worker component derives from it next to
/// platform::Component, so the zone finds it with GetComponent<ZoneWorker>() on a spawned copy.
class ZoneWorker {
public:
    virtual ~ZoneWorker() = default;
    /// Binds the worker to its zone right after it was spawned.
    virtual void Initialise(Zone& zone) = 0;
    /// Takes the zone's current worker stats (speeds and carrying limit).
    virtual void RecalculateStats(const Zone& zone) = 0;
};
