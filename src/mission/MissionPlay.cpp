/*
 * Draws a random mission for a card, fills the card from a throwaway build of the mission's
 * template, and starts the mission on request. OnStart finds the manager and passes its normal
 * missions to HledejMisi, which records the draw in the manager's vylosovanaMise, so that later
 * draws avoid it, and keeps the choice in vybranaMise. The choice becomes the manager's current
 * mission when PustMisi runs, just before the level is loaded. Without a manager nothing is drawn
 * or started.
 */
#include "mission/MissionPlay.h"

#include <algorithm>

#include "foundation/AudioMaster.h"
#include "foundation/GUIDialog.h"
#include "mission/Engine.h"
#include "mission/EnginePopisky.h"
#include "mission/IngameUI.h"
#include "mission/MissionManager.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/Menu.h"

namespace rl {
namespace {

constexpr int kPokusuLosovani = 1000;

void Zobraz(const Ref<SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

void MissionPlay::OnStart() {
    if (SceneObject* o = FindWithTag(MissionManager::kTag))
        missionManager = o->GetComponent<MissionManager>();
    if (missionManager) HledejMisi(missionManager->mise);
}

// A template without a build function gives the defaults: no rewards, an empty description and no
// mark. The values are copied into the result, because the temporary world and its components end
// with this call.
MissionPlay::Nahled MissionPlay::NahledMise(const ObjectTemplate& mise) {
    Nahled out;
    if (!mise.build) return out;
    // The template is built in a world of its own, under an inactive object, so that none of its
    // components is created: only their fields are read.
    World nahled;
    SceneObject* drzak = nahled.CreateObject("Nahled");
    drzak->SetActive(false);
    SceneObject* root = nahled.CreateObject(mise.name, drzak);
    mise.build(*root);
    if (const Engine* engine = root->GetComponent<Engine>()) {
        out.rewardNormal = engine->rewardNormal;
        out.rewardGold = engine->rewardGold;
        out.rewardVrtulnik = engine->rewardVrtulnik;
        out.vlastni = engine->vlastniMise;
    }
    if (auto* popisky = root->GetComponent<EnginePopisky>()) out.popis = popisky->NastavSpravnyPopisek();
    return out;
}

// With no manager or an empty list the card stays as laid out and vybranaMise is not changed.
// Missions are compared by name, so two templates of the same name count as one.
void MissionPlay::HledejMisi(const std::vector<ObjectTemplate>& poleMisi) {
    if (!missionManager || poleMisi.empty()) return;
    std::vector<ObjectTemplate>& vylosovane = missionManager->vylosovanaMise;
    auto vylosovana = [&](const ObjectTemplate& t) {
        return std::any_of(vylosovane.begin(), vylosovane.end(),
                           [&](const ObjectTemplate& v) { return v.name == t.name; });
    };
    const int pocet = static_cast<int>(poleMisi.size());
    int index = Random::Range(0, pocet);
    int pokusy = 1;  // draws made so far
    while (vylosovana(poleMisi[static_cast<std::size_t>(index)])) {
        // After 1,000 draws that all hit missions already drawn, one more is taken without a
        // check. This ends the loop even when every mission has been drawn, at the price of a
        // possible repeat.
        if (pokusy == kPokusuLosovani) {
            index = Random::Range(0, pocet);
            Log::Info("Nemuzu najit index");
            break;
        }
        index = Random::Range(0, pocet);
        ++pokusy;
    }
    const ObjectTemplate& mise = poleMisi[static_cast<std::size_t>(index)];
    vylosovane.push_back(mise);

    ZmenRewardPodleMisi();

    if (!hlavy.empty() && obrazekMise)
        obrazekMise->sprite =
            hlavy[static_cast<std::size_t>(Random::Range(0, static_cast<int>(hlavy.size())))];

    const Nahled nahled = NahledMise(mise);
    if (textPopis) textPopis->text = nahled.popis;
    // A reward of 0 or less hides the picture, and the text is left alone; 50 writes "+50". The
    // picture is not switched on here, so it has to be active beforehand.
    auto odmena = [](int reward, const Ref<SceneObject>& image, const Ref<TextLabel>& text) {
        if (reward <= 0) {
            Zobraz(image, false);
        } else if (text) {
            text->text = "+" + std::to_string(reward);
        }
    };
    odmena(nahled.rewardNormal, imageNormal, textRewardNormal);
    odmena(nahled.rewardGold, imageGold, textRewardGold);
    odmena(nahled.rewardVrtulnik, imageVrtulnik, textRewardVrtulnik);
    Zobraz(vlastniMise, nahled.vlastni);
    if (textVlastniMise) textVlastniMise->text = nahled.vlastni ? mise.name : "";

    vybranaMise = mise;
}

// For example, 10 completed missions give 80 percent, and 48 would give 4, which is raised to 5.
// The sum is done in long long so that doubling a large count cannot overflow an int.
int MissionPlay::SanceNaExtraReward(int pocetSplnenychMisi) {
    const long long sance = 100LL - 2LL * pocetSplnenychMisi;
    return static_cast<int>(std::clamp(sance, 5LL, 100LL));
}

// The result is a single flag on the manager, shared by the cards, so each draw replaces the one
// before.
void MissionPlay::ZmenRewardPodleMisi() {
    if (!missionManager) return;
    const int sance = SanceNaExtraReward(EncryptedPrefs::GetInt(Keys::PocetSplnenychMisi));
    // The draw gives 0 to 99, the upper bound being left out as in the index draws above. A chance
    // of 100 therefore holds every time, and a chance of 5 holds for 0 to 4.
    if (Random::Range(0, 100) < sance) {
        missionManager->extraReward = true;
        Log::Info("Extra reward zustava. Sance na zobrazeni {}", sance);
    } else {
        missionManager->extraReward = false;
        Log::Info("Rusim extra reward. Sance na zobrazeni {}", sance);
    }
}

// The frame in between gives the loading panel, switched on just before, a chance to appear before
// the scene load begins.
Routine MissionPlay::IE_LoadLevel() {
    co_await NextFrame{};
    LoadScene("Level");
}

void MissionPlay::PustMisi() {
    if (AudioMaster* audio = AudioMaster::Instance()) audio->PlayClickSound();
    if (!missionManager) return;

    // An IngameUI instance means the card is in the level: the active scene is loaded again, and
    // the health check below is not made.
    if (IngameUI* ui = IngameUI::Instance()) {
        // The next-mission panel of the level's end screen.
        Zobraz(ui->misePanel, false);
        Zobraz(ui->miseNovaPanel, false);
        Zobraz(ui->loadingPanel, true);
        // Set before the load, because InitMissionManager instantiates whatever is current. An
        // empty choice makes it draw a mission itself.
        missionManager->miseAktualni = vybranaMise;
        World::Current().LoadScene(World::Current().activeSceneIndex());
        return;
    }

    // Checked before anything changes, so a refusal leaves the panels and the current mission as
    // they were. Health equal to the minimum is enough.
    if (EncryptedPrefs::GetFloat(Keys::Zivoty1) < minimumZivotu) {
        if (GUIDialog* dialog = GUIDialog::Instance())
            dialog->ZobrazDialog("YOU NEED AT LEAST <color=red>" + Culture::FormatNumber(minimumZivotu) +
                                 "</color> LIFE");
        return;
    }
    if (Menu* menu = Menu::Instance()) {
        Zobraz(menu->misePanel, false);
        Zobraz(menu->loadingPanel, true);
    }
    missionManager->miseAktualni = vybranaMise;
    missionManager->StartRoutine(IE_LoadLevel());
}

}  // namespace rl
