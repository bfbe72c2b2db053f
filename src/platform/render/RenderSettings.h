#pragma once
// Scene-wide look: distance fog, the sky's colours, ambient light and the sun. Colours are RGBA 0..1
// in display (gamma) space.
#include <glm/glm.hpp>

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

    static inline glm::vec4 skyTopColor{0.30f, 0.50f, 0.80f, 1};
    static inline glm::vec4 skyHorizonColor{0.75f, 0.82f, 0.90f, 1};
    static inline glm::vec4 skyGroundColor{0.42f, 0.42f, 0.40f, 1};  // the sky below the horizon
    static inline bool sunDiscVisible = true;

    static inline glm::vec4 ambientLight{0.42f, 0.45f, 0.50f, 1};
    // The direction the sunlight travels (from the sun towards the ground); need not be unit length.
    static inline glm::vec3 sunDirection{-0.4f, -0.8f, 0.45f};
    static inline glm::vec4 sunColor{1.0f, 0.96f, 0.88f, 1};
    static inline float sunIntensity = 0.85f;

    // Back to the values above.
    static void Reset();
};

}  // namespace rl
