#pragma once
// The controlled bullet, made by Strileni::VystrelRizeny at the main camera along the bent aim. It is no
// physics body: it flies straight along its own forward axis at Strileni::rychlostKulky (the player may
// turn it, Ovladani), tests the segment to prepinacOvladani ahead of it on the layer "Default" every
// frame, and leaves its camera behind in the air when that segment finds something (the approach); the
// camera then turns onto what was found and watches the strike. The bullet strikes when it has passed
// its closest point to what was found; 1 s after the approach began its
// camera ends: the mission is evaluated and, unless it is decided, play resumes and the bullet goes.
// While its camera exists that camera gives the view.
//
// The template carries the tag "Kulka" and a trigger collider, which the play area's KulkaNetrefila
// recognises and which its own look-ahead never finds.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Animator;
class Engine;
class IngameUI;
class MeshRenderer;
class Mireni;
class Ovladani;
class SoundSource;
class Strileni;

class Kulka : public Component {
public:
    static constexpr std::string_view kTag = "Kulka";

    Ref<SceneObject> prepinacOvladani;         // carried ahead of the bullet: the look-ahead segment's end
    Ref<SceneObject> kameraKulka;              // the bullet's camera; a child until the approach
    Ref<MeshRenderer> meshFilter;              // the bullet's visible mesh
    Ref<Animator> animator;                    // the bullet's own animation
    Ref<Animator> animatorKamery;              // the camera's: triggers "Animuj" and "ZastavAnimaci"
    Ref<SoundSource> audioSource;              // the flight sound
    Ref<SoundSource> audioSourceHit;           // impact sounds
    std::vector<SoundClipPtr> hitClips;        // impact on an enemy
    std::vector<SoundClipPtr> hitGroundClips;  // impact on anything else
    Ref<SceneObject> tr;                       // own object's transform, taken when created
    Ref<SceneObject> go;                       // own object, taken when created
    Ref<Ovladani> ovladani;                    // of the object tagged "Player"
    Ref<Mireni> mireni;
    Ref<Strileni> strileni;
    Ref<IngameUI> ingameui;
    Ref<Engine> engine;                     // on the object tagged "Engine"
    bool kulkaNarazila = false;             // the impact has happened
    bool kulkaPredNarazem = false;          // the approach has begun (camera left behind)
    bool letKulky = true;                   // the bullet moves
    float predchoziVzdalenost = 0;          // m to the struck object in the previous frame
    Ref<SceneObject> trefenyCollider;       // the object of the collider the look-ahead found
    Ref<SceneObject> tlakovaVlnaStart;      // where the pressure-wave rings appear
    ObjectTemplate tlakovaVlnaTemplate;     // one pressure-wave ring (TlakovaVlna)
    std::vector<Ref<SceneObject>> poleVln;  // the rings made by this bullet
    bool trefilaCil = false;                // the look-ahead found something to strike

    // Takes its own object and the player's and mission's components; starts the rings every 0.2 s.
    void OnCreate() override;
    // Flight, look-ahead and the impact test.
    void OnUpdate() override;

    // Starts the camera's fly-by (a shot the player does not steer).
    void AnimujKameru();
    // The approach: the camera stays behind, steering ends, the flight sound fades; the camera ends 1 s
    // later. Each call schedules one camera end.
    void KulkaPredNarazem();

    // A ring at tlakovaVlnaStart, as a child of the bullet.
    void VyrabejTlakovouVlnuInvoke();
    // The camera end (see the file comment).
    void ZnicKameruInvoke();

private:
    void Naraz();
    // The camera left behind watches what is struck: it turns onto the point and closes in on it,
    // keeping a struck enemy in the view as it falls; after a miss it watches the bullet go on.
    void SledujNaraz();

    glm::vec3 bodZasahu_{0};  // where the look-ahead met trefenyCollider
    struct Sledovani {
        glm::quat zacatek{1, 0, 0, 0};  // the camera's rotation when it was left behind
        float zorneUhlyZacatek = 50;    // degrees: its field of view then
        float cas = 0;                  // s since
        Ref<SceneObject> zona;          // the enemy's zone about to be struck, if that is what was found
        glm::vec3 zonaPoloha{0};        // where it was then
    } sledovani_;
};

}  // namespace rl
