#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/math.h"

namespace platform {

/// How a surface looks: a shader name and named colour and float properties ("_Color", "_EmissionColor",
/// "_Smoothness" …). The desktop renderer reads "_Color" as the base colour and "_EmissionColor" as glow;
/// other names are kept for whoever reads them. Materials are shared between renderers through
/// std::shared_ptr; a renderer that wants its own copy asks for MeshRenderer::material().
class Material {
public:
    static constexpr const char* COLOR = "_Color";
    static constexpr const char* EMISSION_COLOR = "_EmissionColor";

    Material() = default;
    explicit Material(std::string name, Color color = Color::white(), std::string shader = "Standard");

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    /// The base colour, "_Color".
    Color color() const { return GetColor(COLOR); }
    void SetColor(Color c) { SetColor(COLOR, c); }

    void SetColor(std::string_view property, Color c);
    /// The colour of `property`, white when it has none.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    /// The float of `property`, 0 when it has none.
    float GetFloat(std::string_view property) const;
    bool HasFloat(std::string_view property) const;
    /// True when it has a colour or a float of that name.
    bool HasProperty(std::string_view property) const { return HasColor(property) || HasFloat(property); }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    /// A shared material of one colour (a convenience for templates).
    static std::shared_ptr<Material> Create(std::string name, Color color);

private:
    std::string name_ = "Default";
    std::string shader_ = "Standard";
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

/// Per-renderer overrides of material properties, so many renderers can share a material and still
/// differ in colour without copying it.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, Color c);
    void SetFloat(std::string_view property, float value);
    /// The override of `property`; `fallback` when there is none.
    Color GetColor(std::string_view property, Color fallback = Color::white()) const;
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasColor(std::string_view property) const;
    bool HasFloat(std::string_view property) const;
    bool isEmpty() const { return colors_.empty() && floats_.empty(); }
    void Clear();

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace platform
