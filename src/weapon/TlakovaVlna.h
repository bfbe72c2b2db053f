#pragma once
// One pressure-wave ring behind the controlled bullet: it grows from nothing to just under 0.3 in about
// 2.5 s, drifts forward while posouvejVlnu is set, and goes 6 s after it was made. A ring that comes
// so close to the view that it would fill it fades away: the rings stay a trail round the bullet.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class MeshRenderer;

class TlakovaVlna : public Component {
public:
    float zvetsovani = 0.05f;  // the current scale, and the forward speed factor
    Ref<SceneObject> go;       // own object, on creation
    Ref<SceneObject> tr;       // own transform's object, on creation
    bool posouvejVlnu = true;  // the ring also moves forward

    // Scale zero; removal after 6 s.
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Zeslabni();

    Ref<MeshRenderer> vzhled_;  // the ring's renderer, if it has one
    glm::vec4 barva_{1};        // its colour as made
};

}  // namespace rl
