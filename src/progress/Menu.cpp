/*
 * Runs the menu scene on values kept in the preference stores: balances, settings and the gift's
 * due time are read again at each refresh, not held in fields. OnCreate publishes the refresh
 * hook, so code outside the menu can trigger NastavMenuGUI, and OnDestroy takes it back. OnStart
 * lays out the panels, then either goes straight to Fight or serves the static flags. For a
 * rewarded video, RewardVideo records which reward was asked for and RewardZiskan pays by that
 * index once the video reports success.
 */
#include "progress/Menu.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "foundation/AudioMaster.h"
#include "foundation/Functions.h"
#include "foundation/GUIDialog.h"
#include "mission/MissionManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Clock.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/DeviceProfile.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/MenuSpojeni.h"
#include "progress/PrvniSpusteni.h"
#include "services/AdsController.h"

namespace rl {
namespace {

void Zobraz(const Ref<SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

// The protected "freeGold": Unix seconds as decimal text; "" (or anything not a number) reads as 0.
double CasDalsihoFreeGoldu() {
    const std::string text = EncryptedPrefs::GetString(Keys::FreeGold);
    double value = 0;
    // An empty text gives an error code and so 0, a time long past, which makes the gift available
    // at once.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : 0.0;
}

// The order is the quality level itself: NastavKvalitu uses one number as index here and as the
// level it sets.
constexpr std::array<std::string_view, 3> kNazvyKvality = {"LOW", "MEDIUM", "HIGH"};

}  // namespace

void Menu::OnCreate() {
    SingletonComponent<Menu>::OnCreate();
    GameTime::SetScale(1);
    // The hook outlives this call, so it holds a Ref and tests it before each use instead of
    // keeping a bare pointer.
    MenuSpojeni::nastavMenuGUI = [ref = Ref<Menu>(this)] {
        if (ref) ref->NastavMenuGUI();
    };
    if (auto* prvni = GetComponent<PrvniSpusteni>()) prvni->Proved();
}

void Menu::OnDestroy() {
    SingletonComponent<Menu>::OnDestroy();
    MenuSpojeni::nastavMenuGUI = nullptr;
    // The ad events are static and outlive the menu, so handlers left on them would point to a
    // destroyed object.
    AdsController::OnVideoStarted.Remove(this, &Menu::OnAdStarted);
    AdsController::OnVideoEnded.Remove(this, &Menu::OnAdEnded);
}

void Menu::NajdiMissionManager() {
    if (!missionManager) missionManager = MissionManager::Instance();
}

void Menu::OnStart() {
    Log::SetEnabled(false);
    DeviceProfile::SetScreenSleepTimeout(DeviceProfile::kSleepSystemSetting);

    NastavMenuGUI();
    NajdiMissionManager();
    Zobraz(loadingPanel, false);
    Zobraz(hlavniPanel, true);
    Zobraz(upgradePanel, false);
    Zobraz(misePanel, false);

    // This branch returns before the two flags below are looked at, so they keep their values for
    // a later opening of the menu.
    if (PreferenceStore::GetInt(Keys::TutorialIndex) >= 0) {
        for (const Ref<SceneObject>& o : skryjKdyzJeTutorial) Zobraz(o, false);
        Fight();
        return;
    }

    if (showAd) {
        showAd = false;
        // Removing before adding keeps one registration per handler, however often this or
        // RewardVideo runs.
        AdsController::OnVideoStarted.Remove(this, &Menu::OnAdStarted);
        AdsController::OnVideoStarted.Add(this, &Menu::OnAdStarted);
        AdsController::OnVideoEnded.Remove(this, &Menu::OnAdEnded);
        AdsController::OnVideoEnded.Add(this, &Menu::OnAdEnded);
        // No callback is passed, so this video pays nothing.
        if (AdsController* ads = AdsController::Instance()) ads->ShowRewardedAd(true, nullptr, false);
    }

    // Comes after the default layout above, which has already shown the main panel and hidden this
    // one.
    if (jdiDoUpgradu) {
        Zobraz(hlavniPanel, false);
        Zobraz(upgradePanel, true);
        jdiDoUpgradu = false;
    }
}

void Menu::OnUpdate() {
    if (freeGold && freeGold->activeInHierarchy()) UpdateFreeGoldTime();

    if (Input::BackPressed()) {
        // Back returns to the main panel with nothing else shown; only there does it quit.
        const Ref<SceneObject>* ostatni[] = {&upgradePanel, &misePanel, &optionsPanel, &zbranePanel,
                                             &shopSpodniLista};
        // A missing main panel makes this false, so back then never quits; a missing other panel
        // counts as closed. With the options open over the main panel, the first press closes the
        // options and the second quits.
        bool jenHlavni = hlavniPanel && hlavniPanel->activeSelf();
        for (const Ref<SceneObject>* o : ostatni) jenHlavni = jenHlavni && !(*o && (*o)->activeSelf());
        if (jenHlavni) {
            World::Current().Quit();
        } else {
            Zobraz(hlavniPanel, true);
            for (const Ref<SceneObject>* o : ostatni) Zobraz(*o, false);
        }
    }
}

void Menu::NastavMenuGUI() {
    if (textMenaNormalni) textMenaNormalni->text = std::to_string(EncryptedPrefs::GetInt(Keys::MenaNormalni));
    if (textMenaGold) textMenaGold->text = std::to_string(EncryptedPrefs::GetInt(Keys::MenaGold));
    UpdateFreeGoldTime();
    // Passing the stored value through NastavMusic also writes it back, so anything other than 1
    // becomes 0.
    NastavMusic(PreferenceStore::GetInt(Keys::Music) == 1);
    NastavKvalitu(0);
}

// An index of -1 opens the upgrade panel instead of a level. An index that fits the tutorial list
// selects that mission, so 2 takes the third entry. With any other index the level loads with
// miseAktualni left as it was.
void Menu::Fight() {
    ZvukKliknuti();
    Zobraz(hlavniPanel, false);
    const int tutorialIndex = PreferenceStore::GetInt(Keys::TutorialIndex);
    if (tutorialIndex == -1) {
        Zobraz(upgradePanel, true);
        return;
    }
    Zobraz(loadingPanel, true);
    NajdiMissionManager();
    if (MissionManager* manager = missionManager.Get()) {
        if (tutorialIndex >= 0 && static_cast<std::size_t>(tutorialIndex) < manager->miseTutorialy.size())
            manager->miseAktualni = manager->miseTutorialy[static_cast<std::size_t>(tutorialIndex)];
    }
    LoadScene("Level");
}

// The label is more than display: RewardVideo compares its text with kFreeGold to decide whether
// the gift may be taken. The comparison is strict, so at the exact due second the label still
// shows a countdown.
void Menu::UpdateFreeGoldTime() {
    const double now = Clock::UnixNowPrecise();
    const double next = CasDalsihoFreeGoldu();
    if (!textFreeGold) return;
    if (now > next)
        textFreeGold->text = std::to_string(kFreeGold);
    else
        textFreeGold->text = Functions::ToStringFormatHMS(std::chrono::duration<double>(next - now));
}

void Menu::RewardVideo(int index) {
    ZvukKliknuti();
    // RewardZiskan receives only a success flag, so the index has to be stored before the video is
    // shown.
    _videoRewardIndex = index;
    // Without the label the gift counts as not yet due and is refused.
    if (index == 1 && !(textFreeGold && textFreeGold->text == std::to_string(kFreeGold))) {
        if (GUIDialog* dialog = GUIDialog::Instance()) dialog->ZobrazDialog("WAIT FOR NEXT REWARD");
        return;
    }
    AdsController* ads = AdsController::Instance();
    if (!ads || !ads->IsRewardedAdsReady()) {
        if (GUIDialog* dialog = GUIDialog::Instance()) dialog->ZobrazDialog("NO ADS AVAILABLE");
        return;
    }
    AdsController::OnVideoStarted.Remove(this, &Menu::OnAdStarted);
    AdsController::OnVideoStarted.Add(this, &Menu::OnAdStarted);
    AdsController::OnVideoEnded.Remove(this, &Menu::OnAdEnded);
    AdsController::OnVideoEnded.Add(this, &Menu::OnAdEnded);
    ads->ShowRewardedAd(false, AdsController::Callback(this, &Menu::RewardZiskan), true);
}

void Menu::RewardZiskan(bool success) {
    if (!success) return;
    if (_videoRewardIndex == 1) {
        // The gift and its next due time in one transaction: never the gold without the wait.
        const PreferenceStore::Batch batch;
        EncryptedPrefs::SetInt(Keys::MenaGold, EncryptedPrefs::GetInt(Keys::MenaGold) + kFreeGold);
        // The due time is kept as text: a gift taken at second 1000 stores "87400", which
        // CasDalsihoFreeGoldu reads back.
        EncryptedPrefs::SetString(Keys::FreeGold,
                                  std::to_string(Functions::GetUnixTimestamp() + kFreeGoldCekani));
    } else if (_videoRewardIndex == 0) {
        EncryptedPrefs::SetInt(Keys::MenaNormalni,
                               EncryptedPrefs::GetInt(Keys::MenaNormalni) + kVideoNormalni);
    } else {
        // An unknown index pays nothing and needs no refresh.
        return;
    }
    NastavMenuGUI();
    Log::Info("Reward ziskan");
}

// Mutes through the mixer and leaves the stored music setting alone; OnAdEnded must follow to
// bring the sound back.
void Menu::OnAdStarted() {
    if (audioMixer) audioMixer->SetFloat("volume", AudioMixer::kSilenceDb);
}

void Menu::OnAdEnded() {
    // 0 dB is full level, set whatever the volume was before the video.
    if (audioMixer) audioMixer->SetFloat("volume", 0);
}

// The switch and the stored setting are updated first, so they hold even when no mission manager
// or music source is found.
void Menu::NastavMusic(bool state) {
    Zobraz(optionsMusicOn, state);
    Zobraz(optionsMusicOff, !state);
    PreferenceStore::SetInt(Keys::Music, state ? 1 : 0);
    NajdiMissionManager();
    SoundSource* music = missionManager ? missionManager->GetComponent<SoundSource>() : nullptr;
    if (!music) return;
    // NastavMenuGUI comes through here on each refresh, for example after a purchase, so music
    // already playing is left to run and not started again.
    if (!state)
        music->Stop();
    else if (!music->isPlaying())
        music->Play();
}

void Menu::OnMusicClicked(bool state) {
    ZvukKliknuti();
    NastavMusic(state);
}

void Menu::NastavKvalitu(int zmena) {
    if (zmena != 0) ZvukKliknuti();
    // Clamping keeps the level a valid index into kNazvyKvality, also when the stored number is
    // out of range. At level 2, a step of +1 stays at 2.
    const int level = std::clamp(PreferenceStore::GetInt(Keys::Kvalita) + zmena, 0, 2);
    if (textKvality) textKvality->text = std::string(kNazvyKvality[static_cast<std::size_t>(level)]);
    QualitySettings::SetQualityLevel(level);
    PreferenceStore::SetInt(Keys::Kvalita, level);
}

void Menu::NastaveniCitlivost(int posun) {
    ZvukKliknuti();
    GUINastavText* label = textCitlivosti.Get();
    // The label decides which key is changed; the default key serves only when there is no label.
    const std::string klic = label ? label->plainPrefs : std::string(Keys::NastaveniCitlivost);
    // The sum is made in long long so that a large step cannot overflow int before the clamp. For
    // example, 95 with a step of 10 gives 100.
    const long long value =
        std::clamp(static_cast<long long>(PreferenceStore::GetInt(klic)) + posun, 0LL, 100LL);
    PreferenceStore::SetInt(klic, static_cast<int>(value));
    if (label) label->Nastav();
}

void Menu::OnUIClicked() {
    ZvukKliknuti();
}

void Menu::ZvukKliknuti() {
    if (AudioMaster* audio = AudioMaster::Instance()) audio->PlayClickSound();
}

}  // namespace rl
