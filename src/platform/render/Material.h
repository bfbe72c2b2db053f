#pragma once
// How a surface looks: a shader kind, named colour properties and a main texture. Materials are shared
// between renderers (MaterialPtr); Renderer::material() gives a renderer its own copy.
//
// The drawn colour is texture x vertex colour x "_Color" x "_MainColor" (each white unless set). Lit
// surfaces add "_EmissionColor" (black unless set) after lighting, and take the sun's shadows where
// the quality level draws them. Glow surfaces draw "_Color" x "_MainColor" alone.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace rl {

enum class ShaderKind {
    Lit,          // sun, sky ambient and fog; opaque
    Unlit,        // the colour as it is, with fog; opaque
    Transparent,  // unlit, alpha-blended, behind-to-front, no depth write
    Additive,     // unlit, added to what is behind (glows, flashes), no depth write, no fog
    Glow,         // the tint alone: no vertex colours, no texture, no fog; opaque (a highlight that
                  // must read the same at any distance, such as a body in thermal vision)
};

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    TexturePtr mainTexture;  // nullptr: white
    glm::vec2 mainTextureScale{1, 1};
    glm::vec2 mainTextureOffset{0, 0};
    bool doubleSided = false;  // draw back faces too
    // Surface detail: a tiling picture that multiplies the colour where there is no mainTexture, at
    // the quality levels that draw it (QualitySettings::surfaceDetail); texture coordinates are the
    // mesh's times detailScale.
    TexturePtr detailTexture;
    glm::vec2 detailScale{1, 1};

    Material() = default;
    explicit Material(ShaderKind kind, const glm::vec4& color = glm::vec4(1), std::string name = {});
    static MaterialPtr Create(ShaderKind kind, const glm::vec4& color = glm::vec4(1), std::string name = {});
    MaterialPtr Clone() const { return std::make_shared<Material>(*this); }

    // Named colours; GetColor of a name never set is white for "_Color" and "_MainColor", black
    // (0, 0, 0, 0) for any other.
    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    // "_Color".
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& value) { SetColor("_Color", value); }
    // Named floats; 0 unless set.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;

    // Order of drawing: below 2500 opaque, from 2500 on blended after the opaque ones. Default: 2000
    // for Lit and Unlit, 3000 for Transparent and Additive.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool blended() const { return renderQueue() >= 2500; }

    // The product the shaders use: "_Color" x "_MainColor".
    glm::vec4 tint() const { return GetColor("_Color") * GetColor("_MainColor"); }

private:
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    int renderQueue_ = -1;
};

}  // namespace rl
