/*
 * Keeps named colours and floats in two maps and falls back to fixed defaults for names never set,
 * so reading a property adds nothing to the maps. The draw queue follows the shader kind unless
 * one was set.
 */
#include "platform/render/Material.h"

namespace rl {

Material::Material(ShaderKind kind, const glm::vec4& color, std::string n)
    : name(std::move(n)), shader(kind) {
    SetColor("_Color", color);
}

MaterialPtr Material::Create(ShaderKind kind, const glm::vec4& color, std::string name) {
    return std::make_shared<Material>(kind, color, std::move(name));
}

void Material::SetColor(std::string_view property, const glm::vec4& value) {
    auto it = colors_.find(property);
    // The map compares with std::less<>, so the lookup takes the string_view as it is; a
    // std::string is built only for a new name.
    if (it == colors_.end())
        colors_.emplace(std::string(property), value);
    else
        it->second = value;
}

glm::vec4 Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    if (property == "_Color" || property == "_MainColor") return glm::vec4(1);
    return glm::vec4(0);
}

bool Material::HasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), value);
    else
        it->second = value;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

int Material::renderQueue() const {
    // A negative value means not set. Glow is not among the kinds tested below, so it gets 2000.
    if (renderQueue_ >= 0) return renderQueue_;
    return (shader == ShaderKind::Transparent || shader == ShaderKind::Additive) ? kTransparentQueue
                                                                                 : kOpaqueQueue;
}

}  // namespace rl
