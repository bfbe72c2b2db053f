#pragma once
// A camera draws the world from its object's position along its forward (+Z) axis. Every enabled camera
// draws, in the order of `depth` (lower first), into its `rect` of the screen; one with a higher depth
// that clears the screen (as the bullet's camera does) thus takes over the view while it is enabled.
//
// Points: screen points are pixels from the bottom-left corner of the screen, viewport points 0..1 of
// the camera's rect, both y up; the z of both is the distance in metres in front of the camera (along
// its forward axis), negative behind it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"

namespace rl {

enum class CameraClearFlags {
    Skybox,      // the sky, and a clean depth buffer
    SolidColor,  // backgroundColor, and a clean depth buffer
    Depth,       // keep the colour of the cameras before, clean depth
    Nothing,     // keep both
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000.0f;
    float depth = 0;  // drawing order among cameras
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
    glm::vec4 rect{0, 0, 1, 1};               // x, y, width, height as fractions of the screen
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn (bit = 1 << layer)

    // The first enabled camera whose object is tagged "MainCamera" in the current World, or nullptr.
    static Camera* main();
    // Every enabled camera of the current World, by depth (ties: the order they were enabled).
    static std::vector<Camera*> allCameras();

    // Pixel size of the camera's rect on the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;  // view matrix: camera space is +X right, +Y up, +Z forward
    glm::mat4 projectionMatrix() const;     // camera space to clip space (OpenGL depth range)

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the point, unit direction.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rl
