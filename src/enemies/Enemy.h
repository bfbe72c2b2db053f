#pragma once
// One enemy soldier in a level. It stands at its spawn point in its stance and does nothing by itself:
// the mission's EngineEnemy sets utoc or vykukuj on an idle enemy (muzuNastavitChovani), and the enemy
// carries the order out on its next frame if it is still idle then.
// - A peek plays the stance's peek animation for jakDlouhoVykukuje s and does no harm; the enemy is idle
//   again a random dalsiChovaniMin..dalsiChovaniMax s after it.
// - An attack shows the warning icon on the scope, fires tracers every 0.15 s from its first second on,
//   and every jakCastoUbiraZivoty s takes kolikUbiraZivotu from the armour (while above 0) or else the
//   health of the sniper or the spotter (Zivoty); it lasts jakDlouhoTrvaUtok s, and the enemy is idle
//   again 2 s after it. No damage with Engine.nesmrtelnost.
// Every step runs on a named timer of this component, so ZrusVsechnyInvoky (death) stops them all.
// The spawner copies the spawn point's stance, side and kind and the mission's behaviour settings in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/EnumInfo.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"

namespace rl {

class Animator;
class Body;
class EnemyTarget;
class Engine;
class EngineZabijeniVrade;
class GUIDetekceIkonka;
class IngameUI;
class Mireni;
class Nadech;
class Ovladani;
class RagdollPrepinac;
class SoundSource;
class Strileni;
class ZbranConstrain;
class Zivoty;

class Enemy : public Component {
public:
    // The stance taken on the spawn point.
    enum class Postoj : std::int32_t { ZaRohem = 0, Klecici = 1, Stojici = 2, KleciciNeboStojici = 3 };
    // The side leaned out to (corner stance only).
    enum class Strana : std::int32_t { Leva = 0, Prava = 1 };
    // The kind of soldier; objectives name the kinds.
    enum class TypEnemy : std::int32_t { BezTypu = 0, Obecny = 1, A = 2, B = 3, C = 4, D = 5, Officer = 6 };

    static constexpr float kTrailyPrvni = 1;        // s from the attack's start to the first tracer
    static constexpr float kTrailyPerioda = 0.15f;  // s between tracers
    static constexpr float kOdpocinekPoUtoku = 2;   // s after an attack before the enemy is idle again

    Postoj postoj = Postoj::ZaRohem;             // spawner (spawn point)
    Strana strana = Strana::Leva;                // spawner (spawn point)
    bool muzuNastavitChovani = true;             // idle: may take a new order
    bool utoc = false;                           // order: attack now
    float jakDlouhoTrvaUtok = 15;                // s an attack lasts; spawner
    float jakCastoUbiraZivoty = 5;               // s between damage ticks of an attack; spawner
    int kolikUbiraZivotu = 10;                   // health per damage tick; spawner
    bool vykukuj = false;                        // order: peek now
    float jakDlouhoVykukuje = 5;                 // s a peek lasts; spawner
    TypEnemy typEnemy = TypEnemy::BezTypu;       // spawner (spawn point)
    float jakDlouhoDetekujiEnemyho = 2;          // s of aim needed to identify this enemy; spawner
    bool detekceAditivni = true;                 // identification progress survives aiming elsewhere; spawner
    bool detekceTypZustava = true;               // the kind marker stays once identified; spawner
    Ref<SceneObject> poziceDetekceIkonky;        // the point its screen icons follow (PoziceIkonky)
    float dalsiChovaniMin = 0;                   // s: shortest pause after a peek; spawner
    float dalsiChovaniMax = 0;                   // s: longest pause after a peek; spawner
    Ref<ZbranConstrain> zbranConstrain;          // the weapon in its hand
    ObjectTemplate trailTemplate;                // a tracer fired during an attack
    Ref<SceneObject> trailStart;                 // muzzle point where tracers start
    Ref<SceneObject> zableskyGo;                 // muzzle flash, shown while firing
    Ref<EnemyTarget> targetLeteckeho;            // the zone through which an air strike kills it
    bool zapocitan = false;                      // the death has been counted
    Ref<SceneObject> instancovanaDetekceIkonka;  // its detection icon on the scope, while it exists
    Ref<SceneObject> instancovanaIkonkaVarovani;     // its attack warning icon, while it exists
    Ref<GUIDetekceIkonka> guiUkazatelDetekceIkonka;  // the detection icon's component
    Ref<SceneObject> tr;                             // own object; first frame
    Ref<Engine> engine;                              // first frame, object tagged "Engine"
    Ref<EngineZabijeniVrade> engineZabijeniVrade;    // first frame, object tagged "Engine"
    Ref<Nadech> nadech;                              // first frame, object tagged "Player"
    Ref<Ovladani> ovladani;                          // first frame, object tagged "Player"
    Ref<Mireni> mireni;                              // first frame, object tagged "Player"
    Ref<RagdollPrepinac> ragdollPrepinac;            // first frame, own object
    Ref<Body> body;                                  // first frame, object tagged "Player"
    Ref<Strileni> strileni;                          // first frame, object tagged "Player"
    Ref<IngameUI> ingameui;                          // first frame, object tagged "Player"
    Ref<SoundSource> au;                             // gunfire of an attack
    Ref<SoundSource> auDeath;                        // the death sound
    std::vector<SoundClipPtr> audioClipsDeath;       // death sounds, one chosen at random
    Ref<Animator> animator;                          // first frame, own object
    Ref<SceneObject> spawnPozice;                    // first frame: own object
    Ref<Zivoty> zivoty;                              // first frame, object tagged "Player"
    std::string jakyIn;                              // the last "IN" trigger of a peek or attack
    bool zvukStopnut = false;                        // gunfire switched off after the sniper's death
    MeshPtr zakladniMesh;                            // the intact body mesh

    // Fetches its neighbours, resolves the stance and plays its start animation.
    void OnStart() override;
    // Takes an order while idle; silences the gunfire once the sniper is dead.
    void OnUpdate() override;

    // At death: cancels every pending timer of this enemy, removes the muzzle flash, plays a death sound.
    void ZrusVsechnyInvoky();
    // Death by air strike: ends the mission as won, throws the body, counts the kill once.
    void ZabijLeteckym();

    // The trigger names of the stance and side (stance KleciciNeboStojici is resolved at start).
    static std::string_view TriggerStart(Postoj postoj);
    static std::string_view TriggerUtok(Postoj postoj, Strana strana);
    static std::string_view TriggerVykukovani(Postoj postoj, Strana strana);
    // The closing trigger: every "IN" replaced by "OUT".
    static std::string TriggerOut(std::string_view jakyIn);

    // Timers, run by name.
    void DelejTrailyInvoke();
    void UtokUbirejZivotyInvoke();
    void UtokZastavInvoke();
    void ZastavVykukovaniInvoke();
    void MuzeNastaviChovaniInvoke() { muzuNastavitChovani = true; }

private:
    void ZacniUtok();
    void ZacniVykukovani();
};

template <>
struct EnumInfo<Enemy::Postoj> {
    static constexpr std::array<EnumEntry<Enemy::Postoj>, 4> entries = {{
        {Enemy::Postoj::ZaRohem, "ZaRohem"},
        {Enemy::Postoj::Klecici, "Klecici"},
        {Enemy::Postoj::Stojici, "Stojici"},
        {Enemy::Postoj::KleciciNeboStojici, "KleciciNeboStojici"},
    }};
};

template <>
struct EnumInfo<Enemy::Strana> {
    static constexpr std::array<EnumEntry<Enemy::Strana>, 2> entries = {{
        {Enemy::Strana::Leva, "Leva"},
        {Enemy::Strana::Prava, "Prava"},
    }};
};

template <>
struct EnumInfo<Enemy::TypEnemy> {
    static constexpr std::array<EnumEntry<Enemy::TypEnemy>, 7> entries = {{
        {Enemy::TypEnemy::BezTypu, "BezTypu"},
        {Enemy::TypEnemy::Obecny, "Obecny"},
        {Enemy::TypEnemy::A, "A"},
        {Enemy::TypEnemy::B, "B"},
        {Enemy::TypEnemy::C, "C"},
        {Enemy::TypEnemy::D, "D"},
        {Enemy::TypEnemy::Officer, "Officer"},
    }};
};

}  // namespace rl
