#pragma once
// GLSL 3.30 core sources of the desktop renderer.
//
// With a software rasterizer the work per pixel is what costs, so whatever varies slowly across a
// surface (the sun's angle, the fog, the place in the shadow map) is worked out per vertex, and
// options that a whole draw shares are compiled in. Each linked program costs such a driver about a
// megabyte: variants are made when first drawn and freed when no longer drawn.

namespace rl::gl {

// The colour grading of a camera (ColorGrading). A snippet shared by the mesh programs (which grade per
// vertex when uGrade is set) and the sky (which grades per pixel in its GRADE variant).
inline constexpr const char* kGradeFunction = R"(
uniform vec3 uGradeLift;
uniform vec3 uGradeInverseGamma;
uniform vec3 uGradeGain;
uniform float uGradeContrast;
uniform float uGradeSaturation;
uniform vec3 uGradeTint;
uniform bool uGradeUsePalette;
uniform sampler2D uGradePalette;
uniform float uGradePaletteBlend;
uniform vec3 uGradePaletteWeights;
vec3 Grade(vec3 c) {
    c = max(c * uGradeGain + uGradeLift, vec3(0.0));
    c = pow(c, uGradeInverseGamma);
    c = (c - 0.5) * uGradeContrast + 0.5;
    c = mix(vec3(dot(c, vec3(0.299, 0.587, 0.114))), c, uGradeSaturation);
    if (uGradeUsePalette) {
        float l = clamp(dot(clamp(c, 0.0, 1.0), uGradePaletteWeights), 0.0, 1.0);
        c = mix(c, textureLod(uGradePalette, vec2(l, 0.5), 0.0).rgb, clamp(uGradePaletteBlend, 0.0, 1.0));
    }
    return clamp(c * uGradeTint, 0.0, 1.0);
}
)";

// Meshes, lines and particles. Each source follows a "#version" line and the defines of its variant:
// TEXTURED, SHADOWS (the sun's shadow map) and GRADED (a graded view; 0 or 1). A software rasterizer
// runs both sides of every branch, and each linked program costs it about a megabyte: what a whole
// view shares (the quality level's shadows, the camera's grading) is a variant, what may differ between
// draws (lit or not, static or skinned) is a uniform chosen per vertex, where it costs little. Modes:
// 0 Lit, 1 Unlit, 2 Transparent, 3 Additive, 4 Glow.
//
// Every vertex follows a bone: a static mesh's placement is uBones[0] (uLastBone 0), a skinned body's
// bones are uBones[0..uLastBone]. Normals turn with the bone's rotation (placements scale evenly).
//
// A graded view (thermal vision) is worked out per vertex: light without shadows, fog, then the
// grading, handed to the fragments as an unlit colour; no detail pictures. Its image is meant to be
// smooth.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aBone;
uniform mat4 uViewProj;
uniform mat4 uBones[32];
uniform int uLastBone;
uniform vec4 uUvScaleOffset;
uniform vec3 uCameraPosition;
uniform vec4 uFog; // x: mode (0 off, 1 linear, 2 exp, 3 exp2), y: density, z: start, w: end
uniform float uFogSunSpread;
uniform vec3 uSunDirection;
uniform int uMode;
uniform vec4 uTint;
uniform vec3 uEmission;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFogSunColor;
out vec4 vColor;
out vec2 vLight;  // x: the normal's cosine to the sun, y: its upward part
out vec2 vFog;    // x: how much of the surface shows through the fog, y: how much it looks sunward
#if SHADOWS
uniform mat4 uShadowMatrix;         // world to the shadow map: xy its texture space, z depth 0..1
uniform float uShadowNormalOffset;  // metres along the normal, against self-shadowing
out vec3 vShadow;
#endif
#if TEXTURED
out vec2 vUv;
#endif
void main() {
    mat4 m = uBones[clamp(int(aBone + 0.5), 0, uLastBone)];
    vec4 w = m * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(m) * aNormal);
    vec3 toVertex = w.xyz - uCameraPosition;
    float d = length(toVertex);
    float keep = 1.0;
    if (uFog.x > 0.5) {
        if (uFog.x < 1.5) keep = clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-3), 0.0, 1.0);
        else if (uFog.x < 2.5) keep = exp(-uFog.y * d);
        else keep = exp(-(uFog.y * d) * (uFog.y * d));
    }
    float sunward = pow(max(dot(toVertex, -uSunDirection) / max(d, 1e-3), 0.0), uFogSunSpread);
    vColor = aColor;
    vLight = vec2(dot(n, -uSunDirection), n.y);
    vFog = vec2(keep, sunward);
#if GRADED
    vec4 c = aColor * uTint;
    if (uMode == 0) c.rgb = c.rgb * (uAmbient * (0.8 + 0.2 * n.y) + uSunColor * max(vLight.x, 0.0)) + uEmission;
    if (uMode == 4) c = uTint;
    else if (uMode == 3) c.rgb *= keep;
    else c.rgb = mix(mix(uFogColor, uFogSunColor, sunward), c.rgb, keep);
    if (uMode < 2 || uMode == 4) c.a = 1.0;
    vColor = vec4(Grade(c.rgb), c.a);
#endif
#if SHADOWS
    vShadow = (uShadowMatrix * vec4(w.xyz + n * uShadowNormalOffset, 1.0)).xyz;
    vShadow.z = min(vShadow.z, 1.0);  // beyond the map's depth: lit unless something stands over it
#endif
#if TEXTURED
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
#endif
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec4 vColor;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
in vec2 vLight;
in vec2 vFog;
uniform vec3 uEmission;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#if SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
uniform vec4 uTint;
uniform int uMode;
uniform vec3 uFogColor;
uniform vec3 uFogSunColor;
void main() {
#if TEXTURED
    vec4 picture = texture(uTexture, vUv);
#else
    vec4 picture = vec4(1.0);
#endif
#if GRADED
    // The vertices have worked out the colour.
    fragColor = vColor * picture;
#else
    vec4 c = picture * vColor * uTint;
    float side = gl_FrontFacing ? 1.0 : -1.0;
    float sun = max(side * vLight.x, 0.0);
#if SHADOWS
    // One filtered tap: the driver compares the four texels round the point and blends the results,
    // so that an edge is a texel wide, not a stair. (Every further tap costs a software rasterizer as
    // much again.) Outside the map the sun is unobstructed: its border compares as far away.
    sun *= 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vShadow));
#endif
    vec3 lit = c.rgb * (uAmbient * (0.8 + 0.2 * side * vLight.y) + uSunColor * sun) + uEmission;
    if (uMode == 0) c.rgb = lit;
    if (uMode == 4) c = uTint;
    else if (uMode == 3) c.rgb *= vFog.x;
    else c.rgb = mix(mix(uFogColor, uFogSunColor, vFog.y), c.rgb, vFog.x);
    if (uMode < 2 || uMode == 4) c.a = 1.0;
    fragColor = c;
#endif
}
)";

// The sun's shadow map: depth alone, the bones as in kMeshVertex.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in float aBone;
uniform mat4 uLightViewProj;
uniform mat4 uBones[32];
uniform int uLastBone;
void main() {
    gl_Position = uLightViewProj * (uBones[clamp(int(aBone + 0.5), 0, uLastBone)] * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky behind everything: the view ray of each corner is worked out per vertex (it interpolates
// exactly across the screen), the gradient, haze, sun and clouds per pixel.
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

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uHaze;     // the fog's colour, and towards the sun its sunlit colour
uniform vec3 uHazeSun;
uniform float uHazeSpread;
uniform float uHazeAmount;  // 0 without fog
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform bool uSunDisc;
uniform bool uClouds;
uniform sampler2D uCloudMap;
uniform float uCloudScale;
uniform vec3 uCloudColor;
uniform vec2 uCloudOffset;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float up = dir.y;
    float toSun = max(dot(dir, -uSunDirection), 0.0);
    // From the horizon colour towards the zenith above it and the ground colour below it.
    vec3 c = mix(uHorizon, up >= 0.0 ? uTop : uGround, sqrt(abs(up)));
    if (uClouds && up > 0.02) {
        // A layer high above: the picture's alpha is the cover, thinning into the haze far off.
        vec2 uv = dir.xz / (up + 0.08) * uCloudScale + uCloudOffset;
        vec4 cloud = texture(uCloudMap, uv);
        float cover = cloud.a * smoothstep(0.02, 0.25, up);
        vec3 lit = uCloudColor * cloud.rgb * (0.82 + 0.3 * toSun);
        c = mix(c, lit, cover);
    }
    // The haze band: the fog's colours at the horizon, so that far land fades into the sky.
    vec3 haze = mix(uHaze, uHazeSun, pow(toSun, uHazeSpread));
    c = mix(c, haze, uHazeAmount * (1.0 - smoothstep(0.0, 0.22, abs(up))));
    if (uSunDisc) {
        float g = toSun * toSun; g *= g; g *= g; g *= g; g *= g; g *= g;  // toSun^64
        c += uSunColor * (smoothstep(0.9990, 0.9996, toSun) * 0.8 + g * 0.25);
    }
#if GRADE
    c = Grade(c);
#endif
    fragColor = vec4(c, 1.0);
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
