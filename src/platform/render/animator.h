#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// One parameter an animator controller declares, with its default.
struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// One animation layer with its starting weight.
struct AnimatorLayer {
    std::string name;
    float defaultWeight = 0.0f;
};

/// The shared description of an animation set: its parameters and layers (layer 0 is "Base Layer",
/// always at weight 1). Templates build one per kind of character and hand it to their animators;
/// swapping it (a costume with other moves) resets the animator's values to the new defaults.
class AnimatorController {
public:
    static constexpr const char* BASE_LAYER = "Base Layer";

    explicit AnimatorController(std::string name = "Controller");

    const std::string& name() const { return name_; }
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    /// Adds a layer above the others; a second layer of the same name is ignored with a warning.
    AnimatorController& AddLayer(std::string name, float defaultWeight = 0.0f);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    /// Index of the parameter with this hash, or -1.
    int FindParameter(int nameHash) const;
    /// Index of the layer with this name, or -1.
    int FindLayer(std::string_view name) const;

private:
    AnimatorController& Add(AnimatorParameter parameter);
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

/// Animation state of a model: the parameters its controller declares (bool, float, int, trigger, by
/// name or by StringToHash), layer weights, the state each layer plays, a playback `speed`, and bones
/// found as named nodes below it. The game writes this state; the desktop renderer reads it (a "Run"
/// bool and a speed become a bob, the "Hands" layer a carry pose). Setting a parameter the controller
/// does not have, or with the wrong type, logs one warning per animator and parameter and is ignored.
class Animator : public Component {
public:
    /// Playback rate of every layer (1 = normal).
    float speed = 1.0f;

    /// The id of a parameter or state name (32-bit FNV-1a), the same in every run.
    static constexpr int StringToHash(std::string_view name) {
        // FNV-1a; written here so a name given as a literal is hashed by the compiler, not every frame.
        std::uint32_t h = 2166136261u;
        for (const char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    /// Raises a trigger; it stays set until something consumes or resets it.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    /// Whether the trigger is set now.
    bool GetTrigger(int id) const;
    bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }
    /// Reads and clears the trigger (what a transition does with it); the renderer and tests use this.
    bool ConsumeTrigger(int id);
    /// How many times the trigger was raised since the controller was set.
    int GetTriggerCount(int id) const;
    int GetTriggerCount(std::string_view name) const { return GetTriggerCount(StringToHash(name)); }
    bool HasParameter(int id) const;

    int layerCount() const { return static_cast<int>(layerWeights_.size()); }
    /// Index of the named layer, or -1.
    int GetLayerIndex(std::string_view layerName) const;
    std::string GetLayerName(int layerIndex) const;
    float GetLayerWeight(int layerIndex) const;
    /// Weight in 0..1; the base layer always stays at 1; a bad index logs a warning.
    void SetLayerWeight(int layerIndex, float weight);

    /// Starts the named state on a layer (recorded for the renderer).
    void Play(std::string_view stateName, int layer = 0);
    /// The state a layer was last told to play ("" when none).
    const std::string& GetCurrentStateName(int layer = 0) const;
    int GetCurrentStateHash(int layer = 0) const;

    /// A node below this object with the bone's name (depth first), or none.
    Transform* GetBoneTransform(std::string_view boneName) const;

    /// Raised by FireEvent: the animation events of a clip (footsteps and the like).
    Event<Animator, const std::string&> OnAnimationEvent;
    /// Delivers an animation event to the listeners (whoever plays the clips calls this).
    void FireEvent(const std::string& eventName) { OnAnimationEvent.Invoke(eventName); }

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        int triggerCount = 0;
    };
    /// The slot for `id` if it has type `type`; otherwise warns (once) and gives null.
    Value* Slot(int id, AnimatorParameterType type, const char* operation);
    const Value* Find(int id, AnimatorParameterType type) const;
    void WarnOnce(std::int64_t id, const std::string& text);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<float> layerWeights_{1.0f};
    std::vector<std::string> layerStates_{std::string()};
    std::vector<std::int64_t> warned_;
};

}  // namespace platform
