#pragma once
// One enemy soldier in a level. It stands at its spawn point and takes behaviour orders from the
// mission's EngineEnemy (utoc, vykukuj); the spawner copies the spawn point's stance, side and kind and
// the mission's behaviour settings into it when it is created.
//
// This class holds the data that the mission engine writes and reads; the behaviour (peeks, attacks,
// detection, death) comes with the enemy's own work.
#include <cstdint>

#include "mission/EnumInfo.h"
#include "platform/core/Component.h"

namespace rl {

class Enemy : public Component {
public:
    // The stance taken on the spawn point.
    enum class Postoj : std::int32_t { ZaRohem = 0, Klecici = 1, Stojici = 2, KleciciNeboStojici = 3 };
    // The side leaned out to (corner stance only).
    enum class Strana : std::int32_t { Leva = 0, Prava = 1 };
    // The kind of soldier; objectives name the kinds.
    enum class TypEnemy : std::int32_t { BezTypu = 0, Obecny = 1, A = 2, B = 3, C = 4, D = 5, Officer = 6 };

    Postoj postoj = Postoj::ZaRohem;        // spawner (spawn point)
    Strana strana = Strana::Leva;           // spawner (spawn point)
    bool muzuNastavitChovani = true;        // idle: may take a new order
    bool utoc = false;                      // order: attack now
    float jakDlouhoTrvaUtok = 15;           // s an attack lasts; spawner
    float jakCastoUbiraZivoty = 5;          // s between damage ticks of an attack; spawner
    int kolikUbiraZivotu = 10;              // health per damage tick; spawner
    bool vykukuj = false;                   // order: peek now
    float jakDlouhoVykukuje = 5;            // s a peek lasts; spawner
    TypEnemy typEnemy = TypEnemy::BezTypu;  // spawner (spawn point)
    float jakDlouhoDetekujiEnemyho = 2;     // s of aim needed to identify this enemy; spawner
    bool detekceAditivni = true;            // identification progress survives aiming elsewhere; spawner
    bool detekceTypZustava = true;          // the kind marker stays once identified; spawner
    float dalsiChovaniMin = 0;              // s: shortest pause after a peek; spawner
    float dalsiChovaniMax = 0;              // s: longest pause after a peek; spawner
    bool zapocitan = false;                 // the death has been counted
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
