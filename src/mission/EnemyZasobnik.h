#pragma once
// The enemy character templates, on the player object. Every template has Enemy on its root.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

namespace rl {

class EnemyZasobnik : public Component {
public:
    std::vector<ObjectTemplate> enemies;
};

}  // namespace rl
