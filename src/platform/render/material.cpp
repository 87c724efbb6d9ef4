/*
 * Stores and looks up named colours and floats, both for a material and for the per-renderer
 * overrides laid over one. Setters go through Put and getters through Read, so both classes treat
 * names alike. Reading never inserts: an absent name yields a fallback, and the Has methods tell a
 * stored white or 0 from an absent one.
 */
#include "platform/render/material.h"

namespace platform {

namespace {
template <typename Map, typename V>
void Put(Map& map, std::string_view key, V value) {
    // The maps compare with std::less<>, so find takes the string_view directly; a std::string is
    // built only when the key is new.
    if (auto it = map.find(key); it != map.end())
        it->second = value;
    else
        map.emplace(std::string(key), value);
}

template <typename Map, typename V>
V Read(const Map& map, std::string_view key, V fallback) {
    auto it = map.find(key);
    return it != map.end() ? it->second : fallback;
}
}  // namespace

Material::Material(std::string name, Color color, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {
    // Stored as a real entry, so HasColor("_Color") is true here, while a default-constructed
    // Material has no entry and merely reads as white.
    SetColor(COLOR, color);
}

void Material::SetColor(std::string_view property, Color c) {
    Put(colors_, property, c);
}
Color Material::GetColor(std::string_view property) const {
    return Read(colors_, property, Color::white());
}
bool Material::HasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}
void Material::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
}
float Material::GetFloat(std::string_view property) const {
    return Read(floats_, property, 0.0f);
}
bool Material::HasFloat(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

std::shared_ptr<Material> Material::Create(std::string name, Color color) {
    return std::make_shared<Material>(std::move(name), color);
}

void MaterialPropertyBlock::SetColor(std::string_view property, Color c) {
    Put(colors_, property, c);
}
void MaterialPropertyBlock::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
}
Color MaterialPropertyBlock::GetColor(std::string_view property, Color fallback) const {
    return Read(colors_, property, fallback);
}
float MaterialPropertyBlock::GetFloat(std::string_view property, float fallback) const {
    return Read(floats_, property, fallback);
}
bool MaterialPropertyBlock::HasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}
bool MaterialPropertyBlock::HasFloat(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}
// Both maps must be emptied, since isEmpty() tests both.
void MaterialPropertyBlock::Clear() {
    colors_.clear();
    floats_.clear();
}

}  // namespace platform
