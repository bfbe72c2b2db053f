#pragma once
// An axis-aligned rectangle: x, y of its lower-left corner, width and height (y up).
#include <algorithm>

#include <glm/glm.hpp>

namespace rl {

struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static UiRect MinMax(glm::vec2 mn, glm::vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Edges included.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool Overlaps(const UiRect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    // The common part; empty (zero size) when they do not overlap.
    UiRect Intersect(const UiRect& o) const {
        const glm::vec2 mn = glm::max(min(), o.min());
        const glm::vec2 mx = glm::max(mn, glm::min(max(), o.max()));
        return MinMax(mn, mx);
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace rl
