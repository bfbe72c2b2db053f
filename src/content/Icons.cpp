/*
 * Draws the game's icons and scope overlays in code. A shape is a function giving the signed
 * distance from a point to its edge; small helpers join, cut and band such distances, and a
 * Picture paints them layer over layer with soft edges, so the order of the paint calls decides
 * what covers what. Finish spreads colour into the clear pixels and turns the result into a
 * sprite. The public functions at the end hold their sprites in function-local statics. The icons
 * other than the knob first go through Kept, which reads the picture from AssetCache or draws and
 * stores it, while the reticle parts are redrawn when the screen size asked for changes.
 */
#include "content/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/device/AssetCache.h"
#include "platform/render/Texture.h"
#include "progress/Keys.h"

namespace rl::icons {
namespace {

using glm::vec2;
using glm::vec3;

// Shapes are given in units of the picture's height, so this sets the sharpness and not the
// layout: at 128, one pixel is 1/128 or about 0.0078 units.
constexpr int kSize = 128;  // pixels of a square icon
constexpr float kPi = 3.14159265358979f;
// On a 128 pixel icon this is 0.035 * 128, about 4.5 pixels.
constexpr float kOutline = 0.035f;  // units of the dark edge round the tinted icons
const vec3 kInk{0.07f, 0.07f, 0.07f};

vec3 Grey(float v) {
    return vec3(v);
}

// ---- shapes: signed distances in picture units (the picture's height is 1), negative inside

float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

// A box of half size `half` with corners rounded by `r`.
float Box(vec2 p, vec2 c, vec2 half, float r = 0) {
    // Pulling the box in by r and subtracting r at the end rounds the corners without making the
    // box larger. With half.x 0.2 and r 0.05, a point 0.2 to the side gives q.x = 0.05, and 0.05 -
    // 0.05 = 0: still on the edge.
    const vec2 q = glm::abs(p - c) - half + vec2(r);
    // The first term measures points outside the pulled-in box, the second those inside it, where
    // the length is 0. Without the second the distance would stop falling at -r, and deep points
    // would look close to the edge.
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// An ellipse (an approximation that is exact on the axes: good enough for a one-pixel edge).
float Ellipse(vec2 p, vec2 c, vec2 radii) {
    // Scaling by the smaller radius keeps the result from changing faster than the point moves,
    // which ForEachCovered relies on when it judges a whole block by its middle.
    return (glm::length((p - c) / radii) - 1) * std::min(radii.x, radii.y);
}

// A line from a to b, `r` thick on each side, with round ends.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // How far along the line the nearest point lies, from 0 at a to 1 at b; the clamp is what
    // makes the ends round. The two ends must differ, since equal ones divide 0 by 0.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Any simple polygon.
float Polygon(vec2 p, std::span<const vec2> v) {
    // Works in squared distances and takes a single root at the end, as the nearest edge is the
    // same either way. At least one point is needed, because v[0] is read before the loop.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    // j trails i by one and starts at the last point, so the first pass handles the edge that
    // closes the outline. Callers need not repeat the first point.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        // A repeated point gives an edge of no length and a NaN here. As d is the first argument,
        // std::min keeps it when the comparison with NaN fails, so such an edge adds nothing;
        // DrawShield's outline has one at (0.5, 0.06). Swapping the arguments would let the NaN
        // through.
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Flips the sign for each edge crossed by a level ray from the point to one side: the
        // first case is an edge running one way up the picture, the second the other way. An odd
        // number of flips means inside, so the points may be listed in either direction.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Lets callers write the points in braces. The span is used only during the call, while the list's
// array still exists.
float Polygon(vec2 p, std::initializer_list<vec2> v) {
    return Polygon(p, std::span<const vec2>(v.begin(), v.size()));
}

// The band `halfWidth` either side of a shape's edge.
float Ring(float d, float halfWidth) {
    // Adding to d first moves the band inwards: Ring(shape + 0.05, 0.012) is a band 0.024 wide
    // whose middle runs 0.05 inside the shape's edge.
    return std::abs(d) - halfWidth;
}
float Union(float a, float b) {
    // The nearer edge wins, so a point is inside when it is inside either shape. A loop that
    // collects shapes starts from 1e9, which any real distance beats.
    return std::min(a, b);
}
float Both(float a, float b) {
    // Inside only where both are negative. Many callers pass a half-plane as one side: 0.46f - p.y
    // is negative above y = 0.46 and so keeps the upper part of a shape.
    return std::max(a, b);
}
float Cut(float a, float b) {
    // Negating b swaps its inside and outside, so this is Both of a and everything that is not b.
    return std::max(a, -b);
}

// The point that, seen by a shape drawn upright, turns the shape `degrees` counter-clockwise about c.
vec2 Turn(vec2 p, vec2 c, float degrees) {
    // The point goes round the opposite way, which makes the shape appear to turn by `degrees`.
    // For 90, a point straight above c is looked up to the right of c, so the upright shape's
    // right side shows at the top. Turning by the negated angle undoes it.
    const float a = -degrees * kPi / 180;
    const vec2 d = p - c;
    return c + vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

vec2 Direction(float degrees) {
    // 0 degrees is to the right and 90 is up, as y grows upwards in these drawings.
    return {std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)};
}

// A star of `points` points, one of them at `rotation` degrees.
std::vector<vec2> StarPoints(vec2 c, float outer, float inner, int points, float rotation = 90) {
    std::vector<vec2> v;
    // Outer and inner corners alternate at steps of 180 / points degrees. Five points give ten
    // corners 36 degrees apart: outer at 90, inner at 126, outer at 162 and so on.
    for (int i = 0; i < points * 2; ++i)
        v.push_back(c + Direction(rotation + 180.0f * static_cast<float>(i) / static_cast<float>(points)) *
                            (i % 2 == 0 ? outer : inner));
    return v;
}

// Points along the quadratic curve a → (b) → c, ends included.
std::vector<vec2> Curve(vec2 a, vec2 b, vec2 c, int steps) {
    std::vector<vec2> v;
    // Gives steps + 1 points, and t is exactly 0 and 1 at the ends, so a and c come out unchanged.
    // `steps` must be at least 1.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        v.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c);
    }
    return v;
}

// The classic heart with its tip at the origin, about 1.2 wide and 1.1 high.
float HeartShape(vec2 p) {
    // The heart is the same on both sides, so only the right half is worked out.
    p.x = std::abs(p.x);
    // Above the line x + y = 1 the nearest edge is the round lobe, a circle of radius 0.354 about
    // (0.25, 0.75).
    if (p.y + p.x > 1) return glm::length(p - vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4;
    // Below that line the nearest edge is either the notch at (0, 1) or the straight side along x
    // = y, onto which b measures. For (0, 0.5) the squares are 0.25 and 0.125, so the side wins at
    // 0.354.
    const vec2 a = p - vec2(0, 1), b = p - 0.5f * std::max(p.x + p.y, 0.0f);
    // Points with x below y lie inside, hence the negative sign.
    return std::sqrt(std::min(glm::dot(a, a), glm::dot(b, b))) * (p.x - p.y < 0 ? -1.0f : 1.0f);
}

// ---- the picture being drawn

// Straight RGBA pixels in 0…1, painted layer over layer.
class Picture {
public:
    Picture(int width, int height)
        : w_(width), h_(height), px_(static_cast<std::size_t>(width * height), glm::vec4(0)) {}

    // Paints `colour(p)` over the shape, with the shape's anti-aliased coverage times `alpha`.
    template <class Shape, class Colour>
    void Shade(const Shape& shape, const Colour& colour, float alpha = 1) {
        // Composites the new layer over the old one.
        ForEachCovered(shape, [&](glm::vec4& d, vec2 p, float coverage) {
            const float c = coverage * alpha;
            // Cannot be 0 here while alpha is above 0, because ForEachCovered passes on only
            // coverage above 0; the division on the next line depends on that.
            const float a = c + d.w * (1 - c);
            // Colours are stored without being multiplied by their alpha, so the blend weights
            // them and divides by the new alpha. Half coverage over a clear pixel gives alpha 0.5
            // with the full colour, not a darkened one.
            const vec3 rgb = (vec3(colour(p)) * c + vec3(d) * d.w * (1 - c)) / a;
            d = glm::vec4(rgb, a);
        });
    }
    template <class Shape>
    void Fill(const Shape& shape, vec3 colour, float alpha = 1) {
        Shade(
            shape, [colour](vec2) { return colour; }, alpha);
    }
    // A dark edge `width` units wide round the shape (painted first, under it).
    template <class Shape>
    void Outline(const Shape& shape, float width = kOutline, float alpha = 0.9f) {
        // Taking `width` off the distance moves the edge outwards by that much. The whole grown
        // shape is inked, not just a rim, so the caller must paint the shape itself afterwards.
        Fill([&](vec2 p) { return shape(p) - width; }, kInk, alpha);
    }
    // Sets every pixel to `rgba(p)`, over whatever was there.
    template <class Colour>
    void Paint(const Colour& rgba) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) px_[static_cast<std::size_t>(y * w_ + x)] = rgba(Point(x, y));
    }
    // Clears the shape through every layer painted so far.
    template <class Shape>
    void Erase(const Shape& shape) {
        // Only the alpha drops and the colour stays. Layers painted later can still cover the
        // hole, as the dog tag's beads do.
        ForEachCovered(shape, [](glm::vec4& d, vec2, float coverage) { d.w *= 1 - coverage; });
    }

    // Makes the sprite from the finished pixels, under the name given to both texture and sprite.
    // Call it last, as it also changes the clear pixels of the picture.
    SpritePtr Finish(const std::string& name) {
        BleedColour();
        TexturePtr t = Texture::Solid(w_, h_, 0x00000000u, name);
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                // Shading can go slightly past 1, as on the gold coin's face. The clamp keeps each
                // channel within its byte, since a larger value would spill into the channel next
                // to it.
                const glm::vec4 c = glm::clamp(px_[static_cast<std::size_t>(y * w_ + x)], 0.0f, 1.0f);
                // Adding 0.5 before the cut to a whole number rounds to the nearest: 0.5 becomes
                // 128.
                auto byte = [](float v) { return static_cast<std::uint32_t>(v * 255 + 0.5f); };
                // Red takes the highest byte and alpha the lowest.
                t->SetPixel(x, y, byte(c.x) << 24 | byte(c.y) << 16 | byte(c.z) << 8 | byte(c.w));
            }
        }
        // Comes after the last SetPixel, so that it covers the finished pixels; ReadKept keeps the
        // same order.
        t->Touch();
        return Sprite::FromTexture(t, name);
    }

private:
    // Calls `paint(pixel, point, coverage)` for every pixel the shape covers. A block of pixels is
    // passed over whole, or painted whole, on the distance at its middle: every shape here changes its
    // distance no faster than the point moves, so a block's pixels differ from its middle by at most
    // half the block's diagonal.
    template <class Shape, class Paint>
    void ForEachCovered(const Shape& shape, const Paint& paint) {
        constexpr int kBlock = 8;
        // 0.75 * 8 + 1 is 7 pixels. The farthest pixel centre lies 3.5 * 1.414, about 4.95 pixels,
        // from the block's middle, and the soft edge reaches half a pixel more, so 7 leaves room
        // to spare. A shape whose distance changes faster than the point moves would break this
        // and lose parts of its edge.
        const float margin =
            (0.75f * kBlock + 1) / static_cast<float>(h_);  // units: half a diagonal and more
        for (int by = 0; by < h_; by += kBlock) {
            for (int bx = 0; bx < w_; bx += kBlock) {
                // At the right and top borders a block may stick out of the picture. Its middle is
                // still that of a full block, so the margin holds for the pixels that exist.
                const vec2 middle{(static_cast<float>(bx) + kBlock * 0.5f) / static_cast<float>(h_),
                                  (static_cast<float>(by) + kBlock * 0.5f) / static_cast<float>(h_)};
                const float d = shape(middle);
                if (d > margin) continue;  // wholly outside
                // Deep inside, the coverage is 1 for the whole block, and the shape is not
                // evaluated again for each pixel.
                const bool inside = d < -margin;
                for (int y = by; y < std::min(by + kBlock, h_); ++y) {
                    for (int x = bx; x < std::min(bx + kBlock, w_); ++x) {
                        const vec2 p = Point(x, y);
                        const float c = inside ? 1.0f : Coverage(shape(p));
                        if (c > 0) paint(px_[static_cast<std::size_t>(y * w_ + x)], p, c);
                    }
                }
            }
        }
    }

    vec2 Point(int x, int y) const {
        // The centre of the pixel. Both axes are divided by the height, so units are square and a
        // wide picture simply runs past 1: the rifle's, 320 by 128, is 2.5 units wide.
        return {(static_cast<float>(x) + 0.5f) / static_cast<float>(h_),
                (static_cast<float>(y) + 0.5f) / static_cast<float>(h_)};
    }
    // Of a pixel whose centre is `d` units from the edge: a one-pixel ramp across the edge.
    float Coverage(float d) const { return std::clamp(0.5f - d * static_cast<float>(h_), 0.0f, 1.0f); }

    // Gives the clear pixels the colour of their painted neighbours, wave by wave outwards from the
    // picture, so that filtering and mipmaps do not pull a dark or white fringe into the edges.
    void BleedColour() {
        const std::size_t n = px_.size();
        // 0 is a clear pixel, 1 one whose colour can be used, 2 one already queued for the next
        // wave.
        std::vector<std::uint8_t> known(n);
        for (std::size_t i = 0; i < n; ++i) known[i] = px_[i].w > 0;
        auto neighbours = [this](std::size_t i, auto&& visit) {
            // The border tests also stop x = 0 from reaching back to the last pixel of the row
            // before it.
            const int x = static_cast<int>(i) % w_, y = static_cast<int>(i) / w_;
            if (x > 0) visit(i - 1);
            if (x + 1 < w_) visit(i + 1);
            if (y > 0) visit(i - static_cast<std::size_t>(w_));
            if (y + 1 < h_) visit(i + static_cast<std::size_t>(w_));
        };
        // The first wave is made of the clear pixels that touch a painted one. A picture with
        // nothing painted gives an empty wave, and the loop below does not run.
        std::vector<std::size_t> wave;
        for (std::size_t i = 0; i < n; ++i) {
            if (known[i]) continue;
            bool beside = false;
            neighbours(i, [&](std::size_t j) { beside = beside || known[j] == 1; });
            if (beside) wave.push_back(i);
        }
        // Colour spreads at most 16 pixels outwards; clear pixels farther away keep what they had.
        for (int pass = 0; pass < 16 && !wave.empty(); ++pass) {
            for (const std::size_t i : wave) {
                vec3 sum(0);
                int count = 0;
                neighbours(i, [&](std::size_t j) {
                    // Pixels of the present wave are not yet marked 1, so they do not feed each
                    // other and the result does not depend on their order.
                    if (known[j] != 1) return;
                    sum += vec3(px_[j]);
                    ++count;
                });
                // `count` is at least 1, because a pixel enters a wave only by touching one that
                // is marked 1 by now. Alpha stays 0, so the picture looks the same at full size.
                px_[i] = glm::vec4(sum / static_cast<float>(count), 0);
            }
            std::vector<std::size_t> next;
            // The whole wave is marked before its neighbours are gathered; otherwise pixels of
            // this wave could be queued again by the ones beside them.
            for (const std::size_t i : wave) known[i] = 1;
            for (const std::size_t i : wave)
                neighbours(i, [&](std::size_t j) {
                    if (known[j] == 0) {
                        // Marking on queueing keeps a pixel with several neighbours in the wave
                        // from being added more than once.
                        known[j] = 2;  // queued
                        next.push_back(j);
                    }
                });
            wave = std::move(next);
        }
    }

    int w_, h_;
    // Row by row, w_ pixels to a row, starting with the row at y = 0; new pictures are fully
    // clear.
    std::vector<glm::vec4> px_;
};

// ---- tinted icons

SpritePtr DrawSkull() {
    Picture pic(kSize, kSize);
    auto head = [](vec2 p) {
        return Union(Circle(p, {0.5f, 0.6f}, 0.34f), Box(p, {0.5f, 0.3f}, {0.19f, 0.13f}, 0.07f));
    };
    pic.Outline(head);
    // Slightly brighter towards the top: 0.8 at the bottom of the picture and 1 at its top.
    pic.Shade(head, [](vec2 p) { return Grey(0.8f + 0.2f * p.y); });
    pic.Fill(
        [](vec2 p) {
            return Union(Ellipse(p, {0.36f, 0.55f}, {0.1f, 0.09f}),
                         Ellipse(p, {0.64f, 0.55f}, {0.1f, 0.09f}));
        },
        Grey(0.1f));
    pic.Fill(
        [](vec2 p) {
            // Taking 0.01 off the distance grows the triangle a little and rounds its corners; the
            // same is done to many polygons here.
            return Polygon(p, {{0.5f, 0.45f}, {0.455f, 0.365f}, {0.545f, 0.365f}}) - 0.01f;
        },
        Grey(0.1f));
    pic.Fill(
        [](vec2 p) {
            float d = Segment(p, {0.36f, 0.29f}, {0.64f, 0.29f}, 0.012f);
            // Three upright strokes hang from the level one, joined in one shape so that the
            // overlaps are not painted twice.
            for (float x : {0.42f, 0.5f, 0.58f}) d = Union(d, Segment(p, {x, 0.19f}, {x, 0.29f}, 0.012f));
            return d;
        },
        Grey(0.3f));
    return pic.Finish("ikonaLebka");
}

SpritePtr DrawGoldCoin() {
    Picture pic(kSize, kSize);
    const vec2 c{0.5f, 0.5f};
    pic.Outline([&](vec2 p) { return Circle(p, c, 0.44f); });
    pic.Fill([&](vec2 p) { return Circle(p, c, 0.44f); }, Grey(0.68f));
    // The face is smaller than the coin, 0.365 against 0.44, and leaves a darker rim 0.075 wide.
    // It gets lighter towards the upper left.
    pic.Shade([&](vec2 p) { return Circle(p, c, 0.365f); },
              [](vec2 p) { return Grey(0.9f + 0.1f * (p.y - p.x + 0.5f)); });
    pic.Fill([&](vec2 p) { return Ring(Circle(p, c, 0.305f), 0.014f); }, Grey(0.72f));
    const std::vector<vec2> star = StarPoints(c + vec2(0, -0.01f), 0.2f, 0.085f, 5);
    pic.Fill([&](vec2 p) { return Polygon(p, star); }, Grey(0.66f));
    return pic.Finish("ikonaZlato");
}

SpritePtr DrawDogTag() {
    Picture pic(kSize, kSize);
    const vec2 c{0.58f, 0.43f};
    const float tilt = -14;
    auto tag = [&](vec2 p) { return Box(Turn(p, c, tilt), c, {0.24f, 0.34f}, 0.11f); };
    // `tag` looks points up through Turn with the tilt, so a place on the tag goes back to the
    // picture through the opposite turn. (0, 0.23) above the middle lands at about (0.056, 0.223)
    // from it, to the right as the tag leans clockwise.
    const vec2 hole = Turn(c + vec2(0, 0.23f), c, -tilt);  // the hole turned with the tag
    // Nine steps give ten beads, the first right in the hole.
    const std::vector<vec2> chain = Curve(hole, {0.42f, 0.98f}, {0.1f, 0.8f}, 9);
    auto beads = [&](vec2 p, float r) {
        float d = 1e9f;
        for (const vec2& b : chain) d = Union(d, Circle(p, b, r));
        return d;
    };
    pic.Outline(tag);
    pic.Fill(tag, Grey(0.92f));
    pic.Fill([&](vec2 p) { return Ring(tag(p) + 0.045f, 0.011f); }, Grey(0.66f));
    pic.Fill(
        [&](vec2 p) {
            // The point in the tag's own upright frame, measured from its middle, so that the
            // three lines lean with the tag.
            const vec2 q = Turn(p, c, tilt) - c;
            return Union(Union(Segment(q, {-0.12f, 0.04f}, {0.12f, 0.04f}, 0.02f),
                               Segment(q, {-0.12f, -0.07f}, {0.09f, -0.07f}, 0.02f)),
                         Segment(q, {-0.12f, -0.18f}, {0.03f, -0.18f}, 0.02f));
        },
        Grey(0.6f));
    pic.Fill([&](vec2 p) { return Circle(p, hole, 0.058f); }, Grey(0.62f));
    // Must come after the tag's layers, which it cuts through together with their dark edge, and
    // before the beads, which are to show across the hole.
    pic.Erase([&](vec2 p) { return Circle(p, hole, 0.042f); });
    // The dark discs of the whole chain go down before the light ones. Done bead by bead, each
    // dark edge would cover part of the bead before it.
    pic.Fill([&](vec2 p) { return beads(p, 0.042f); }, kInk, 0.9f);
    pic.Fill([&](vec2 p) { return beads(p, 0.026f); }, Grey(0.86f));
    return pic.Finish("ikonaDogtag");
}

// The rocket's colours: tinted (greys) or coloured.
struct RocketPaint {
    vec3 body, nose, fins, window, stripe, flameOuter, flameInner;
};

SpritePtr DrawRocket(const RocketPaint& paint, const std::string& name) {
    Picture pic(kSize, kSize);
    // Drawn upright about the origin, then turned to fly up and to the right.
    auto local = [](vec2 p) { return Turn(p, {0.5f, 0.5f}, -45) - vec2(0.5f, 0.5f) + vec2(0, 0.06f); };
    auto body = [&](vec2 p) {
        const vec2 l = local(p);
        return Segment(l, {0, -0.2f}, {0, 0.16f}, 0.088f);
    };
    auto nose = [&](vec2 p) {
        const vec2 l = local(p);
        // The overlap of two circles makes the pointed arch. At y = 0.16 it is 0.288 - 0.2 = 0.088
        // to each side, the same as the hull, so the two join without a step; the tip is at about
        // y = 0.367. The last term cuts off what lies below the joint.
        return Both(Both(Circle(l, {0.2f, 0.16f}, 0.288f), Circle(l, {-0.2f, 0.16f}, 0.288f)), 0.16f - l.y);
    };
    auto fins = [&](vec2 p) {
        vec2 l = local(p);
        // Mirrors the point, so that one polygon serves for both fins.
        l.x = std::abs(l.x);
        return Polygon(l, {{0.07f, -0.06f}, {0.2f, -0.24f}, {0.2f, -0.33f}, {0.07f, -0.23f}}) - 0.01f;
    };
    auto nozzle = [&](vec2 p) { return Box(local(p), {0, -0.28f}, {0.055f, 0.035f}, 0.01f); };
    // `s` scales the flame about its root at y = -0.36: the tip is at -0.52 for 1 and at -0.448
    // for 0.55, so the inner flame sits within the outer.
    auto flame = [&](vec2 p, float s) {
        const vec2 l = local(p);
        return Union(Circle(l, {0, -0.36f}, 0.06f * s),
                     Polygon(l, {{-0.06f * s, -0.36f}, {0.06f * s, -0.36f}, {0, -0.36f - 0.16f * s}}));
    };
    auto whole = [&](vec2 p) { return Union(Union(body(p), nose(p)), Union(fins(p), nozzle(p))); };
    // One edge round the joined parts: separate outlines would draw ink between them. The flames
    // are painted next, so that fins and nozzle cover their upper end.
    pic.Outline([&](vec2 p) { return Union(whole(p), flame(p, 1)); });
    pic.Fill([&](vec2 p) { return flame(p, 1); }, paint.flameOuter);
    pic.Fill([&](vec2 p) { return flame(p, 0.55f); }, paint.flameInner);
    pic.Fill(fins, paint.fins);
    pic.Fill(nozzle, paint.fins);
    // Brightens from the axis to the left side, from 0.85 up to about 0.89 at the hull's edge.
    pic.Shade(body, [&](vec2 p) { return paint.body * (0.85f + 0.5f * std::max(0.0f, -local(p).x)); });
    pic.Fill(nose, paint.nose);
    // The box is wider than the hull, and Both trims it to the hull's side.
    pic.Fill([&](vec2 p) { return Both(Box(local(p), {0, 0.145f}, {0.1f, 0.018f}), body(p)); }, paint.stripe);
    pic.Fill([&](vec2 p) { return Circle(local(p), {0, 0.04f}, 0.038f); }, paint.window);
    return pic.Finish(name);
}

SpritePtr DrawWarning() {
    Picture pic(kSize, kSize);
    auto triangle = [](vec2 p) {
        return Polygon(p, {{0.5f, 0.84f}, {0.12f, 0.17f}, {0.88f, 0.17f}}) - 0.055f;
    };
    pic.Outline(triangle);
    pic.Fill(triangle, Grey(1));
    pic.Fill([&](vec2 p) { return Ring(triangle(p) + 0.05f, 0.012f); }, Grey(0.7f));
    // The exclamation mark, in ink: it stays dark whatever the tint.
    pic.Fill(
        [](vec2 p) {
            return Union(Segment(p, {0.5f, 0.63f}, {0.5f, 0.41f}, 0.048f), Circle(p, {0.5f, 0.29f}, 0.052f));
        },
        kInk);
    return pic.Finish("ikonaVarovani");
}

SpritePtr DrawHelmet() {
    Picture pic(kSize, kSize);
    // The circle's part above y = 0.46, where the brim covers the straight cut.
    auto dome = [](vec2 p) { return Both(Circle(p, {0.5f, 0.46f}, 0.36f), 0.46f - p.y); };
    auto brim = [](vec2 p) { return Box(p, {0.5f, 0.46f}, {0.43f, 0.05f}, 0.03f); };
    auto face = [](vec2 p) { return Box(p, {0.5f, 0.27f}, {0.2f, 0.17f}, 0.12f); };
    auto all = [&](vec2 p) { return Union(Union(dome(p), brim(p)), face(p)); };
    pic.Outline(all);
    // Painted before the dome and the brim, which then overlap its upper part.
    pic.Fill(face, Grey(0.55f));
    pic.Fill([](vec2 p) { return Box(p, {0.5f, 0.33f}, {0.15f, 0.035f}, 0.03f); }, Grey(0.2f));
    pic.Shade(dome, [](vec2 p) { return Grey(0.75f + 0.3f * (p.y - 0.46f)); });
    // The band is as wide as the picture and is trimmed to the dome.
    pic.Fill([&](vec2 p) { return Both(Box(p, {0.5f, 0.58f}, {0.5f, 0.025f}), dome(p)); }, Grey(0.62f));
    pic.Fill(brim, Grey(0.85f));
    return pic.Finish("ikonaHelma");
}

SpritePtr DrawStar() {
    Picture pic(kSize, kSize);
    const std::vector<vec2> outer = StarPoints({0.5f, 0.48f}, 0.46f, 0.19f, 5);
    const std::vector<vec2> inner = StarPoints({0.5f, 0.48f}, 0.27f, 0.11f, 5);
    auto star = [&](vec2 p) { return Polygon(p, outer) - 0.01f; };
    pic.Outline(star);
    pic.Fill(star, Grey(1));
    pic.Fill([&](vec2 p) { return Polygon(p, inner); }, Grey(0.78f));
    return pic.Finish("ikonaHvezda");
}

// An almond-shaped eye, corner to corner across the picture.
float Almond(vec2 p) {
    // The overlap of two circles of equal size, one centred low and one high. They meet at y =
    // 0.5, at x = 0.06 and 0.94, and the lids reach from y = 0.24 to 0.76.
    return Both(Circle(p, {0.5f, 0.2577f}, 0.5023f), Circle(p, {0.5f, 0.7423f}, 0.5023f));
}

SpritePtr DrawEye() {
    Picture pic(kSize, kSize);
    pic.Outline(Almond);
    pic.Fill(Almond, Grey(1));
    pic.Fill([](vec2 p) { return Both(Circle(p, {0.5f, 0.5f}, 0.19f), Almond(p)); }, Grey(0.5f));
    pic.Fill([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.085f); }, Grey(0.08f));
    // Painted last, so that the highlight lies over both iris and pupil.
    pic.Fill([](vec2 p) { return Circle(p, {0.56f, 0.56f}, 0.035f); }, Grey(1));
    return pic.Finish("ikonaOko");
}

SpritePtr DrawPointer(Pointing towards) {
    Picture pic(kSize, kSize);
    // Pointing left; the others are the same triangle turned.
    const float turn = towards == Pointing::Left ? 0.0f : towards == Pointing::Down ? 90.0f : 180.0f;
    pic.Fill(
        [&](vec2 p) {
            // The tip touches the picture's side, while the base lies 0.02 units, about 2.5
            // pixels, past the opposite one. That keeps the soft edge of the base out of the
            // picture.
            return Polygon(Turn(p, {0.5f, 0.5f}, turn), {{0.0f, 0.5f}, {1.02f, 1.02f}, {1.02f, -0.02f}});
        },
        Grey(1));
    return pic.Finish(towards == Pointing::Left   ? "ikonaSipkaLeva"
                      : towards == Pointing::Down ? "ikonaSipkaSpodni"
                                                  : "ikonaSipkaPrava");
}

SpritePtr DrawWindArrow() {
    Picture pic(kSize, kSize);
    auto arrow = [](vec2 p) {
        return Union(Box(p, {0.5f, 0.33f}, {0.075f, 0.27f}, 0.03f),
                     Polygon(p, {{0.5f, 0.96f}, {0.2f, 0.58f}, {0.8f, 0.58f}}) - 0.02f);
    };
    pic.Outline(arrow, 0.03f, 0.6f);
    pic.Fill(arrow, Grey(1));
    return pic.Finish("vitrSipka");
}

SpritePtr DrawKnob() {
    Picture pic(kSize, kSize);
    const vec2 c{0.5f, 0.5f};
    pic.Outline([&](vec2 p) { return Circle(p, c, 0.44f); });
    // Rim and face are shaded in opposite directions: the rim gets lighter towards the upper left
    // and the face below gets darker there.
    pic.Shade([&](vec2 p) { return Circle(p, c, 0.44f); },
              [&](vec2 p) { return Grey(0.62f + 0.3f * (p.y - p.x + 0.5f) * 0.5f); });
    pic.Shade([&](vec2 p) { return Circle(p, c, 0.36f); },
              [&](vec2 p) { return Grey(0.92f - 0.14f * (p.y - p.x + 0.5f) * 0.5f); });
    return pic.Finish("ikonaKnoflik");
}

// ---- rifles

SpritePtr DrawRifle(int variant) {
    // 320 by 128 pixels, so x runs from 0 to 2.5 in the coordinates below.
    Picture pic(kSize * 5 / 2, kSize);
    // Variant 0 has none of the three. The names of the flags cover more than one change each:
    // `thumbhole` also brings a raised rest on the stock and a larger lens, and `bipod` a longer
    // barrel.
    const bool bipod = variant == 1, thumbhole = variant == 2, heavy = variant == 3;
    // The outline in order round the stock: up the butt, along the top to the front, and back
    // underneath past the grip.
    const std::vector<vec2> stock = {{0.06f, 0.33f}, {0.06f, 0.6f}, {0.16f, 0.63f}, {0.78f, 0.57f},
                                     {1.72f, 0.57f}, {1.74f, 0.5f}, {1.02f, 0.46f}, {0.98f, 0.44f},
                                     {0.9f, 0.42f},  {0.86f, 0.3f}, {0.76f, 0.27f}, {0.72f, 0.4f},
                                     {0.58f, 0.43f}, {0.2f, 0.33f}, {0.12f, 0.29f}};
    const float barrelEnd = bipod ? 2.44f : 2.38f;
    const float barrelHalf = heavy ? 0.034f : 0.024f;
    auto body = [&](vec2 p) {
        float d = Polygon(p, stock) - 0.008f;
        if (thumbhole)
            d = Union(Cut(d, Ellipse(p, {0.62f, 0.5f}, {0.075f, 0.035f})),
                      Box(p, {0.4f, 0.62f}, {0.2f, 0.03f}, 0.03f));
        return d;
    };
    auto barrel = [&](vec2 p) {
        // The box is given by its middle and half length, worked out from its ends: from 1.62 to
        // 2.38 the middle is 2.0 and the half length 0.38.
        float d = Box(p, {(1.62f + barrelEnd) / 2, 0.535f}, {(barrelEnd - 1.62f) / 2, barrelHalf});
        d = Union(d, heavy ? Box(p, {barrelEnd - 0.02f, 0.535f}, {0.085f, 0.058f}, 0.012f)
                           : Box(p, {barrelEnd, 0.535f}, {0.045f, barrelHalf + 0.016f}, 0.01f));
        return d;
    };
    const float lens = thumbhole ? 0.088f : 0.07f;
    auto scope = [&](vec2 p) {
        float d = Box(p, {1.22f, 0.72f}, {0.36f, 0.045f}, 0.045f);
        d = Union(d, Box(p, {1.52f, 0.72f}, {0.09f, lens}, 0.03f));
        d = Union(d, Box(p, {0.9f, 0.72f}, {0.07f, 0.06f}, 0.025f));
        d = Union(d, Box(p, {1.2f, 0.8f}, {0.035f, 0.04f}, 0.01f));
        d = Union(d, Union(Box(p, {1.05f, 0.63f}, {0.035f, 0.06f}), Box(p, {1.38f, 0.63f}, {0.035f, 0.06f})));
        return d;
    };
    auto details = [&](vec2 p) {
        float d =
            Union(Segment(p, {1.0f, 0.58f}, {0.94f, 0.49f}, 0.018f), Circle(p, {0.935f, 0.48f}, 0.036f));
        // Only the part of the ring below y = 0.45 is kept, which leaves a loop open at the top,
        // under the stock.
        d = Union(d, Both(Ring(Circle(p, {0.97f, 0.41f}, 0.062f), 0.013f), p.y - 0.45f));
        d = Union(d, heavy ? Box(p, {1.14f, 0.36f}, {0.08f, 0.11f}, 0.01f)
                           : Box(p, {1.12f, 0.4f}, {0.07f, 0.07f}, 0.01f));
        if (bipod) {
            d = Union(d, Segment(p, {1.6f, 0.48f}, {1.47f, 0.1f}, 0.02f));
            d = Union(d, Segment(p, {1.6f, 0.48f}, {1.75f, 0.1f}, 0.02f));
        }
        return d;
    };
    // Used for the dark edge alone; the parts are then painted one by one, details first, so
    // barrel, stock and scope overlap them.
    auto all = [&](vec2 p) { return Union(Union(body(p), barrel(p)), Union(scope(p), details(p))); };
    pic.Outline(all, 0.03f);
    pic.Fill(details, Grey(0.55f));
    pic.Fill(barrel, Grey(0.7f));
    // Goes from 0.72 at y = 0.3 to 1 at y = 0.6, and the clamp holds it there beyond.
    pic.Shade(body, [](vec2 p) { return Grey(0.72f + 0.28f * std::clamp((p.y - 0.3f) / 0.3f, 0.0f, 1.0f)); });
    pic.Fill(scope, Grey(0.62f));
    pic.Fill([&](vec2 p) { return Both(Box(p, {1.22f, 0.745f}, {0.4f, 0.012f}), scope(p)); }, Grey(0.8f));
    if (heavy)
        pic.Fill(
            [&](vec2 p) {
                // Two dark slots across the muzzle piece. They are not part of `all`, so they get
                // no edge of their own.
                return Union(Box(p, {barrelEnd - 0.05f, 0.535f}, {0.01f, 0.04f}),
                             Box(p, {barrelEnd + 0.01f, 0.535f}, {0.01f, 0.04f}));
            },
            kInk);
    return pic.Finish("ikonaPuska" + std::to_string(variant));
}

// ---- coloured icons

SpritePtr DrawHeart() {
    Picture pic(kSize, kSize);
    // Dividing the point by 0.7 shrinks the heart, and multiplying the result by 0.7 turns it back
    // into picture units. Without that the edge would be too sharp and the distance would change
    // too fast for ForEachCovered. The tip ends up at (0.5, 0.1).
    auto heart = [](vec2 p) { return HeartShape((p - vec2(0.5f, 0.1f)) / 0.7f) * 0.7f; };
    pic.Outline(heart);
    pic.Shade(heart,
              [](vec2 p) { return glm::mix(vec3(0.68f, 0.08f, 0.1f), vec3(0.95f, 0.3f, 0.28f), p.y); });
    pic.Fill([](vec2 p) { return Ellipse(p, {0.31f, 0.67f}, {0.07f, 0.045f}); }, vec3(1, 0.8f, 0.78f), 0.8f);
    pic.Fill(
        [](vec2 p) {
            return Union(Box(p, {0.5f, 0.49f}, {0.15f, 0.05f}, 0.015f),
                         Box(p, {0.5f, 0.49f}, {0.05f, 0.15f}, 0.015f));
        },
        vec3(1));
    return pic.Finish("ikonaZivoty");
}

SpritePtr DrawShield() {
    Picture pic(kSize, kSize);
    // The points must go round in order: the top edge from left to right, down the right side to
    // the tip, then up the left side. Polygon closes the last stretch, from (0.16, 0.56) to (0.16,
    // 0.86).
    std::vector<vec2> outline = {{0.16f, 0.86f}, {0.5f, 0.93f}, {0.84f, 0.86f}};
    for (const vec2& v : Curve({0.84f, 0.56f}, {0.82f, 0.2f}, {0.5f, 0.06f}, 10)) outline.push_back(v);
    for (const vec2& v : Curve({0.5f, 0.06f}, {0.18f, 0.2f}, {0.16f, 0.56f}, 10)) outline.push_back(v);
    auto shield = [&](vec2 p) { return Polygon(p, outline) - 0.01f; };
    pic.Outline(shield);
    pic.Shade(shield,
              [](vec2 p) { return p.x < 0.5f ? vec3(0.62f, 0.7f, 0.78f) : vec3(0.44f, 0.52f, 0.62f); });
    // A band 0.032 wide that follows the outline 0.07 inside it.
    pic.Fill([&](vec2 p) { return Ring(shield(p) + 0.07f, 0.016f); }, vec3(0.86f, 0.89f, 0.92f));
    pic.Fill(
        [](vec2 p) {
            return Union(Segment(p, {0.33f, 0.58f}, {0.5f, 0.43f}, 0.05f),
                         Segment(p, {0.5f, 0.43f}, {0.67f, 0.58f}, 0.05f));
        },
        vec3(0.93f, 0.82f, 0.4f));
    return pic.Finish("ikonaBrneni");
}

SpritePtr DrawLungs() {
    Picture pic(kSize, kSize);
    auto lobes = [](vec2 p) {
        // The circle takes a bite out of the lower inner side of each lobe; the same circle serves
        // both, as it sits on the middle line.
        const float left = Cut(Ellipse(p, {0.31f, 0.42f}, {0.18f, 0.31f}), Circle(p, {0.5f, 0.16f}, 0.1f));
        const float right = Cut(Ellipse(p, {0.69f, 0.42f}, {0.18f, 0.31f}), Circle(p, {0.5f, 0.16f}, 0.1f));
        return Union(left, right);
    };
    auto airway = [](vec2 p) {
        float d = Segment(p, {0.5f, 0.9f}, {0.5f, 0.62f}, 0.045f);
        d = Union(d, Segment(p, {0.5f, 0.63f}, {0.37f, 0.5f}, 0.034f));
        d = Union(d, Segment(p, {0.5f, 0.63f}, {0.63f, 0.5f}, 0.034f));
        d = Union(d, Segment(p, {0.37f, 0.5f}, {0.3f, 0.32f}, 0.022f));
        d = Union(d, Segment(p, {0.63f, 0.5f}, {0.7f, 0.32f}, 0.022f));
        return d;
    };
    // Lobes and airway share one edge, so no ink runs between them where the pipes enter the
    // lobes.
    pic.Outline([&](vec2 p) { return Union(lobes(p), airway(p)); });
    pic.Shade(lobes,
              [](vec2 p) { return glm::mix(vec3(0.78f, 0.36f, 0.42f), vec3(0.96f, 0.62f, 0.66f), p.y); });
    pic.Fill(airway, vec3(0.97f, 0.9f, 0.88f));
    return pic.Finish("ikonaNadech");
}

SpritePtr DrawThermalEye() {
    Picture pic(kSize, kSize);
    pic.Outline(Almond);
    pic.Fill(Almond, vec3(0.93f, 0.94f, 0.96f));
    // The iris in the thermal palette: white-hot in the middle, through orange to cold violet.
    pic.Shade(
        [](vec2 p) {
            return Both(Circle(p, {0.5f, 0.5f}, 0.2f), Almond(p));
        },
        [](vec2 p) {
            // 0 in the middle and 1 at the iris's edge. Both branches give the same orange at 0.5,
            // so no line shows where they meet.
            const float t = glm::length(p - vec2(0.5f)) / 0.2f;
            return t < 0.5f ? glm::mix(vec3(1, 0.98f, 0.75f), vec3(1, 0.6f, 0.1f), t / 0.5f)
                            : glm::mix(vec3(1, 0.6f, 0.1f), vec3(0.55f, 0.12f, 0.5f), (t - 0.5f) / 0.5f);
        });
    pic.Fill([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.06f); }, vec3(0.15f, 0.05f, 0.12f));
    return pic.Finish("ikonaTermovize");
}

SpritePtr DrawCrosshair() {
    Picture pic(kSize, kSize);
    const vec2 c{0.5f, 0.5f};
    auto reticle = [&](vec2 p) {
        float d = Ring(Circle(p, c, 0.31f), 0.04f);
        // Four strokes from 0.17 to 0.45 from the middle; they cross the ring, whose own middle is
        // at 0.31.
        for (float a : {0.0f, 90.0f, 180.0f, 270.0f})
            d = Union(d, Segment(p, c + Direction(a) * 0.17f, c + Direction(a) * 0.45f, 0.034f));
        return d;
    };
    pic.Outline([&](vec2 p) { return Union(reticle(p), Circle(p, c, 0.055f)); }, 0.03f);
    pic.Fill(reticle, vec3(0.88f, 0.94f, 0.86f));
    pic.Fill([&](vec2 p) { return Circle(p, c, 0.055f); }, vec3(0.95f, 0.25f, 0.2f));
    return pic.Finish("ikonaOvladani");
}

SpritePtr DrawMagnifier() {
    Picture pic(kSize, kSize);
    const vec2 c{0.42f, 0.58f};
    auto handle = [&](vec2 p) { return Segment(p, {0.62f, 0.38f}, {0.86f, 0.14f}, 0.065f); };
    // The handle is painted first and the disc over it, so the disc hides the handle's inner end.
    pic.Outline([&](vec2 p) { return Union(Circle(p, c, 0.31f), handle(p)); });
    pic.Fill(handle, vec3(0.45f, 0.3f, 0.18f));
    pic.Fill(
        [](vec2 p) {
            return Segment(p, {0.6f, 0.4f}, {0.66f, 0.34f}, 0.075f);
        },
        vec3(0.55f, 0.58f, 0.6f));
    pic.Fill([&](vec2 p) { return Circle(p, c, 0.31f); }, vec3(0.5f, 0.54f, 0.58f));
    // The glass is smaller than the disc beneath it and leaves a rim 0.31 - 0.245 = 0.065 wide.
    pic.Shade([&](vec2 p) { return Circle(p, c, 0.245f); },
              [&](vec2 p) {
                  return glm::mix(vec3(0.45f, 0.68f, 0.85f), vec3(0.78f, 0.9f, 0.98f), p.y - c.y + 0.5f);
              });
    pic.Fill(
        [&](vec2 p) {
            return Union(Box(p, c, {0.12f, 0.032f}, 0.01f), Box(p, c, {0.032f, 0.12f}, 0.01f));
        },
        vec3(1));
    return pic.Finish("ikonaZoom");
}

SpritePtr DrawBullet() {
    Picture pic(kSize, kSize);
    auto casing = [](vec2 p) { return Box(p, {0.52f, 0.5f}, {0.18f, 0.1f}, 0.015f); };
    auto tip = [](vec2 p) {
        return Polygon(p, {{0.69f, 0.6f},
                           {0.79f, 0.59f},
                           {0.87f, 0.56f},
                           {0.93f, 0.5f},
                           {0.87f, 0.44f},
                           {0.79f, 0.41f},
                           {0.69f, 0.4f}}) -
               0.01f;
    };
    auto rim = [](vec2 p) { return Box(p, {0.33f, 0.5f}, {0.025f, 0.115f}, 0.01f); };
    auto lines = [](vec2 p) {
        return Union(Union(Segment(p, {0.06f, 0.66f}, {0.22f, 0.66f}, 0.022f),
                           Segment(p, {0.02f, 0.5f}, {0.22f, 0.5f}, 0.022f)),
                     Segment(p, {0.06f, 0.34f}, {0.22f, 0.34f}, 0.022f));
    };
    pic.Outline([&](vec2 p) { return Union(Union(casing(p), tip(p)), Union(rim(p), lines(p))); });
    pic.Fill(lines, vec3(0.92f, 0.92f, 0.86f));
    pic.Shade(casing, [](vec2 p) {
        // The casing spans y = 0.4 to 0.6, so this runs from 0 at its lower edge to 1 at its upper
        // one.
        return glm::mix(vec3(0.7f, 0.52f, 0.18f), vec3(0.98f, 0.82f, 0.42f), (p.y - 0.4f) / 0.2f);
    });
    pic.Fill(rim, vec3(0.66f, 0.5f, 0.2f));
    pic.Shade(tip, [](vec2 p) {
        return glm::mix(vec3(0.62f, 0.3f, 0.16f), vec3(0.9f, 0.55f, 0.35f), (p.y - 0.4f) / 0.2f);
    });
    return pic.Finish("ikonaKadence");
}

SpritePtr DrawMagazine() {
    Picture pic(kSize, kSize);
    const vec2 c{0.5f, 0.44f};
    // The frame of the leaning magazine, with its origin at c. Parts are placed in it as if
    // upright, and they lean together.
    auto local = [&](vec2 p) { return Turn(p, c, 8) - c; };
    auto body = [&](vec2 p) { return Box(local(p), {0, -0.04f}, {0.16f, 0.3f}, 0.035f); };
    auto base = [&](vec2 p) { return Box(local(p), {0, -0.35f}, {0.2f, 0.035f}, 0.015f); };
    auto round = [&](vec2 p) {
        const vec2 l = local(p);
        return Union(Box(l, {-0.02f, 0.32f}, {0.13f, 0.045f}, 0.01f), Circle(l, {0.11f, 0.32f}, 0.045f));
    };
    pic.Outline([&](vec2 p) { return Union(Union(body(p), base(p)), round(p)); });
    // The same shape is painted in two halves that meet at x = 0.1 in the magazine's frame: case
    // to the left, tip to the right.
    pic.Fill([&](vec2 p) { return Both(round(p), local(p).x - 0.1f); }, vec3(0.93f, 0.76f, 0.36f));
    pic.Fill([&](vec2 p) { return Both(round(p), 0.1f - local(p).x); }, vec3(0.82f, 0.48f, 0.28f));
    pic.Shade(body, [&](vec2 p) {
        // A lighter strip along the left side, with a hard step at x = -0.1.
        return local(p).x < -0.1f ? vec3(0.5f, 0.53f, 0.56f) : vec3(0.36f, 0.38f, 0.4f);
    });
    pic.Fill(base, vec3(0.26f, 0.27f, 0.29f));
    pic.Fill(
        [&](vec2 p) {
            float d = 1e9f;
            for (float y : {0.12f, -0.02f, -0.16f}) d = Union(d, Circle(local(p), {0.03f, y}, 0.03f));
            return d;
        },
        vec3(0.16f, 0.17f, 0.18f));
    return pic.Finish("ikonaZasobnik");
}

SpritePtr DrawReload() {
    Picture pic(kSize, kSize);
    const vec2 c{0.5f, 0.5f};
    const float radius = 0.3f;
    // A circular arrow with the gap on the right; its head at the top end points clockwise into it.
    auto arc = [&](vec2 p) {
        // The wedge spans the 80 degrees from -45 to 35. Its outer side lies 0.8 * cos(40), about
        // 0.61, from the middle, well past the ring's outer radius of 0.36, so the ring is cut
        // right through.
        return Cut(Ring(Circle(p, c, radius), 0.06f),
                   Polygon(p, {c, c + Direction(-45) * 0.8f, c + Direction(35) * 0.8f}));
    };
    const vec2 end = c + Direction(35) * radius;
    const vec2 along = Direction(35 - 90);  // clockwise
    const vec2 across = Direction(35);
    auto head = [&](vec2 p) {
        // The head's base lies across the ring where the arc ends, 0.15 to each side, wider than
        // the band's 0.06. Its tip is 0.17 further on, inside the gap.
        return Polygon(p, {end + across * 0.15f, end - across * 0.15f, end + along * 0.17f}) - 0.01f;
    };
    auto arrow = [&](vec2 p) { return Union(arc(p), head(p)); };
    pic.Outline(arrow);
    pic.Fill(arrow, vec3(0.9f, 0.93f, 0.86f));
    return pic.Finish("ikonaNabijeni");
}

SpritePtr DrawSoldier(int shade) {
    static constexpr std::array<vec3, 3> kHelmets = {vec3(0.37f, 0.49f, 0.29f), vec3(0.66f, 0.56f, 0.36f),
                                                     vec3(0.42f, 0.45f, 0.47f)};
    // `shade` must be 0, 1 or 2; Soldier wraps its argument before it gets here. The other cloth
    // colours are this one made darker.
    const vec3 helmet = kHelmets[static_cast<std::size_t>(shade)];
    const vec3 skin{0.86f, 0.69f, 0.54f};
    Picture pic(kSize, kSize);
    auto shoulders = [](vec2 p) { return Box(p, {0.5f, 0.0f}, {0.42f, 0.17f}, 0.14f); };
    auto neck = [](vec2 p) { return Box(p, {0.5f, 0.2f}, {0.085f, 0.08f}); };
    auto face = [](vec2 p) { return Ellipse(p, {0.5f, 0.42f}, {0.19f, 0.22f}); };
    auto dome = [](vec2 p) { return Both(Circle(p, {0.5f, 0.5f}, 0.3f), 0.5f - p.y); };
    auto brim = [](vec2 p) { return Box(p, {0.5f, 0.5f}, {0.34f, 0.042f}, 0.03f); };
    pic.Outline(
        [&](vec2 p) { return Union(Union(shoulders(p), neck(p)), Union(Union(face(p), dome(p)), brim(p))); });
    pic.Fill(shoulders, helmet * 0.72f);
    pic.Fill([](vec2 p) { return Segment(p, {0.5f, 0.16f}, {0.5f, -0.1f}, 0.012f); }, helmet * 0.45f);
    pic.Fill(neck, skin * 0.8f);
    pic.Shade(face,
              [&](vec2 p) { return skin * (0.85f + 0.3f * (p.x < 0.5f ? 0.5f : 0.5f - (p.x - 0.5f) * 2)); });
    pic.Fill([&](vec2 p) { return Both(face(p), Box(p, {0.5f, 0.45f}, {0.3f, 0.025f})); }, skin * 0.72f);
    pic.Fill(
        [](vec2 p) {
            return Union(Circle(p, {0.43f, 0.41f}, 0.024f), Circle(p, {0.57f, 0.41f}, 0.024f));
        },
        kInk);
    pic.Fill([](vec2 p) { return Segment(p, {0.46f, 0.3f}, {0.54f, 0.3f}, 0.01f); }, skin * 0.5f);
    pic.Fill(
        [&](vec2 p) {
            // The lower part of a ring, which makes a strap round the chin that ends at the
            // helmet.
            return Both(Ring(Circle(p, {0.5f, 0.44f}, 0.2f), 0.012f), p.y - 0.46f);
        },
        helmet * 0.5f);
    pic.Shade(dome, [&](vec2 p) { return helmet * (0.8f + 0.5f * (p.y - 0.5f)); });
    pic.Fill([&](vec2 p) { return Both(Box(p, {0.5f, 0.6f}, {0.5f, 0.025f}), dome(p)); }, helmet * 0.7f);
    pic.Fill(brim, helmet * 0.9f);
    return pic.Finish("ikonaVojak" + std::to_string(shade));
}

// ---- the scope

SpritePtr DrawScopeEyepiece() {
    constexpr int kEyepiece = 512;  // a soft edge: the picture may be stretched well beyond this
    Picture pic(kEyepiece, kEyepiece);
    // The darkness by the distance from the middle, in radii: a slight shading towards the edge of the
    // glass, then the tube's edge, then the dark all round.
    pic.Paint([](vec2 p) {
        // 1 is the middle of each side of the picture, and the corners are at about 1.41.
        const float r = glm::length(p - vec2(0.5f)) * 2;
        const float shade = 0.4f * glm::smoothstep(0.78f, 0.975f, r);
        const float edge = glm::smoothstep(0.96f, 1.0f, r);
        // The colour is plain white and only the alpha varies. `edge` fills whatever `shade` left
        // open: at r = 1 that is 0.4 + 0.6 * 1 = 1, fully opaque.
        return glm::vec4(1, 1, 1, shade + (1 - shade) * edge);
    });
    return pic.Finish("okular");
}

int Thickness(int pixels) {
    // Room for the heavy post and the long range marks, with their light edge; even, so that the line
    // in its middle lies on whole pixels.
    const int mark = std::max(4, static_cast<int>(std::lround(pixels / 90.0)));
    return 2 * (mark + 2);
}

int DotSize(int pixels) {
    // Even as well, so the dot has its middle between pixels like the lines. 1080 pixels give 2 *
    // 4 + 2 = 10, and small screens get no less than 8.
    return 2 * std::max(3, static_cast<int>(std::lround(pixels / 250.0))) + 2;
}

SpritePtr DrawReticleLine(int pixels, ReticleAxis axis) {
    const int thickness = Thickness(pixels);
    const bool vertical = axis == ReticleAxis::Vertical;
    Picture pic(vertical ? thickness : pixels, vertical ? pixels : thickness);
    // The picture's height in pixels, which is the unit of every shape. For a level line that is
    // its small thickness, so x runs far past 1.
    const float unit = static_cast<float>(vertical ? pixels : thickness);  // pixels per picture unit
    const float half = static_cast<float>(pixels) / 2;                     // the radius in pixels
    // Whole pixels: every edge of a line falls between two of them.
    const float fine = 2 * std::max(1.0f, std::round(static_cast<float>(pixels) / 1100));
    const float post = 2 * std::max(2.0f, std::round(static_cast<float>(pixels) / 230));
    const float mark = std::max(4.0f, std::round(static_cast<float>(pixels) / 90));
    // Keeps the fine line clear of the dot: half the dot's picture, plus the line's own thickness.
    const float gap = std::round(static_cast<float>(DotSize(pixels)) / 2 + fine);
    const float postStart = std::round(half * 0.5f);
    const float tip = std::round(half * 0.06f);
    // Along the line (a, from the middle) and across it (b), in pixels.
    auto along = [&](vec2 p) {
        // Back from picture units to pixels, then measured from the middle. The vertical line
        // swaps the two axes so that the rest of the code can treat both alike.
        const vec2 q = p * unit - vec2(vertical ? thickness : pixels, vertical ? pixels : thickness) * 0.5f;
        return vertical ? vec2(q.y, q.x) : q;
    };
    auto shape = [&](vec2 p) {
        const vec2 q = along(p);
        // Distance from the middle regardless of side, so each part is described once and shows on
        // both sides.
        const float a = std::abs(q.x), b = q.y;
        const bool withPost = !vertical || q.x < 0;  // the vertical's post only below the middle
        float d = 1e9f;
        // The fine line, from the open centre out to the post (or to the edge).
        const float fineEnd = withPost ? postStart + tip : half;
        d = Union(d, Box({a, b}, {(gap + fineEnd) / 2, 0}, {(fineEnd - gap) / 2, fine / 2}));
        // Range marks every tenth of the radius, short ones between.
        for (int k = 1; k < 10; ++k) {
            // Steps of a twentieth of the radius: 27, 54, 81 and so on at 1080 pixels. The even
            // ones are the tenths and get the long mark, 12 to each side; the odd ones get 7.
            const float at = std::round(half * 0.05f * static_cast<float>(k));
            if (at >= (withPost ? postStart : half * 0.5f)) break;
            const float length = k % 2 == 0 ? mark : std::round(mark * 0.55f);
            d = Union(d, Box({a, b}, {at, 0}, {fine / 2, length}));
        }
        // The post: heavy from its pointed inner end out past the edge.
        if (withPost) {
            // Runs 4 pixels past the picture's edge, so that the soft end of the post falls
            // outside it.
            d = Union(d, Box({a, b}, {(postStart + tip + half + 4) / 2, 0},
                             {(half + 4 - postStart - tip) / 2, post / 2}));
            d = Union(d,
                      Polygon(vec2(a, b),
                              {{postStart, 0}, {postStart + tip, -post / 2}, {postStart + tip, post / 2}}));
        }
        // The parts were measured in pixels, while Picture expects units of its height for both
        // the soft edge and the block test.
        return d / unit;
    };
    // One pixel larger than the line and faint, and painted first so that it stays visible only
    // round the dark line.
    pic.Fill([&](vec2 p) { return shape(p) - 1.0f / unit; }, Grey(1), 0.28f);  // the light edge
    pic.Fill(shape, Grey(0.02f), 0.95f);
    return pic.Finish(vertical ? "zamerovacSvisle" : "zamerovacVodorovne");
}

SpritePtr DrawReticleDot(int pixels) {
    const int size = DotSize(pixels);
    Picture pic(size, size);
    const vec2 c{0.5f, 0.5f};
    // Leaves room inside the picture for the dark rim. At size 10 the dot's radius is 3.5 pixels
    // and the rim reaches 4.5, half a pixel short of the border.
    const float r = (static_cast<float>(size) / 2 - 1.5f) / static_cast<float>(size);
    pic.Fill([&](vec2 p) { return Circle(p, c, r + 1.0f / static_cast<float>(size)); }, Grey(0.05f), 0.8f);
    pic.Fill([&](vec2 p) { return Circle(p, c, r); }, vec3(1, 0.18f, 0.1f));
    return pic.Finish("zamerovacTecka");
}

int Wrap(int i, int n) {
    // In C++ the remainder of a negative number is negative or 0, so n is added before the second
    // one: -1 with n = 4 gives 3, and 5 gives 1. n must be above 0.
    return ((i % n) + n) % n;
}

// ---- kept between runs: an icon is drawn once per build of the game, then read back

// How an icon is stored; change it when that changes.
constexpr std::string_view kKeptAs = "icon rgba8 1";
// An upper bound for each side of an icon read back, to refuse damaged sizes. The widest icon
// stored here is 320 pixels.
constexpr int kLargest = 1024;

// Gives nullptr when nothing is stored under the name or the bytes do not fit what Keep writes,
// and Kept then draws the icon again.
SpritePtr ReadKept(std::string_view name) {
    const std::optional<std::vector<std::uint8_t>> bytes =
        AssetCache::Read("icon-" + std::string(name), kKeptAs);
    if (!bytes) return nullptr;
    CacheReader r(*bytes);
    std::int32_t w = 0, h = 0;
    std::string textureName;
    std::vector<std::uint8_t> rgba;
    // The fields are read in the order Keep writes them. The sizes are checked before they are
    // multiplied into the length expected of the pixels, four bytes each, and nothing may be left
    // over at the end.
    if (!r.Get(w) || !r.Get(h) || w <= 0 || h <= 0 || w > kLargest || h > kLargest ||
        !r.GetString(textureName) ||
        !r.GetArray(rgba, static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 4) ||
        rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 || !r.done())
        return nullptr;
    auto t = std::make_shared<Texture>();
    t->name = textureName;
    t->width = w;
    t->height = h;
    t->rgba = std::move(rgba);
    t->Touch();
    return Sprite::FromTexture(t, textureName);
}

void Keep(std::string_view name, const Sprite& sprite) {
    // Without a cache folder nothing is stored, and the icon is drawn again in the next run.
    if (!AssetCache::folder() || !sprite.texture) return;
    const Texture& t = *sprite.texture;
    CacheWriter w;
    // A change in the order or type of these fields needs the same change in ReadKept, and a new
    // kKeptAs so that older entries are not taken for the new form.
    w.Put(static_cast<std::int32_t>(t.width));
    w.Put(static_cast<std::int32_t>(t.height));
    w.PutString(t.name);
    w.PutArray(std::span<const std::uint8_t>(t.rgba));
    AssetCache::Write("icon-" + std::string(name), kKeptAs, w.bytes());
}

// The icon kept as `name` by an earlier run of this build, else drawn now (and kept).
template <class Draw>
SpritePtr Kept(std::string_view name, Draw draw) {
    // `name` is the key of the entry, so each icon needs its own: two that shared one would show
    // the same picture. It is separate from the texture's name, which is stored inside the entry.
    if (SpritePtr s = ReadKept(name)) return s;
    SpritePtr s = draw();
    Keep(name, *s);
    return s;
}

}  // namespace

SpritePtr Skull() {
    // Drawn or read on the first call only; later calls return the same sprite. The functions
    // below work in the same way.
    static const SpritePtr s = Kept("Skull", DrawSkull);
    return s;
}
SpritePtr DogTag() {
    static const SpritePtr s = Kept("DogTag", DrawDogTag);
    return s;
}
SpritePtr GoldCoin() {
    static const SpritePtr s = Kept("GoldCoin", DrawGoldCoin);
    return s;
}
SpritePtr Rocket() {
    static const SpritePtr s = Kept("Rocket", [] {
        // The colours go in the order of RocketPaint's fields: body, nose, fins, window, stripe,
        // outer and inner flame. Greys are used here because the icon is tinted later.
        return DrawRocket({Grey(1), Grey(0.78f), Grey(0.62f), Grey(0.15f), Grey(0.55f), Grey(0.8f), Grey(1)},
                          "ikonaRaketa");
    });
    return s;
}
SpritePtr Warning() {
    static const SpritePtr s = Kept("Warning", DrawWarning);
    return s;
}
SpritePtr Helmet() {
    static const SpritePtr s = Kept("Helmet", DrawHelmet);
    return s;
}
SpritePtr Star() {
    static const SpritePtr s = Kept("Star", DrawStar);
    return s;
}
SpritePtr Eye() {
    static const SpritePtr s = Kept("Eye", DrawEye);
    return s;
}
SpritePtr WindArrow() {
    static const SpritePtr s = Kept("WindArrow", DrawWindArrow);
    return s;
}
SpritePtr Knob() {
    // Does not go through Kept, so it is drawn anew in each run.
    static const SpritePtr s = DrawKnob();
    return s;
}
SpritePtr Rifle(int variant) {
    // The first call prepares all four, whichever variant it asks for.
    static const std::array<SpritePtr, 4> s = {
        Kept("Rifle0", [] { return DrawRifle(0); }), Kept("Rifle1", [] { return DrawRifle(1); }),
        Kept("Rifle2", [] { return DrawRifle(2); }), Kept("Rifle3", [] { return DrawRifle(3); })};
    // Any number is accepted: 4 gives variant 0 again and -1 gives variant 3.
    return s[static_cast<std::size_t>(Wrap(variant, 4))];
}

SpritePtr Pointer(Pointing towards) {
    // Indexed by the value of `towards`, so the order here must follow the values of Pointing.
    static const std::array<SpritePtr, 3> s = {
        Kept("PointerLeft", [] { return DrawPointer(Pointing::Left); }),
        Kept("PointerDown", [] { return DrawPointer(Pointing::Down); }),
        Kept("PointerRight", [] { return DrawPointer(Pointing::Right); })};
    return s[static_cast<std::size_t>(towards)];
}

SpritePtr Heart() {
    static const SpritePtr s = Kept("Heart", DrawHeart);
    return s;
}
SpritePtr Shield() {
    static const SpritePtr s = Kept("Shield", DrawShield);
    return s;
}
SpritePtr Lungs() {
    static const SpritePtr s = Kept("Lungs", DrawLungs);
    return s;
}
SpritePtr ThermalEye() {
    static const SpritePtr s = Kept("ThermalEye", DrawThermalEye);
    return s;
}
SpritePtr StrikeRocket() {
    static const SpritePtr s = Kept("StrikeRocket", [] {
        // The same drawing as Rocket in fixed colours, stored under a key of its own.
        return DrawRocket({vec3(0.8f, 0.86f, 0.72f), vec3(0.9f, 0.3f, 0.22f), vec3(0.52f, 0.6f, 0.44f),
                           vec3(0.15f, 0.2f, 0.26f), vec3(0.3f, 0.36f, 0.26f), vec3(1, 0.55f, 0.12f),
                           vec3(1, 0.92f, 0.55f)},
                          "ikonaPodpora");
    });
    return s;
}
SpritePtr Crosshair() {
    static const SpritePtr s = Kept("Crosshair", DrawCrosshair);
    return s;
}
SpritePtr Magnifier() {
    static const SpritePtr s = Kept("Magnifier", DrawMagnifier);
    return s;
}
SpritePtr Bullet() {
    static const SpritePtr s = Kept("Bullet", DrawBullet);
    return s;
}
SpritePtr Magazine() {
    static const SpritePtr s = Kept("Magazine", DrawMagazine);
    return s;
}
SpritePtr Reload() {
    static const SpritePtr s = Kept("Reload", DrawReload);
    return s;
}
SpritePtr Soldier(int shade) {
    static const std::array<SpritePtr, 3> s = {Kept("Soldier0", [] { return DrawSoldier(0); }),
                                               Kept("Soldier1", [] { return DrawSoldier(1); }),
                                               Kept("Soldier2", [] { return DrawSoldier(2); })};
    // Wraps like the rifles: 3 gives shade 0 again, and -1 gives shade 2.
    return s[static_cast<std::size_t>(Wrap(shade, 3))];
}

void DrawAll() {
    // The results are dropped on purpose: the calls fill the statics, so that later requests find
    // the icons ready. The scope's eyepiece and reticle parts are not included and are drawn when
    // first asked for.
    for (auto icon :
         {Skull, DogTag, GoldCoin, Rocket,     Warning,      Helmet,    Star,      Eye,    WindArrow, Knob,
          Heart, Shield, Lungs,    ThermalEye, StrikeRocket, Crosshair, Magnifier, Bullet, Magazine,  Reload})
        icon();
    for (int i = 0; i < 4; ++i) Rifle(i);
    for (int i = 0; i < 3; ++i) Soldier(i);
    for (Pointing p : {Pointing::Left, Pointing::Down, Pointing::Right}) Pointer(p);
}

int ReticleThickness(int pixels) {
    // Uses the same lower limit of 64 as ReticleLine, so the thickness given to the caller matches
    // the picture drawn. At that limit it is 12.
    return Thickness(std::max(pixels, 64));
}
int ReticleDotSize(int pixels) {
    return DotSize(std::max(pixels, 64));
}

SpritePtr ScopeEyepiece() {
    static const SpritePtr s = DrawScopeEyepiece();
    return s;
}

// Drawn for one screen size at a time: the last one asked for is kept.
SpritePtr ReticleLine(int pixels, ReticleAxis axis) {
    static std::array<std::pair<int, SpritePtr>, 2> kept;
    // One slot for each axis, so asking for the two lines in turn does not throw either away.
    auto& [size, sprite] = kept[static_cast<std::size_t>(axis)];
    if (!sprite || size != pixels) {
        sprite = DrawReticleLine(std::max(pixels, 64), axis);
        // Remembers the size asked for, not the one raised to 64, because the test above compares
        // against the request; otherwise small sizes would be redrawn on every call.
        size = pixels;
    }
    return sprite;
}

SpritePtr ReticleDot(int pixels) {
    static std::pair<int, SpritePtr> kept;
    // A new size replaces the dot kept before, under the same rule as for the lines.
    if (!kept.second || kept.first != pixels) kept = {pixels, DrawReticleDot(std::max(pixels, 64))};
    return kept.second;
}

SpritePtr ForShopItem(std::string_view key) {
    // The two keys of this item share one icon, and so do the two of the armour below.
    if (key == Keys::Zivoty1 || key == Keys::Zivoty2) return Heart();
    if (key == Keys::Armor1 || key == Keys::Armor2) return Shield();
    if (key == Keys::Breath) return Lungs();
    if (key == Keys::Thermal) return ThermalEye();
    if (key == Keys::Support) return StrikeRocket();
    if (key == Keys::Handling) return Crosshair();
    if (key == Keys::Zoom) return Magnifier();
    if (key == Keys::Firerate) return Bullet();
    if (key == Keys::Clipsize) return Magazine();
    if (key == Keys::Reloading) return Reload();
    // A key with no icon here gives nullptr, which the caller has to expect.
    return nullptr;
}

}  // namespace rl::icons
