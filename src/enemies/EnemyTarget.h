#pragma once
// One hit zone of an enemy: a component on a collider of one bone of the enemy's body. Its fields are
// set on the character template; the object tags itself "EnemyTarget" when created, which is how
// aiming, the bullet and the objective test recognise zones. Any hit on a zone kills its enemy, once.
#include <cstdint>

#include "foundation/EnumInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rl {

class Enemy;

class EnemyTarget : public Component {
public:
    // The body part of a zone.
    enum class CastTela : std::int32_t { Hlava = 0, Telo = 1, Ruka = 2, Noha = 3 };

    static constexpr std::string_view kTag = "EnemyTarget";

    bool ustrel = false;                 // a hit may shoot the body part off
    bool rozstrel = false;               // a hit may blow the body part apart
    CastTela castTela = CastTela::Telo;  // which body part this zone is
    Ref<Enemy> enemy;                    // the enemy that owns the zone

    void OnCreate() override;

    // A shot hit this zone; Mireni's zamirenyRB and zamirenyKonec hold the body and the point hit. The
    // body reacts on every hit; the kill is counted once.
    void ZabijEnemyhoTarget();
    // Counts and carries out the death of `enemy`; callers test Enemy::zapocitan first.
    void ZabijEnemyho();
};

template <>
struct EnumInfo<EnemyTarget::CastTela> {
    static constexpr std::array<EnumEntry<EnemyTarget::CastTela>, 4> entries = {{
        {EnemyTarget::CastTela::Hlava, "Hlava"},
        {EnemyTarget::CastTela::Telo, "Telo"},
        {EnemyTarget::CastTela::Ruka, "Ruka"},
        {EnemyTarget::CastTela::Noha, "Noha"},
    }};
};

}  // namespace rl
