// [mission][ZvukyKrajiny] The sound of the place on the real level, in the sound model: the wind's bed
// from the first frame, following the mission's wind; the far calls of birds and a dog; impacts heard
// from where the shot landed, later and softer the further off; the enemy's fire heard from its side.
// What reaches the speakers is checked in sound_capture_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/Enemy.h"
#include "mission/ZvukyKrajiny.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "support/LevelFixture.h"
#include "weapon/Ovladani.h"
#include "weapon/Strileni.h"

namespace rltest {
namespace {

class SoundOfThePlace : public LevelFixture {
protected:
    void Open(float wind) {
        OpenLevel(nlohmann::json{{"ukolMise", "ZabijVsechny"}, {"silaVetru", wind}, {"jakCastoMenitVitr", 5}}
                      .dump(),
                  R"({"pocetSpawnu": 1})");
    }
    rl::ZvukyKrajiny& krajina() const { return *player().GetComponent<rl::ZvukyKrajiny>(); }
    glm::vec3 ear() const { return world_->FindObjectOfType<rl::AudioListener>()->transform().position(); }
    // The one-shots of a source: how many, and the scale of the last.
    static std::size_t Shots(const rl::Ref<rl::SoundSource>& s) { return s->oneShots().size(); }
};

TEST_F(SoundOfThePlace, TheWindIsHeardFromTheStartAndFollowsTheMissionsWind) {
    float last = 0;
    for (const float wind : {0.0f, 1.5f, 4.0f}) {
        SCOPED_TRACE(wind);
        Restart();
        Open(wind);
        const rl::SoundSource& bed = *krajina().zdrojVetru;
        EXPECT_TRUE(bed.isPlaying()) << "silent until the first shot";
        EXPECT_TRUE(bed.loop);
        EXPECT_GT(bed.volume(), 0.03f);
        StepSeconds(8);  // the sound has followed the weather
        EXPECT_NEAR(bed.volume(), krajina().HlasitostVetru(), 0.02f);
        EXPECT_GT(bed.volume(), last + (wind > 0 ? 0.03f : 0.0f)) << "stronger wind, louder bed";
        last = bed.volume();
    }
    EXPECT_GT(last, 0.2f);
}

TEST_F(SoundOfThePlace, FarCallsComeNowAndThenFromAcrossTheValley) {
    Open(0);
    const rl::Ref<rl::SoundSource> calls = krajina().zdrojOkoli;
    ASSERT_TRUE(calls);
    EXPECT_GT(calls->spatialBlend(), 0.5f) << "heard from their side";
    std::vector<double> at;
    std::size_t heard = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        Step();
        if (Shots(calls) > heard) {
            at.push_back(world_->time());
            const float d = glm::distance(calls->transform().position(), ear());
            EXPECT_GE(d, krajina().okoliBlizko - 0.5f);
            EXPECT_LE(d, krajina().okoliDaleko + 10);
        }
        heard = Shots(calls);
    }
    ASSERT_GE(at.size(), 3u) << "hardly a call in 40 s";
    EXPECT_LT(at.front(), krajina().okoliMax) << "the first call comes early in the mission";
    for (std::size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], krajina().okoliMin - 0.1);
        EXPECT_LE(at[i] - at[i - 1], krajina().okoliMax + 2) << "the one before may still sound";
    }
}

// A missed shot's dust at 30 m and at 300 m: each impact is heard after the bullet's flight and the
// sound's way back, the far one later and softer; none while a controlled bullet's camera gives the view.
TEST_F(SoundOfThePlace, ImpactsAreHeardFromWhereTheShotLanded) {
    Open(0);
    const rl::ObjectTemplate& mark = player().GetComponent<rl::Strileni>()->kulkaOdraz;
    const rl::Ref<rl::SoundSource> far = krajina().zdrojDalky;
    struct Heard {
        float after, volume;
    };
    auto land = [&](float distance) {
        const glm::vec3 forward = rl::Camera::main()->transform().forward();
        for (int i = 0; i < 60 * 3 && Shots(far) > 0; ++i) Step();  // the last impact has died away
        rl::Instantiate(mark, ear() + forward * distance);
        const double t0 = world_->time();
        for (int i = 0; i < 60 * 3 && Shots(far) == 0; ++i) Step();
        if (Shots(far) == 0) return Heard{-1, 0};
        return Heard{static_cast<float>(world_->time() - t0), far->oneShots().back().volumeScale};
    };
    const Heard near = land(30), distant = land(300);
    const auto travel = [](float d) {
        return d / rl::ZvukyKrajiny::kRychlostStrely + d / rl::ZvukyKrajiny::kRychlostZvuku;
    };
    EXPECT_NEAR(near.after, travel(30), 0.04f);
    EXPECT_NEAR(distant.after, travel(300), 0.04f);
    EXPECT_GT(near.volume, 0.6f);
    EXPECT_LT(distant.volume, near.volume / 3) << "a far impact is soft";
    EXPECT_GT(distant.volume, 0) << "but heard";

    player().GetComponent<rl::Ovladani>()->muzuOvladatKameru = false;  // a controlled bullet flies
    EXPECT_LT(land(60).after, 0) << "the bullet's camera hears its own impact";
}

// The enemy's fire reaches the sniper across the valley, from the enemy's side, from the moment the
// attack begins.
TEST_F(SoundOfThePlace, AnAttackIsHeardFromTheEnemysSide) {
    Open(0);
    rl::Enemy* enemy = enemies().front();
    const float d = glm::distance(enemy->transform().position(), ear());
    ASSERT_GT(d, 40) << "a far enemy";
    enemy->utoc = true;
    enemy->muzuNastavitChovani = true;
    Step();
    ASSERT_TRUE(enemy->au->isPlaying()) << "the attack began without its sound";
    EXPECT_EQ(enemy->au->spatialBlend(), 1);
    const float gain = std::min(1.0f, enemy->au->minDistance / d);  // inverse distance past minDistance
    EXPECT_GT(gain, 0.25f) << "the fire of an enemy " << d << " m off is not heard";
}

}  // namespace
}  // namespace rltest
