/*
 * Starts texture sections and adds quads to a graphic's mesh; triangles go to the last section, so
 * the texture is set before the quads that use it.
 */
#include "platform/ui/UiMesh.h"

namespace rl {

void UiMesh::SetTexture(TexturePtr texture, glm::vec2 whiteUv) {
    if (!sections.empty() && sections.back().texture == texture) return;
    // A last section without triangles is retargeted, so two calls in a row leave one section.
    if (!sections.empty() && sections.back().indexCount == 0) {
        sections.back().texture = std::move(texture);
        sections.back().whiteUv = whiteUv;
        return;
    }
    sections.push_back({std::move(texture), whiteUv, static_cast<std::uint32_t>(indices.size()), 0});
}

void UiMesh::AddQuad(glm::vec2 mn, glm::vec2 mx, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) {
    const std::uint32_t a = AddVertex(mn, uvMin, color);
    const std::uint32_t b = AddVertex({mn.x, mx.y}, {uvMin.x, uvMax.y}, color);
    const std::uint32_t c = AddVertex(mx, uvMax, color);
    const std::uint32_t d = AddVertex({mx.x, mn.y}, {uvMax.x, uvMin.y}, color);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

}  // namespace rl
