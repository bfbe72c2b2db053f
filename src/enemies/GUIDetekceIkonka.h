#pragma once
// The detection icon of one enemy on the scope: a progress bar while the enemy is being identified,
// then the marker of its kind. The kind markers are hidden in the template; the code only shows them.
#include "enemies/Enemy.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Animator;
class Image;

class GUIDetekceIkonka : public Component {
public:
    static constexpr float kZpozdeniZniceni = 2;  // s of the closing clip before the icon goes

    Ref<SceneObject> go;            // own object, taken on the first frame
    Ref<SceneObject> detekcePanel;  // the progress part, shown until the kind is known
    Ref<Image> ukazatelDetekce;     // progress bar: fill amount = progress 0..1
    Ref<Animator> animator;         // plays the closing clip ("AnimaceIkonkyOut")
    Ref<SceneObject> typNikdo;      // marker of Obecny
    Ref<SceneObject> typA;
    Ref<SceneObject> typB;
    Ref<SceneObject> typC;
    Ref<SceneObject> typD;
    Ref<SceneObject> typOfficer;

    void OnStart() override;
    // Hides the progress and shows the marker of the kind (none for BezTypu).
    void ZobrazTypEnemyho(Enemy::TypEnemy typ);
    // Shows or hides the icon; nothing once its object is gone.
    void ZobrazIkonku(bool stav);
    // Plays the closing clip and removes the icon 2 s later.
    void ZnicIkonku();
    // Removes the icon's object (the closing clip's delayed end).
    void DestroyIkonky();
};

}  // namespace rl
