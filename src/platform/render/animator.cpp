#include "platform/render/animator.h"

#include <algorithm>
#include <cstdint>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace platform {

namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
const std::string EMPTY;
// Layer warnings are remembered beside parameter hashes, outside the 32-bit range those take.
constexpr std::int64_t LAYER_WARNING = std::int64_t(1) << 40;
}  // namespace

// ---------------------------------------------------------------------------------------------
// AnimatorController

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
    // The base layer goes in first and so holds index 0, and layers added later start at 1. This
    // matches the single entry an Animator has before it gets a controller.
    layers_.push_back({BASE_LAYER, 1.0f});
}

AnimatorController& AnimatorController::Add(AnimatorParameter parameter) {
    parameter.nameHash = Animator::StringToHash(parameter.name);
    // Duplicates are judged by hash alone, so a different name with the same hash is refused too,
    // as is the same name with another type. The first declaration and its default stay.
    if (FindParameter(parameter.nameHash) >= 0) {
        Log::Warning("[Animator]: controller " + name_ + " already has a parameter " + parameter.name);
        return *this;
    }
    parameters_.push_back(std::move(parameter));
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = defaultValue;
    return Add(std::move(p));
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Int;
    p.defaultInt = defaultValue;
    return Add(std::move(p));
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = defaultValue;
    return Add(std::move(p));
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Trigger;
    return Add(std::move(p));
}

AnimatorController& AnimatorController::AddLayer(std::string name, float defaultWeight) {
    if (FindLayer(name) >= 0) {
        Log::Warning("[Animator]: controller " + name_ + " already has a layer " + name);
        return *this;
    }
    // Appending keeps the indexes of earlier layers unchanged. The weight is clamped, so a default
    // of 1.5 is stored as 1.
    layers_.push_back({std::move(name), Clamp01(defaultWeight)});
    return *this;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Animator

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // The old values, layer states, trigger counts and remembered warnings all go, even when the
    // same controller is set again. Since the vectors are sized here, a controller should have all
    // its parameters and layers before it is handed over.
    controller_ = std::move(controller);
    values_.clear();
    warned_.clear();
    // Without a controller one base layer at weight 1 remains, so Play and the layer getters still
    // work on layer 0.
    layerWeights_.assign(1, 1.0f);
    layerStates_.assign(1, std::string());
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        // Pushed in the order of parameters(), which lets FindParameter's index select the value
        // as well. Triggers get a slot too, with `b` as their raised flag.
        values_.push_back(v);
    }
    const auto& layers = controller_->layers();
    layerWeights_.resize(layers.size());
    layerStates_.resize(layers.size());
    // Starts at 1 so that layer 0 keeps the weight of 1 assigned above, whatever default the
    // controller lists for it.
    for (std::size_t i = 1; i < layers.size(); ++i) layerWeights_[i] = layers[i].defaultWeight;
}

void Animator::WarnOnce(std::int64_t id, const std::string& text) {
    // A linear search is enough because the list grows only by distinct mistakes. Slot passes the
    // parameter hash as the id, so one warning covers every later misuse of that parameter, even
    // by another operation.
    if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
    warned_.push_back(id);
    Log::Warning("[Animator]: " + name() + ": " + text);
}

Animator::Value* Animator::Slot(int id, AnimatorParameterType type, const char* operation) {
    const int index = controller_ ? controller_->FindParameter(id) : -1;
    if (index < 0) {
        WarnOnce(id, std::string(operation) + " of a parameter that does not exist (hash " +
                         std::to_string(id) + ")");
        return nullptr;
    }
    const AnimatorParameter& p = controller_->parameters()[index];
    if (p.type != type) {
        WarnOnce(id, std::string(operation) + " of " + TypeName(p.type) + " parameter " + p.name);
        return nullptr;
    }
    return &values_[index];
}

// The silent counterpart of Slot for const getters: a missing parameter and a wrong type both give
// null, which the callers turn into false or 0.
const Animator::Value* Animator::Find(int id, AnimatorParameterType type) const {
    const int index = controller_ ? controller_->FindParameter(id) : -1;
    if (index < 0 || controller_->parameters()[index].type != type) return nullptr;
    return &values_[index];
}

void Animator::SetBool(int id, bool value) {
    if (Value* v = Slot(id, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(int id) const {
    const Value* v = Find(id, AnimatorParameterType::Bool);
    return v && v->b;
}
void Animator::SetFloat(int id, float value) {
    if (Value* v = Slot(id, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(int id) const {
    const Value* v = Find(id, AnimatorParameterType::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (Value* v = Slot(id, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(int id) const {
    const Value* v = Find(id, AnimatorParameterType::Int);
    return v ? v->i : 0;
}
void Animator::SetTrigger(int id) {
    if (Value* v = Slot(id, AnimatorParameterType::Trigger, "SetTrigger")) {
        v->b = true;
        ++v->triggerCount;
    }
}
void Animator::ResetTrigger(int id) {
    if (Value* v = Slot(id, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
bool Animator::GetTrigger(int id) const {
    const Value* v = Find(id, AnimatorParameterType::Trigger);
    return v && v->b;
}
bool Animator::ConsumeTrigger(int id) {
    const int index = controller_ ? controller_->FindParameter(id) : -1;
    if (index < 0 || controller_->parameters()[index].type != AnimatorParameterType::Trigger) return false;
    Value& v = values_[index];
    const bool was = v.b;
    v.b = false;
    return was;
}
int Animator::GetTriggerCount(int id) const {
    const Value* v = Find(id, AnimatorParameterType::Trigger);
    return v ? v->triggerCount : 0;
}
bool Animator::HasParameter(int id) const {
    return controller_ && controller_->FindParameter(id) >= 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (controller_) return controller_->FindLayer(layerName);
    // Without a controller only the base layer's name is known, in line with the one-entry
    // vectors.
    return layerName == AnimatorController::BASE_LAYER ? 0 : -1;
}

std::string Animator::GetLayerName(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return {};
    return controller_ ? controller_->layers()[layerIndex].name : AnimatorController::BASE_LAYER;
}

float Animator::GetLayerWeight(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return 0.0f;
    return layerWeights_[layerIndex];
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        WarnOnce(LAYER_WARNING + layerIndex,
                 "SetLayerWeight of layer " + std::to_string(layerIndex) + ", which does not exist");
        return;
    }
    if (layerIndex == 0) return;
    layerWeights_[layerIndex] = Clamp01(weight);
}

void Animator::Play(std::string_view stateName, int layer) {
    if (layer < 0 || layer >= layerCount()) {
        WarnOnce(LAYER_WARNING + layer, "Play on layer " + std::to_string(layer) + ", which does not exist");
        return;
    }
    // The name is copied, so the caller's view need not outlive the call. It is not checked
    // against anything, and playing the same state again leaves no trace.
    layerStates_[layer] = std::string(stateName);
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return EMPTY;
    return layerStates_[layer];
}

int Animator::GetCurrentStateHash(int layer) const {
    return StringToHash(GetCurrentStateName(layer));
}

// No result is kept here, so each call searches again; a caller that needs the bone every frame
// should hold on to the pointer.
Transform* Animator::GetBoneTransform(std::string_view boneName) const {
    if (boneName.empty()) return nullptr;
    return transform().FindDeep(boneName);
}

}  // namespace platform
