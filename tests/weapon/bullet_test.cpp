// [weapon][Kulka][KulkaNetrefila][TlakovaVlna] The controlled bullet on the real level: flight, the
// look-ahead and the approach, the strike on a hit zone and on the backdrop, a miss out of the play area,
// the camera end, and a strike that decides the mission. The player is lifted well above the map so that
// the bullet's way is clear; each case first checks that it is.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "enemies/EnemyTarget.h"
#include "enemies/GUIZasahIkonka.h"
#include "mission/IngameUI.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"
#include "support/LevelFixture.h"
#include "weapon/Kulka.h"
#include "weapon/Laser.h"
#include "weapon/Mireni.h"
#include "weapon/Ovladani.h"
#include "weapon/Strileni.h"
#include "weapon/TlakovaVlna.h"
#include "weapon/audio_probe.h"

namespace rltest {
namespace {

using Part = rl::EnemyTarget::CastTela;

class Bullet : public LevelFixture {
protected:
    // Opens a mission of enemyCount enemies (or, with engineJson empty, takes the one opened already)
    // and lifts the player.
    void Open(int enemyCount, float lift, const std::string& engineJson = R"({"ukolMise": "ZabijVsechny"})") {
        if (!engineJson.empty()) OpenLevel(engineJson, nlohmann::json{{"pocetSpawnu", enemyCount}}.dump());
        ASSERT_EQ(enemies().size(), static_cast<std::size_t>(enemyCount));
        AudioProbe(*world_);
        rl::Transform& p = player().transform();
        p.SetPosition(p.position() + glm::vec3(0, lift, 0));
        strileni_ = player().GetComponent<rl::Strileni>();
        ovladani_ = player().GetComponent<rl::Ovladani>();
        ui_ = player().GetComponent<rl::IngameUI>();
        ASSERT_TRUE(strileni_->kulka);
    }
    glm::vec3 eye() const { return rl::Camera::main()->transform().position(); }
    // Enemy `i` moved so that its body zone floats `distance` m ahead of the camera, level with it.
    rl::EnemyTarget* PlaceBody(int i, float distance) {
        rl::Enemy* e = enemies()[static_cast<std::size_t>(i)];
        rl::EnemyTarget* body = nullptr;
        for (auto* z : e->GetComponentsInChildren<rl::EnemyTarget>())
            if (z->castTela == Part::Telo && !body) body = z;
        const glm::vec3 offset = body->transform().position() - e->transform().position();
        glm::vec3 f = rl::Camera::main()->transform().forward();
        f = glm::normalize(glm::vec3(f.x, 0, f.z));
        e->transform().SetPosition(eye() + f * distance - offset);
        return body;
    }
    // The first thing a shot from the eye along `dir` meets on the layer "Default".
    static std::optional<rl::RaycastHit> FirstOnTheWay(glm::vec3 from, glm::vec3 dir) {
        return rl::Physics::Raycast(from, dir, rl::Physics::kInfinity, rl::LayerMask::GetMask({"Default"}));
    }
    // Fires a controlled shot along `dir` (the aim's shot direction is set just before).
    rl::Kulka* Fire(glm::vec3 dir, bool steer) {
        auto* mireni = player().GetComponent<rl::Mireni>();
        mireni->smerVystrelu->transform().SetPositionAndRotation(eye(), glm::quatLookAtLH(dir, {0, 1, 0}));
        strileni_->VystrelRizeny(steer);
        EXPECT_TRUE(strileni_->kulkaInstance);
        return strileni_->kulkaInstance ? strileni_->kulkaInstance->GetComponent<rl::Kulka>() : nullptr;
    }
    // Steps until `done` holds (at most `seconds`); the game time it took.
    template <class F>
    float StepUntil(F done, float seconds) {
        const double t0 = world_->time();
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
        return static_cast<float>(world_->time() - t0);
    }
    rl::Camera* ViewCamera() const {
        const auto cams = rl::Camera::allCameras();
        return cams.empty() ? nullptr : cams.back();
    }

    rl::Strileni* strileni_ = nullptr;
    rl::Ovladani* ovladani_ = nullptr;
    rl::IngameUI* ui_ = nullptr;
};

TEST_F(Bullet, EightyMetreShotApproachesStrikesAndHandsTheViewBack) {
    Open(2, 150);
    rl::EnemyTarget* zone = PlaceBody(0, 80);
    const glm::vec3 dir = glm::normalize(zone->transform().position() - eye());
    const auto first = FirstOnTheWay(eye(), dir);
    ASSERT_TRUE(first && &first->collider->gameObject() == &zone->gameObject()) << "the way is not clear";

    rl::Kulka* k = Fire(dir, true);
    ASSERT_NE(k, nullptr);
    rl::SceneObject* kamera = k->kameraKulka.Get();
    EXPECT_EQ(ViewCamera(), kamera->GetComponent<rl::Camera>()) << "the bullet's camera gives the view";
    EXPECT_FALSE(engine().muzuPocitatCas);
    EXPECT_TRUE(ovladani_->muzuOvladatKulku);
    auto* laser = player().GetComponent<rl::Laser>();
    EXPECT_TRUE(laser->line->enabled());

    const float approach = StepUntil([&] { return k->kulkaPredNarazem; }, 3);
    // The zone's near side enters the 10 m look-ahead about 70 m out.
    EXPECT_NEAR(approach, (first->distance - 10) / 40, 0.05f);
    EXPECT_EQ(kamera->transform().parent(), nullptr) << "the camera stays behind";
    EXPECT_FALSE(ovladani_->muzuOvladatKulku);
    const glm::vec3 kameraPos = kamera->transform().position();
    std::vector<rl::Ref<rl::SceneObject>> rings = k->poleVln;
    ASSERT_GE(rings.size(), 7u);
    const glm::vec3 ringPos = rings[0]->transform().position();
    EXPECT_EQ(rings[0]->transform().parent(), nullptr);
    EXPECT_FALSE(rings[0]->GetComponent<rl::TlakovaVlna>()->posouvejVlnu);

    const float strike = approach + StepUntil([&] { return k->kulkaNarazila; }, 1);
    EXPECT_NEAR(strike, 2, 0.1f) << "about two seconds after the shot";
    EXPECT_TRUE(enemies()[0]->zapocitan);
    EXPECT_EQ(engine().pocetZabitych, 1);
    EXPECT_EQ(engine().pocetZabitychMirenou, 1);
    EXPECT_FALSE(k->letKulky);
    EXPECT_FALSE(k->meshFilter->mesh());
    EXPECT_TRUE(k->audioSourceHit->isPlaying()) << "an impact sound";
    EXPECT_EQ(kamera->transform().position(), kameraPos);
    EXPECT_LT(glm::distance(rings[0]->transform().position(), ringPos), 1e-4f) << "left rings stay";

    // The view comes back 1 s after the approach began, not after the strike.
    StepUntil([] { return false; }, approach + 0.95f - strike);
    EXPECT_FALSE(ovladani_->muzuOvladatKameru);
    StepSeconds(0.1f);
    EXPECT_TRUE(ovladani_->muzuOvladatKameru);
    Step();  // removals take effect at the end of the frame
    EXPECT_FALSE(strileni_->kulkaInstance);
    EXPECT_FALSE(log_.Contains("Kulka netrefila")) << "the bullet's own removal is no miss";
    for (const auto& r : rings) EXPECT_FALSE(r);
    EXPECT_EQ(ViewCamera(), rl::Camera::main());
    EXPECT_TRUE(engine().muzuPocitatCas);
    EXPECT_TRUE(ui_->scopePanel->activeSelf());
    EXPECT_TRUE(ui_->scopeImage->activeSelf());
    EXPECT_TRUE(ui_->ukolMisePanel->activeSelf());
    EXPECT_FALSE(laser->line->enabled());
    for (const auto& a : strileni_->animatory)
        if (a) EXPECT_EQ(a->speed, 1);
    EXPECT_FALSE(strileni_->muzuStriletRizeny);
    StepSeconds(strileni_->casNabijeniRizeneho + 0.1f);
    EXPECT_TRUE(strileni_->muzuStriletRizeny) << "the controlled shot recharges";
}

// The fly-by keeps the bullet in the view all the way to the approach, on a wide screen and a narrow
// one; then the camera left behind turns onto the struck point and holds the struck enemy in the view,
// falling or not, until the view goes back to the scope; and the rings stay a trail, never filling it.
TEST_F(Bullet, TheKillCameraWatchesTheStrikeAndTheFlyByTheBullet) {
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Restart();
        rl::Screen::SetSize(size.x, size.y);
        Open(2, 150);
        rl::EnemyTarget* zone = PlaceBody(0, 90);
        const glm::vec3 dir = glm::normalize(zone->transform().position() - eye());
        rl::Ref<rl::Kulka> k = Fire(dir, false);
        ASSERT_TRUE(k);
        rl::Camera* cam = k->kameraKulka->GetComponent<rl::Camera>();
        const auto inView = [&](glm::vec3 p, float margin) {
            const glm::vec3 v = cam->WorldToViewportPoint(p);
            return v.z > 0 && v.x > margin && v.x < 1 - margin && v.y > margin && v.y < 1 - margin;
        };
        // Rings: how much of the view the largest one that shows takes, in radii over distance.
        float largestRing = 0;
        const auto rings = [&] {
            for (const auto& r : k->poleVln) {
                if (!r) continue;
                const auto* mr = r->GetComponent<rl::MeshRenderer>();
                const float seen = mr->sharedMaterial()->color().w;
                const float d = glm::distance(r->transform().position(), cam->transform().position());
                if (seen > 0.02f) largestRing = std::max(largestRing, glm::length(mr->bounds().extents) / d);
            }
        };
        int frames = 0;
        while (k && !k->kulkaPredNarazem && frames < 600) {
            Step();
            ++frames;
            rings();
            EXPECT_TRUE(inView(k->transform().position(), 0.05f))
                << "the fly-by loses the bullet at frame " << frames;
        }
        ASSERT_TRUE(k && k->kulkaPredNarazem);
        EXPECT_GT(frames, 60) << "a fly-by worth the name";
        rl::Enemy* enemy = enemies()[0];
        const glm::vec3 struck = zone->transform().position();  // the world is frozen until the strike
        StepSeconds(0.35f);                                     // the turn onto what is struck
        for (int i = 0; i < 36 && ovladani_->muzuOvladatKameru == false; ++i) {
            rings();
            ASSERT_TRUE(k->kameraKulka);
            EXPECT_TRUE(inView(struck, 0.1f))
                << "the struck point is out of the view " << i << " frames after the turn";
            for (auto* z : enemy->GetComponentsInChildren<rl::EnemyTarget>())
                EXPECT_TRUE(inView(z->transform().position(), 0.02f)) << "the enemy leaves the view";
            Step();
        }
        EXPECT_TRUE(k->kulkaNarazila);
        EXPECT_TRUE(enemy->zapocitan);
        EXPECT_LT(largestRing, 0.2f) << "a ring fills the view";
    }
    rl::Screen::SetSize(1280, 720);
}

// The aiming laser, seen from the steered bullet's camera flying along it: a line a couple of pixels
// wide that starts ahead of the camera, not a wedge from under it.
TEST_F(Bullet, TheLaserIsAThinGuideFromTheBulletsView) {
    Open(2, 150);
    rl::EnemyTarget* zone = PlaceBody(0, 90);
    auto* laser = player().GetComponent<rl::Laser>();
    player().GetComponent<rl::Mireni>()->zamirenyKonec = zone->transform().position();  // the aim's end
    rl::Ref<rl::Kulka> k = Fire(glm::normalize(zone->transform().position() - eye()), true);
    ASSERT_TRUE(k && laser->line->enabled());
    rl::Camera* cam = k->kameraKulka->GetComponent<rl::Camera>();
    for (int frame = 0; frame < 90 && k && !k->kulkaPredNarazem; ++frame) {
        Step();
        const rl::LineRenderer& l = *laser->line;
        const glm::vec3 c = cam->transform().position();
        const glm::vec3 near = cam->WorldToViewportPoint(l.GetPosition(0));
        EXPECT_GT(near.z, cam->nearClipPlane) << "the line starts behind the camera, frame " << frame;
        EXPECT_LT(l.startWidth / glm::distance(c, l.GetPosition(0)), 0.005f) << "a wedge, frame " << frame;
        EXPECT_LT(l.endWidth / glm::distance(c, l.GetPosition(1)), 0.005f) << "frame " << frame;
    }
}

// While the bullet's camera gives the view, nothing of the aim or the controls stays over it: the
// reticle, the range, the impact marker, the zoom, the fire and aid buttons, the wind, the pause button.
TEST_F(Bullet, TheBulletsViewIsClean) {
    OpenLevel(R"({"ukolMise": "ZabijVsechny", "silaVetru": 2, "jakCastoMenitVitr": 5})",
              R"({"pocetSpawnu": 2})");
    Open(2, 150, "");
    const char* const parts[] = {"Zamerovac",     "vzdalenostText",   "ukazatelSkutecnehoVystrelu",
                                 "sliderZoom",    "fovText",          "VystrelNormalni",
                                 "VystrelRizeny", "ZadrzDech",        "ZapniTermovizi",
                                 "vitrPanel",     "SpustLeteckyUtok", "HUD/scopePanel/Pauza"};
    for (const char* name : parts) EXPECT_TRUE(world_->Find(name)) << name << " is not shown with the scope";
    rl::EnemyTarget* zone = PlaceBody(0, 80);
    rl::Ref<rl::Kulka> k = Fire(glm::normalize(zone->transform().position() - eye()), true);
    ASSERT_TRUE(k);
    Step();
    for (const char* name : parts)
        EXPECT_FALSE(world_->Find(name)) << name << " stays over the bullet's view";
    StepUntil([&] { return !k; }, 3);
    Step();
    for (const char* name : parts) EXPECT_TRUE(world_->Find(name)) << name << " does not come back";
}

// The hit marker lives in its panel: the controlled shot hides the panel, and the marker of the last
// kill goes with it instead of standing frozen over the bullet's view; the next ordinary shot shows it.
TEST_F(Bullet, TheHitMarkerGoesWithItsPanelWhileTheBulletFlies) {
    Open(2, 150);
    rl::SceneObject& marker = ovladani_->guiZasahIkonka->gameObject();
    ASSERT_TRUE(marker.activeInHierarchy());
    rl::EnemyTarget* zone = PlaceBody(0, 80);
    rl::Ref<rl::Kulka> k = Fire(glm::normalize(zone->transform().position() - eye()), true);
    EXPECT_FALSE(strileni_->zasahIkonkaPanel->activeSelf());
    EXPECT_FALSE(marker.activeInHierarchy()) << "the marker stays over the bullet's view";
    StepUntil([&] { return k && k->kulkaNarazila; }, 3);
    ASSERT_TRUE(enemies()[0]->zapocitan);
    EXPECT_FALSE(marker.activeInHierarchy());
    StepUntil([&] { return !k; }, 2);
    StepSeconds(strileni_->casFireRate + 0.1f);
    ASSERT_TRUE(strileni_->muzuStrilet);
    strileni_->VystrelNormalni();
    EXPECT_TRUE(marker.activeInHierarchy());
}

TEST_F(Bullet, StrikeOnAZoneOfAnEnemyAlreadyDownIsNoControlledKill) {
    // Kill 1 with controlled fire; the one kill so far was made another way, and a controlled bullet
    // then strikes that body: the mission goes on.
    Open(2, 150, R"({"ukolMise": "ZabijMirenou", "pocetPotrebnychZabiti": 1})");
    rl::EnemyTarget* zone = PlaceBody(0, 40);
    enemies()[0]->zapocitan = true;  // down already, counted as the kill procedure does
    engine().pocetZabitych = 1;
    rl::Ref<rl::Kulka> k = Fire(glm::normalize(zone->transform().position() - eye()), true);
    StepUntil([&] { return k && k->kulkaNarazila; }, 2);
    ASSERT_TRUE(k && k->kulkaNarazila);
    EXPECT_EQ(engine().pocetZabitychMirenou, 0);
    EXPECT_EQ(engine().pocetZabitych, 1) << "no second kill";
    StepUntil([&] { return !k; }, 2);
    EXPECT_FALSE(engine().konecHryVolan) << "one controlled kill is still to make";
}

TEST_F(Bullet, BackdropStrikeIsLoggedWithoutASound) {
    Open(2, 20);
    // A way to the backdrop that stays well inside the play area (a square of 283 m half-side).
    std::optional<glm::vec3> way;
    for (int i = 0; i < 16 && !way; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 16;
        const glm::vec3 d(std::cos(a), 0, std::sin(a));
        const auto hit = FirstOnTheWay(eye(), d);
        if (hit && hit->collider->gameObject().CompareTag("KonecLevelu") && std::abs(hit->point.x) < 270 &&
            std::abs(hit->point.z) < 270)
            way = d;
    }
    ASSERT_TRUE(way) << "no clear way to the backdrop";
    rl::Ref<rl::Kulka> k = Fire(*way, true);
    StepUntil([&] { return k && k->kulkaNarazila; }, 15);
    ASSERT_TRUE(k && k->kulkaNarazila);
    EXPECT_TRUE(log_.Contains("HIT: KonecLevelu"));
    EXPECT_TRUE(log_.Contains("Kulka narazila"));
    EXPECT_FALSE(k->audioSourceHit->isPlaying());
    EXPECT_EQ(engine().pocetZabitychMirenou, 0);
}

TEST_F(Bullet, SteeredBulletLeavingThePlayAreaMissesAndFreesTheControls) {
    Open(2, 20);
    ASSERT_FALSE(FirstOnTheWay(eye(), {0, 1, 0}));
    engine().budeKonecHry = true;  // the shot was foreseen as the last, and then goes astray
    rl::Ref<rl::Kulka> k = Fire({0, 1, 0}, true);
    const float out = StepUntil([&] { return k && k->kulkaPredNarazem; }, 15);
    ASSERT_TRUE(k->kulkaPredNarazem);
    EXPECT_NEAR(out, (350 - eye().y) / 40, 0.1f) << "through the top of the play area";
    EXPECT_TRUE(log_.Contains("Kulka netrefila"));
    EXPECT_FALSE(ovladani_->muzuOvladatKulku);
    EXPECT_FALSE(k->kulkaNarazila);
    StepSeconds(0.9f);
    EXPECT_FALSE(ovladani_->muzuOvladatKameru);
    StepSeconds(0.2f);
    EXPECT_TRUE(ovladani_->muzuOvladatKameru);
    EXPECT_FALSE(strileni_->kulkaInstance);
    EXPECT_FALSE(log_.Contains("Kulka narazila"));
    // The foreseen end did not come: the mission goes on as before the shot (the enemies' fire hurts
    // again and the back key pauses).
    EXPECT_FALSE(engine().budeKonecHry);
}

TEST_F(Bullet, StrikeThatDecidesTheMissionKeepsTheBulletsViewAndTheFrozenWorld) {
    Open(1, 150);
    rl::EnemyTarget* zone = PlaceBody(0, 40);
    rl::Kulka* k = Fire(glm::normalize(zone->transform().position() - eye()), false);
    rl::Camera* bulletCamera = k->kameraKulka->GetComponent<rl::Camera>();
    StepSeconds(2.5f);  // approach at about 0.75 s, strike at 1, camera end at 1.75
    EXPECT_TRUE(k->kulkaNarazila);
    EXPECT_TRUE(engine().konecHryVolan);
    EXPECT_TRUE(strileni_->kulkaInstance) << "the bullet stays";
    EXPECT_EQ(ViewCamera(), bulletCamera);
    EXPECT_FALSE(ovladani_->muzuOvladatKameru);
    EXPECT_FALSE(engine().muzuPocitatCas);
    EXPECT_FALSE(ui_->scopePanel->activeSelf());
    EXPECT_FALSE(ui_->ukolMisePanel->activeSelf());
    for (const auto& a : strileni_->animatory)
        if (a) EXPECT_EQ(a->speed, 0);
}

// A large collider whose origin lies beyond its surface: the bullet strikes at the surface it met, not
// when it has passed the collider's origin.
TEST(BulletStrike, LargeColliderIsStruckWhereTheLookAheadMetIt) {
    rl::World world;
    rl::LogCapture log;
    rl::SceneObject* wall = world.CreateObject("Stena");
    wall->transform().SetPosition({0, 0, 200});
    auto* box = wall->AddComponent<rl::BoxCollider>();
    box->center = {0, 0, -150};  // the near face at z = 49.5
    box->size = {50, 50, 1};
    rl::SceneObject* bullet = world.CreateObject("Kulka");
    rl::SceneObject* ahead = world.CreateObject("prepinacOvladani", bullet);
    ahead->transform().SetLocalPosition({0, 0, 10});
    auto* k = bullet->AddComponent<rl::Kulka>();
    k->prepinacOvladani = ahead;
    for (int i = 0; i < 120 && !k->kulkaNarazila; ++i) world.Step(1.0f / 60);
    ASSERT_TRUE(k->kulkaNarazila);
    EXPECT_NEAR(bullet->transform().position().z, 49.5f, 1.0f);
    EXPECT_TRUE(log.Contains("HIT: Untagged"));
}

}  // namespace
}  // namespace rltest
