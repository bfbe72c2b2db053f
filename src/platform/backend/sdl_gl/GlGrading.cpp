/*
 * Turns a camera's grading component into uniform values and a bound palette texture. Locate must
 * have looked up the locations in a linked program first, and Set writes to whichever program is
 * current, so that same program must be in use when it is called.
 */
#include "platform/backend/sdl_gl/GlGrading.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/sdl_gl/GlResources.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"

namespace rl::gl {

void GradingUniforms::Locate(GLuint p) {
    usePalette_ = glGetUniformLocation(p, "uGradeUsePalette");
    lift_ = glGetUniformLocation(p, "uGradeLift");
    inverseGamma_ = glGetUniformLocation(p, "uGradeInverseGamma");
    gain_ = glGetUniformLocation(p, "uGradeGain");
    contrast_ = glGetUniformLocation(p, "uGradeContrast");
    saturation_ = glGetUniformLocation(p, "uGradeSaturation");
    tint_ = glGetUniformLocation(p, "uGradeTint");
    palette_ = glGetUniformLocation(p, "uGradePalette");
    paletteBlend_ = glGetUniformLocation(p, "uGradePaletteBlend");
    paletteWeights_ = glGetUniformLocation(p, "uGradePaletteWeights");
}

const ColorGrading* GradingUniforms::Of(const Camera& cam) {
    const ColorGrading* g = cam.GetComponent<ColorGrading>();
    return g && g->isActiveAndEnabled() ? g : nullptr;
}

bool GradingUniforms::UsesPalette(const ColorGrading& g) {
    return g.palette && g.palette->width > 0;
}

void GradingUniforms::Set(const ColorGrading* g, Resources& resources) const {
    // Written even without grading, since a sampler left alone would read unit 0.
    glUniform1i(palette_, kPaletteUnit);
    if (!g) return;
    glUniform3fv(lift_, 1, glm::value_ptr(g->lift));
    // The floor keeps the division finite: a gamma of 2 uploads 0.5, a gamma of 0 uploads 1000.
    const glm::vec3 inverseGamma = 1.0f / glm::max(g->gamma, glm::vec3(1e-3f));
    glUniform3fv(inverseGamma_, 1, glm::value_ptr(inverseGamma));
    glUniform3fv(gain_, 1, glm::value_ptr(g->gain));
    glUniform1f(contrast_, g->contrast);
    glUniform1f(saturation_, g->saturation);
    glUniform3fv(tint_, 1, glm::value_ptr(glm::vec3(g->tint)));
    const bool usePalette = UsesPalette(*g);
    glUniform1i(usePalette_, usePalette ? 1 : 0);
    glUniform1f(paletteBlend_, g->paletteBlend);
    glUniform3fv(paletteWeights_, 1, glm::value_ptr(g->paletteWeights));
    glActiveTexture(GL_TEXTURE0 + kPaletteUnit);
    // Without a palette the white texture takes the unit, so a palette from an earlier call does
    // not stay bound.
    glBindTexture(GL_TEXTURE_2D, usePalette ? resources.TextureFor(g->palette.get()) : resources.white());
    // The palette is a ramp: clamp at its ends and never blend mip levels.
    if (usePalette) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Back to unit 0, so that a later bind does not replace the palette.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace rl::gl
