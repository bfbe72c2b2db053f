/*
 * Builds the mission's two texts from the Engine on the same object, both by a switch over the
 * objective. The description appends its conditions to the objective, while the verdict first
 * rules out death and an expired time limit and only then looks at the objective. Asking for the
 * verdict can also write the stored health, so it is more than a plain read.
 */
#include "mission/EnginePopisky.h"

#include <cctype>

#include "mission/Engine.h"
#include "mission/Zivoty.h"
#include "platform/core/World.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"

namespace rl {
namespace {

std::string VelkymiPismeny(std::string s) {
    // toupper is undefined for negative values other than EOF, so a char that may be signed goes
    // through unsigned char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The success text of the manner objectives 7 to 9.
std::string UspechZpusobem(const Engine& e) {
    // A required count of 0 or less selects the wording for all enemies; a positive count claims
    // only that enemies died.
    return e.pocetPotrebnychZabiti <= 0 ? "ALL ENEMIES ARE DEAD" : "ENEMIES ARE DEAD";
}

}  // namespace

std::string EnginePopisky::NastavSpravnyPopisek() {
    const Engine* e = GetComponent<Engine>();
    if (!e) return {};
    using U = Engine::UkolMise;
    const std::string name(EnumName(e->typEnemyho));
    std::string text;
    switch (e->ukolMise) {
        case U::ZabijKonkretnihoEnemyho:
            // The word "only" warns the player that killing a wrong enemy ends the mission.
            text = (e->zabitiNespravnehoUkonciMisi ? "Kill only enemy " : "Kill enemy ") + name;
            break;
        case U::NajdiKonkretnihoEnemyho:
            text = "Detect enemy " + name;
            break;
        case U::ZabijVsechny:
            text = "Kill all enemies";
            break;
        case U::ZabijPoporade:
            text = "Kill enemies in order";
            break;
        case U::ZabijCast:
            text = "Kill enemies";
            break;
        case U::ZabijMirenou:
            text = "Kill with a controlled shot";
            break;
        case U::ZabijsNadechem:
            text = "Kill with held breath";
            break;
        case U::ZabijHeadshotem:
            text = "Shoot enemies to the head";
            break;
        case U::ZabijLimb:
            text = "Shoot enemies to limbs";
            break;
        case U::ZabijBody:
            text = "Shoot enemies to the body";
            break;
    }
    // The suffixes are independent and keep this order, so either can appear alone: "Kill all
    // enemies with wind".
    if (e->miseOmezenaCasem) text += " in time";
    if (e->silaVetru > 0) text += " with wind";
    return text;
}

std::string EnginePopisky::PopisekMiseKonec(bool miseSplnena) {
    const Engine* e = GetComponent<Engine>();
    if (!e) return {};
    const SceneObject* player = FindWithTag("Player");
    // Without a player object or its Zivoty the death check is skipped and the verdict goes on to
    // time and objective.
    const Zivoty* zivoty = player ? player->GetComponent<Zivoty>() : nullptr;
    if (zivoty && zivoty->zivotyHlavniho <= 0) {
        // Health can have dropped below 0. IngameUI::OnAdEnded compares the stored value with
        // exactly 0 to recognise a dead sniper, so a negative value left there would count as
        // alive.
        EncryptedPrefs::SetFloat(Keys::Zivoty1, 0);
        return "YOU ARE DEAD";
    }
    // This comes before the objective's texts, so an expired limit decides the verdict whatever
    // miseSplnena says.
    if (e->miseOmezenaCasem && e->casNaMisi <= 0) return "TIME'S OUT";

    using U = Engine::UkolMise;
    const std::string name(EnumName(e->typEnemyho));
    std::string text;
    switch (e->ukolMise) {
        case U::ZabijKonkretnihoEnemyho:
            text = name + (miseSplnena ? " IS DEAD" : " IS STILL ALIVE");
            break;
        case U::NajdiKonkretnihoEnemyho:
            text = name + (miseSplnena ? " WAS DETECTED" : " WAS NOT DETECTED");
            break;
        case U::ZabijVsechny:
            text = miseSplnena ? "ALL ENEMIES ARE DEAD" : "TRY AGAIN";
            break;
        case U::ZabijPoporade:
            text = miseSplnena ? "ALL ENEMIES WERE KILLED" : "ENEMIES WERE NOT KILLED IN ORDER";
            break;
        case U::ZabijCast:
            text = miseSplnena ? "ENEMIES ARE DEAD" : "SOME ENEMIES SURVIVED";
            break;
        case U::ZabijMirenou:
            text = miseSplnena ? "ENEMIES ARE DEAD" : "YOU HAVE TO USE CONTROLLED FIRE";
            break;
        case U::ZabijsNadechem:
            text = miseSplnena ? "ENEMIES ARE DEAD" : "YOU HAVE TO HOLD YOUR BREATH";
            break;
        case U::ZabijHeadshotem:
            text = miseSplnena ? UspechZpusobem(*e) : "YOU HAVE TO AIM FOR THE HEAD";
            break;
        case U::ZabijLimb:
            text = miseSplnena ? UspechZpusobem(*e) : "YOU HAVE TO SHOOT THE LIMBS";
            break;
        case U::ZabijBody:
            text = miseSplnena ? UspechZpusobem(*e) : "YOU HAVE TO SHOOT THE BODY";
            break;
    }
    // The literals are already upper case; this step is for the enemy's name, so "Officer IS DEAD"
    // becomes "OFFICER IS DEAD".
    return VelkymiPismeny(std::move(text));
}

}  // namespace rl
