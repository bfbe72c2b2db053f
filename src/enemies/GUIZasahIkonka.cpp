/*
 * Fills the reused hit marker for one kill and advances the streak count kept in
 * EngineZabijeniVrade. OnStart looks that component up, and ZobrazIkonkuZasahu looks again while
 * it is still empty.
 */
#include "enemies/GUIZasahIkonka.h"

#include "mission/Engine.h"
#include "mission/EngineZabijeniVrade.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/ui/TextLabel.h"

namespace rl {

namespace {
Ref<EngineZabijeniVrade> NajdiVrade() {
    SceneObject* e = FindWithTag(Engine::kTag);
    return e ? e->GetComponent<EngineZabijeniVrade>() : nullptr;
}
}  // namespace

void GUIZasahIkonka::OnStart() {
    engineZabijeniVrade = NajdiVrade();
}

void GUIZasahIkonka::ZobrazIkonkuZasahu(TypZasahIkonka typIkonky, const std::string& textZony,
                                        int pocetBodu) {
    if (gameObject().activeInHierarchy() && animator) animator->SetTrigger("AnimaceIkonkyIn");
    if (typIkonky == TypZasahIkonka::Zlata && zlataIkonka) zlataIkonka->SetActive(true);
    if (typIkonky == TypZasahIkonka::Lebka && lebkaIkonka) lebkaIkonka->SetActive(true);
    if (vrchniText) vrchniText->text = textZony;
    if (pocetBoduText) pocetBoduText->text = "+" + std::to_string(pocetBodu);
    // The HUD may start before the mission object exists.
    if (!engineZabijeniVrade) engineZabijeniVrade = NajdiVrade();
    std::string streak;
    // The count is raised before it is printed, so a kolikatyVrade of 1 gives "2 KILLS IN LINE".
    // With no streak open, streak stays empty and wipes the text left by an earlier kill.
    if (EngineZabijeniVrade* v = engineZabijeniVrade.Get(); v && v->zabijimVrade) {
        v->kolikatyVrade += 1;
        streak = std::to_string(v->kolikatyVrade) + " KILLS IN LINE";
    }
    if (spodniText) spodniText->text = std::move(streak);
}

}  // namespace rl
