#pragma once
// The interface system: lays out every enabled root canvas, routes this frame's touches to widgets in
// the input step (step 1, after Input::BeginFrame) and, when a backend draws the interface, lays it
// out again after the frame's updates and builds the frame's draw list in the render step (step 7).
// It is made by the first Canvas that is enabled; game code reaches it with UiSystem::Get().
//
// Once a frame: where the interface is drawn, the input step routes touches against the layout the
// last frame was drawn with, unless objects have come, gone, or been activated, deactivated, enabled
// or disabled since (World::structureVersion()); where nothing draws it (headless), the input step
// lays it out and the render step does nothing.
//
// Touch routing: a touch that begins goes to the topmost graphic under it that takes touches (drawn
// last: the last canvas in sort order, the last child), and from there to the nearest control at or
// above it (PointerHandler.h). A button clicks when the touch ends over it and it is interactable.
// Graphics clipped away by a RectMask take no touches outside the mask.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiRect.h"

namespace rl {

class Canvas;
class Graphic;
class RectTransform;

class UiSystem : public WorldSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    // The interface system of the current World (made when missing).
    static UiSystem& Get();

    // Movement in screen pixels before a touch counts as a drag.
    float dragThreshold = 10;
    // A backend draws the interface (the window sets it): the render step builds the draw list.
    bool drawn = false;

    void OnInput() override;
    void OnRender() override;

    // Lays out every root canvas (done by OnInput and, when drawn, by OnRender).
    void Layout();
    // Routes touches as OnInput does, against the last layout.
    void RouteTouches(const std::vector<Touch>& touches);
    // Makes drawList() from the current layout: back to front, one command per run of triangles with
    // the same texture and clip. Plain-colour triangles next to text use the font atlas's opaque white
    // point (and so its command) instead of no texture.
    void BuildDrawList();
    const UiDrawList& drawList() const { return drawList_; }

    // The touch with this id began on a graphic that takes touches (and is still down, or ended this
    // frame). Aiming code uses it to ignore touches meant for the interface.
    bool IsPointerOverUi(int touchId) const;
    // Any current touch began on the interface.
    bool IsPointerOverUi() const;
    // A graphic that takes touches is under this screen point now (lays out first).
    bool IsTouchOverUi(glm::vec2 screenPoint);
    // The topmost graphic that takes touches under a screen point, or nullptr (lays out first).
    Graphic* Raycast(glm::vec2 screenPoint);

    // Enabled root canvases in drawing order.
    std::vector<Canvas*> canvases() const;
    std::size_t nodeCount() const { return nodes_.size(); }

    // ---- used by Canvas
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    struct Inherit;
    struct Node {
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;  // drawn and hit-tested; nullptr when none or disabled
        int parent = -1;             // index in nodes_
        float alpha = 1;             // product of the UiGroups above
        bool blocks = true;          // every UiGroup above lets touches through
        bool clipped = false;
        UiRect clip;                         // screen pixels, when clipped
        UiRect localRect;                    // the element's rectangle, local units
        std::array<glm::vec2, 4> corners{};  // screen pixels
    };
    struct Pointer {
        int id = 0;
        bool overUi = false;   // began on a graphic that takes touches
        Ref<Component> press;  // the handler that got the press
        PointerHandler* pressHandler = nullptr;
        Ref<Component> drag;  // the handler that drags (or would, past the threshold)
        PointerHandler* dragHandler = nullptr;
        bool dragging = false;
        bool eligibleForClick = false;
        glm::vec2 pressPosition{0};
        glm::vec2 lastPosition{0};
        bool seen = false;
    };

    void LayoutCanvas(Canvas& canvas);
    void LayoutNode(RectTransform& rt, int parent, glm::vec2 size, const Inherit& above);
    int RaycastNode(glm::vec2 p);  // the topmost hit graphic node, or -1; lays out again when stale
    // The nearest handler at or above a node that wants presses (or drags).
    PointerHandler* FindHandler(int node, bool drag, Ref<Component>* owner) const;
    Pointer& PointerFor(int id);
    void Release(Pointer& p, const PointerEvent& e, bool ended);
    void AppendCommand(const Texture* texture, glm::vec2 whiteUv, std::uint32_t first, std::uint32_t count,
                       bool clip, glm::ivec4 clipRect);

    std::vector<Ref<Canvas>> canvases_;
    std::uint64_t registrations_ = 0;
    std::vector<std::pair<std::uint64_t, Canvas*>> order_;
    std::vector<Node> nodes_;
    World& world_;
    bool stale_ = false;  // a handler ran since the last layout
    // The World's structure version when the render step last laid out; none: that layout is not to
    // be kept for the next input step.
    std::optional<std::uint64_t> drawnLayout_;
    std::vector<Pointer> pointers_;
    UiDrawList drawList_;
    std::vector<glm::vec2> commandWhite_;  // per command: its texture's white point, or negative
    UiMesh scratch_;
    std::vector<TexturePtr> frameTextures_;  // keeps this frame's textures alive while drawn
};

}  // namespace rl
