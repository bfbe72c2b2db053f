#pragma once
// The shot's story, on the player object. After a shot that kills, a card tells it: the distance in
// yards, the bullet's time of flight, its drop and its wind drift at the target, the zone struck and
// whether the breath was held. After a miss, a short note says where the shot went past the nearest
// soldier still standing, and by how much. Both go when the next shot is aimed: once they have stood
// kNejkratsi seconds, a turn of the view or a move of the zoom takes them away, and so does the next
// shot. The card also keeps the mission's longest shot for the end screen, and the longest of all in
// the plain store ("nejdelsiVystrel").
//
// The figures come from the aim that fired the shot: Mireni's bend as it stood at the press, the zoom
// and the screen of that moment. Drop and drift are counted in the reticle's marks, as the player sees
// them on the scope at the zoom the shot was fired with: one mark is the step between two neighbouring
// marks of the reticle's lines, podilZnacky of the eyepiece's radius. The time of flight is the time
// gravity takes to pull the bullet down by its drop at the target.
//
// Strileni reports both shots as they are fired (Zamir), Strileni and Kulka what they struck (Zabiti,
// Minuti); the mission engine hides the card at the end and asks for the end screen's line.
#include <array>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/EnemyTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "weapon/Mireni.h"

namespace rl {

class Image;
class Nadech;
class Ovladani;
class TextLabel;
class UiGroup;
class Zoom;

class KartaVystrelu : public Component {
public:
    // The aim as a shot left it.
    struct Zamer {
        Mireni::OhybStrely ohyb;          // degrees off the cross-hair
        float zorneUhly = 60;             // degrees: the main camera's vertical field of view
        glm::vec2 obrazovka{1920, 1080};  // px: the screen
        glm::vec3 odkud{0};               // the muzzle: the camera's position
        glm::vec3 smer{0, 0, 1};          // the bent shot's direction
        glm::quat pohled{1, 0, 0, 0};     // the view's rotation: its up and right for a miss
        bool sNadechem = false;           // the breath was held at the press
    };
    // What the card tells of one kill.
    struct Pribeh {
        float vzdalenost = 0;  // m from the muzzle to the point struck (yards)
        float casLetu = 0;     // s
        float pokles = 0;      // marks, down
        glm::vec2 vitr{0};     // marks of wind drift: right, up
        EnemyTarget::CastTela zona = EnemyTarget::CastTela::Telo;
        bool sNadechem = false;  // the breath was held
    };
    // Where a miss went past a zone, as seen from the muzzle.
    struct Vedle {
        float nahoru = 0;   // marks above the zone (below when negative)
        float doprava = 0;  // marks right of it (left when negative)
        bool kryt = false;  // it struck something in front of the zone
    };

    static constexpr float kNejkratsi = 1.0f;     // s the card and the note stand at least
    static constexpr float kPohyb = 0.3f;         // degrees the view turns before they go
    static constexpr float kDosahMinuti = 12.0f;  // marks: a miss further from every zone gets no note

    float podilZnacky = 0.05f;      // one mark, as a fraction of the eyepiece's radius
    Ref<SceneObject> panelKarty;    // the card; hidden until a kill
    Ref<Image> pruhKarty;           // its edge, in the colour of the zone struck
    Ref<TextLabel> textZona;        // "HEADSHOT", "BODY SHOT", ...
    Ref<TextLabel> textVzdalenost;  // the yards
    Ref<TextLabel> textCasLetu;
    Ref<TextLabel> textPokles;
    Ref<TextLabel> textVitr;
    Ref<SceneObject> sipkaVitru;  // points along the drift
    Ref<TextLabel> textNadech;
    Ref<SceneObject> ikonaNadechu;          // shown when the breath was held
    std::array<glm::vec4, 4> barvyZon{};    // by CastTela: the edge and the zone's word
    glm::vec4 barvaNadechu{1};              // the breath's word when it was held
    glm::vec4 barvaBezNadechu{1};           // and when it was not
    Ref<SceneObject> panelPoznamky;         // the note of a miss; hidden until one
    Ref<TextLabel> textPoznamkaNadpis;      // "MISSED", "HIT COVER"
    Ref<TextLabel> textPoznamka;            // where it went and by how much
    Ref<SceneObject> sipkaMinuti;           // points where it went
    Ref<SceneObject> panelNejdelsiVystrel;  // the end screen's badge of the mission's longest shot
    Ref<TextLabel> textNejdelsiVystrel;     // its lines

    std::optional<Pribeh> posledni;       // the last kill's story
    std::optional<Vedle> posledniMinuti;  // the last miss's note
    float nejdelsiVystrel = 0;            // m: the mission's longest kill
    EnemyTarget::CastTela nejdelsiZona = EnemyTarget::CastTela::Telo;
    float nejdelsiDosud = 0;  // m: the longest of all when the mission began

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // A shot is fired now, from the aim as it stands: takes the card and the note away and remembers
    // the aim for what the shot strikes.
    void Zamir();
    // The shot fired last killed with a strike at `bod` on `zona`: the card.
    void Zabiti(const glm::vec3& bod, const EnemyTarget& zona);
    // The shot fired last (or its bullet, leaving along `smer` from `odkud`) killed nothing; `zasah` is
    // where it struck, if it struck anything: the note, when a soldier still standing was near.
    void Minuti(const glm::vec3& odkud, const glm::vec3& smer, std::optional<glm::vec3> zasah);
    // The same along the shot as it was fired.
    void Minuti(std::optional<glm::vec3> zasah);
    // Takes the card and the note away at once (the end of the mission).
    void Schovej();
    // Fills the end screen's badge, or hides it when nothing was killed.
    void UkazNejdelsiVystrel();

    // ---- the figures
    // Marks on the screen per unit of a direction's slope off the view's axis (its side or height over
    // its depth), with a vertical field of view of `zorneUhly` degrees on a screen `obrazovka` px.
    static float ZnackyNaSklon(float zorneUhly, glm::vec2 obrazovka, float podilZnacky);
    // Where a shot fired with `ohyb` lands on the screen, in marks from the cross-hair (right, up).
    static glm::vec2 NaObrazovce(const Mireni::OhybStrely& ohyb, float zorneUhly, glm::vec2 obrazovka,
                                 float podilZnacky);
    // Seconds for gravity to pull a bullet down by what a downward tilt of `poklesStupne` gives at
    // `vzdalenost` m.
    static float CasLetu(float vzdalenost, float poklesStupne);
    // The card's figures for a kill at `vzdalenost` m fired with `zamer`.
    static Pribeh Spocitej(const Zamer& zamer, float vzdalenost, float podilZnacky);
    // Where a shot along the line through `bod` with direction `smer` went past the point `cil`, as seen
    // from `zamer`'s muzzle in its view.
    static Vedle Odchylka(const glm::vec3& cil, const glm::vec3& bod, const glm::vec3& smer,
                          const Zamer& zamer, float podilZnacky);
    // The direction words of a miss (marks up and right): "HIGH", "LOW LEFT", ...; "" on the line.
    static std::string SmerMinuti(float nahoru, float doprava);
    // The card's word for a zone.
    static std::string SlovoZony(EnemyTarget::CastTela zona);
    // A number of marks as the card shows it.
    static std::string Znacky(float znacky);

private:
    enum class Stav { Skryto, Prichazi, Stoji, Odchazi };
    struct Zobrazeni {
        Ref<SceneObject> panel;
        Ref<UiGroup> skupina;
        float posun = 0;      // how far the slide has the panel from its own place now
        bool vpravo = false;  // the panel stood at the right (the HUD mirrored) when last moved
        Stav stav = Stav::Skryto;
        float cas = 0;  // s in its state
    };
    void Ukaz(Zobrazeni& z);
    void Odejdi(Zobrazeni& z);
    void Krok(Zobrazeni& z, float dt);
    void Priprav(Zobrazeni& z, const Ref<SceneObject>& panel);
    bool Zamireno() const;  // the view or the zoom has moved since the card or note came

    Ref<Ovladani> ovladani_;
    Ref<Zoom> zoom_;
    Ref<Nadech> nadech_;
    std::optional<Zamer> zamer_;
    Zobrazeni karta_, poznamka_;
    glm::vec2 pohledUkazani_{0};  // the look angles when they came
    float zoomUkazani_ = 0;       // and the zoom's target
    bool pripraveno_ = false;
};

}  // namespace rl
