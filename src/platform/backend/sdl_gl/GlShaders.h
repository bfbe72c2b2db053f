#pragma once
// GLSL 3.30 core sources of the desktop renderer.

namespace rl::gl {

// Meshes, lines and particles; compiled in variants, each source after a "#version" line and the
// defines LIT, TEXTURED and SKINNED (0 or 1). Modes: 0 Lit, 1 Unlit, 2 Transparent, 3 Additive, 4 Glow.
// Light and fog are worked out per vertex (Lambert sun, sky ambient, distance fog): with a software
// renderer the fragment work is what costs, and these vary slowly across a surface.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aBone;
uniform mat4 uViewProj;
#if SKINNED
uniform mat4 uBones[32];
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform vec4 uUvScaleOffset;
uniform vec3 uCameraPosition;
uniform vec4 uFog; // x: mode (0 off, 1 linear, 2 exp, 3 exp2), y: density, z: start, w: end
#if LIT
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vLightFront;
out vec3 vLightBack;
#endif
out vec4 vColor;
out float vFog;
#if TEXTURED
out vec2 vUv;
#endif
void main() {
#if SKINNED
    mat4 m = uBones[clamp(int(aBone + 0.5), 0, 31)];
    mat3 nm = mat3(m);
#else
    mat4 m = uModel;
    mat3 nm = uNormalMatrix;
#endif
    vec4 w = m * vec4(aPosition, 1.0);
    vColor = aColor;
#if LIT
    vec3 n = normalize(nm * aNormal);
    float sun = dot(n, -uSunDirection);
    vLightFront = uAmbient * (0.8 + 0.2 * n.y) + uSunColor * max(sun, 0.0);
    vLightBack = uAmbient * (0.8 - 0.2 * n.y) + uSunColor * max(-sun, 0.0);
#endif
    float keep = 1.0;
    if (uFog.x > 0.5) {
        float d = length(w.xyz - uCameraPosition);
        if (uFog.x < 1.5) keep = clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-3), 0.0, 1.0);
        else if (uFog.x < 2.5) keep = exp(-uFog.y * d);
        else keep = exp(-(uFog.y * d) * (uFog.y * d));
    }
    vFog = keep;
#if TEXTURED
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
#endif
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec4 vColor;
in float vFog;
#if LIT
in vec3 vLightFront;
in vec3 vLightBack;
uniform vec3 uEmission;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec4 uTint;
uniform int uMode;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#if TEXTURED
    vec4 c = texture(uTexture, vUv) * vColor * uTint;
#else
    vec4 c = vColor * uTint;
#endif
#if LIT
    c.rgb = c.rgb * (gl_FrontFacing ? vLightFront : vLightBack) + uEmission;
#endif
    if (uMode == 4) c = uTint;
    else if (uMode == 3) c.rgb *= vFog;
    else c.rgb = mix(uFogColor, c.rgb, vFog);
    if (uMode < 2 || uMode == 4) c.a = 1.0;
    fragColor = c;
}
)";

// A triangle that covers the screen; vUv 0..1 over the viewport.
inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky behind everything: the view ray of each corner is worked out per vertex (it interpolates
// exactly across the screen), the gradient and the sun per pixel.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform bool uSunDisc;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    // From the horizon colour towards the zenith above it and the ground colour below it.
    vec3 c = mix(uHorizon, dir.y >= 0.0 ? uTop : uGround, sqrt(abs(dir.y)));
    if (uSunDisc) {
        float s = max(dot(dir, -uSunDirection), 0.0);
        float g = s * s; g *= g; g *= g; g *= g; g *= g; g *= g;  // s^64
        c += uSunColor * (smoothstep(0.9990, 0.9996, s) * 0.8 + g * 0.25);
    }
    fragColor = vec4(c, 1.0);
}
)";

inline constexpr const char* kGradingFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uPalette;
uniform bool uUsePalette;
uniform vec3 uLift;
uniform vec3 uGamma;
uniform vec3 uGain;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uTint;
uniform float uPaletteBlend;
uniform vec3 uPaletteWeights;
uniform vec4 uRect; // the camera's viewport in the scene texture, 0..1
out vec4 fragColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
void main() {
    vec3 c = texture(uScene, uRect.xy + vUv * uRect.zw).rgb;
    c = max(c * uGain + uLift, vec3(0.0));
    c = pow(c, 1.0 / max(uGamma, vec3(1e-3)));
    c = (c - 0.5) * uContrast + 0.5;
    c = mix(vec3(dot(c, kLuma)), c, uSaturation);
    if (uUsePalette) {
        float l = clamp(dot(clamp(c, 0.0, 1.0), uPaletteWeights), 0.0, 1.0);
        c = mix(c, texture(uPalette, vec2(l, 0.5)).rgb, clamp(uPaletteBlend, 0.0, 1.0));
    }
    fragColor = vec4(clamp(c * uTint, 0.0, 1.0), 1.0);
}
)";

inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace rl::gl
