#pragma once
// The geometry one graphic adds to the draw list, in its RectTransform's local units, in sections of
// one texture each. The interface system transforms it to screen pixels.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"
#include "platform/ui/UiDrawList.h"

namespace rl {

struct UiMesh {
    struct Section {
        TexturePtr texture;         // empty: plain colour
        glm::vec2 whiteUv{-1, -1};  // an opaque white point of the texture, if it has one
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Section> sections;

    void Clear() {
        vertices.clear();
        indices.clear();
        sections.clear();
    }
    // The triangles added from now on use this texture (empty: plain colour). `whiteUv`: a point of the
    // texture that is opaque white, if any; plain-colour quads next to it may then use the texture too.
    void SetTexture(TexturePtr texture, glm::vec2 whiteUv = glm::vec2(-1));
    // An axis-aligned quad from `mn` to `mx` with UVs from `uvMin` to `uvMax`.
    void AddQuad(glm::vec2 mn, glm::vec2 mx, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color);
    std::uint32_t AddVertex(glm::vec2 p, glm::vec2 uv, const glm::vec4& color) {
        vertices.push_back({p, uv, color});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (sections.empty())
            sections.push_back({nullptr, glm::vec2(-1), static_cast<std::uint32_t>(indices.size()), 0});
        indices.insert(indices.end(), {a, b, c});
        sections.back().indexCount += 3;
    }
};

}  // namespace rl
