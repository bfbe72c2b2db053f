// Animation controllers: states and triggers, play from the start, speed, enable, game-time scale; the
// curves and the properties clips drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGroup.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A clip that moves the object's local x from 0 to `to` over 1 s.
rl::AnimationClipPtr MoveX(const std::string& name, float to, bool loop = false) {
    auto clip = std::make_shared<rl::AnimationClip>(name, loop);
    clip->Add("", rl::AnimProperty::LocalPositionX, rl::AnimationCurve::Linear(0, 0, 1, to));
    return clip;
}

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        object = world.CreateObject("Panel");
        animator = object->AddComponent<rl::Animator>();
        auto c = std::make_shared<rl::AnimatorController>();
        c->AddState("Idle", MoveX("idle", 0))
            .AddState("In", MoveX("in", 10), 1, "Shown")
            .AddState("Shown", MoveX("shown", 10, true))
            .AddState("Out", MoveX("out", -10))
            .AddTransition("Idle", "In", "IN")
            .AddTransition("", "Out", "OUT");
        animator->controller = c;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
    float x() const { return object->transform().localPosition().x; }

    rl::World world;
    rl::SceneObject* object = nullptr;
    rl::Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimFixture, AnimTriggersMoveBetweenStates) {
    Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
    // A trigger with no transition from the current state waits until one can use it.
    animator->SetTrigger("IN");
    animator->SetTrigger("OUT");
    Step();
    EXPECT_TRUE(animator->IsInState("Out")) << "any-state transitions come first";
    EXPECT_TRUE(animator->IsTriggerSet("IN"));
    EXPECT_FALSE(animator->IsTriggerSet("OUT"));
    EXPECT_EQ(x(), 0) << "the state entered this frame shows its first frame";
    Step(30);
    EXPECT_NEAR(x(), -5, 1e-3f);
    // From any state, also into itself: the state starts again.
    animator->SetTrigger("OUT");
    Step();
    EXPECT_EQ(x(), 0);
    animator->ResetTrigger("IN");
    animator->Play("Idle");
    Step();
    EXPECT_TRUE(animator->IsInState("Idle"));

    // "In" runs for a second, then goes on to its next state by itself.
    animator->SetTrigger("IN");
    Step();
    EXPECT_TRUE(animator->IsInState("In"));
    Step(59);
    EXPECT_NEAR(x(), 10 * 59.0f / 60.0f, 1e-3f);
    Step(2);
    EXPECT_TRUE(animator->IsInState("Shown"));
    // A looped state wraps.
    Step(90);
    EXPECT_NEAR(animator->currentState().normalizedTime, 1.5f, 0.02f);
    EXPECT_NEAR(x(), 5, 0.2f);
}

// Exit transitions wait for their state's normalised time; each state that is entered, by them or by a
// trigger, leaves by its own.
TEST(AnimExits, EachStateLeavesByItsOwnExitTransitionsAtTheirTime) {
    rl::World world;
    rl::SceneObject* object = world.CreateObject("Panel");
    auto* animator = object->AddComponent<rl::Animator>();
    auto c = std::make_shared<rl::AnimatorController>();
    c->AddState("A", MoveX("a", 1)).AddState("B", MoveX("b", 2)).AddState("C", MoveX("c", 3));
    rl::AnimatorTransition aToB{"A", "B", "", true, 0.5f};
    rl::AnimatorTransition bToC{"B", "C", "", true, 1.0f};
    c->AddTransition(aToB).AddTransition(bToC).AddTransition("", "A", "AGAIN");
    animator->controller = c;
    auto stateAfter = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
        return animator->currentState().name;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(stateAfter(28), "A");
        EXPECT_EQ(stateAfter(4), "B");  // past half of A's second
        EXPECT_EQ(stateAfter(50), "B");
        EXPECT_EQ(stateAfter(12), "C");  // past the whole of B's
        EXPECT_EQ(stateAfter(120), "C");
        animator->SetTrigger("AGAIN");
        EXPECT_EQ(stateAfter(1), "A");
    }
}

TEST_F(AnimFixture, AnimPlayFromTheStartSpeedAndEnable) {
    Step();
    animator->Play("Out", 0.5f);
    Step();
    EXPECT_NEAR(x(), -5, 1e-3f);
    animator->Play("Out");
    Step();
    EXPECT_EQ(x(), 0) << "played from its start";
    animator->speed = 2;
    Step(15);
    EXPECT_NEAR(x(), -5, 1e-3f);
    animator->speed = 0;
    Step(10);
    EXPECT_NEAR(x(), -5, 1e-3f);
    animator->speed = 1;
    animator->SetEnabled(false);
    Step(10);
    EXPECT_NEAR(x(), -5, 1e-3f) << "a disabled animator stands still";
    animator->SetEnabled(true);  // enabling starts the default state afresh
    Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->Play("Nowhere");  // logged, ignored
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Triggers are ignored while the object is inactive and cleared when it comes back.
    object->SetActive(false);
    animator->SetTrigger("OUT");
    EXPECT_FALSE(animator->IsTriggerSet("OUT"));
}

TEST_F(AnimFixture, AnimStandsStillAtScaleZeroUnlessUnscaled) {
    Step();
    animator->Play("Out");
    Step(30);
    const float at = x();
    world.SetTimeScale(0);
    Step(30);
    EXPECT_EQ(x(), at);
    EXPECT_TRUE(animator->IsInState("Out"));
    animator->updateMode = rl::Animator::UpdateMode::UnscaledTime;  // a pause menu's animation
    Step(15);
    EXPECT_NEAR(x(), at - 2.5f, 1e-3f);
    world.SetTimeScale(0.5f);
    animator->updateMode = rl::Animator::UpdateMode::Normal;
    Step(30);
    EXPECT_NEAR(x(), at - 5, 1e-3f);
}

TEST(AnimCurve, EvaluatesKeysAndHoldsOutside) {
    const rl::AnimationCurve lin = rl::AnimationCurve::Linear({{0, 0}, {1, 10}, {3, 0}});
    const rl::AnimationCurve ease = rl::AnimationCurve::EaseInOut(0, 0, 1, 1);
    const rl::AnimationCurve steps = rl::AnimationCurve::Steps({{0, 1}, {1, 2}});
    struct Case {
        const rl::AnimationCurve* c;
        float t, v;
    } cases[] = {
        {&lin, -1, 0},      {&lin, 0.5f, 5},     {&lin, 2, 5},
        {&lin, 9, 0},       {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f},
        {&steps, 0.99f, 1}, {&steps, 1, 2},      {&steps, 5, 2},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.c->Evaluate(c.t), c.v, 1e-5f) << c.t;
    EXPECT_EQ(rl::AnimationCurve().Evaluate(3), 0);
    EXPECT_EQ(lin.endTime(), 3);

    // Any time at all: infinities hold the ends, a time that is not a number (an infinite frame's
    // remainder) the first value.
    constexpr float inf = std::numeric_limits<float>::infinity();
    const rl::AnimationCurve one = rl::AnimationCurve::Constant(0, 0, 7);
    for (const rl::AnimationCurve* c : {&lin, &ease, &steps, &one}) {
        EXPECT_EQ(c->Evaluate(inf), c->keys().back().value);
        EXPECT_EQ(c->Evaluate(-inf), c->keys().front().value);
        EXPECT_EQ(c->Evaluate(std::nanf("")), c->keys().front().value);
        EXPECT_EQ(c->Evaluate(3e38f), c->keys().back().value);
    }
}

TEST(AnimClip, DrivesTransformsAndInterfaceProperties) {
    rl::World world;
    rl::SceneObject* root = world.CreateObject("Dialog");
    auto* group = root->AddComponent<rl::UiGroup>();
    rl::SceneObject* icon = world.CreateObject("Icon", root);
    auto* rt = icon->AddComponent<rl::RectTransform>();
    auto* img = icon->AddComponent<rl::Image>();
    img->color = {0.2f, 0.4f, 0.6f, 1};
    rl::SceneObject* badge = world.CreateObject("Badge", icon);
    badge->SetActive(false);

    auto clip = std::make_shared<rl::AnimationClip>("show");
    clip->Add("", rl::AnimProperty::GroupAlpha, rl::AnimationCurve::Linear(0, 0, 1, 1))
        .Add("Icon", rl::AnimProperty::ColorA, rl::AnimationCurve::Linear(0, 0, 1, 0.5f))
        .Add("Icon", rl::AnimProperty::AnchoredPositionY, rl::AnimationCurve::Linear(0, -100, 1, 0))
        .Add("Icon", rl::AnimProperty::SizeDeltaX, rl::AnimationCurve::Linear(0, 50, 1, 150))
        .Add("Icon", rl::AnimProperty::LocalScaleX, rl::AnimationCurve::Linear(0, 1, 1, 2))
        .Add("Icon", rl::AnimProperty::LocalEulerZ, rl::AnimationCurve::Linear(0, 0, 1, 90))
        .Add("Icon/Badge", rl::AnimProperty::Active, rl::AnimationCurve::Steps({{0, 0}, {0.5f, 1}}))
        .Add("Missing", rl::AnimProperty::LocalPositionX, rl::AnimationCurve::Linear(0, 0, 1, 1));
    auto c = std::make_shared<rl::AnimatorController>();
    c->AddState("Show", clip);
    auto* animator = root->AddComponent<rl::Animator>();
    animator->controller = c;

    world.Step(kDt);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(badge->activeSelf());
    for (int i = 0; i < 45; ++i) world.Step(kDt);  // 0.75 s
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4f);
    EXPECT_NEAR(img->color.w, 0.375f, 1e-4f);
    EXPECT_NEAR(img->color.x, 0.2f, 1e-6f) << "channels without a curve keep their value";
    EXPECT_NEAR(rt->anchoredPosition().y, -25, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta().x, 125, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta().y, 100, 1e-6f);
    EXPECT_NEAR(icon->transform().localScale().x, 1.75f, 1e-4f);
    EXPECT_NEAR(icon->transform().localEulerAngles().z, 67.5f, 1e-2f);
    EXPECT_TRUE(badge->activeSelf());
    // Names for data files.
    EXPECT_EQ(rl::ParseAnimProperty("anchoredPosition.y"), rl::AnimProperty::AnchoredPositionY);
    EXPECT_EQ(rl::AnimPropertyName(rl::AnimProperty::ColorA), "color.a");
    EXPECT_FALSE(rl::ParseAnimProperty("position.w"));
}

TEST_F(AnimFixture, AnimAHeldLastFrameIsPutBackWhenSomethingElseMovesTheObject) {
    animator->SetTrigger("OUT");
    Step(90);  // "Out" holds its last frame, x = -10
    EXPECT_NEAR(x(), -10, 1e-4f);
    object->transform().SetLocalPosition({3, 0, 0});  // moved by other code
    Step();
    EXPECT_NEAR(x(), -10, 1e-4f) << "the animator's pose wins again";
    // A parent moved: the local pose stays as the clip has it.
    rl::SceneObject* parent = world.CreateObject("Parent");
    object->transform().SetParent(&parent->transform(), false);
    parent->transform().SetPosition({0, 5, 0});
    Step();
    EXPECT_NEAR(x(), -10, 1e-4f);
    EXPECT_NEAR(object->transform().position().y, 5, 1e-4f);
}

TEST(AnimClip, PathsFindTheObjectsThatASearchForEachFinds) {
    // Repeated names: a path goes to the first object along the children whose names spell it, even
    // when an earlier one of the same name does not hold the rest of it.
    rl::World world;
    rl::SceneObject* root = world.CreateObject("Soldier");
    rl::SceneObject* armA = world.CreateObject("Arm", root);
    world.CreateObject("Hand", armA);
    rl::SceneObject* armB = world.CreateObject("Arm", root);
    world.CreateObject("Elbow", armB);
    world.CreateObject("Hand", world.CreateObject("Forearm", armB));
    world.CreateObject("Arm", root);
    const char* paths[] = {"Arm",         "Arm/Elbow", "Arm/Hand", "Arm/Forearm/Hand",
                           "Arm/Forearm", "Leg",       "Arm/Leg"};
    auto clip = std::make_shared<rl::AnimationClip>("pose");
    for (const char* path : paths)
        clip->Add(path, rl::AnimProperty::LocalPositionY, rl::AnimationCurve::Constant(0, 1, 7));
    auto c = std::make_shared<rl::AnimatorController>();
    c->AddState("Pose", clip);
    root->AddComponent<rl::Animator>()->controller = c;
    world.Step(kDt);

    std::vector<rl::SceneObject*> expected;
    for (const char* path : paths)
        if (rl::SceneObject* o = root->FindChild(path)) expected.push_back(o);
    std::vector<rl::SceneObject*> moved;
    world.VisitHierarchy(false, [&](rl::SceneObject& o) {
        if (o.transform().localPosition().y == 7) moved.push_back(&o);
        return true;
    });
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, expected);
    EXPECT_EQ(expected.size(), 5u);  // the two missing paths bind nothing
}

TEST(AnimClip, EachStateDrivesItsOwnObjectsWhateverTheStateBefore) {
    // States whose clips name the same objects (in the same order, in another, or fewer of them): each
    // moves what its own clip names, with its own values, in any order of switching.
    rl::World world;
    rl::SceneObject* root = world.CreateObject("Soldier");
    rl::SceneObject* a = world.CreateObject("A", root);
    rl::SceneObject* b = world.CreateObject("B", root);
    const auto clip = [](std::vector<std::pair<const char*, float>> keys) {
        auto c = std::make_shared<rl::AnimationClip>("c");
        for (const auto& [path, y] : keys) {
            c->Add(path, rl::AnimProperty::LocalPositionY, rl::AnimationCurve::Constant(0, 1, y));
            c->Add(path, rl::AnimProperty::LocalPositionZ, rl::AnimationCurve::Constant(0, 1, -y));
        }
        return c;
    };
    auto c = std::make_shared<rl::AnimatorController>();
    c->AddState("AB", clip({{"A", 1}, {"B", 2}}))
        .AddState("AB2", clip({{"A", 3}, {"B", 4}}))
        .AddState("BA", clip({{"B", 5}, {"A", 6}}))
        .AddState("B", clip({{"B", 7}}))
        .AddState("ABC", clip({{"A", 8}, {"B", 9}, {"C", 10}}));
    for (const char* s : {"AB", "AB2", "BA", "B", "ABC"}) c->AddTransition("", s, s);
    auto* animator = root->AddComponent<rl::Animator>();
    animator->controller = c;
    world.Step(kDt);
    struct Case {
        const char* state;
        float a, b;
    };
    const Case cases[] = {{"AB2", 3, 4}, {"BA", 6, 5},  {"AB", 1, 2},
                          {"B", 1, 7},   {"AB2", 3, 4}, {"ABC", 8, 9}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        animator->SetTrigger(k.state);
        world.Step(kDt);
        EXPECT_EQ(a->transform().localPosition(), glm::vec3(0, k.a, -k.a));
        EXPECT_EQ(b->transform().localPosition(), glm::vec3(0, k.b, -k.b));
    }
    // Held at its end, the pose is put back on a bone that other code moved, deep in the hierarchy too.
    world.Step(kDt * 70);
    b->transform().SetLocalPosition({0, 1, 1});
    world.Step(kDt);
    EXPECT_EQ(b->transform().localPosition(), glm::vec3(0, 9, -9));
    rl::SceneObject* deep = world.CreateObject("D", b);
    auto d = std::make_shared<rl::AnimatorController>();
    d->AddState("Hold", clip({{"Soldier/B/D", 2}}));
    auto* top = world.CreateObject("Top");
    root->transform().SetParent(&top->transform(), false);
    top->AddComponent<rl::Animator>()->controller = d;
    world.Step(kDt * 70);
    deep->transform().SetLocalPosition({0, 0, 0});
    world.Step(kDt);
    EXPECT_EQ(deep->transform().localPosition(), glm::vec3(0, 2, -2));
    // An object that comes later is found by the clip that names it.
    rl::SceneObject* late = world.CreateObject("C", root);
    animator->SetTrigger("AB");
    world.Step(kDt);
    animator->SetTrigger("ABC");
    world.Step(kDt);
    EXPECT_EQ(late->transform().localPosition(), glm::vec3(0, 10, -10));
}
