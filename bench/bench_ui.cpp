// Interface cost per frame: layout and touch routing of a canvas with 500 widgets (goal: under 50 us),
// the draw list of the same canvas, and baking a font atlas (start-up).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"

namespace {

// A menu-like canvas: 20 panels with a group, each with 12 buttons (image + label child) and an icon:
// 20 + 20 * (12 * 2 + 1) = 520 widgets besides the canvas.
struct Menu {
    rl::World world;
    // Overwritten for each button made, so it ends as button 11 of panel 19.
    rl::Button* lastButton = nullptr;
    int clicks = 0;

    // The screen size is set before any widget exists, because the anchors below are fractions of
    // it.
    Menu() {
        rl::Screen::SetSize(1920, 1080);
        rl::SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<rl::Canvas>();
        for (int p = 0; p < 20; ++p) {
            rl::SceneObject* panel = world.CreateObject("Panel" + std::to_string(p), canvas);
            auto& prt = rl::RectTransform::Of(*panel);
            // A grid of 5 columns and 4 rows, each cell 0.2 wide and 0.25 high. Panel 7 is column
            // 2, row 1: from (0.4, 0.25) to (0.6, 0.5).
            prt.SetAnchors(
                {0.05f * static_cast<float>(p % 5) * 4, 0.25f * static_cast<float>(p / 5)},
                {0.05f * static_cast<float>(p % 5) * 4 + 0.2f, 0.25f * static_cast<float>(p / 5) + 0.25f});
            prt.SetSizeDelta({-8, -8});
            panel->AddComponent<rl::Image>();
            panel->AddComponent<rl::UiGroup>();
            for (int b = 0; b < 12; ++b) {
                rl::SceneObject* bo = world.CreateObject("Button" + std::to_string(b), panel);
                auto& brt = rl::RectTransform::Of(*bo);
                brt.SetAnchors({0, 1}, {1, 1});
                brt.SetPivot({0.5f, 1});
                brt.SetSizeDelta({-10, 20});
                // Buttons hang from the panel's top edge, 20 high at a pitch of 22, which leaves
                // gaps of 2: button 0 starts at -5, button 11 at -247.
                brt.SetAnchoredPosition({0, -5 - 22 * static_cast<float>(b)});
                bo->AddComponent<rl::Image>();
                lastButton = bo->AddComponent<rl::Button>();
                // The listener keeps `this`, so a Menu must stay where it was built and not be
                // copied or moved.
                lastButton->onClick.AddListener([this] { ++clicks; });
                rl::SceneObject* lo = world.CreateObject("Text", bo);
                rl::RectTransform::Of(*lo).Stretch();
                auto* label = lo->AddComponent<rl::TextLabel>();
                label->text = "BUTTON " + std::to_string(b);
                label->fontSize = 16;
                // The label covers its whole button; left out of hit tests, it lets the touch
                // reach the button.
                label->raycastTarget = false;
            }
            rl::SceneObject* icon = world.CreateObject("Icon", panel);
            rl::RectTransform::Of(*icon).SetSizeDelta({32, 32});
            icon->AddComponent<rl::Image>();
        }
        world.inputHook = [] { rl::Input::BeginFrame(); };
        // One whole frame, so that positions are worked out before a benchmark asks for them.
        world.Step(1.0f / 60.0f);
    }
};

void BM_UiLayoutAndTouchRouting500(benchmark::State& state) {
    rl::Log::SetCapture([](const rl::LogLine&) {});
    // Input is shared by the whole process, so touches left by an earlier benchmark are cleared
    // first.
    rl::Input::Reset();
    Menu menu;
    rl::UiSystem& ui = menu.world.System<rl::UiSystem>();
    // Read once, outside the timing, since nothing in the menu moves.
    const glm::vec2 target = menu.lastButton->GetComponent<rl::RectTransform>()->ScreenCenter();
    bool down = false;
    for (auto _ : state) {
        // A tap every other frame on the last (topmost) button: a hit test over the whole canvas.
        if (down)
            rl::Input::FeedTouchUp(0, target);
        else
            rl::Input::FeedTouchDown(0, target);
        down = !down;
        // Touches are fed first, then BeginFrame opens the input frame, then OnInput routes them;
        // another order would deliver a touch a pass late.
        rl::Input::BeginFrame();
        ui.OnInput();
    }
    state.counters["widgets"] = static_cast<double>(ui.nodeCount());
    // A tap takes two passes, so clicks should come to about half the iterations; zero would mean
    // the taps missed.
    state.counters["clicks"] = menu.clicks;
    // An odd number of passes ends with the finger still down.
    rl::Input::Reset();
}
BENCHMARK(BM_UiLayoutAndTouchRouting500)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList500(benchmark::State& state) {
    rl::Input::Reset();
    Menu menu;
    rl::UiSystem& ui = menu.world.System<rl::UiSystem>();
    // Set by hand, as no window is attached to this world.
    ui.drawn = true;
    for (auto _ : state) {
        ui.OnRender();
        benchmark::DoNotOptimize(ui.drawList().vertices.data());
    }
    // Read after the loop, so the counts describe the list left by the last pass.
    state.counters["vertices"] = static_cast<double>(ui.drawList().vertices.size());
    state.counters["commands"] = static_cast<double>(ui.drawList().commands.size());
}
BENCHMARK(BM_UiDrawList500)->Unit(benchmark::kMicrosecond);

// The font handle is dropped at the end of each pass, so letting it go is timed along with the
// load.
void BM_UiFontBake(benchmark::State& state) {
    for (auto _ : state) {
        auto font = rl::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        benchmark::DoNotOptimize(font.get());
    }
}
BENCHMARK(BM_UiFontBake)->Unit(benchmark::kMillisecond);

}  // namespace
