#pragma once

#include "platform/prefab.h"

/// The template of the hired workers every zone spawns from its own pool.
class WorkerTemplate {
public:
    /// Running speed of a hired worker until its zone's stats are taken (units per second).
    static constexpr float WORKER_SPEED = 8.0f;
    /// Stopping distance of a hired worker's agent.
    static constexpr float WORKER_STOPPING_DISTANCE = 0.5f;
    /// Number of model variants a worker may show.
    static constexpr int VARIANTS = 3;

    /// A hired worker: tagged "Worker", a trigger body the player can walk into, its navigation agent,
    /// three looks in the staff apron (one shown per worker, in turn), the carried stack in front of the
    /// chest and a sleeping sign over the head while it waits.
    static platform::Prefab Worker();
};
