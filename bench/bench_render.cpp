// Frame cost of what a player sees: the real level and mission ("Bench", from the roof, every spawn
// point taken, enemies peeking and firing) in an offscreen 1280 x 720 window with its HUD, in six views:
//   Still         the scope at zoom 1 on the village;
//   Drag          the same while a finger drags the view to and fro;
//   FullZoom      zoom 8 on the soldier nearest 150 yards;
//   Thermal       thermal vision on, at zoom 1;
//   GuidedBullet  a guided bullet in flight, its camera giving the view;
//   KillCamera    the last second of a kill with a fly-by: the camera left in the air watching the strike.
// Each at the three quality levels (Low, Medium, High). One iteration is one whole frame: the World's
// step with its drawing, and the wait for the driver to finish it. Counters: median_ms and
// worst_1pct_ms (the frame time below which 99 % of the frames fall), fps_median, cpu_ms_per_frame (the
// processor time of every thread of the process per frame: a software rasterizer spreads a frame over
// every core, and on a phone's few cores that total is what counts), draw_calls and triangles of the
// last frame. Goal: High at 60 fps or better (median) in every view.
//
// Run with SDL_VIDEODRIVER=offscreen (set here when unset); needs an OpenGL 3.3 context. Build a release
// build for figures that mean anything, and run it on an otherwise idle machine.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchGoal.h"
#include "BenchLevel.h"
#include "content/AimHook.h"
#include "enemies/Enemy.h"
#include "mission/Engine.h"
#include "mission/EngineEnemy.h"
#include "platform/backend/sdl_gl/GlRenderer.h"
#include "platform/backend/sdl_gl/SdlGlBackend.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/CommandLine.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "weapon/Kulka.h"
#include "weapon/Strileni.h"
#include "weapon/Termovize.h"

namespace rl {
namespace {

enum class View { Still, Drag, FullZoom, Thermal, GuidedBullet, KillCamera };

constexpr int kFrames = 300;  // measured per view and quality level
constexpr float kDt = 1.0f / 60.0f;
constexpr double kGoalMs = 1000.0 / 60.0;  // High, in every view: 60 frames a second

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Every spawn point taken, orders every second: soldiers peek and fire while the views are drawn. A
// kill-camera mission has one officer to kill, so that the shot at him ends it with a fly-by.
ObjectTemplate Mission(View view) {
    const nlohmann::json enemies = {{"pocetSpawnu", 0},        {"jakCastoMenimChovani", 1.0},
                                    {"dalsiChovaniMin", 1},    {"dalsiChovaniMax", 2},
                                    {"jakDlouhoVykukuje", 3},  {"jakDlouhoTrvaUtok", 4},
                                    {"jakCastoUbiraZivoty", 1}};
    if (view == View::KillCamera)
        return rlbench::RoofMission(
            {{"nesmrtelnost", true}, {"ukolMise", "ZabijKonkretnihoEnemyho"}, {"typEnemyho", "Officer"}},
            enemies);
    return rlbench::RoofMission({{"nesmrtelnost", true}}, enemies);
}

template <class T>
T* OnPlayer(World& world) {
    SceneObject* p = world.FindWithTag("Player");
    return p ? p->GetComponent<T>() : nullptr;
}

std::vector<Enemy*> Enemies(World& world) {
    std::vector<Enemy*> out;
    SceneObject* e = world.FindWithTag("Engine");
    if (auto* ee = e ? e->GetComponent<EngineEnemy>() : nullptr)
        for (const Ref<Enemy>& r : ee->enemy) out.push_back(r.Get());
    return out;
}

// The living enemy that can be aimed at whose distance from the player lies nearest `metres`, or -1.
int EnemyNear(World& world, float metres, const char* zone) {
    const std::vector<Enemy*> all = Enemies(world);
    const glm::vec3 me = world.FindWithTag("Player")->transform().position();
    int best = -1;
    float bestDiff = 1e9f;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i] || all[i]->zapocitan) continue;
        const float diff = std::abs(glm::distance(all[i]->transform().position(), me) - metres);
        std::string error;
        if (diff < bestDiff && AimAtEnemyZone(static_cast<int>(i), zone, error)) {
            best = static_cast<int>(i);
            bestDiff = diff;
        }
    }
    if (best >= 0) {
        std::string error;
        AimAtEnemyZone(best, zone, error);
    }
    return best;
}

// The level opened in an offscreen window at one quality level, the mission running.
struct Session {
    rlbench::QuietStore store;
    std::unique_ptr<World> world;
    std::unique_ptr<SdlGlBackend> backend;
    std::string error;

    bool Open(View view) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Random::Seed(7);
        world = rlbench::WorldWithMission(Mission(view));
        EncryptedPrefs::SetFloat(Keys::Zoom, 8);       // the best scope, so that full zoom is 8x
        PreferenceStore::SetInt("tutorialIndex", -1);  // the level, not the menu's way to the tutorial
        backend = std::make_unique<SdlGlBackend>(*world);
        backend->openSound = false;
        CommandLine options;  // 1280 x 720
        if (!backend->Open(options, error)) return false;
        return Reload();
    }
    bool Reload() {
        world->LoadSceneNow("Level");
        for (int i = 0; i < 40; ++i) Step();  // the mission starts, uploads and caches warm up
        return OnPlayer<Strileni>(*world) != nullptr;
    }
    void Step() { backend->StepFrame(kDt); }
    void Zoom(float sliderValue) {
        if (SceneObject* s = world->Find("sliderZoom"))
            if (auto* slider = s->GetComponent<Slider>()) slider->SetValue(sliderValue);
    }
    Kulka* Bullet() {
        auto* s = OnPlayer<Strileni>(*world);
        SceneObject* k = s ? s->kulkaInstance.Get() : nullptr;
        return k ? k->GetComponent<Kulka>() : nullptr;
    }
    // A shot is ready whatever the clip and recharge say (the views are measured, not the rules).
    void Rearm() {
        if (auto* s = OnPlayer<Strileni>(*world)) {
            s->pocetNaboju = std::max(s->pocetNaboju, 5);
            s->muzuStrilet = true;
            s->muzuStriletRizeny = true;
        }
    }
};

// Makes the view and keeps it up; returns false when this frame is not one of the view's (a bullet not
// yet, or no longer, in the phase measured).
class Director {
public:
    Director(Session& s, View v) : s_(s), view_(v) {}

    bool Prepare() {
        switch (view_) {
            case View::Still:
            case View::Drag:
                return true;
            case View::Thermal:
                if (auto* t = OnPlayer<Termovize>(*s_.world)) {
                    t->vybijeniTermovize = 1e6f;  // one use that lasts
                    t->ZapniTermovizi(true);
                }
                return true;
            case View::FullZoom:
                s_.Zoom(1);
                for (int i = 0; i < 90; ++i) s_.Step();  // the zoom settles
                return EnemyNear(*s_.world, 137, "head") >= 0;
            case View::GuidedBullet:
            case View::KillCamera:
                return true;
        }
        return true;
    }

    // Before each frame.
    bool BeforeFrame() {
        switch (view_) {
            case View::Drag: {
                // One finger held down, sweeping 20 px a frame, turning back every 40 frames.
                const glm::vec2 start(400, 360);
                if (frame_ == 0) Input::FeedTouchDown(1, start);
                const int phase = frame_ % 80;
                x_ += phase < 40 ? 20.0f : -20.0f;
                Input::FeedTouchMove(1, start + glm::vec2(x_, 0));
                ++frame_;
                return true;
            }
            case View::FullZoom: {
                // Back on the soldier every second (the sway moves the view).
                if (++frame_ % 60 == 0) EnemyNear(*s_.world, 137, "head");
                return true;
            }
            case View::GuidedBullet: {
                Kulka* k = s_.Bullet();
                if (!k) {
                    // Fired along the village street, steered a little by a finger on the way.
                    s_.Rearm();
                    if (auto* s = OnPlayer<Strileni>(*s_.world)) s->VystrelRizeny(true);
                    return false;
                }
                return !k->kulkaPredNarazem;
            }
            case View::KillCamera: {
                Kulka* k = s_.Bullet();
                if (k) return k->kulkaPredNarazem;
                if (shotFired_) {
                    // The mission is decided: the next kill in a new opening of the level.
                    shotFired_ = false;
                    s_.Reload();
                }
                const std::vector<Enemy*> all = Enemies(*s_.world);
                for (std::size_t i = 0; i < all.size(); ++i) {
                    std::string error;
                    if (all[i] && all[i]->typEnemy == Enemy::TypEnemy::Officer &&
                        AimAtEnemyZone(static_cast<int>(i), "body", error)) {
                        s_.Rearm();
                        s_.Step();
                        if (auto* s = OnPlayer<Strileni>(*s_.world)) s->VystrelNormalni();
                        shotFired_ = s_.Bullet() != nullptr;
                        break;
                    }
                }
                if (!shotFired_) {
                    s_.Reload();  // the officer is behind cover: another draw
                }
                return false;
            }
            case View::Still:
            case View::Thermal:
                return true;
        }
        return true;
    }

private:
    Session& s_;
    View view_;
    int frame_ = 0;
    float x_ = 0;
    bool shotFired_ = false;
};

void BM_MissionView(benchmark::State& state, View view) {
    const int quality = QualitySettings::GetQualityLevel();
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    Session s;
    if (!s.Open(view)) {
        state.SkipWithError(s.error.empty() ? "the level did not open" : s.error.c_str());
        QualitySettings::SetQualityLevel(quality);
        return;
    }
    Director director(s, view);
    if (!director.Prepare()) {
        state.SkipWithError("the view could not be set up");
        QualitySettings::SetQualityLevel(quality);
        return;
    }
    for (int i = 0; i < 20; ++i) s.Step();
    s.backend->WaitForGpu();

    std::vector<double> ms;
    double cpu = 0, mainThread = 0;
    int guard = 0;
    for (auto _ : state) {
        // Frames outside the view (a new shot on its way, a new opening of the level) aren't counted.
        while (!director.BeforeFrame() && ++guard < 100000) s.Step();
        const double c0 = CpuSeconds(), m0 = ThreadSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        s.Step();
        s.backend->WaitForGpu();
        mainThread += ThreadSeconds() - m0;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu += CpuSeconds() - c0;
    }
    const double median = rlbench::Median(ms);
    const double worst = rlbench::Percentile(ms, 0.99);
    state.counters["median_ms"] = median;
    state.counters["worst_1pct_ms"] = worst;
    state.counters["fps_median"] = median > 0 ? 1000.0 / median : 0;
    state.counters["cpu_ms_per_frame"] = ms.empty() ? 0 : cpu * 1000.0 / static_cast<double>(ms.size());
    state.counters["main_thread_ms"] = ms.empty() ? 0 : mainThread * 1000.0 / static_cast<double>(ms.size());
    state.counters["draw_calls"] = s.backend->renderer().stats().drawCalls;
    state.counters["triangles"] = s.backend->renderer().stats().triangles;
    state.counters["shadow_triangles"] = s.backend->renderer().stats().shadowTriangles;
    // The goal is High's, the default: Low and Medium show what they cost beside it.
    const std::string level = QualitySettings::names()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(state.range(0) == 2 ? rlbench::GoalLabel(level + " median", median, kGoalMs, "ms")
                                       : level + " (the goal is High's)");
    s.backend->Close();
    QualitySettings::SetQualityLevel(quality);
}

#define RIDGELINE_VIEW(name)                            \
    BENCHMARK_CAPTURE(BM_MissionView, name, View::name) \
        ->ArgName("quality")                            \
        ->DenseRange(0, 2)                              \
        ->Iterations(kFrames)                           \
        ->Unit(benchmark::kMillisecond)

RIDGELINE_VIEW(Still);
RIDGELINE_VIEW(Drag);
RIDGELINE_VIEW(FullZoom);
RIDGELINE_VIEW(Thermal);
RIDGELINE_VIEW(GuidedBullet);
RIDGELINE_VIEW(KillCamera);

}  // namespace
}  // namespace rl
