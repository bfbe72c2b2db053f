#pragma once
// Scene-wide look: distance fog, the sky's colours and clouds, ambient light, the sun and its shadows.
// Colours are RGBA 0..1 in display (gamma) space.
#include <glm/glm.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/Texture.h"

namespace rl {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static inline bool fog = true;
    static inline FogMode fogMode = FogMode::Linear;
    static inline glm::vec4 fogColor{0.72f, 0.78f, 0.84f, 1};
    static inline float fogDensity = 0.002f;        // Exponential modes, per metre
    static inline float fogStartDistance = 150.0f;  // Linear, metres from the camera
    static inline float fogEndDistance = 1200.0f;
    // Haze towards the sun: the fog takes this colour where the view looks into the light (sunlight
    // scattered by the air), blending in as cos(angle to the sun) ^ fogSunSpread. The sky's horizon
    // band takes the same colours, so that far land fades into the sky.
    static inline glm::vec4 fogSunColor{0.72f, 0.78f, 0.84f, 1};
    static inline float fogSunSpread = 8;

    static inline glm::vec4 skyTopColor{0.30f, 0.50f, 0.80f, 1};
    static inline glm::vec4 skyHorizonColor{0.75f, 0.82f, 0.90f, 1};
    static inline glm::vec4 skyGroundColor{0.42f, 0.42f, 0.40f, 1};  // the sky below the horizon
    static inline bool sunDiscVisible = true;
    // Clouds: a tiling picture whose alpha is their cover (its colour their shade), laid on a layer
    // high above the camera and lit by the sun; nullptr: a clear sky.
    static inline TexturePtr skyClouds;
    static inline float skyCloudScale = 1.0f;  // repeats of the picture per unit of the layer's height
    static inline glm::vec4 skyCloudColor{1, 1, 1, 1};
    static inline glm::vec2 skyCloudDrift{0, 0};  // repeats of the picture per second (real time)

    static inline glm::vec4 ambientLight{0.42f, 0.45f, 0.50f, 1};
    // The direction the sunlight travels (from the sun towards the ground); need not be unit length.
    static inline glm::vec3 sunDirection{-0.4f, -0.8f, 0.45f};
    static inline glm::vec4 sunColor{1.0f, 0.96f, 0.88f, 1};
    static inline float sunIntensity = 0.85f;

    // Shadows of the sun (at the quality levels that draw them): what lies inside shadowArea casts and
    // takes them, within shadowDistance of the camera; outside it the sun is unobstructed. An empty
    // area (zero extents) leaves shadows to the view alone, up to shadowDistance.
    static inline Bounds shadowArea;
    static inline float shadowDistance = 250.0f;  // metres
    static inline float shadowStrength = 1.0f;    // how much of the sunlight a shadow takes, 0..1

    // Back to the values above.
    static void Reset();
};

}  // namespace rl
