// Support strikes on the real level: charges, rockets at every enemy, the blast's reach, corpses thrown
// but counted once, and the mission won by the first blast kill.
#include <gtest/gtest.h>

#include "enemies/Enemy.h"
#include "enemies/EnemyTarget.h"
#include "enemies/LeteckyUtok.h"
#include "enemies/Raketa.h"
#include "foundation/GUINastavText.h"
#include "platform/core/Culture.h"
#include "platform/physics/Collider.h"
#include "progress/EncryptedPrefs.h"
#include "support/LevelFixture.h"

namespace {

class SupportStrike : public rltest::LevelFixture {
protected:
    void Open(int enemies) {
        OpenLevel(R"({"ukolMise": "ZabijVsechny", "vynutPozici": true, "vynucenaPozice": "StartPozice Vez"})",
                  R"({"pocetSpawnu": )" + std::to_string(enemies) + "}");
        utok_ = player().GetComponent<rl::LeteckyUtok>();
        ASSERT_NE(utok_, nullptr);
        ASSERT_EQ(static_cast<int>(enemies_count()), enemies);
    }
    std::size_t enemies_count() const { return engineEnemy().enemy.size(); }
    std::vector<rl::Raketa*> Rockets() const { return world_->FindObjectsOfType<rl::Raketa>(); }
    // A rocket made here and exploded at once at `where`, against the terrain's collider.
    void Blast(glm::vec3 where) {
        rl::SceneObject* o = rl::Instantiate(utok_->raketaTemplate, where);
        auto* r = o->GetComponent<rl::Raketa>();
        r->OnTriggerEnter(*world_->Find("Mapa/Teren")->GetComponent<rl::Collider>());
    }
    rl::LeteckyUtok* utok_ = nullptr;
};

TEST_F(SupportStrike, ChargesAreWholeAndOneIsSpentPerStrike) {
    const struct {
        float stored;
        int rockets;
        float after;
    } cases[] = {{1, 3, 0}, {2.7f, 3, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        Restart();
        rl::EncryptedPrefs::SetFloat(rl::Keys::Support, c.stored);
        Open(3);
        utok_->SpustLeteckyUtok();
        EXPECT_EQ(static_cast<int>(Rockets().size()), c.rockets) << c.stored;
        EXPECT_FLOAT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Support), c.after) << c.stored;
        EXPECT_EQ(utok_->guiNastavText->nastavenyText->text, rl::Culture::FormatNumber(c.after));
    }
    // The last charge gone: a second press launches nothing.
    utok_->SpustLeteckyUtok();
    EXPECT_TRUE(Rockets().empty());
}

TEST_F(SupportStrike, NothingIsLaunchedOnceTheMissionIsEnding) {
    rl::EncryptedPrefs::SetFloat(rl::Keys::Support, 2);
    Open(2);
    engine().budeKonecHry = true;
    utok_->SpustLeteckyUtok();
    EXPECT_TRUE(Rockets().empty());
    EXPECT_FLOAT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Support), 2);
}

TEST_F(SupportStrike, RocketsFlyAtTheirEnemiesAndWinTheMission) {
    rl::EncryptedPrefs::SetFloat(rl::Keys::Support, 1);
    Open(3);
    utok_->SpustLeteckyUtok();
    ASSERT_EQ(Rockets().size(), 3u);
    StepSeconds(9.5f);  // the launch point is far above; 18..24 units per second
    EXPECT_TRUE(engine().budeKonecHry);
    EXPECT_GE(engine().pocetZabitych, 1);
    StepSeconds(4);  // the end routine; the rockets are gone after 10 s
    EXPECT_TRUE(Rockets().empty());
    EXPECT_TRUE(engine().konecHryVolan);
}

TEST_F(SupportStrike, BlastReachAndCorpsesCountedOnce) {
    Open(3);
    const auto e = enemies();
    // Whole coordinates, so that the distances are exact: the living one at 9.9 units from the blast,
    // the two dead ones at 3 and at 10.
    const glm::vec3 p(200, 60, 200);
    e[2]->transform().SetPosition(p + glm::vec3(0, 0, -9.9f));
    e[1]->transform().SetPosition(p + glm::vec3(3, 0, 0));
    e[0]->transform().SetPosition(p + glm::vec3(-10, 0, 0));
    for (rl::Enemy* dead : {e[0], e[1]}) dead->targetLeteckeho->ZabijEnemyho();
    const int killed = engine().pocetZabitych;
    ASSERT_FALSE(engine().budeKonecHry);

    Blast(p);
    EXPECT_TRUE(e[2]->zapocitan);
    EXPECT_EQ(engine().pocetZabitych, killed + 1);
    EXPECT_TRUE(engine().budeKonecHry);
    Blast(p);  // a second blast counts nobody again
    EXPECT_EQ(engine().pocetZabitych, killed + 1);

    // Exactly 10 units is out of reach.
    Restart();
    Open(1);
    rl::Enemy* far = enemies()[0];
    far->transform().SetPosition(p);
    Blast(p + glm::vec3(0, 0, 10));
    EXPECT_FALSE(far->zapocitan);
    EXPECT_FALSE(engine().budeKonecHry);
}

}  // namespace
