// The frame contract of the World: lifecycle order, deferred destruction, Refs, scenes.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/Recorder.h"

using rltest::Frames;
using rltest::Recorder;

namespace {

Recorder* Add(rl::World& w, std::vector<std::string>& log, const std::string& id,
              rl::SceneObject* parent = nullptr) {
    return w.CreateObject(id, parent)->AddComponent<Recorder>(&log, id);
}

// Plays a frame and gives the ids of the Recorders that updated in it, in their order.
std::vector<std::string> UpdatesInAFrame(rl::World& w, std::vector<std::string>& log) {
    log.clear();
    Frames(w, 1);
    std::vector<std::string> u;
    for (const std::string& e : log)
        if (e.ends_with(":OnUpdate")) u.push_back(e.substr(0, e.find(':')));
    return u;
}

}  // namespace

TEST(CoreWorld, LifecycleOrderWithObjectsMadeDuringStartAndUpdate) {
    std::vector<std::string> log;  // outlives the World, which logs as it tears down
    rl::World w;
    Recorder* a = Add(w, log, "a");
    // a's first frame makes b; b must start in that same frame and update with it.
    a->onStart = [&](Recorder&) {
        Recorder* b = Add(w, log, "b");
        (void)b;
    };
    // a's first update makes c: created at once, started next frame, no update in this one.
    bool madeC = false;
    a->onUpdate = [&](Recorder&) {
        if (!madeC) {
            madeC = true;
            Add(w, log, "c");
        }
    };
    log.clear();  // a's creation calls already seen
    Frames(w, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnStart", "b:OnCreate", "b:OnEnable", "b:OnStart",
                                             "a:OnUpdate", "c:OnCreate", "c:OnEnable", "b:OnUpdate"}));
    log.clear();
    Frames(w, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnStart", "a:OnUpdate", "b:OnUpdate", "c:OnUpdate"}));
}

namespace {
// A component with no OnUpdate of its own: the frame leaves it out.
struct Quiet : rl::Component {};
}  // namespace

TEST(CoreWorld, UpdatesKeepTheirOrderAmongComponentsWithoutOne) {
    std::vector<std::string> log;
    rl::World w;
    std::vector<rl::SceneObject*> quiet;
    Add(w, log, "a");
    for (int i = 0; i < 3; ++i) quiet.push_back(w.CreateObject("q" + std::to_string(i)));
    for (rl::SceneObject* q : quiet) q->AddComponent<Quiet>();
    Add(w, log, "b");
    Frames(w, 1);
    // Quiet ones go, which moves the others up the frame's list; one more comes after them.
    w.Destroy(quiet[0]);
    w.Destroy(quiet[2]);
    Frames(w, 1);
    Add(w, log, "c");
    quiet[1]->AddComponent<Quiet>();
    Frames(w, 1);
    log.clear();
    Frames(w, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnUpdate", "b:OnUpdate", "c:OnUpdate"}));
}

// The frame's updates walk a list of their own: gaps left by destroyed components, the list closing up
// once enough have gone, and components made by an update all keep the creation order.
TEST(CoreWorld, UpdatesKeepCreationOrderThroughGapsAndClosingUp) {
    std::vector<std::string> log;
    rl::World w;
    std::vector<Recorder*> r;
    for (int i = 0; i < 12; ++i) r.push_back(Add(w, log, "r" + std::to_string(i)));
    Frames(w, 1);
    auto updates = [&] { return UpdatesInAFrame(w, log); };
    auto names = [](std::initializer_list<int> ids, std::vector<std::string> more = {}) {
        std::vector<std::string> v;
        for (int i : ids) v.push_back("r" + std::to_string(i));
        v.insert(v.end(), more.begin(), more.end());
        return v;
    };
    w.Destroy(&r[1]->gameObject());  // one gap of twelve: left open
    Frames(w, 1);
    EXPECT_EQ(updates(), names({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    bool made = false;
    r[5]->onUpdate = [&](Recorder&) {
        if (!made) Add(w, log, "n");
        made = true;
    };
    EXPECT_EQ(updates(), names({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));  // n waits for the next frame
    EXPECT_EQ(updates(), names({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {"n"}));
    for (int i : {2, 3, 4}) w.Destroy(&r[static_cast<std::size_t>(i)]->gameObject());  // 4 of 13: closes up
    Frames(w, 1);
    EXPECT_EQ(w.componentCount(), 9u);
    EXPECT_EQ(updates(), names({0, 5, 6, 7, 8, 9, 10, 11}, {"n"}));
    Add(w, log, "m");
    Frames(w, 1);
    EXPECT_EQ(updates(), names({0, 5, 6, 7, 8, 9, 10, 11}, {"n", "m"}));
}

// A scene built at once from an update (which start-up and tests do) replaces the objects under the
// frame's walk: the old scene's remaining updates are not run, and the new scene updates from the next
// frame in its order.
TEST(CoreWorld, ASceneBuiltAtOnceFromAnUpdateEndsThatFramesUpdates) {
    std::vector<std::string> log;
    rl::World w;
    w.RegisterScene({"Old", 0, [&](rl::World& wd) {
                         for (int i = 0; i < 6; ++i) Add(wd, log, "old" + std::to_string(i));
                     }});
    w.RegisterScene({"New", 1, [&](rl::World& wd) {
                         Add(wd, log, "new0");
                         Add(wd, log, "new1");
                     }});
    w.LoadSceneNow("Old");
    Frames(w, 1);
    static_cast<Recorder*>(w.Find("old1")->components().front().get())->onUpdate = [&](Recorder&) {
        w.LoadSceneNow("New");
    };
    auto updates = [&] { return UpdatesInAFrame(w, log); };
    EXPECT_EQ(updates(), (std::vector<std::string>{"old0", "old1"}));
    EXPECT_EQ(updates(), (std::vector<std::string>{"new0", "new1"}));
}

TEST(CoreWorld, InstantiateRunsCreateAfterTheWholeTreeIsBuilt) {
    std::vector<std::string> log;  // outlives the World, which logs as it tears down
    rl::World w;
    int childrenSeenAtCreate = -1;
    rl::ObjectTemplate t{"root", [&](rl::SceneObject& root) {
                             auto* r = root.AddComponent<Recorder>(&log, "root");
                             r->onCreate = [&](Recorder& self) {
                                 childrenSeenAtCreate = self.transform().childCount();
                             };
                             auto* child = w.CreateObject("child", &root);
                             child->AddComponent<Recorder>(&log, "child");
                             EXPECT_TRUE(log.empty()) << "no callback may run while the template builds";
                         }};
    rl::SceneObject* o = w.Instantiate(t, {1, 2, 3});
    EXPECT_EQ(childrenSeenAtCreate, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"root:OnCreate", "child:OnCreate", "root:OnEnable",
                                             "child:OnEnable"}));
    EXPECT_FLOAT_EQ(o->FindChild("child")->transform().position().y, 2.0f);
}

TEST(CoreWorld, DestroyWhileWalkingTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> log;  // outlives the World, which logs as it tears down
    rl::World w;
    Recorder* a = Add(w, log, "a");
    Recorder* b = Add(w, log, "b");
    rl::Ref<Recorder> refB = b;
    rl::Ref<rl::SceneObject> objB = &b->gameObject();
    Frames(w, 1);
    // a destroys b during its update: b still updates this frame, its Ref holds until the frame ends.
    a->onUpdate = [&](Recorder&) {
        if (!objB) return;
        w.Destroy(objB.Get());
        EXPECT_TRUE(refB);
    };
    log.clear();
    Frames(w, 1);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(objB);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnUpdate", "b:OnUpdate", "b:OnDisable", "b:OnDestroy"}));
    log.clear();
    Frames(w, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnUpdate"}));
}

TEST(CoreWorld, DestroyDelayRunsOnGameTimeAndTakesChildren) {
    std::vector<std::string> log;  // outlives the World, which logs as it tears down
    rl::World w;
    Recorder* p = Add(w, log, "p");
    Recorder* c = Add(w, log, "c", &p->gameObject());
    rl::Ref<Recorder> refC = c;
    w.Destroy(&p->gameObject(), 0.5f);
    Frames(w, 20);  // 1/3 s
    EXPECT_TRUE(refC);
    w.SetTimeScale(0);
    Frames(w, 60);  // frozen: the delay does not run out
    EXPECT_TRUE(refC);
    w.SetTimeScale(1);
    Frames(w, 11);
    EXPECT_FALSE(refC);
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(CoreWorld, DeactivationRunsDisableAndActivationRunsCreateOnce) {
    std::vector<std::string> log;  // outlives the World, which logs as it tears down
    rl::World w;
    rl::SceneObject* parent = w.CreateObject("parent");
    parent->SetActive(false);
    Recorder* r = Add(w, log, "r", parent);
    EXPECT_TRUE(log.empty()) << "an inactive object's components are not created yet";
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r:OnCreate", "r:OnEnable", "r:OnDisable", "r:OnEnable"}));
    log.clear();
    r->SetEnabled(false);
    Frames(w, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable"}))
        << "a disabled component gets no start or update";
}

TEST(CoreWorld, FindsActiveObjectsInHierarchyOrder) {
    rl::World w;
    auto* a = w.CreateObject("a");
    auto* a1 = w.CreateObject("x", a);
    auto* b = w.CreateObject("x");
    a1->tag = "T";
    b->tag = "T";
    EXPECT_EQ(w.FindWithTag("T"), a1);
    EXPECT_EQ(w.FindObjectsWithTag("T"), (std::vector<rl::SceneObject*>{a1, b}));
    EXPECT_EQ(w.Find("x"), a1);
    EXPECT_EQ(w.Find("a/x"), a1);
    a->SetActive(false);
    EXPECT_EQ(w.FindWithTag("T"), b);
    EXPECT_EQ(w.Find("a/x"), nullptr);
}

// FindWithTag remembers what it found: whatever happens to the objects, the answer is still the first
// active object in hierarchy order that carries the tag.
TEST(CoreWorld, FindWithTagAnswersAfresh) {
    struct Tagger : rl::Component {
        void OnCreate() override { gameObject().tag = "T"; }
    };
    rl::World w;
    auto* a = w.CreateObject("a");
    auto* b = w.CreateObject("b");
    b->tag = "T";
    ASSERT_EQ(w.FindWithTag("T"), b);
    // A tag given on creation, before the remembered object in hierarchy order.
    auto* early = w.CreateObject("early", a);
    early->AddComponent<Tagger>();
    EXPECT_EQ(w.FindWithTag("T"), early);
    // Gone, inactive or retagged: the next one.
    early->SetActive(false);
    EXPECT_EQ(w.FindWithTag("T"), b);
    early->SetActive(true);
    EXPECT_EQ(w.FindWithTag("T"), early);
    early->tag = "Untagged";
    EXPECT_EQ(w.FindWithTag("T"), b);
    w.Destroy(b);
    w.Step(1.0f / 60);
    EXPECT_EQ(w.FindWithTag("T"), nullptr);
    // Made from a template whose component tags its object while it is made.
    rl::ObjectTemplate t{"made", [](rl::SceneObject& root) { root.AddComponent<Tagger>(); }};
    rl::SceneObject* made = w.Instantiate(t);
    EXPECT_EQ(w.FindWithTag("T"), made);
}

TEST(CoreWorld, SceneLoadKeepsExactlyWhatAskedToBeKept) {
    rl::World w;
    int built = 0;
    w.RegisterScene({"Init", 0, [&](rl::World& wd) {
                         auto* keep = wd.CreateObject("keeper");
                         keep->KeepAcrossScenes();
                         wd.CreateObject("child", keep);
                         wd.CreateObject("scenery");
                     }});
    w.RegisterScene({"Menu", 1, [&](rl::World& wd) {
                         ++built;
                         wd.CreateObject("menu");
                     }});
    w.LoadSceneNow("Init");
    rl::Ref<rl::SceneObject> scenery = w.Find("scenery");
    w.LoadScene(1);
    EXPECT_EQ(built, 0) << "a load takes effect at the end of the frame";
    Frames(w, 1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(w.activeSceneName(), "Menu");
    EXPECT_FALSE(scenery);
    EXPECT_NE(w.Find("keeper/child"), nullptr);
    EXPECT_NE(w.Find("menu"), nullptr);
    EXPECT_EQ(w.objectCount(), 3u);
}

TEST(CoreWorld, RefComparesByIdentityAndDiesWithItsTarget) {
    rl::World w;
    auto* o = w.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    rl::Ref<rl::Component> base = r;
    rl::Ref<Recorder> same = r;
    EXPECT_TRUE(base == same);
    w.Destroy(r);
    Frames(w, 1);
    EXPECT_FALSE(base);
    EXPECT_TRUE(base == nullptr);
    EXPECT_NE(w.Find("o"), nullptr) << "destroying a component leaves its object";
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}
