#pragma once
// A camera's colour grading (ColorGrading) as the mesh programs (per vertex) and the sky (per pixel)
// apply it: every colour the camera draws is graded as it is drawn, so the effect costs no copy of the
// image and no pass of its own. Flat surfaces and the sky come out as ColorGrading::Apply says; blended
// ones are graded before they blend.
#include <epoxy/gl.h>

namespace rl {

class Camera;
class ColorGrading;

namespace gl {

class Resources;

// Texture unit of the grading palette.
inline constexpr int kPaletteUnit = 2;

class GradingUniforms {
public:
    // Finds the grading uniforms of a program that holds kGradeFunction.
    void Locate(GLuint program);
    // The grading to apply (nullptr: none); binds the palette to kPaletteUnit.
    void Set(const ColorGrading* grading, Resources& resources) const;

    // The grading of a camera, if it has one that is on.
    static const ColorGrading* Of(const Camera& cam);
    static bool UsesPalette(const ColorGrading& g);

private:
    GLint usePalette_ = -1, lift_ = -1, inverseGamma_ = -1, gain_ = -1, contrast_ = -1, saturation_ = -1,
          tint_ = -1, palette_ = -1, paletteBlend_ = -1, paletteWeights_ = -1;
};

}  // namespace gl
}  // namespace rl
