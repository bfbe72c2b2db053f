#pragma once
// The hit marker on the HUD, one object reused for every counted kill (Ovladani.guiZasahIkonka): the
// zone's label, "+points" and, from the second kill of a streak on, "N KILLS IN LINE".
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Animator;
class EngineZabijeniVrade;
class TextLabel;

class GUIZasahIkonka : public Component {
public:
    enum class TypZasahIkonka : std::int32_t { Lebka = 0, Zlata = 1 };

    Ref<Animator> animator;                                 // plays the appearance ("AnimaceIkonkyIn")
    TypZasahIkonka typZasahIkonka = TypZasahIkonka::Lebka;  // editor's type; the shown one is the argument
    Ref<SceneObject> lebkaIkonka;                           // skull symbol
    Ref<SceneObject> zlataIkonka;                           // gold symbol
    Ref<TextLabel> vrchniText;                              // the zone's label
    Ref<TextLabel> pocetBoduText;                           // "+points"
    Ref<TextLabel> spodniText;                              // the kill streak
    Ref<EngineZabijeniVrade> engineZabijeniVrade;           // from the object tagged "Engine", first frame

    void OnStart() override;
    // Shows the marker for one kill; continues the streak when the streak window is open.
    void ZobrazIkonkuZasahu(TypZasahIkonka typIkonky, const std::string& textZony, int pocetBodu);
};

}  // namespace rl
