#pragma once
// The weapon an enemy holds, on the weapon's object: it follows the hand bone while held; once let go it
// moves onto the enemy's root object, becomes a physical body, is thrown once by a small burst above
// it, and is left to physics.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class RigidBody;

class ZbranConstrain : public Component {
public:
    bool drziZbran = true;           // the enemy holds the weapon
    bool zbranPustena = false;       // the weapon has been let go
    Ref<SceneObject> kCemuPripnout;  // the hand bone that the weapon follows
    Ref<RigidBody> rb;               // the weapon's rigid body
    Ref<SceneObject> tr;             // the weapon's own object, taken when created

    void OnCreate() override;
    void OnUpdate() override;

private:
    // The change stamps of the hand and of the weapon after the weapon was last put in the hand: while
    // neither has moved since, the weapon is where it belongs.
    std::uint64_t rukaStamp_ = 0, zbranStamp_ = 0;
    const SceneObject* ruka_ = nullptr;
};

}  // namespace rl
