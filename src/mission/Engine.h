#pragma once
// The mission controller, on the mission object (a copy of the current mission's template, made by the
// mission manager when the level opens). When created it tags its object "Engine", places the player at
// a start position facing its "End Pozice", gives the spawn points their enemy kinds and has EngineEnemy
// create the enemies. From its first frame it tests the objective every 0.5 s of game time (and when a
// shot asks), keeps the time limit, watches the sniper's health and hands the end of the mission to the
// end routine, once.
//
// Fields up to rewardVrtulnik are the mission's settings (from the mission data); the rest is run-time
// state that the kill, detection and bullet code raise and the objective test reads.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyTarget.h"
#include "foundation/EnumInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Body;
class EnemySpawn;
class EngineEnemy;
class EnginePopisky;
class IngameUI;
class Mireni;
class Nadech;
class SoundSource;
class Strileni;
class Termovize;
class Vitr;
class Zivoty;
class Zoom;

class Engine : public Component {
public:
    // The mission's objective.
    enum class UkolMise : std::int32_t {
        ZabijKonkretnihoEnemyho = 0,  // kill the one enemy of kind typEnemyho
        NajdiKonkretnihoEnemyho = 1,  // detect the one enemy of kind typEnemyho
        ZabijVsechny = 2,             // kill all enemies
        ZabijPoporade = 3,            // kill in the order of kinds typEnemyhoPoradi
        ZabijCast = 4,                // kill pocetPotrebnychZabiti enemies
        ZabijMirenou = 5,             // kill with controlled shots
        ZabijsNadechem = 6,           // kill while holding the breath
        ZabijHeadshotem = 7,          // kill by head hits
        ZabijLimb = 8,                // kill by arm or leg hits
        ZabijBody = 9,                // kill by body hits
    };
    using TypEnemy = Enemy::TypEnemy;

    static constexpr std::string_view kTag = "Engine";
    static constexpr std::string_view kStartPoziceTag = "StartPozice";
    static constexpr std::string_view kEndPozice = "End Pozice";
    static constexpr float kTestPeriod = 0.5f;     // s of game time between objective tests
    static constexpr float kKonecZpozdeni = 2.2f;  // s of game time before the end screen

    // ---- mission settings
    bool nesmrtelnost = false;  // the sniper and the spotter take no damage
    UkolMise ukolMise = UkolMise::ZabijKonkretnihoEnemyho;
    int pocetPotrebnychZabiti = 3;             // kills needed (objectives 4 to 9; <= 0: every enemy)
    int extraPotrebnychZabiti = 0;             // up to this many kills are added at start
    bool zakazNadech = false;                  // the breath-hold control is hidden
    bool zakazThermo = false;                  // the thermal-vision control is hidden
    bool zakazZoom = false;                    // the zoom control is hidden
    TypEnemy typEnemyho = TypEnemy::BezTypu;   // the target's kind (objectives 0 and 1)
    std::vector<TypEnemy> typEnemyhoPoradi;    // the kill order (objective 3)
    bool zabitiNespravnehoUkonciMisi = false;  // killing another enemy fails (objectives 0 and 1)
    bool miseOmezenaCasem = false;             // the mission has a time limit
    float casNaMisi = 0;          // s left of the time limit; counted down while the mission runs
    float silaVetru = 0;          // wind strength, handed to Vitr
    float jakCastoMenitVitr = 0;  // s between wind changes, handed to Vitr
    bool vynutPozici = false;     // start at the position named vynucenaPozice
    std::string vynucenaPozice;   // name of that start position
    int rewardNormal = 0;         // normal currency paid on success
    int rewardGold = 0;           // gold paid on success when the extra reward holds
    int rewardVrtulnik = 0;       // support strikes given on success when the extra reward holds

    // ---- run-time state
    int poradiTypEnemy = 0;                            // index of the next due entry of typEnemyhoPoradi
    TypEnemy posledniZabityVrade = TypEnemy::BezTypu;  // the last kill the order test has taken
    bool muzuPocitatCas = true;                        // the time limit counts down
    TypEnemy jakyVojakZabit = TypEnemy::BezTypu;       // kind of the most recently killed enemy
    TypEnemy jakyVojakDetekovan = TypEnemy::BezTypu;   // kind of the most recently detected enemy
    bool budeKonecHry = false;                         // end decided or foreseen (a foreseen one may lapse)
    int pocetZabitych = 0;                             // enemies killed in this mission
    bool konecHryVolan = false;                        // the end routine has been started
    int pocetZabitychMirenou = 0;                      // controlled-shot bullets that struck a zone
    int pocetZabitychSnadechem = 0;                    // kills made while the breath was held
    int pocetZabitychHeadshotem = 0;                   // kills by a head hit
    int pocetZabitychLimb = 0;                         // kills by an arm or leg hit
    int pocetZabitychBody = 0;                         // kills by a body hit
    std::vector<Ref<SceneObject>> startPozice;         // the start positions found at set-up
    Ref<SceneObject> player;
    Ref<Body> body;
    Ref<Strileni> strileni;
    Ref<Zivoty> zivoty;
    Ref<IngameUI> ingameUI;
    Ref<Vitr> vitr;
    Ref<Mireni> mireni;
    Ref<Nadech> nadech;
    Ref<Zoom> zoom;
    Ref<Termovize> termovize;
    Ref<SoundSource> playerAudio;
    Ref<EngineEnemy> engineEnemy;
    Ref<EnginePopisky> enginePopisky;

    // Level set-up (see the file comment).
    void OnCreate() override;
    // Starts the objective test, writes the first objective line, applies the forbidden aids and the
    // extra kills needed.
    void OnStart() override;
    // The time limit, the sniper's death and the back key.
    void OnUpdate() override;

    // The objective test. With pouzeTest false: tests the objective, may end the mission (true when it
    // did) and otherwise writes the objective line. With pouzeTest true: whether killing the enemy under
    // the crosshair now would complete the objective (true marks the end as foreseen).
    bool TestujMisi(bool pouzeTest);
    // Ends the mission with the given result after the normal delay.
    void KonecHry(bool miseSplnena);
    // The target of the repeating objective-test timer.
    void TestujMisiInvoke() { TestujMisi(false); }
    // The tutorial is running: the plain "tutorialIndex" (absent 0) is not -1.
    static bool Tutorial();
    // One of the declared values of E, each with the same chance.
    template <class E>
    static E VratNahodnyEnum() {
        const auto& entries = EnumInfo<E>::entries;
        return entries[static_cast<std::size_t>(Random::Range(0, static_cast<int>(entries.size())))].value;
    }
    // "mm:ss": whole minutes and the whole seconds of the remainder, each truncated toward zero
    // (75.9 gives "01:15", 600 gives "10:00").
    static std::string PreformatujCas(float cas);
    // "ENEMY" for fewer than 2, else "ENEMIES".
    static std::string VratSpravnyEnemyies(int pocet);

private:
    void KonecHry(bool miseSplnena, bool ukonciOkamzite);
    void RozmistiTypyNahodne(const std::vector<EnemySpawn*>& spawny);
    int ZabijSPromennou(int promenna);
    int TestKoncetiny(int pocetZabitych, EnemyTarget::CastTela castTela);
    // The hit zone under the crosshair, or nullptr.
    EnemyTarget* ZamirenaZona() const;
    std::string TextUkolu() const;
    int PocetEnemy() const;
    bool Ukonci(bool miseSplnena);
    bool PredvidanyKonec();
    Routine KonecHryCekej(bool miseSplnena, bool ukonciOkamzite);
    // What the end of a normal mission paid, for its end screen: head, limb, body.
    struct VysledekMise {
        std::array<int, 3> pocty{};   // kills per zone
        std::array<int, 3> body{};    // points per zone (0 without Body)
        std::array<int, 3> odmeny{};  // the rewards once the extra ones have lapsed: normal, gold, support
        std::array<int, 3> celkem{};  // the new totals of the same three
    };
    // The end routine's stored part: the tutorial's progress on its success.
    void UlozKonecTutorialu(bool miseSplnena);
    void UkazKonecTutorialu(IngameUI& ui, bool miseSplnena);
    // The end routine's stored part of a normal mission, in one transaction: the kill points, the rewards
    // on success (the extra ones lapse unless the mission manager holds them), the lifetime counts.
    VysledekMise VyplatMisi(bool miseSplnena);
    // The end screen of a normal mission: kills, points, reward lines, totals and the end text.
    void UkazKonecMise(IngameUI& ui, bool miseSplnena, const VysledekMise& vysledek);
    Routine IE_Tutorial();
};

template <>
struct EnumInfo<Engine::UkolMise> {
    static constexpr std::array<EnumEntry<Engine::UkolMise>, 10> entries = {{
        {Engine::UkolMise::ZabijKonkretnihoEnemyho, "ZabijKonkretnihoEnemyho"},
        {Engine::UkolMise::NajdiKonkretnihoEnemyho, "NajdiKonkretnihoEnemyho"},
        {Engine::UkolMise::ZabijVsechny, "ZabijVsechny"},
        {Engine::UkolMise::ZabijPoporade, "ZabijPoporade"},
        {Engine::UkolMise::ZabijCast, "ZabijCast"},
        {Engine::UkolMise::ZabijMirenou, "ZabijMirenou"},
        {Engine::UkolMise::ZabijsNadechem, "ZabijsNadechem"},
        {Engine::UkolMise::ZabijHeadshotem, "ZabijHeadshotem"},
        {Engine::UkolMise::ZabijLimb, "ZabijLimb"},
        {Engine::UkolMise::ZabijBody, "ZabijBody"},
    }};
};

}  // namespace rl
