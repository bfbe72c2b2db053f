#pragma once
// The level's HUD for either hand, on the HUD canvas. While the stored setting is left-handed
// (Pristupnost::LevaRuka), every element under this object sits where its mirror image across the
// screen's vertical centre line lies: its horizontal anchors, pivot and position swapped left for right,
// so that the fire button and the aids are on the left and the team's health and the wind on the
// right, and what is laid out inside an element (the zoom slider beside its box) mirrors with it. Texts
// keep their letters and their alignment, images their pictures; sizes, rotations and scales are kept.
// Ovladani's look area follows: the fifth of the screen left to the buttons is the left one.
//
// An element in `zachovatVnitrek` (a panel whose captions read before their numbers) takes its mirrored
// place but keeps its inside as laid out. Left as they are: the subtrees in `nezrcadlit` (the scope's view,
// centred, with the marks placed in it by the aim) and every element that follows a point of the world
// (GUISledujObjekt). Elements added later, also at run time, are mirrored in the first frame that finds them;
// a change of the setting takes effect in the next frame, both ways. The whole tree is visited each frame
// only while mirrored.
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Ovladani;
class RectTransform;

class ZrcadleniHud : public Component {
public:
    std::vector<Ref<SceneObject>> nezrcadlit;       // subtrees left in place
    std::vector<Ref<SceneObject>> zachovatVnitrek;  // mirrored in place, their insides as laid out
    Ref<Ovladani> ovladani;                         // its look area follows the buttons' side
    bool zrcadleno = false;                         // runtime: the HUD is laid out for the left hand

    void OnStart() override;
    void OnUpdate() override;

    // Lays the HUD out for the stored setting now.
    void Zrcadli();

    // Puts one element where its mirror image across its parent's vertical centre line lies (twice
    // gives it back its place).
    static void ZrcadliPrvek(RectTransform& r);

private:
    void Navstiv(SceneObject& o);
    void Vrat();
    // The elements mirrored now. A destroyed element's entry is dead; its address may serve another.
    std::unordered_map<const RectTransform*, Ref<RectTransform>> zrcadlene_;
};

}  // namespace rl
