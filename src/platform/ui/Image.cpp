/*
 * Turns an image's settings into textured quads or a fan of triangles in the mesh. Populate sets
 * the texture, then takes one of three paths: the nine-slice, which returns early, a full quad, or
 * a partial fill. Aspect fitting shrinks the rectangle before the last two, so a fill trims the
 * fitted rectangle and not the whole element. A Sliced image without a sprite or border falls
 * through to the full quad.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rl {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// The point of the square [0,1]^2 seen from its centre at `degrees` (counter-clockwise from +x).
glm::vec2 SquarePoint(float degrees) {
    const float a = degrees * kPi / 180.0f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component pushes the direction out to the square's edge: at 45
    // degrees t is 1.414 and the point is the corner (1, 1), at 0 degrees it is (1, 0.5). That
    // component is at least 0.707, so the division is defined.
    const float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::clamp(d * t * 0.5f + glm::vec2(0.5f), glm::vec2(0), glm::vec2(1));
}

void AddRadial(UiMesh& mesh, const UiRect& r, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& col, float fill,
               int origin, bool clockwise) {
    static constexpr float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = 360.0f * fill * (clockwise ? -1.0f : 1.0f);
    const float end = start + sweep;
    std::vector<float> angles{start};
    // Square corners strictly inside the sweep, in sweep order.
    std::vector<float> corners;
    // Starts of 0 to 270 with a sweep of up to 360 either way span -360 to 630; these corners run
    // from -675 to 765 and cover it.
    for (int k = -8; k <= 8; ++k) {
        const float c = 45.0f + 90.0f * static_cast<float>(k);
        if (std::min(start, end) < c && c < std::max(start, end)) corners.push_back(c);
    }
    // The fan needs its corners in sweep order. Origin 2, clockwise, fill 0.25 gives angles 90,
    // 45, 0: top middle, top-right corner, right middle, so two triangles.
    if (clockwise)
        std::sort(corners.rbegin(), corners.rend());
    else
        std::sort(corners.begin(), corners.end());
    angles.insert(angles.end(), corners.begin(), corners.end());
    angles.push_back(end);
    auto vertex = [&](glm::vec2 n) {
        return mesh.AddVertex(r.min() + n * r.size(), uv0 + n * (uv1 - uv0), col);
    };
    const std::uint32_t centre = vertex(glm::vec2(0.5f));
    std::uint32_t prev = vertex(SquarePoint(angles[0]));
    for (std::size_t i = 1; i < angles.size(); ++i) {
        const std::uint32_t next = vertex(SquarePoint(angles[i]));
        mesh.AddTriangle(centre, prev, next);
        prev = next;
    }
}

}  // namespace

void Image::Populate(UiMesh& mesh, const UiRect& rect, const glm::vec4& modulate) const {
    const glm::vec4 col = color * modulate;
    const Sprite* sp = sprite.get();
    mesh.SetTexture(sp ? sp->texture : nullptr);
    glm::vec2 uv0 = sp ? sp->uvMin() : glm::vec2(0);
    glm::vec2 uv1 = sp ? sp->uvMax() : glm::vec2(1);
    UiRect r = rect;

    if (type == Type::Sliced && sp && sp->border != glm::vec4(0)) {
        const float unit = sp->pixelsPerUnit > 0 ? 100.0f / sp->pixelsPerUnit : 1.0f;
        glm::vec4 b = sp->border * unit;  // left, bottom, right, top in units
        // Borders wider than the rectangle shrink together: 30 and 10 in a width of 20 become 15
        // and 5. The texture coordinates below use the unscaled border, so the corner art is
        // squeezed, not cropped.
        const float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
        const float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
        b.x *= sx;
        b.z *= sx;
        b.y *= sy;
        b.w *= sy;
        const float texW = sp->texture ? static_cast<float>(sp->texture->width) : 1.0f;
        const float texH = sp->texture ? static_cast<float>(sp->texture->height) : 1.0f;
        const float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
        const float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
        const float us[4] = {uv0.x, uv0.x + sp->border.x / texW, uv1.x - sp->border.z / texW, uv1.x};
        const float vs[4] = {uv0.y, uv0.y + sp->border.y / texH, uv1.y - sp->border.w / texH, uv1.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                // Skips cells without area, such as the middle column when the borders use up the
                // width.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                             col);
            }
        return;
    }

    if (preserveAspect && sp && sp->rect.width > 0 && sp->rect.height > 0 && r.width > 0 && r.height > 0) {
        // The rectangle is relative to the pivot, so its minimum is -pivot * size and this
        // recovers the pivot. With a square sprite in 200 x 100 and pivot 0.5, x goes from -100 to
        // -50 and the width to 100.
        const glm::vec2 pivot = -r.min() / r.size();
        const float spriteAspect = sp->rect.width / sp->rect.height;
        if (spriteAspect > r.width / r.height) {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }

    if (type != Type::Filled || fillAmount_ >= 1) {
        mesh.AddQuad(r.min(), r.max(), uv0, uv1, col);
        return;
    }
    const float f = fillAmount_;
    if (f <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
            glm::vec2 mn = r.min(), mx = r.max();
            // The texture coordinates are trimmed by the same fraction as the quad, so the picture
            // is cut off and not compressed.
            if (fillOrigin == 1) {
                mn[axis] = mx[axis] - r.size()[axis] * f;
                uv0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * f;
            } else {
                mx[axis] = mn[axis] + r.size()[axis] * f;
                uv1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
            }
            mesh.AddQuad(mn, mx, uv0, uv1, col);
            break;
        }
        case FillMethod::Radial360:
            AddRadial(mesh, r, uv0, uv1, col, f, fillOrigin, fillClockwise);
            break;
    }
}

}  // namespace rl
