#pragma once
// Small geometry helpers of the interface.
#include <array>

#include <glm/glm.hpp>

namespace rl {

// Whether a point lies in a convex quad (corners in order, either winding), edges included. A quad of
// no area contains nothing.
bool PointInQuad(const std::array<glm::vec2, 4>& quad, glm::vec2 p);

}  // namespace rl
