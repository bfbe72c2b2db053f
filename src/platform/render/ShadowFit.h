#pragma once
// Where the sun's shadow map lies for one camera: an orthographic view along the sunlight that holds
// what the camera sees of the shadow area within the shadow distance (the part that takes shadows),
// reaching back towards the sun over the whole area (whatever casts them). Its "up" follows the view
// across the ground, so that a narrow, zoomed view gets fine texels across it; the box is snapped to
// whole texels, so that a view that only moves keeps its shadow edges still.
#include <optional>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"

namespace rl {

struct ShadowView {
    glm::mat4 viewProj{1};  // world to the map's clip space (x, y, depth all -1..1)
    glm::vec2 texel{0};     // metres of one texel across and up the map
    glm::vec2 extent{0};    // metres the map spans across and up
};

struct ShadowViewRequest {
    glm::vec3 cameraPosition{0};
    glm::vec3 cameraForward{0, 0, 1};  // unit
    glm::vec3 cameraUp{0, 1, 0};       // unit
    float fieldOfView = 60;            // vertical, degrees
    float aspect = 16.0f / 9.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000;              // the camera's; the shadows end at the nearer of this and `distance`
    float distance = 250;               // metres
    glm::vec3 sunDirection{0, -1, 0};   // the way the light travels
    Bounds area;                        // empty: the view alone
    glm::ivec2 resolution{1024, 1024};  // texels across and up
    // Metres: when above 0, the camera's place is rounded to a cube of this size and the map holds the
    // view from anywhere in the cube (fitted from behind it, reaching further), so that a camera that
    // flies keeps one map while it crosses the cube.
    float cell = 0;
};

// Nothing when the view holds no part of the area.
std::optional<ShadowView> FitShadowView(const ShadowViewRequest& request);

}  // namespace rl
