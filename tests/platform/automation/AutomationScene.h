#pragma once
// A small game for the automation tests: scene "Init" (a greeting read from the store, Play loads
// "Menu", Exit quits) and scene "Menu" (a score that Add raises and logs, a volume slider, three
// labels of one name, a hidden panel, a label that shows the back key and one that shows the wall
// clock). Screen 1280 x 720 on the 1920 x 1080 reference: a canvas unit is 2/3 pixel.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameScriptCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace rltest {

// Writes every frame's input and clock into a list, to compare two runs frame by frame:
// "FRAME dt SECONDS clock UNIX |INPUTS" with the touches (id:phase@position+delta) and key changes.
struct InputProbe : rl::Component {
    std::vector<std::string>* lines = nullptr;
    void OnUpdate() override {
        if (!lines) return;
        const rl::World& w = gameObject().world();
        std::vector<std::string> inputs;
        for (const rl::Touch& t : rl::Input::Touches())
            inputs.push_back(
                "touch " + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) +
                "@" + rl::Culture::FormatNumber(t.position.x) + "," +
                rl::Culture::FormatNumber(t.position.y) + "+" + rl::Culture::FormatNumber(t.deltaPosition.x) +
                "," + rl::Culture::FormatNumber(t.deltaPosition.y));
        for (int k = 0; k < static_cast<int>(rl::Key::Count); ++k) {
            const auto key = static_cast<rl::Key>(k);
            if (rl::Input::GetKeyDown(key)) inputs.push_back("down " + std::string(rl::Input::KeyName(key)));
            if (rl::Input::GetKeyUp(key)) inputs.push_back("up " + std::string(rl::Input::KeyName(key)));
        }
        std::string l = std::to_string(w.frameCount()) + " dt " +
                        rl::Culture::FormatNumber(w.unscaledDeltaTime()) + " clock " +
                        std::to_string(rl::Clock::UnixNow()) + " |";
        for (std::size_t i = 0; i < inputs.size(); ++i) l += (i ? " " : "") + inputs[i];
        lines->push_back(l);
    }
};

struct BackText : rl::Component {
    void OnUpdate() override {
        if (rl::Input::BackPressed()) GetComponent<rl::TextLabel>()->text = "back";
    }
};

struct ClockText : rl::Component {
    void OnUpdate() override { GetComponent<rl::TextLabel>()->text = std::to_string(rl::Clock::UnixNow()); }
};

inline rl::RectTransform* Widget(rl::World& w, rl::SceneObject* parent, const std::string& name,
                                 glm::vec2 pos, glm::vec2 size = {200, 100}) {
    rl::SceneObject* o = w.CreateObject(name, parent);
    auto* rt = o->AddComponent<rl::RectTransform>();
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

inline rl::TextLabel* Label(rl::World& w, rl::SceneObject* parent, const std::string& name, glm::vec2 pos,
                            const std::string& text) {
    auto* label = Widget(w, parent, name, pos)->gameObject().AddComponent<rl::TextLabel>();
    label->text = text;
    label->raycastTarget = false;
    return label;
}

inline rl::Button* MakeButton(rl::World& w, rl::SceneObject* parent, const std::string& name, glm::vec2 pos,
                              std::function<void()> onClick) {
    rl::SceneObject& o = Widget(w, parent, name, pos)->gameObject();
    o.AddComponent<rl::Image>();
    auto* b = o.AddComponent<rl::Button>();
    b->onClick.AddListener(std::move(onClick));
    return b;
}

inline rl::SceneObject* MakeCanvas(rl::World& w) {
    rl::SceneObject* canvas = w.CreateObject("Canvas");
    rl::RectTransform::Of(*canvas);
    canvas->AddComponent<rl::Canvas>();
    return canvas;
}

// Registers "Init" and "Menu". `probeLines`, when set, receives every frame's input (InputProbe).
inline void RegisterTestScenes(rl::World& world, std::vector<std::string>* probeLines = nullptr) {
    world.RegisterScene(
        {"Init", 0, [probeLines](rl::World& w) {
             rl::SceneObject* probe = w.CreateObject("Probe");
             probe->KeepAcrossScenes();
             probe->AddComponent<InputProbe>()->lines = probeLines;
             rl::SceneObject* canvas = MakeCanvas(w);
             Label(w, canvas, "Greeting", {0, 300}, rl::PreferenceStore::GetString("greeting", "hello"));
             MakeButton(w, canvas, "Play", {-300, 0}, [&w] { w.LoadScene("Menu"); });
             MakeButton(w, canvas, "Exit", {300, 0}, [&w] { w.Quit(); });
         }});
    world.RegisterScene(
        {"Menu", 1, [](rl::World& w) {
             rl::SceneObject* canvas = MakeCanvas(w);
             rl::TextLabel* score = Label(w, canvas, "Score", {0, 400}, "0");
             rl::Ref<rl::TextLabel> scoreRef(score);
             MakeButton(w, canvas, "Add", {0, 200}, [scoreRef] {
                 if (!scoreRef) return;
                 scoreRef->text = std::to_string(std::stoi(scoreRef->text) + 1);
                 rl::Log::Info("added");
             });
             rl::SceneObject& volume = Widget(w, canvas, "Volume", {0, -100}, {600, 40})->gameObject();
             auto* slider = volume.AddComponent<rl::Slider>();
             slider->SetMaxValue(10);
             slider->onValueChanged.AddListener(
                 [](float v) { rl::Log::Info("volume " + rl::Culture::FormatNumber(v)); });
             for (const char* t : {"a", "b", "c"}) Label(w, canvas, "Item", {-600, 0}, t);
             rl::SceneObject* hidden = &Widget(w, canvas, "Hidden", {600, 0})->gameObject();
             Label(w, hidden, "Note", {0, 0}, "secret");
             hidden->SetActive(false);
             Label(w, canvas, "Back", {0, -300}, "")->gameObject().AddComponent<BackText>();
             Label(w, canvas, "Clock", {0, -400}, "")->gameObject().AddComponent<ClockText>();
         }});
}

// A runner on a headless World at the standard frame, output kept; the game's own commands registered
// as the game registers them.
struct RunResult {
    int code = 0;
    std::string out;
    std::string err;
};

inline rl::ScriptRunnerHooks HeadlessHooks(rl::World& world, std::function<void()> startGame) {
    rl::ScriptRunnerHooks hooks;
    hooks.stepFrame = [&world](float seconds) {
        world.inputHook = [] { rl::Input::BeginFrame(); };
        world.Step(seconds);
    };
    hooks.startGame = std::move(startGame);
    hooks.commands = rl::GameScriptCommands();
    return hooks;
}

inline RunResult RunScript(rl::World& world, const std::string& text, rl::ScriptRunnerHooks hooks) {
    std::ostringstream out, err;
    const std::vector<rl::ScriptCommand> commands = hooks.commands;
    rl::ScriptRunner runner(world, std::move(hooks), out, err);
    RunResult r;
    r.code = runner.Run(rl::ScriptParser::Parse(text, commands), "test.script");
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A test with the small game's scenes registered in its own world, a 1280 x 720 screen and a store in
// memory.
class AutomationWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        rl::Input::Reset();
        rl::Screen::SetSize(1280, 720);
        rl::PreferenceStore::OpenInMemory();
        RegisterTestScenes(world, &probe);
    }
    void TearDown() override {
        rl::Input::Reset();
        rl::PreferenceStore::Close();
    }

    rl::World world;
    std::vector<std::string> probe;  // one line per frame stepped
};

}  // namespace rltest
