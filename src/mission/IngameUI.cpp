/*
 * Runs the pause and the ways out of a level. Pauza switches between two states, told apart by the
 * game-time scale, and PauseAudio and ResumeAudio pass the interrupted sounds through two parallel
 * lists. Continue leads to OnAdEnded either directly or by way of an advert, and OnAdEnded chooses
 * between the next-mission panel and the menu. Static flags on Menu carry the decision over the
 * scene change.
 */
#include "mission/IngameUI.h"

#include "foundation/AudioMaster.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiGroup.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/Menu.h"
#include "services/AdsController.h"

namespace rl {
namespace {

void KlikZvuk() {
    if (AudioMaster* audio = AudioMaster::Instance()) audio->PlayClickSound();
}

void Ukaz(const Ref<SceneObject>& o, bool active) {
    if (SceneObject* p = o.Get()) p->SetActive(active);
}

void Ztlum(const Ref<UiGroup>& group) {
    if (UiGroup* g = group.Get()) {
        g->alpha = IngameUI::kTutorialAlpha;
        g->blocksRaycasts = false;
    }
}

}  // namespace

void IngameUI::OnStart() {
    Ukaz(scopePanel, true);
    Ukaz(ublizeniSplash, true);
    if (PreferenceStore::GetInt(Keys::TutorialIndex) >= 0) {
        Ztlum(_steadyButton);
        Ztlum(_termoButton);
        Ztlum(_homingButton);
    }
}

// ---------------------------------------------------------------- pause

void IngameUI::Pauza() {
    KlikZvuk();
    // The time scale itself is the pause state, so any value other than 1 is taken as paused and
    // resumes.
    if (GameTime::Scale() != 1) {
        GameTime::SetScale(1);
        ResumeAudio();
        Ukaz(pauzaPanel, false);
        // As it was before the pause: a pause taken while a controlled bullet's camera gives the view
        // resumes that view, and the camera's end shows the scope again.
        Ukaz(scopePanel, scopePanelPredPauzou_);
    } else {
        GameTime::SetScale(0);
        PauseAudio(false);
        Ukaz(pauzaPanel, true);
        // Must be read before the panel is hidden on the next line, or it would record false every
        // time.
        scopePanelPredPauzou_ = scopePanel && scopePanel->activeSelf();
        Ukaz(scopePanel, false);
    }
}

void IngameUI::PauseAudio(bool shouldMute) {
    if (shouldMute) NastavHlasitost(kTlumenoDb);
    for (SoundSource* s : FindObjectsOfType<SoundSource>()) {
        // Sources that are silent now are left out, so resuming does not start them.
        if (!s->isActiveAndEnabled() || !s->isPlaying()) continue;
        audioSources.emplace_back(s);
        audioSourcesTimes.push_back(s->time());
        s->Pause();
    }
}

void IngameUI::ResumeAudio() {
    // Puts the mixer back to 0 dB even when the pause did not mute it.
    NastavHlasitost(0);
    for (std::size_t i = 0; i < audioSources.size(); ++i) {
        SoundSource* s = audioSources[i].Get();
        if (!s) continue;  // destroyed while paused
        s->Play();
        s->SetTime(audioSourcesTimes[i]);
    }
    // Both lists must be emptied together: index i pairs a source with its position, and leftovers
    // would be played again at the next resume.
    audioSources.clear();
    audioSourcesTimes.clear();
}

void IngameUI::NastavHlasitost(float db) {
    if (audioMixer) audioMixer->SetFloat("volume", db);
}

// ---------------------------------------------------------------- leaving the level

void IngameUI::Quit() {
    KlikZvuk();
    if (PreferenceStore::GetInt(Keys::TutorialIndex) == -1) Menu::jdiDoUpgradu = true;
    // A continue that already took the advert path in this level turns the menu's advert off.
    Menu::showAd = !shownAdIngame;
    LoadScene("Menu");
    Log::Info("Ukoncuji hru");
}

void IngameUI::Continue() {
    ++AdsController::AdCounter;
    // Removing before adding keeps one registration per handler when Continue is pressed again.
    AdsController::OnVideoStarted.Remove(this, &IngameUI::OnAdStarted);
    AdsController::OnVideoStarted.Add(this, &IngameUI::OnAdStarted);
    AdsController::OnVideoEnded.Remove(this, &IngameUI::OnAdEnded);
    AdsController::OnVideoEnded.Add(this, &IngameUI::OnAdEnded);
    // The counter has already been raised, so from 0 the first continue gives 1 and goes straight
    // on, and the second gives 2 and takes the advert path.
    if (AdsController::AdCounter % 2 != 0) {
        OnAdEnded();
        return;
    }
    shownAdIngame = true;
    if (AdsController* ads = AdsController::Instance()) {
        // Not forced: granted at once, and the controller raises its video-ended event.
        ads->ShowRewardedAd(true, nullptr, false);
    } else {
        Log::Warning("IngameUI: no advert controller; going on as after the advert");
        OnAdEnded();
    }
}

void IngameUI::OnAdEnded() {
    // Undoes the mute from OnAdStarted; without an advert it changes nothing unless the mixer was
    // muted before.
    NastavHlasitost(0);
    // Relies on the exact 0 that EnginePopisky::PopisekMiseKonec stores for a dead sniper.
    if (EncryptedPrefs::GetFloat(Keys::Zivoty1) != 0) {
        Ukaz(misePanel, false);
        Ukaz(miseNovaPanel, true);
    } else {
        Menu::showAd = false;
        Menu::jdiDoUpgradu = true;
        LoadScene("Menu");
    }
    // The handlers serve one continue only; left registered, they would react to adverts started
    // elsewhere.
    AdsController::OnVideoStarted.Remove(this, &IngameUI::OnAdStarted);
    AdsController::OnVideoEnded.Remove(this, &IngameUI::OnAdEnded);
}

void IngameUI::OnAdStarted() {
    NastavHlasitost(kTlumenoDb);
}

void IngameUI::Back() {
    KlikZvuk();
    Ukaz(misePanel, true);
    Ukaz(miseNovaPanel, false);
}

}  // namespace rl
