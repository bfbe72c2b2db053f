// [mission][EnginePopisky] The mission card's description and the end screen's verdict, read from the
// mission object of the real level.
#include <gtest/gtest.h>

#include "mission/EndScreenFixture.h"

namespace rltest {
namespace {

using rl::Engine;
using U = rl::Engine::UkolMise;
using T = rl::Enemy::TypEnemy;

// Changes the fields of the opened mission's Engine in place and asks popisky() for its texts at
// once, without stepping a frame, so a result reflects the values just set.
class Texts : public EndScreenFixture {
protected:
    void SetUp() override {
        EndScreenFixture::SetUp();
        Open();
        // Keep the objective test out of the way while the fields are changed by hand.
        engine().CancelInvoke();
    }
    // Writes all six fields on each call, with defaults for those a case leaves out, so none of
    // them carries over from the case before. A test that needs another remaining time must assign
    // casNaMisi after this call.
    void Set(U ukol, T typ = T::Officer, bool spatne = false, bool cas = false, float vitr = 0,
             int potreba = 3) {
        Engine& e = engine();
        e.ukolMise = ukol;
        e.typEnemyho = typ;
        e.zabitiNespravnehoUkonciMisi = spatne;
        e.miseOmezenaCasem = cas;
        // Above zero, so that turning on miseOmezenaCasem does not by itself bring up the time-out
        // verdict.
        e.casNaMisi = 30;
        e.silaVetru = vitr;
        e.pocetPotrebnychZabiti = potreba;
    }
};

// The expected text is the objective's sentence, then " in time" for a time limit, then " with
// wind" for wind above zero: 0.5 adds it, 0 and -1 do not. The value 42 has no sentence of its
// own, yet both endings still follow, hence the leading space.
TEST_F(Texts, CardDescriptionByObjectiveTimeAndWind) {
    struct Case {
        U ukol;
        T typ;
        bool spatne, cas;
        float vitr;
        const char* text;
    };
    const Case cases[] = {
        {U::ZabijKonkretnihoEnemyho, T::Officer, true, false, 0, "Kill only enemy Officer"},
        {U::ZabijKonkretnihoEnemyho, T::Officer, false, true, 2, "Kill enemy Officer in time with wind"},
        {U::NajdiKonkretnihoEnemyho, T::B, false, false, 0, "Detect enemy B"},
        {U::ZabijVsechny, T::A, false, false, 0.5f, "Kill all enemies with wind"},
        {U::ZabijPoporade, T::A, false, true, 0, "Kill enemies in order in time"},
        {U::ZabijCast, T::A, false, false, 0, "Kill enemies"},
        {U::ZabijMirenou, T::A, false, false, 0, "Kill with a controlled shot"},
        {U::ZabijsNadechem, T::A, false, false, 0, "Kill with held breath"},
        {U::ZabijHeadshotem, T::A, false, false, 0, "Shoot enemies to the head"},
        {U::ZabijLimb, T::A, false, false, -1, "Shoot enemies to limbs"},
        {U::ZabijBody, T::A, false, false, 0, "Shoot enemies to the body"},
        {static_cast<U>(42), T::A, false, true, 1, " in time with wind"},
    };
    for (const Case& c : cases) {
        Set(c.ukol, c.typ, c.spatne, c.cas, c.vitr);
        EXPECT_EQ(popisky().NastavSpravnyPopisek(), c.text);
    }
}

// For the headshot, limb and body objectives the required count picks the success text: 0 or -1
// gives "ALL ENEMIES ARE DEAD", while 1 or 2 drops the "ALL". Held breath has no "ALL" even with a
// count of 0.
TEST_F(Texts, VerdictByObjectiveAndResultInUpperCase) {
    struct Case {
        U ukol;
        int potreba;
        const char* uspech;
        const char* neuspech;
    };
    const Case cases[] = {
        {U::ZabijKonkretnihoEnemyho, 3, "OFFICER IS DEAD", "OFFICER IS STILL ALIVE"},
        {U::NajdiKonkretnihoEnemyho, 3, "OFFICER WAS DETECTED", "OFFICER WAS NOT DETECTED"},
        {U::ZabijVsechny, 3, "ALL ENEMIES ARE DEAD", "TRY AGAIN"},
        {U::ZabijPoporade, 3, "ALL ENEMIES WERE KILLED", "ENEMIES WERE NOT KILLED IN ORDER"},
        {U::ZabijCast, 3, "ENEMIES ARE DEAD", "SOME ENEMIES SURVIVED"},
        {U::ZabijMirenou, 3, "ENEMIES ARE DEAD", "YOU HAVE TO USE CONTROLLED FIRE"},
        {U::ZabijsNadechem, 0, "ENEMIES ARE DEAD", "YOU HAVE TO HOLD YOUR BREATH"},
        {U::ZabijHeadshotem, 0, "ALL ENEMIES ARE DEAD", "YOU HAVE TO AIM FOR THE HEAD"},
        {U::ZabijHeadshotem, 2, "ENEMIES ARE DEAD", "YOU HAVE TO AIM FOR THE HEAD"},
        {U::ZabijLimb, -1, "ALL ENEMIES ARE DEAD", "YOU HAVE TO SHOOT THE LIMBS"},
        {U::ZabijLimb, 1, "ENEMIES ARE DEAD", "YOU HAVE TO SHOOT THE LIMBS"},
        {U::ZabijBody, 0, "ALL ENEMIES ARE DEAD", "YOU HAVE TO SHOOT THE BODY"},
        {U::ZabijBody, 1, "ENEMIES ARE DEAD", "YOU HAVE TO SHOOT THE BODY"},
        {static_cast<U>(42), 1, "", ""},
    };
    for (const Case& c : cases) {
        // Puts the objective's number into a failure message, since several rows share the same
        // success text.
        SCOPED_TRACE(static_cast<int>(c.ukol));
        Set(c.ukol, T::Officer, false, false, 0, c.potreba);
        EXPECT_EQ(popisky().PopisekMiseKonec(true), c.uspech);
        EXPECT_EQ(popisky().PopisekMiseKonec(false), c.neuspech);
    }
    // The type's name is put into the sentence in upper case even when it is BezTypu.
    Set(U::ZabijKonkretnihoEnemyho, T::BezTypu);
    EXPECT_EQ(popisky().PopisekMiseKonec(true), "BEZTYPU IS DEAD");
}

// Death comes before the time-out, the time-out before the objective's own text, whatever the result.
TEST_F(Texts, VerdictDeathThenTimeOutThenObjective) {
    // Differs from the 0 that death stores, so the check after the two time-out verdicts can tell
    // whether they touched it.
    rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 40);
    Set(U::ZabijMirenou, T::A, false, true);
    engine().casNaMisi = 0;
    EXPECT_EQ(popisky().PopisekMiseKonec(false), "TIME'S OUT");
    EXPECT_EQ(popisky().PopisekMiseKonec(true), "TIME'S OUT");
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 40.0f) << "only death writes the health";

    // The time-out is still in force here and success is passed in, yet death wins. Asking for the
    // verdict also stores the health, as 0 rather than -5.
    zivoty().zivotyHlavniho = -5;
    EXPECT_EQ(popisky().PopisekMiseKonec(true), "YOU ARE DEAD");
    EXPECT_EQ(rl::EncryptedPrefs::GetFloat(rl::Keys::Zivoty1), 0.0f);

    // Alive again, with half a second left and the limit still on: that is not yet a time-out, so
    // the objective's text returns.
    zivoty().zivotyHlavniho = 10;
    engine().casNaMisi = 0.5f;
    EXPECT_EQ(popisky().PopisekMiseKonec(false), "YOU HAVE TO USE CONTROLLED FIRE");
    engine().miseOmezenaCasem = false;
    engine().casNaMisi = 0;
    EXPECT_EQ(popisky().PopisekMiseKonec(true), "ENEMIES ARE DEAD") << "no limit, no time-out";
}

}  // namespace
}  // namespace rltest
