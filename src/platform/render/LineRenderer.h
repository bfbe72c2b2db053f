#pragma once
// A line through points, drawn as a flat ribbon that faces the camera (laser, tracers). Width and colour
// run from the first point to the last. The material's colour and texture multiply the line's colours;
// without a material the line is drawn Transparent.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace rl {

class LineRenderer : public Renderer {
public:
    std::vector<glm::vec3> positions;  // world space, or the object's own space if !useWorldSpace
    bool useWorldSpace = true;
    float startWidth = 0.1f;  // metres
    float endWidth = 0.1f;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 1};

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }
    // Out-of-range indices are ignored (Set) or give the origin (Get).
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(const glm::vec4& start, const glm::vec4& end) {
        startColor = start;
        endColor = end;
    }

    // The points in world space.
    std::vector<glm::vec3> WorldPositions() const;
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rl
