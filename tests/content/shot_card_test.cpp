// [content][ShotCard] The shot's story on the real level: the card of a kill tells the distance, the
// time of flight, the drop and the drift as the scope shows them (checked against where the struck
// point lies on the screen, in the reticle's marks), the zone and the breath; a miss leaves a note of
// where it went; both go when the next shot is aimed; the end screen shows the mission's longest shot
// and the store keeps the longest of all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/AimHook.h"
#include "content/Icons.h"
#include "content/ScopeView.h"
#include "enemies/EnemyTarget.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"
#include "support/LevelFixture.h"
#include "weapon/KartaVystrelu.h"
#include "weapon/Mireni.h"
#include "weapon/Nadech.h"
#include "weapon/Ovladani.h"
#include "weapon/Shake.h"
#include "weapon/Strileni.h"
#include "weapon/Vitr.h"
#include "weapon/Zoom.h"

namespace rltest {
namespace {

using CastTela = rl::EnemyTarget::CastTela;

class ShotStory : public LevelFixture {
protected:
    // Soldiers out in the open far above the map, facing the sniper, with the sway held still and a
    // steady wind (sideways, vertical). With more than one soldier the first kill is an ordinary shot.
    void OpenInTheOpen(const std::vector<glm::vec3>& at, glm::vec2 wind = {0, 0}) {
        OpenLevel(R"({"ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Vez"})",
                  nlohmann::json{{"pocetSpawnu", at.size()}}.dump());
        Step(2);
        player().transform().SetPositionAndRotation({0, 3000, 0}, glm::quat(1, 0, 0, 0));
        player().GetComponent<rl::Shake>()->SetEnabled(false);
        auto* vitr = player().GetComponent<rl::Vitr>();
        vitr->SetEnabled(false);  // the aim reads its wind, which now holds still
        vitr->vyslednyVitr = vitr->novyVitr = {wind, 0};
        for (std::size_t i = 0; i < at.size(); ++i) {
            rl::Transform& t = enemies()[i]->transform();
            t.SetPosition(at[i]);
            t.LookAt({0, at[i].y, 0});
        }
        // Far behind them, what the level's edge is on the map: a shot over their heads strikes it.
        rl::SceneObject* edge = world_->CreateObject("KonecLevelu");
        edge->tag = "KonecLevelu";
        edge->transform().SetPosition({0, 3000, 2000});
        edge->AddComponent<rl::BoxCollider>()->size = {20000, 20000, 1};
        Step();
    }
    void Aim(int enemy, const char* zone) {
        std::string error;
        ASSERT_TRUE(rl::AimAtEnemyZone(enemy, zone, error)) << error;
        Step();
    }
    // Turns the view from where it is by these degrees, as a drag would.
    void Turn(float right, float up) {
        rl::Ovladani& o = ovladani();
        o.otaceniX += right;
        o.otaceniY += up;
        camera().transform().SetLocalRotation(rl::Transform::FromEuler({-o.otaceniY, o.otaceniX, 0}));
        Step();
    }
    void Fire() {
        rl::Strileni& s = *player().GetComponent<rl::Strileni>();
        ASSERT_TRUE(s.muzuStrilet);
        s.VystrelNormalni();
    }
    // One of the reticle's marks on the screen now, in pixels.
    float MarkPixels() {
        rl::UiSystem::Get().Layout();
        const auto views = world_->FindObjectsOfType<rl::ScopeView>();
        EXPECT_FALSE(views.empty());
        return views.empty() ? 1 : views[0]->okular->ScreenRect().width / 2 * rl::icons::kReticleMarkStep;
    }
    // Where a point of the world lies on the screen, in marks from the cross-hair (right, up).
    glm::vec2 MarksFromCrossHair(const glm::vec3& p) {
        const glm::vec3 s = rl::Camera::main()->WorldToScreenPoint(p);
        const glm::vec2 centre(rl::Screen::width() / 2.0f, rl::Screen::height() / 2.0f);
        return (glm::vec2(s) - centre) / MarkPixels();
    }
    std::string Text(const rl::Ref<rl::TextLabel>& l) const { return l ? l->text : "<no label>"; }
    bool Shown(const rl::Ref<rl::SceneObject>& panel) const { return panel && panel->activeSelf(); }

    rl::SceneObject& camera() const { return rl::Camera::main()->gameObject(); }
    rl::Ovladani& ovladani() const { return *player().GetComponent<rl::Ovladani>(); }
    rl::Mireni& mireni() const { return *player().GetComponent<rl::Mireni>(); }
    rl::KartaVystrelu& karta() const { return *player().GetComponent<rl::KartaVystrelu>(); }
};

// On the scope a shot that has to allow for drop and wind lands away from the cross-hair: the target is
// held that far off. The card counts drop and drift in the marks the player sees, so they must match
// where the struck point itself lies on the screen; the distance is the shot's own.
TEST_F(ShotStory, TheCardTellsTheShotAsTheScopeShowsIt) {
    struct Case {
        const char* what;
        glm::vec3 at;
        glm::vec2 wind;
        const char* zone;
        CastTela zona;
        bool breath;
        const char* zoneWord;
    };
    const Case cases[] = {
        {"still, a body shot", {8, 2990, 150}, {0, 0}, "body", CastTela::Telo, false, "BODY SHOT"},
        {"a side wind lifting, held breath",
         {-20, 2985, 300},
         {2.5f, 0.6f},
         "head",
         CastTela::Hlava,
         true,
         "HEADSHOT"},
        {"wind from the right pressing down",
         {30, 2992, 240},
         {-3.0f, -0.9f},
         "body",
         CastTela::Telo,
         false,
         "BODY SHOT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        OpenInTheOpen({c.at, {-60, 3000, 120}}, c.wind);
        Aim(0, c.zone);
        if (c.breath) {
            player().GetComponent<rl::Nadech>()->ZadrzDech();
            ASSERT_TRUE(player().GetComponent<rl::Nadech>()->dechZadrzen);
        }
        const glm::vec3 struck = mireni().zamirenyKonec;
        const glm::vec3 muzzle = camera().transform().position();
        const glm::vec2 onScreen = MarksFromCrossHair(struck);
        Fire();
        StepSeconds(0.3f);

        ASSERT_TRUE(karta().posledni) << "no card after a kill";
        const rl::KartaVystrelu::Pribeh& p = *karta().posledni;
        EXPECT_TRUE(Shown(karta().panelKarty));
        EXPECT_FALSE(Shown(karta().panelPoznamky));
        EXPECT_NEAR(p.vzdalenost, glm::distance(muzzle, struck), 0.01f);
        EXPECT_EQ(Text(karta().textVzdalenost).rfind(std::to_string(static_cast<int>(p.vzdalenost)) + "<", 0),
                  0u)
            << Text(karta().textVzdalenost);
        EXPECT_NEAR(p.vitr.x, onScreen.x, 0.03f);
        EXPECT_NEAR(p.vitr.y - p.pokles, onScreen.y, 0.03f);
        EXPECT_GT(p.pokles, 0.2f);
        EXPECT_EQ(p.zona, c.zona);
        EXPECT_EQ(Text(karta().textZona), c.zoneWord);
        EXPECT_EQ(Text(karta().textNadech), c.breath ? "HELD" : "NOT HELD");
        if (c.wind == glm::vec2(0)) {
            EXPECT_EQ(p.vitr, glm::vec2(0));
            EXPECT_EQ(Text(karta().textVitr), "NONE");
            // Still air: all of the gap at the target between the cross-hair's line and the struck point
            // is the drop, and the time of flight is what gravity takes to pull the bullet down by it.
            const glm::vec3 ahead = camera().transform().forward();
            const glm::vec3 onLine = muzzle + ahead * glm::dot(struck - muzzle, ahead);
            EXPECT_NEAR(p.casLetu, std::sqrt(2 * glm::distance(onLine, struck) / 9.81f), 0.01f);
        } else {
            EXPECT_NE(Text(karta().textVitr), "NONE");
        }
        EXPECT_EQ(Text(karta().textCasLetu), fmt::format("{:.2f} s", p.casLetu));
    }
}

// A miss says which way it went past the nearest soldier still standing, and by how much in marks:
// from a view on the head, turned away by a few degrees (in still air, so that the bend the turn brings,
// the distance straight ahead being new, only lowers the shot a little).
TEST_F(ShotStory, AMissNoteSaysWhereTheShotWent) {
    struct Case {
        float right, up;  // degrees the view turns off the head before the shot
        const char* words;
    };
    const Case cases[] = {
        {0, 2.5f, "HIGH"}, {0, -3.5f, "LOW"}, {3, 0, "RIGHT"}, {-3, 0, "LEFT"}, {2.5f, 3.5f, "HIGH RIGHT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        Restart();
        OpenInTheOpen({{5, 2990, 150}, {-60, 3000, 120}});
        Aim(0, "head");
        const glm::vec3 head = mireni().zamirenyKonec;
        Turn(c.right, c.up);
        // Where the shot now passes the head, as the scope shows it.
        const glm::vec3 muzzle = camera().transform().position();
        const glm::vec3 ahead = camera().transform().forward();
        const glm::vec3 shot = mireni().smerVystrelu->transform().forward();
        const glm::vec3 past = muzzle + shot * (glm::dot(head - muzzle, ahead) / glm::dot(shot, ahead));
        const glm::vec2 off = MarksFromCrossHair(past) - MarksFromCrossHair(head);
        Fire();
        StepSeconds(0.3f);

        EXPECT_FALSE(enemies()[0]->zapocitan) << "the turned shot still struck";
        ASSERT_TRUE(karta().posledniMinuti) << "no note after a miss";
        EXPECT_TRUE(Shown(karta().panelPoznamky));
        EXPECT_FALSE(Shown(karta().panelKarty));
        EXPECT_EQ(Text(karta().textPoznamkaNadpis), "MISSED");
        const std::string note = Text(karta().textPoznamka);
        // "1.4 MARKS HIGH RIGHT": the amount, then the words.
        const std::size_t unit = note.find("MARK");
        ASSERT_NE(unit, std::string::npos) << note;
        EXPECT_EQ(note.substr(note.find(' ', unit) + 1), c.words) << note;
        if (c.right == 0 && c.up > 0) {
            // Over the head, the nearest zone.
            EXPECT_NEAR(karta().posledniMinuti->nahoru, off.y, 0.05f);
            EXPECT_NEAR(karta().posledniMinuti->doprava, off.x, 0.05f);
        }
    }
}

TEST_F(ShotStory, AShotIntoCoverSaysSo) {
    OpenInTheOpen({{5, 2990, 150}, {-60, 3000, 120}});
    // A wall half-way, across the line to the first soldier.
    rl::SceneObject* wall = world_->CreateObject("Zed");
    wall->transform().SetPosition({2.5f, 2995, 75});
    wall->AddComponent<rl::BoxCollider>()->size = {20, 20, 1};
    Step();
    Aim(0, "body");
    Fire();
    StepSeconds(0.3f);
    EXPECT_FALSE(enemies()[0]->zapocitan);
    ASSERT_TRUE(karta().posledniMinuti);
    EXPECT_TRUE(karta().posledniMinuti->kryt);
    EXPECT_EQ(Text(karta().textPoznamkaNadpis), "HIT COVER");
}

// The card stays while the player holds still, and goes once the view is turned or the zoom moved, or
// at once with the next shot.
TEST_F(ShotStory, TheCardGoesWhenTheNextShotIsAimed) {
    OpenInTheOpen({{5, 2990, 150}, {-60, 3000, 120}, {60, 3000, 200}, {-30, 2995, 250}});
    auto killAndShow = [&](int enemy) {
        Aim(enemy, "body");
        Fire();
        StepSeconds(0.3f);
        ASSERT_TRUE(Shown(karta().panelKarty));
    };
    auto waitForTheRifle = [&] {
        const rl::Strileni& s = *player().GetComponent<rl::Strileni>();
        for (int i = 0; i < 600 && !s.muzuStrilet; ++i) Step();
    };

    killAndShow(0);
    StepSeconds(4);
    EXPECT_TRUE(Shown(karta().panelKarty)) << "went while the view held still";
    Turn(0.8f, 0);
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown(karta().panelKarty)) << "stayed when the view turned";

    waitForTheRifle();
    killAndShow(1);
    StepSeconds(1.2f);
    player().GetComponent<rl::Zoom>()->novyZoom -= 10;
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown(karta().panelKarty)) << "stayed when the zoom moved";

    waitForTheRifle();
    killAndShow(2);
    waitForTheRifle();
    Turn(15, 10);  // well clear of everyone, fired at once
    Fire();
    EXPECT_FALSE(Shown(karta().panelKarty)) << "stayed over the next shot";
}

// The kill camera of the last kill shows the card while it still gives the view, with the figures of
// the aim that fired it.
TEST_F(ShotStory, TheKillCameraShowsTheCard) {
    OpenInTheOpen({{5, 2990, 150}}, {2, 0});
    Aim(0, "head");
    const glm::vec3 struck = mireni().zamirenyKonec;
    const glm::vec2 onScreen = MarksFromCrossHair(struck);
    Fire();  // the last kill: the bullet flies and its camera follows
    ASSERT_FALSE(ovladani().muzuOvladatKameru);
    for (int i = 0; i < 600 && !karta().posledni; ++i) Step();
    ASSERT_TRUE(karta().posledni) << "the bullet killed nothing";
    StepSeconds(0.3f);
    EXPECT_FALSE(ovladani().muzuOvladatKameru) << "the kill camera is gone already";
    EXPECT_TRUE(Shown(karta().panelKarty));
    EXPECT_EQ(karta().posledni->zona, CastTela::Hlava);
    EXPECT_NEAR(karta().posledni->vitr.x, onScreen.x, 0.03f);
    EXPECT_NEAR(karta().posledni->vitr.y - karta().posledni->pokles, onScreen.y, 0.03f);
    EXPECT_NEAR(karta().posledni->vzdalenost, glm::distance(camera().transform().position(), struck), 1.0f);
}

// The end screen names the mission's longest kill; the store keeps the longest of all, and a longer one
// than it says so.
TEST_F(ShotStory, TheEndScreenShowsTheLongestShot) {
    struct Case {
        float storedBefore;
        bool newBest;
    };
    for (const Case c : {Case{0, false}, Case{100, true}, Case{1000, false}}) {
        SCOPED_TRACE(c.storedBefore);
        Restart();
        if (c.storedBefore > 0) rl::PreferenceStore::SetFloat(rl::Keys::NejdelsiVystrel, c.storedBefore);
        OpenInTheOpen({{5, 2990, 150}, {-20, 2985, 280}, {60, 3000, 120}});
        Aim(1, "head");
        const float longest = glm::distance(camera().transform().position(), mireni().zamirenyKonec);
        Fire();
        for (int i = 0; i < 600 && !player().GetComponent<rl::Strileni>()->muzuStrilet; ++i) Step();
        Aim(0, "body");
        Fire();
        ASSERT_EQ(engine().pocetZabitych, 2);
        engine().KonecHry(true);
        StepSeconds(3);

        EXPECT_FALSE(Shown(karta().panelKarty)) << "the card stays over the end screen";
        ASSERT_TRUE(karta().panelNejdelsiVystrel && karta().panelNejdelsiVystrel->activeInHierarchy());
        const std::string line = Text(karta().textNejdelsiVystrel);
        EXPECT_NE(line.find(">" + std::to_string(static_cast<int>(longest)) + "<"), std::string::npos)
            << line;
        EXPECT_NE(line.find("HEADSHOT"), std::string::npos) << line;
        EXPECT_EQ(line.find("NEW BEST") != std::string::npos, c.newBest) << line;
        EXPECT_NEAR(rl::PreferenceStore::GetFloat(rl::Keys::NejdelsiVystrel),
                    std::max(c.storedBefore, longest), 0.01f);
    }
    // No kill, no line.
    Restart();
    OpenInTheOpen({{5, 2990, 150}});
    engine().KonecHry(false);
    StepSeconds(3);
    EXPECT_FALSE(karta().panelNejdelsiVystrel->activeInHierarchy());
}

}  // namespace
}  // namespace rltest
