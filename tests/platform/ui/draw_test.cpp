// The frame's draw list: order, colours, image fills and slices, clipping.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiGroup.h"

using rltest::DrawnUiFixture;

namespace {

// Total area in pixels of the triangles of a range of indices.
float Area(const rl::UiDrawList& dl, std::uint32_t first, std::uint32_t count) {
    // Sums half the absolute cross product of two edges for each triangle, so winding does not
    // matter: corners (0,0), (4,0), (0,2) give 4. Overlapping triangles count twice, and clip
    // rectangles are ignored.
    float a = 0;
    // Testing `i + 2` keeps a partial triangle at the end from being read and makes a zero `count`
    // return 0.
    for (std::uint32_t i = first; i + 2 < first + count; i += 3) {
        const glm::vec2 p = dl.vertices[dl.indices[i]].position, q = dl.vertices[dl.indices[i + 1]].position,
                        r = dl.vertices[dl.indices[i + 2]].position;
        a += std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return a;
}

float TotalArea(const rl::UiDrawList& dl) {
    return Area(dl, 0, static_cast<std::uint32_t>(dl.indices.size()));
}

}  // namespace

// Nests Front inside the half-transparent Back and puts the button directly under the canvas, so
// group alpha must reach the first two quads and leave the third alone.
TEST_F(DrawnUiFixture, UiDrawListIsBackToFrontWithGroupAlphaAndTints) {
    rl::RectTransform* back = Element("Back", {0, 0}, {400, 400});
    back->gameObject().AddComponent<rl::Image>()->color = {1, 0, 0, 1};
    auto* group = back->gameObject().AddComponent<rl::UiGroup>();
    group->alpha = 0.5f;
    rl::RectTransform* front = Element("Front", {0, 0}, {100, 100}, &back->gameObject());
    front->gameObject().AddComponent<rl::Image>()->color = {0, 0, 1, 0.8f};
    auto* tex = front->gameObject().AddComponent<rl::RawImage>();
    (void)tex;  // a second graphic on one object is not drawn: one graphic per element
    // With null `clicks` no listener is added; only the look of the button matters here.
    rl::Button* button = MakeButton("Button", {300, 0}, {100, 100}, nullptr);
    button->interactable = false;
    Step();

    // Held by reference because it is read again after the second Step and must then show the
    // rebuilt list.
    const rl::UiDrawList& dl = ui().drawList();
    // Three quads of four vertices, six indices each, hence 18 below. ASSERT stops the test before
    // the fixed indices could run past a shorter list.
    ASSERT_EQ(dl.vertices.size(), 12u);
    ASSERT_EQ(dl.commands.size(), 1u) << "plain-colour quads share one command";
    EXPECT_EQ(dl.commands[0].indexCount, 18u);
    // Back first, in screen pixels, with the group's alpha.
    EXPECT_EQ(dl.vertices[0].position, glm::vec2(760, 340));
    // Tint alpha times group alpha: 1 * 0.5 for Back, 0.8 * 0.5 = 0.4 for its child Front.
    EXPECT_EQ(dl.vertices[0].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(dl.vertices[4].color, glm::vec4(0, 0, 1, 0.4f));
    EXPECT_EQ(dl.vertices[8].color, button->disabledColor);

    group->alpha = 0;  // an invisible subtree draws nothing
    Step();
    // Back and Front are both gone; the four vertices left are the button's, which is outside the
    // group.
    EXPECT_EQ(dl.vertices.size(), 4u);
}

// Checks each fill by area and by one covered and one uncovered point, since area alone could not
// tell a left fill from a right one.
TEST_F(DrawnUiFixture, UiDrawImageFillsTrimOrSweep) {
    rl::RectTransform* rt = Element("Fill", {0, 0}, {200, 100});
    auto* img = rt->gameObject().AddComponent<rl::Image>();
    img->type = rl::Image::Type::Filled;
    struct Case {
        rl::Image::FillMethod method;
        int origin;
        float fill;
        // Y points up. A left fill of 0.25 on the 200-wide rectangle spans x offsets -100 to -50,
        // so -60 is covered and 0 is not. Three quarters clockwise from the top leave only the
        // upper left quarter empty, where {-60, 20} lies.
        glm::vec2 inside, outside;  // pixel offsets from the rectangle's centre
    } cases[] = {
        {rl::Image::FillMethod::Horizontal, rl::Image::kOriginLeft, 0.25f, {-60, 0}, {0, 0}},
        {rl::Image::FillMethod::Horizontal, rl::Image::kOriginRight, 0.25f, {60, 0}, {0, 0}},
        {rl::Image::FillMethod::Vertical, rl::Image::kOriginTop, 0.5f, {0, 20}, {0, -20}},
        // A radial quarter from the bottom, clockwise, covers the lower left quarter.
        {rl::Image::FillMethod::Radial360, rl::Image::kRadialBottom, 0.25f, {-40, -20}, {40, -20}},
        {rl::Image::FillMethod::Radial360, rl::Image::kRadialTop, 0.75f, {60, 30}, {-60, 20}},
    };
    const float full = 200 * 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.fill);
        // The draw list is rebuilt during the step, so the new fill settings show only after it.
        Step();
        const rl::UiDrawList& dl = ui().drawList();
        EXPECT_NEAR(TotalArea(dl), full * c.fill, 1.0f);
        // Tells whether any triangle in the list contains the point, given as an offset from the
        // screen centre (960, 540), where the element sits.
        auto covered = [&](glm::vec2 offset) {
            const glm::vec2 p = glm::vec2(960, 540) + offset;
            for (std::size_t i = 0; i + 2 < dl.indices.size(); i += 3) {
                const glm::vec2 a = dl.vertices[dl.indices[i]].position,
                                b = dl.vertices[dl.indices[i + 1]].position,
                                d = dl.vertices[dl.indices[i + 2]].position;
                auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
                    return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
                };
                const float s1 = side(a, b, p), s2 = side(b, d, p), s3 = side(d, a, p);
                // The point is inside when it lies on the same side of all three edges. Both signs
                // are accepted so either winding works, and a point exactly on an edge counts as
                // covered.
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
            }
            return false;
        };
        EXPECT_TRUE(covered(c.inside));
        EXPECT_FALSE(covered(c.outside));
    }
    // The fill amount is kept within 0..1; an empty fill draws nothing.
    img->SetFillAmount(-0.3f);
    EXPECT_EQ(img->fillAmount(), 0);
    Step();
    EXPECT_TRUE(ui().drawList().indices.empty());
    img->SetFillAmount(7);
    EXPECT_EQ(img->fillAmount(), 1);
}

TEST_F(DrawnUiFixture, UiDrawSlicedImageKeepsItsBorder) {
    auto tex = rl::Texture::Solid(64, 32, 0xffffffff, "frame");
    rl::RectTransform* rt = Element("Frame", {0, 0}, {300, 100});
    auto* img = rt->gameObject().AddComponent<rl::Image>();
    // The border is 8 pixels at the left and right and 4 at the top and bottom, which leaves a 284
    // x 92 centre in the 300 x 100 element.
    img->sprite = rl::Sprite::Create(tex, {0, 0, 64, 32}, {8, 4, 8, 4});
    img->type = rl::Image::Type::Sliced;
    Step();
    const rl::UiDrawList& dl = ui().drawList();
    ASSERT_EQ(dl.vertices.size(), 36u);  // nine quads
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_EQ(dl.commands[0].texture, tex.get());
    // The lower-left corner piece: 8 x 4 pixels with the sprite's corner UVs.
    EXPECT_EQ(dl.vertices[2].position - dl.vertices[0].position, glm::vec2(8, 4));
    // Both coordinates come to 0.125, which a float holds exactly, so exact comparison works.
    EXPECT_EQ(dl.vertices[2].uv, glm::vec2(8.0f / 64, 4.0f / 32));
    // The nine pieces must add up to the whole rectangle; a gap or an overlap alone would change
    // the sum.
    EXPECT_NEAR(TotalArea(dl), 300 * 100, 1e-2f);
    img->fillCenter = false;
    Step();
    // Without the centre quad, eight quads of four vertices remain.
    EXPECT_EQ(ui().drawList().vertices.size(), 32u);
}

// The mask object has no image of its own, so the drawing and the touch hits come from its
// children.
TEST_F(DrawnUiFixture, UiDrawMaskClipsItsChildren) {
    rl::RectTransform* mask = Element("Mask", {0, 0}, {100, 100});
    mask->gameObject().AddComponent<rl::RectMask>();
    rl::RectTransform* inner = Element("Inner", {0, 0}, {300, 50}, &mask->gameObject());
    inner->gameObject().AddComponent<rl::Image>();
    rl::RectTransform* outside = Element("Outside", {400, 0}, {50, 50}, &mask->gameObject());
    outside->gameObject().AddComponent<rl::Image>();
    Step();
    const rl::UiDrawList& dl = ui().drawList();
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_TRUE(dl.commands[0].clip);
    // Given as x, y, width, height: the 100 x 100 mask centred on (960, 540) starts at (910, 490).
    EXPECT_EQ(dl.commands[0].clipRect, glm::ivec4(910, 490, 100, 100));
    // Inner spans x 810 to 1110, so both points lie on it, but the mask ends at 1010: 1050 is cut
    // off and 1000 is still hit.
    EXPECT_EQ(ui().Raycast({1050, 540}), nullptr) << "clipped part takes no touches";
    EXPECT_NE(ui().Raycast({1000, 540}), nullptr);
}
