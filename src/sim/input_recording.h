#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/input/input.h"

namespace platform {
class Button;
class Engine;
}  // namespace platform

/// One recorded input: what was fed and the run frame (1-based, counted by the simulator across
/// restarts) in whose input step it took effect. A direct button press names its button by the path
/// of `name#n` steps from the scene root, n counting same-named siblings before it.
struct RecordedInput {
    long long frame = 0;
    /// Pointer, key or release event; unused for a press.
    platform::InputEvent event;
    /// True for a direct Button::Press.
    bool press = false;
    std::string button;
};

/// The stable path of a button's object (see RecordedInput), and the object found by such a path.
std::string ButtonPath(const platform::Button& button);
platform::Button* FindButtonByPath(platform::Engine& engine, const std::string& path);

/// Writes every input of a run to a JSON-lines file: a header with the seed, one line per input, and
/// an end line with the last frame and the run's state hash (so a replay can say whether it agrees).
class InputRecorder {
public:
    /// Opens `path` for writing; false (with `error`) when it cannot be created.
    bool Open(const std::string& path, std::uint64_t seed, std::string& error);
    /// Listens to the input module of the running engine (again after every restart).
    void Attach(platform::Engine& engine);
    /// Stops listening (before the engine goes away).
    void Detach();
    /// The frame now running, stamped on what is heard.
    void SetFrame(long long frame) { frame_ = frame; }
    /// Writes the end line and closes the file; false when the file could not be written completely.
    bool Finish(long long lastFrame, const std::string& stateHash);
    int Count() const { return count_; }

private:
    void Write(const RecordedInput& input);

    std::ofstream out_;
    std::string path_;
    platform::Input* input_ = nullptr;
    platform::Subscription eventHandle_, pressHandle_;
    long long frame_ = 0;
    int count_ = 0;
};

/// A recording read back and fed to the game frame by frame in place of the autopilot.
class InputReplay {
public:
    /// A recording of several simulated hours is a few tens of megabytes; larger files are refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 256u << 20;

    /// Reads `path`; false (with `error` naming the file, line and problem) when it is not a recording.
    bool Load(const std::string& path, std::string& error);
    /// Queues the pointer and key events of `frame` (call before that frame's tick) and keeps its
    /// presses for the frame's input step.
    void BeforeFrame(platform::Engine& engine, long long frame);
    /// Detaches from the engine's input module (before the engine goes away).
    void Detach();

    std::uint64_t seed() const { return seed_; }
    /// The recorded run's last frame and state hash (empty when the recording was cut short).
    long long endFrame() const { return endFrame_; }
    const std::string& stateHash() const { return stateHash_; }
    std::size_t size() const { return inputs_.size(); }
    /// Presses whose button was not found when due.
    const std::vector<std::string>& missedPresses() const { return missed_; }

private:
    std::vector<RecordedInput> inputs_;
    std::size_t next_ = 0;
    std::uint64_t seed_ = 0;
    long long endFrame_ = 0;
    std::string stateHash_;
    std::vector<std::string> pendingPresses_;
    std::vector<std::string> missed_;
    platform::Input* input_ = nullptr;
    platform::Subscription stepHandle_;
};
