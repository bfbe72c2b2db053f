#pragma once
// A headless World with a screen size, a canvas, and helpers to build widgets and touch them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace rltest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rl::Input::Reset();
        rl::Screen::SetSize(1920, 1080);
        world.inputHook = [] { rl::Input::BeginFrame(); };
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<rl::Canvas>();
    }
    void TearDown() override {
        rl::Input::Reset();
        rl::Screen::SetSize(1280, 720);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
    }
    rl::UiSystem& ui() { return world.System<rl::UiSystem>(); }

    // An element under `parent` (the canvas when null) at anchoredPosition `pos` with size `size`,
    // anchors and pivot centred.
    rl::RectTransform* Element(const std::string& name, glm::vec2 pos, glm::vec2 size,
                               rl::SceneObject* parent = nullptr) {
        rl::SceneObject* o = world.CreateObject(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<rl::RectTransform>();
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    // A button with an image that counts its clicks.
    rl::Button* MakeButton(const std::string& name, glm::vec2 pos, glm::vec2 size, int* clicks,
                           rl::SceneObject* parent = nullptr) {
        rl::RectTransform* rt = Element(name, pos, size, parent);
        rt->gameObject().AddComponent<rl::Image>();
        auto* b = rt->gameObject().AddComponent<rl::Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // A touch down at `p` in one frame and up at `q` (default: `p`) in the next.
    void Tap(glm::vec2 p, int id = 0) { Drag({p, p}, id); }
    // Touch down at the first point, move through the others one frame each, release at the last.
    void Drag(std::initializer_list<glm::vec2> path, int id = 0) {
        auto it = path.begin();
        rl::Input::FeedTouchDown(id, *it);
        Step();
        for (++it; it != path.end(); ++it) {
            rl::Input::FeedTouchMove(id, *it);
            Step();
        }
        rl::Input::FeedTouchUp(id, *(path.end() - 1));
        Step();
    }

    rl::World world;
    rl::SceneObject* canvasObject = nullptr;
    rl::Canvas* canvas = nullptr;
};

// The same with the interface drawn, as in a window: every frame's render step lays it out again and
// builds the draw list, and the next input step touches what was drawn.
class DrawnUiFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ui().drawn = true;
    }
};

}  // namespace rltest
