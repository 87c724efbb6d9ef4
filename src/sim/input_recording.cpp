/*
 * Turns the input of a run into JSON lines and feeds such lines back into a later run. The
 * recorder subscribes to the engine's input module and writes one line per event or direct button
 * press, stamped with the frame last given to it; the replay checks and loads the whole file
 * first, then hands out inputs as their frames come up. Buttons are named by their place in the
 * scene tree, and writing and resolving a path share one sibling order. Both classes hold
 * subscriptions into an engine and must be detached before it goes away.
 */
#include "sim/input_recording.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/json_text.h"
#include "platform/transform.h"
#include "platform/ui/button.h"

using platform::InputEvent;
using platform::KeyCode;

namespace {

// Indexed by KeyCode, so the order has to follow the enum. The size comes from KeyCode::Count: a
// key added there without a name here leaves a null pointer at the end, which KeyFromName would
// compare with a string. The names are part of the file format, so renaming one makes recordings
// that contain it fail to load.
constexpr std::array<const char*, static_cast<std::size_t>(KeyCode::Count)> KEY_NAMES = {
    "W", "A", "S", "D", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space", "Escape", "Return", "F1"};
// Used in both directions: Write looks a name up by kind, and KindFromName casts the found index
// back. "press" is absent because it is no InputEvent kind; Write and Load treat that word
// separately.
constexpr std::array<const char*, 6> KIND_NAMES = {"down", "move", "up", "keyDown", "keyUp", "releaseAll"};

// The index of the hit is the enum value: "up" is found at index 2 and becomes the kind with value
// 2. An unknown name leaves `kind` as it was, so the result has to be checked.
bool KindFromName(const std::string& name, InputEvent::Kind& kind) {
    for (std::size_t i = 0; i < KIND_NAMES.size(); ++i)
        if (name == KIND_NAMES[i]) {
            kind = static_cast<InputEvent::Kind>(i);
            return true;
        }
    return false;
}

bool KeyFromName(const std::string& name, KeyCode& key) {
    for (std::size_t i = 0; i < KEY_NAMES.size(); ++i)
        if (name == KEY_NAMES[i]) {
            key = static_cast<KeyCode>(i);
            return true;
        }
    return false;
}

bool IsKey(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::KeyDown || kind == InputEvent::Kind::KeyUp;
}
bool IsPointer(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::PointerDown || kind == InputEvent::Kind::PointerMove ||
           kind == InputEvent::Kind::PointerUp;
}

// Siblings in order: the children of a parent, or the scene roots in creation order.
std::vector<platform::GameObject*> Siblings(platform::Engine& engine, platform::Transform* parent) {
    std::vector<platform::GameObject*> out;
    if (parent) {
        for (platform::Transform* child : parent->children()) out.push_back(&child->gameObject());
        return out;
    }
    // Roots have no parent to list them, so they are picked out of all objects. A destroyed root
    // still in the list would otherwise shift the numbers of same-named roots after it.
    for (platform::GameObject* object : engine.AllObjects())
        if (!object->destroyed() && !object->transform().parent()) out.push_back(object);
    return out;
}

}  // namespace

std::string ButtonPath(const platform::Button& button) {
    platform::Engine& engine = platform::Engine::Current();
    std::vector<std::string> steps;
    // Climbs from the button to its root, so the steps are gathered leaf first and joined in
    // reverse below.
    for (platform::Transform* t = &const_cast<platform::Button&>(button).transform(); t; t = t->parent()) {
        // Only same-named siblings ahead of this one count: among children A, B, A, B the last
        // becomes "B#1". Adding a sibling of another name therefore leaves the path as it is.
        int n = 0;
        for (platform::GameObject* sibling : Siblings(engine, t->parent())) {
            if (sibling == &t->gameObject()) break;
            if (sibling->name() == t->gameObject().name()) ++n;
        }
        steps.push_back(t->gameObject().name() + "#" + std::to_string(n));
    }
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

platform::Button* FindButtonByPath(platform::Engine& engine, const std::string& path) {
    // Null stands for the level above the roots, so the first step is looked up among the scene
    // roots.
    platform::Transform* at = nullptr;
    std::size_t start = 0;
    // For "a#0/b#1" (7 characters) start goes 0, 4, 8 and the loop ends. With <=, a trailing slash
    // still yields one empty step, which has no '#' and is refused.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string step = path.substr(start, end - start);
        // The last '#' separates the number, so a name may contain one itself: "Pad#2#0" is the
        // name "Pad#2" with the number 0.
        const std::size_t hash = step.rfind('#');
        if (hash == std::string::npos) return nullptr;
        const std::string name = step.substr(0, hash);
        int wanted = 0;
        try {
            wanted = std::stoi(step.substr(hash + 1));
        } catch (const std::exception&) {
            return nullptr;
        }
        platform::Transform* found = nullptr;
        // The && lets `wanted` count down on name matches only: with wanted 1 the first match is
        // passed over and the second one taken.
        for (platform::GameObject* sibling : Siblings(engine, at))
            if (sibling->name() == name && wanted-- == 0) {
                found = &sibling->transform();
                break;
            }
        if (!found) return nullptr;
        at = found;
        start = end + 1;
    }
    return at ? at->gameObject().GetComponent<platform::Button>() : nullptr;
}

// ---- InputRecorder ----

bool InputRecorder::Open(const std::string& path, std::uint64_t seed, std::string& error) {
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error = "cannot create the input recording " + path;
        return false;
    }
    path_ = path;
    // Has to stay the first line, since Load looks for the header only there.
    out_ << nlohmann::ordered_json{{"toyshopInputs", 1}, {"seed", seed}}.dump() << "\n";
    return true;
}

void InputRecorder::Attach(platform::Engine& engine) {
    // Attaching again must not leave the old subscriptions beside the new ones. Without an open
    // file nothing is subscribed, so a run that does not record may call this too.
    Detach();
    if (!out_.is_open()) return;
    input_ = &engine.Module<platform::Input>();
    eventHandle_ = input_->OnEventApplied.Subscribe([this](const InputEvent& e) {
        RecordedInput input;
        input.frame = frame_;
        input.event = e;
        Write(input);
    });
    pressHandle_ = input_->OnButtonPressed.Subscribe([this](platform::Button& button) {
        RecordedInput input;
        input.frame = frame_;
        input.press = true;
        // The path is worked out at the time of the press, while the button still has its place in
        // the scene.
        input.button = ButtonPath(button);
        Write(input);
    });
}

void InputRecorder::Detach() {
    // input_ doubles as the mark of being attached, which makes a repeated Detach harmless.
    if (!input_) return;
    eventHandle_.Reset();
    pressHandle_.Reset();
    input_ = nullptr;
}

void InputRecorder::Write(const RecordedInput& input) {
    // Only the members a kind needs are written, and Load demands the same ones: x and y for
    // pointer events, a key name for key events, nothing more for releaseAll.
    nlohmann::ordered_json line;
    line["frame"] = input.frame;
    if (input.press) {
        line["event"] = "press";
        line["button"] = input.button;
    } else {
        line["event"] = KIND_NAMES[static_cast<std::size_t>(input.event.kind)];
        if (IsPointer(input.event.kind)) {
            line["x"] = input.event.position.x;
            line["y"] = input.event.position.y;
        } else if (IsKey(input.event.kind)) {
            line["key"] = KEY_NAMES[static_cast<std::size_t>(input.event.key)];
        }
    }
    out_ << line.dump() << "\n";
    ++count_;
}

bool InputRecorder::Finish(long long lastFrame, const std::string& stateHash) {
    Detach();
    // No open file means there is nothing to complete, which counts as success; a second call ends
    // here as well.
    if (!out_.is_open()) return true;
    out_ << nlohmann::ordered_json{{"end", lastFrame}, {"stateHash", stateHash}}.dump() << "\n";
    out_.close();
    // Asked after close, because buffered lines may reach the disk only then; a failure of an
    // earlier write is still set in the stream too.
    return !out_.fail();
}

// ---- InputReplay ----

bool InputReplay::Load(const std::string& path, std::string& error) {
    std::string reason;
    const std::optional<std::string> file = platform::Files::ReadAll(path, &reason, MAX_FILE_BYTES);
    if (!file) {
        error = "cannot read the input recording " + path + ": " + reason;
        return false;
    }
    std::istringstream in(*file);
    std::string text;
    int lineNumber = 0;
    long long lastFrame = 0;
    // Always returns false, so a check can set the message and leave Load in one statement.
    auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (std::getline(in, text)) {
        ++lineNumber;
        if (text.empty()) continue;
        std::string problem;
        const std::optional<nlohmann::json> parsed = platform::JsonText::Parse(text, problem);
        if (!parsed) return fail(problem);
        const nlohmann::json& line = *parsed;
        if (!line.is_object()) return fail("not a JSON object");
        if (lineNumber == 1) {
            if (!line.contains("toyshopInputs") || !line.value("seed", nlohmann::json()).is_number_unsigned())
                return fail("not an input recording (no header with toyshopInputs and seed)");
            seed_ = line["seed"].get<std::uint64_t>();
            continue;
        }
        // The end line is optional: without it Load still succeeds, and endFrame_ and stateHash_
        // keep their initial values.
        if (line.contains("end")) {
            if (!line["end"].is_number_integer() || !line.value("stateHash", nlohmann::json()).is_string())
                return fail("the end line needs an integer end and a stateHash text");
            endFrame_ = line["end"].get<long long>();
            stateHash_ = line["stateHash"].get<std::string>();
            continue;
        }
        if (!line.value("frame", nlohmann::json()).is_number_integer() ||
            !line.value("event", nlohmann::json()).is_string())
            return fail("an input needs an integer frame and an event name");
        RecordedInput input;
        input.frame = line["frame"].get<long long>();
        // Equal frames are fine, as one frame can have several inputs. BeforeFrame depends on this
        // order, because it stops at the first input of a later frame.
        if (input.frame < lastFrame) return fail("frames go backwards");
        lastFrame = input.frame;
        const std::string event = line["event"].get<std::string>();
        if (event == "press") {
            if (!line.value("button", nlohmann::json()).is_string())
                return fail("a press needs its button path");
            input.press = true;
            input.button = line["button"].get<std::string>();
        } else {
            if (!KindFromName(event, input.event.kind)) return fail("unknown event \"" + event + "\"");
            if (IsPointer(input.event.kind)) {
                if (!line.value("x", nlohmann::json()).is_number() ||
                    !line.value("y", nlohmann::json()).is_number())
                    return fail("a pointer event needs numbers x and y");
                input.event.position = {line["x"].get<float>(), line["y"].get<float>()};
            } else if (IsKey(input.event.kind)) {
                if (!line.value("key", nlohmann::json()).is_string() ||
                    !KeyFromName(line["key"].get<std::string>(), input.event.key))
                    return fail("a key event needs a known key name");
            }
        }
        inputs_.push_back(std::move(input));
    }
    if (lineNumber == 0) return fail("empty file");
    return true;
}

void InputReplay::BeforeFrame(platform::Engine& engine, long long frame) {
    platform::Input& input = engine.Module<platform::Input>();
    // True on the first call, after a Detach, and when the engine has another input module. next_
    // is not reset, so after a restart the replay goes on where it was.
    if (&input != input_) {
        Detach();
        input_ = &input;
        // Direct presses happened during their frame; the closest replayable point is right after
        // that frame's pointer and key events were applied.
        stepHandle_ = input_->OnInputStepDone.Subscribe([this, &engine] {
            // Emptying the member before pressing means each queued path is tried once, and
            // anything a button's handlers do cannot change the list being walked.
            std::vector<std::string> presses;
            presses.swap(pendingPresses_);
            for (const std::string& path : presses) {
                if (platform::Button* button = FindButtonByPath(engine, path))
                    button->Press();
                else
                    missed_.push_back(path);
            }
        });
    }
    // With inputs at frames 3, 3 and 7, a call for frame 3 feeds the first two and stops at the
    // third; a first call for frame 5 passes over both and also waits at 7.
    while (next_ < inputs_.size() && inputs_[next_].frame <= frame) {
        const RecordedInput& in = inputs_[next_++];
        if (in.frame < frame) continue;  // before the replay started (a replay joined late)
        if (in.press) {
            pendingPresses_.push_back(in.button);
            continue;
        }
        const platform::Vector2 p = in.event.position;
        switch (in.event.kind) {
            case InputEvent::Kind::PointerDown:
                platform::Input::PointerDown(p.x, p.y);
                break;
            case InputEvent::Kind::PointerMove:
                platform::Input::PointerMove(p.x, p.y);
                break;
            case InputEvent::Kind::PointerUp:
                platform::Input::PointerUp(p.x, p.y);
                break;
            case InputEvent::Kind::KeyDown:
                platform::Input::KeyDown(in.event.key);
                break;
            case InputEvent::Kind::KeyUp:
                platform::Input::KeyUp(in.event.key);
                break;
            case InputEvent::Kind::ReleaseAll:
                platform::Input::ReleaseAll();
                break;
        }
    }
}

void InputReplay::Detach() {
    if (!input_) return;
    stepHandle_.Reset();
    input_ = nullptr;
}
