/*
 * Turns the active root canvases into a flat list of nodes in drawing order, which touch routing
 * and drawing both read. Layout walks from parent to child and stores each element's screen
 * corners, clip and inherited alpha. RouteTouches searches the list from its end for a target and
 * remembers per finger which handlers got the press and the drag. Handlers may change the
 * interface, so their callbacks mark the list stale and the next hit test builds it again.
 * BuildDrawList takes the list as it stands, so Layout has to run first, as OnRender does.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiGroup.h"

namespace rl {

UiSystem::UiSystem(World& world) : world_(world) {}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Get() {
    return World::Current().System<UiSystem>();
}

void UiSystem::Register(Canvas& canvas) {
    for (const auto& [seq, c] : order_)
        if (c == &canvas) return;
    // The number only grows, so a canvas that unregisters and registers again goes behind the
    // others of its sorting order in this list and is drawn after them.
    order_.emplace_back(++registrations_, &canvas);
    canvases_.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(order_, [&](const auto& e) { return e.second == &canvas; });
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.Get() == &canvas; });
}

// order_ holds bare pointers, so an entry counts only while a Ref in canvases_ still yields the
// same canvas. This filter must come before the sort, which reads sortingOrder through the
// pointer.
std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<std::pair<std::uint64_t, Canvas*>> live;
    for (const auto& e : order_)
        if (std::any_of(canvases_.begin(), canvases_.end(),
                        [&](const Ref<Canvas>& r) { return r.Get() == e.second; }))
            live.push_back(e);
    // Equal sorting orders fall back to registration: canvases registered 1, 2, 3 with orders 0,
    // 5, 0 come out as 1, 3, 2.
    std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
        return a.second->sortingOrder != b.second->sortingOrder
                   ? a.second->sortingOrder < b.second->sortingOrder
                   : a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (const auto& e : live)
        if (e.second->isActiveAndEnabled() && e.second->isRootCanvas()) out.push_back(e.second);
    return out;
}

// ---------------------------------------------------------------- layout

struct UiSystem::Inherit {
    // What a node passes down to its children. Each node changes its own copy, so a group or mask
    // affects its subtree but not its siblings.
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
    bool clipped = false;
    UiRect clip;
};

// Node indices from before this call are invalid after it. It also drops the kept drawn layout,
// since these nodes replace the ones that were drawn.
void UiSystem::Layout() {
    nodes_.clear();
    stale_ = false;
    drawnLayout_.reset();
    for (Canvas* c : canvases()) LayoutCanvas(*c);
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    canvas.FitToScreen();
    RectTransform& rt = canvas.rectTransform();
    LayoutNode(rt, -1, canvas.size(), Inherit{});
}

// Adds the node before its children, so a parent's index is always below its children's and later
// nodes are drawn on top. `size` is the element's size as its parent placed it.
void UiSystem::LayoutNode(RectTransform& rt, int parent, glm::vec2 size, const Inherit& above) {
    const RectTransform::Widgets& w = rt.widgets();
    Inherit in = above;
    if (w.group && w.group->enabled()) {
        // Starting afresh covers the group settings but not the clip, so masks above still apply.
        // With a group of alpha 0.5 above and 0.5 here, the result is 0.25, or 0.5 when the
        // parents are ignored.
        if (w.group->ignoreParentGroups) {
            in.alpha = 1;
            in.interactable = true;
            in.blocks = true;
        }
        in.alpha *= std::clamp(w.group->alpha, 0.0f, 1.0f);
        in.interactable = in.interactable && w.group->interactable;
        in.blocks = in.blocks && w.group->blocksRaycasts;
    }
    if (w.scroll && w.scroll->enabled()) w.scroll->Clamp();
    if (w.selectable && w.selectable->enabled()) {
        w.selectable->OnLayout();
        w.selectable->ApplyTint(in.interactable);
    }

    const int index = static_cast<int>(nodes_.size());
    Node& n = nodes_.emplace_back();
    n.rect = &rt;
    n.parent = parent;
    n.alpha = in.alpha;
    n.blocks = in.blocks;
    n.clipped = in.clipped;
    n.clip = in.clip;
    const glm::vec2 pivot = rt.pivot();
    // The local origin is the pivot: a 200 by 100 element with pivot (0.5, 0.5) spans (-100, -50)
    // to (100, 50).
    const glm::vec2 mn = -pivot * size, mx = mn + size;
    const glm::mat4& m = rt.transform().localToWorldMatrix();
    auto at = [&](float x, float y) {
        return glm::vec2(m[0][0] * x + m[1][0] * y + m[3][0], m[0][1] * x + m[1][1] * y + m[3][1]);
    };
    n.corners = {at(mn.x, mn.y), at(mn.x, mx.y), at(mx.x, mx.y), at(mx.x, mn.y)};
    n.localRect = UiRect::MinMax(mn, mx);
    if (w.graphic && w.graphic->enabled()) n.graphic = w.graphic;

    // The node has already taken its clip from above, so a mask limits its children but not its
    // own graphic. The clip is the axis-aligned box around the corners, which for a rotated mask
    // is larger than the mask itself.
    if (w.mask && w.mask->enabled()) {
        const auto corners = n.corners;  // n may move as children are added
        glm::vec2 lo = corners[0], hi = corners[0];
        for (const auto& p : corners) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const UiRect r = UiRect::MinMax(lo, hi);
        in.clip = in.clipped ? in.clip.Intersect(r) : r;
        in.clipped = true;
    }
    const Transform& t = rt.transform();
    for (Transform* child : t.children()) {
        SceneObject& co = child->gameObject();
        // An inactive child, or one without a RectTransform, is left out together with everything
        // below it.
        if (!co.activeSelf()) continue;
        RectTransform* crt = RectTransform::Find(co);
        if (!crt) continue;
        const glm::vec2 csize = crt->Place(&t, size, pivot);
        LayoutNode(*crt, index, csize, in);
    }
}

// ---------------------------------------------------------------- touches

int UiSystem::RaycastNode(glm::vec2 p) {
    // A new layout replaces nodes_, so callers must not carry a node index from before this call
    // across it.
    if (stale_) Layout();
    // Back to front in drawing order means from the end here, so the first hit is the topmost one.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const Node& n = nodes_[static_cast<std::size_t>(i)];
        if (!n.graphic || !n.blocks || !n.graphic->raycastTarget) continue;
        if (n.clipped && !n.clip.Contains(p)) continue;
        if (PointInQuad(n.corners, p)) return i;
    }
    return -1;
}

// Climbs the parent links from the hit node. A handler that is disabled or does not want this kind
// of touch is passed over and the search goes on above it. `owner` is written only when a handler
// is found.
PointerHandler* UiSystem::FindHandler(int node, bool drag, Ref<Component>* owner) const {
    for (int i = node; i >= 0; i = nodes_[static_cast<std::size_t>(i)].parent) {
        const RectTransform::Widgets& w = nodes_[static_cast<std::size_t>(i)].rect->widgets();
        PointerHandler* h = w.handler;
        if (!h || !(drag ? h->WantsDrag() : h->WantsPress())) continue;
        // The handler is stored next to a Ref to its component, because the bare handler pointer
        // cannot tell whether the object still exists.
        auto* c = dynamic_cast<Component*>(h);
        if (!c || !c->enabled()) continue;
        if (owner) *owner = c;
        return h;
    }
    return nullptr;
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
    // Lays out on each call, which also makes the next input step lay out again instead of using
    // the drawn layout.
    Layout();
    const int i = RaycastNode(screenPoint);
    return i < 0 ? nullptr : nodes_[static_cast<std::size_t>(i)].graphic;
}

bool UiSystem::IsTouchOverUi(glm::vec2 screenPoint) {
    return Raycast(screenPoint) != nullptr;
}

bool UiSystem::IsPointerOverUi(int touchId) const {
    for (const Pointer& p : pointers_)
        if (p.id == touchId) return p.overUi;
    return false;
}

bool UiSystem::IsPointerOverUi() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.overUi; });
}

// Finds the finger's state or adds it. Adding may move the other entries, so references to them do
// not outlast a call with a new id.
UiSystem::Pointer& UiSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

namespace {
// The handler pointer may be used only while its owner exists; callbacks can destroy it, so this
// is asked again before later uses.
PointerHandler* Live(const Ref<Component>& owner, PointerHandler* h) {
    return owner ? h : nullptr;
}
}  // namespace

// Ends whatever the pointer holds and clears it, so a second call does nothing. `ended` is false
// for a cancelled, lost or restarted touch, which gets its up and end-drag calls but no click.
void UiSystem::Release(Pointer& p, const PointerEvent& e, bool ended) {
    PointerHandler* press = Live(p.press, p.pressHandler);
    if (press) {
        Ref<Component> atRelease;
        PointerHandler* under = nullptr;
        // The control under the finger is found before OnPointerUp, which may move or remove
        // things. A click needs it to be the same control that took the press.
        if (ended) {
            const int hit = RaycastNode(e.position);
            if (hit >= 0) under = FindHandler(hit, false, &atRelease);
        }
        press->OnPointerUp(e);
        stale_ = true;
        if (ended && p.eligibleForClick && under == press && atRelease == p.press) press->OnPointerClick(e);
    }
    // Looked up after the press callbacks, so a drag handler they destroyed is not called.
    if (PointerHandler* drag = Live(p.drag, p.dragHandler); drag && p.dragging) {
        drag->OnEndDrag(e);
        stale_ = true;
    }
    p.press.Reset();
    p.pressHandler = nullptr;
    p.drag.Reset();
    p.dragHandler = nullptr;
    p.dragging = false;
    p.eligibleForClick = false;
}

void UiSystem::RouteTouches(const std::vector<Touch>& touches) {
    for (Pointer& p : pointers_) p.seen = false;
    for (const Touch& t : touches) {
        Pointer& p = PointerFor(t.fingerId);
        p.seen = true;
        PointerEvent e;
        e.touchId = t.fingerId;
        e.position = t.position;
        if (t.phase == TouchPhase::Began) {
            // The same finger id begins again while still holding something: the old touch is
            // closed first, without a click.
            if (p.press || p.dragging) Release(p, e, false);
            p.pressPosition = p.lastPosition = t.position;
            e.pressPosition = t.position;
            const int hit = RaycastNode(t.position);
            p.overUi = hit >= 0;
            if (hit < 0) continue;
            // Both searches start at the same hit but may stop at different controls, so a child
            // can take the press while a parent waits for a drag.
            p.pressHandler = FindHandler(hit, false, &p.press);
            p.dragHandler = FindHandler(hit, true, &p.drag);
            if (PointerHandler* h = Live(p.press, p.pressHandler)) {
                p.eligibleForClick = true;
                h->OnPointerDown(e);
                stale_ = true;
            }
            if (PointerHandler* d = Live(p.drag, p.dragHandler); d && d->DragsWithoutThreshold()) {
                p.dragging = true;
                d->OnBeginDrag(e);
                stale_ = true;
            }
            continue;
        }
        e.pressPosition = p.pressPosition;
        // The movement since this finger's last event, so lastPosition may be updated only after
        // this line.
        e.delta = t.position - p.lastPosition;
        p.lastPosition = t.position;
        PointerHandler* drag = Live(p.drag, p.dragHandler);
        // Measured from where the touch began, not from the last event. With a threshold of 10, a
        // press at (100, 100) becomes a drag at (106, 108), exactly 10 away. A control that takes
        // both press and drag keeps its press.
        if (drag && !p.dragging && glm::length(t.position - p.pressPosition) >= dragThreshold) {
            // The drag goes elsewhere than the press: the press ends without a click.
            if (PointerHandler* press = Live(p.press, p.pressHandler); press && press != drag) {
                press->OnPointerUp(e);
                p.press.Reset();
                p.pressHandler = nullptr;
                p.eligibleForClick = false;
            }
            p.dragging = true;
            drag->OnBeginDrag(e);
            stale_ = true;
        }
        // Runs in the same pass as OnBeginDrag, with the delta of this event alone: a touch going
        // from 100 to 106 to 112 starts dragging at 112 with a delta of 6.
        if (drag && p.dragging && e.delta != glm::vec2(0)) {
            drag->OnDrag(e);
            stale_ = true;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            Release(p, e, t.phase == TouchPhase::Ended);
    }
    // Touches that are gone (or were reset) end without a click.
    for (Pointer& p : pointers_)
        if (!p.seen) Release(p, PointerEvent{p.id, p.lastPosition, glm::vec2(0), p.pressPosition}, false);
    // A touch that ended in this pass was seen, so it stays until a later pass without it. That is
    // why IsPointerOverUi still answers for it in the frame it ends.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
}

void UiSystem::OnInput() {
    // The layout of the frame just drawn is what the player touched, while it still holds.
    if (!drawnLayout_ || *drawnLayout_ != world_.structureVersion()) Layout();
    // The drawn layout serves one input step; another one without a render step between lays out
    // anew.
    drawnLayout_.reset();
    RouteTouches(Input::Touches());
}

// ---------------------------------------------------------------- drawing

void UiSystem::OnRender() {
    if (!drawn) return;
    Layout();
    BuildDrawList();
    // Set last, because Layout clears it.
    drawnLayout_ = world_.structureVersion();
}

void UiSystem::BuildDrawList() {
    drawList_.Clear();
    // Kept in step with drawList_.commands, one entry for each command.
    commandWhite_.clear();
    frameTextures_.clear();
    for (const Node& n : nodes_) {
        const Graphic* g = n.graphic;
        if (!g) continue;
        glm::vec4 modulate = g->tint();
        // Group alpha multiplies the tint's: 0.8 under a group of 0.5 gives 0.4. Graphics that end
        // up fully transparent are skipped before they build any geometry.
        modulate.w *= n.alpha;
        if (modulate.w <= 0 || g->color.w <= 0) continue;
        if (n.clipped && (n.clip.width <= 0 || n.clip.height <= 0)) continue;
        scratch_.Clear();
        g->Populate(scratch_, n.localRect, modulate);
        if (scratch_.indices.empty()) continue;
        const glm::mat4& m = n.rect->transform().localToWorldMatrix();
        const auto base = static_cast<std::uint32_t>(drawList_.vertices.size());
        drawList_.vertices.resize(base + scratch_.vertices.size());
        UiVertex* out = drawList_.vertices.data() + base;
        for (const UiVertex& v : scratch_.vertices) {
            const glm::vec2 p = v.position;
            *out++ = {{m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]},
                      v.uv,
                      v.color};
        }
        const auto first = static_cast<std::uint32_t>(drawList_.indices.size());
        drawList_.indices.resize(first + scratch_.indices.size());
        std::uint32_t* idx = drawList_.indices.data() + first;
        // Mesh indices count from the graphic's own first vertex; with 8 vertices already in the
        // list, index 2 becomes 10.
        for (std::uint32_t i : scratch_.indices) *idx++ = base + i;
        glm::ivec4 clipRect(0);
        if (n.clipped) {
            // Rounded outwards so that partly covered pixels stay visible: a clip from 10.4 to
            // 20.2 becomes x 10 and width 11.
            const glm::vec2 lo = glm::floor(n.clip.min()), hi = glm::ceil(n.clip.max());
            clipRect = glm::ivec4(static_cast<int>(lo.x), static_cast<int>(lo.y),
                                  static_cast<int>(hi.x - lo.x), static_cast<int>(hi.y - lo.y));
        }
        for (const UiMesh::Section& s : scratch_.sections) {
            if (s.indexCount == 0) continue;
            // The commands hold bare pointers and scratch_ is cleared for the next graphic, so the
            // textures are held here. Only repeats in a row are left out.
            if (s.texture && (frameTextures_.empty() || frameTextures_.back() != s.texture))
                frameTextures_.push_back(s.texture);
            AppendCommand(s.texture.get(), s.whiteUv, first + s.firstIndex, s.indexCount, n.clipped,
                          clipRect);
        }
    }
}

// Joins the triangles to the last command where it can, otherwise starts a new one. Only the last
// command is considered, because joining an earlier one would change the back-to-front order.
void UiSystem::AppendCommand(const Texture* texture, glm::vec2 whiteUv, std::uint32_t first,
                             std::uint32_t count, bool clip, glm::ivec4 clipRect) {
    // Plain-colour triangles take a neighbouring texture's white point, so that they join its command.
    auto paint = [&](std::uint32_t from, std::uint32_t n, glm::vec2 uv) {
        for (std::uint32_t i = from; i < from + n; ++i) drawList_.vertices[drawList_.indices[i]].uv = uv;
    };
    if (!drawList_.commands.empty()) {
        UiDrawCommand& last = drawList_.commands.back();
        glm::vec2& lastWhite = commandWhite_.back();
        // A command is one unbroken index range with one clip, so both must match before anything
        // is joined.
        const bool adjacent =
            last.firstIndex + last.indexCount == first && last.clip == clip && last.clipRect == clipRect;
        if (adjacent && last.texture == texture) {
            last.indexCount += count;
            return;
        }
        // White leaves the vertex colours as they are. If the last command covers indices 0 to 11
        // with a font atlas, 6 plain indices from 12 on make it 18 long.
        if (adjacent && !texture && last.texture && lastWhite.x >= 0) {
            paint(first, count, lastWhite);
            last.indexCount += count;
            return;
        }
        // The reverse case: the plain command before takes on this texture, so all its vertices so
        // far are moved to the white point first.
        if (adjacent && texture && !last.texture && whiteUv.x >= 0) {
            paint(last.firstIndex, last.indexCount, whiteUv);
            last.texture = texture;
            lastWhite = whiteUv;
            last.indexCount += count;
            return;
        }
    }
    UiDrawCommand cmd;
    cmd.texture = texture;
    cmd.firstIndex = first;
    cmd.indexCount = count;
    cmd.clip = clip;
    cmd.clipRect = clipRect;
    drawList_.commands.push_back(cmd);
    // A plain command stores -1, since it has no texture to take a white point from.
    commandWhite_.push_back(texture ? whiteUv : glm::vec2(-1));
}

}  // namespace rl
