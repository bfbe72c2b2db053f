/*
 * Puts the scene-wide look back to its starting values, which repeat the initializers in the
 * header, so a default has to be changed in both places.
 */
#include "platform/render/RenderSettings.h"

namespace rl {

void RenderSettings::Reset() {
    fog = true;
    fogMode = FogMode::Linear;
    fogColor = {0.72f, 0.78f, 0.84f, 1};
    fogDensity = 0.002f;
    fogStartDistance = 150.0f;
    fogEndDistance = 1200.0f;
    // Must follow the fogColor line: it copies the value just restored, leaving no tint towards
    // the sun.
    fogSunColor = fogColor;
    fogSunSpread = 8;
    skyTopColor = {0.30f, 0.50f, 0.80f, 1};
    skyHorizonColor = {0.75f, 0.82f, 0.90f, 1};
    skyGroundColor = {0.42f, 0.42f, 0.40f, 1};
    sunDiscVisible = true;
    skyClouds = nullptr;
    skyCloudScale = 1.0f;
    skyCloudColor = {1, 1, 1, 1};
    skyCloudDrift = {0, 0};
    ambientLight = {0.42f, 0.45f, 0.50f, 1};
    sunDirection = {-0.4f, -0.8f, 0.45f};
    sunColor = {1.0f, 0.96f, 0.88f, 1};
    sunIntensity = 0.85f;
    shadowArea = {};
    shadowDistance = 250.0f;
    shadowStrength = 1.0f;
}

}  // namespace rl
