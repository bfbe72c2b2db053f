/*
 * Stores a line's points and converts them to world space on demand, which the bounds rely on too.
 * Enabling registers the line with the world's render system and disabling takes it out again.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace rl {

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0);
    return positions[static_cast<std::size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<glm::vec3> out;
    out.reserve(positions.size());
    const glm::mat4& m = transform().localToWorldMatrix();
    for (const glm::vec3& p : positions) out.emplace_back(m * glm::vec4(p, 1));
    return out;
}

Bounds LineRenderer::bounds() const {
    const std::vector<glm::vec3> w = WorldPositions();
    if (w.empty()) return {transform().position(), glm::vec3(0)};
    Bounds b{w[0], glm::vec3(0)};
    for (const glm::vec3& p : w) b.Encapsulate(p);
    // The points have no thickness, so half the wider end is added on every axis, as the ribbon
    // can turn any way. Widths 0.1 and 0.3 add 0.15.
    b.extents += glm::vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

void LineRenderer::OnEnable() {
    gameObject().world().System<RenderSystem>().Add(*this);
}
void LineRenderer::OnDisable() {
    gameObject().world().System<RenderSystem>().Remove(*this);
}

}  // namespace rl
