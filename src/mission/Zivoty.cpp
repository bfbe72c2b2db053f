/*
 * Keeps the team's health, pays back points by real time and shows the result in the level or the
 * menu. OnStart loads the stored values and starts a repeating step, PridavejZivoty, which
 * compares the stored due time with the clock, adds what is owed, saves it and refreshes the
 * display. NastavZivotyGUI can also be called from outside after a hit; it then records the start
 * of the recovery through ZapisZtratu. Both paths share the stored due time and plnyNaposledy_,
 * which Splatnost joins into one answer.
 */
#include "mission/Zivoty.h"

#include <algorithm>

#include "enemies/LeteckyUtok.h"
#include "foundation/GUIPruhlednostGetter.h"
#include "mission/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/ShopObecny.h"
#include "weapon/Termovize.h"

namespace rl {
namespace {

constexpr std::string_view kLevel = "Level";
constexpr std::string_view kMenu = "Menu";

void ShowLabel(const Ref<TextLabel>& label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}

}  // namespace

void Zivoty::OnStart() {
    zivotyHlavniho = EncryptedPrefs::GetFloat(Keys::Zivoty1);
    zivotyPomocneho = EncryptedPrefs::GetFloat(Keys::Zivoty2);
    InvokeRepeating(&Zivoty::PridavejZivotyInvoke, 0, 1);
    if (gameObject().world().activeSceneName() == kLevel) {
        termovize = GetComponent<Termovize>();
        leteckyUtok = GetComponent<LeteckyUtok>();
        armorHlavniho = EncryptedPrefs::GetFloat(Keys::Armor1);
        armorPomocneho = EncryptedPrefs::GetFloat(Keys::Armor2);
    }
    NastavZivotyGUI();
}

// No value comes back in two cases: the stored text cannot be parsed, or it is empty and this
// component has not yet seen the team full.
std::optional<DateTime> Zivoty::Splatnost() const {
    const std::string text = EncryptedPrefs::GetString(Keys::KdyPridatDalsiZivoty);
    if (text.empty()) return plnyNaposledy_;  // the team was full
    return Culture::ParseDateTime(text);
}

// Writes a due time only for a hurt team that was seen full and has none stored. Further hits thus
// leave a running countdown alone instead of starting it again.
void Zivoty::ZapisZtratu() {
    if (!plnyNaposledy_ || (zivotyHlavniho >= 100 && zivotyPomocneho >= 100)) return;
    if (!EncryptedPrefs::GetString(Keys::KdyPridatDalsiZivoty).empty()) return;
    EncryptedPrefs::SetString(Keys::KdyPridatDalsiZivoty, Culture::FormatDateTime(*plnyNaposledy_));
}

void Zivoty::PridavejZivoty() {
    // In the menu the stored health counts, so the fields are read again at each step. In the
    // level the fields carry the damage taken since the start, and a reread would undo hits not
    // yet saved.
    if (gameObject().world().activeSceneName() == kMenu) {
        zivotyHlavniho = EncryptedPrefs::GetFloat(Keys::Zivoty1);
        zivotyPomocneho = EncryptedPrefs::GetFloat(Keys::Zivoty2);
    }
    // One point per step, for as long as points are overdue (a long absence pays out all at once).
    while (zivotyHlavniho < 100 || zivotyPomocneho < 100) {
        const std::optional<DateTime> known = Splatnost();
        const DateTime now = Clock::Now();
        // Unknown: due now, and the next due time is written in our own form below.
        const DateTime due = known ? *known : now;
        // With 60 s per point and a due time 150 s ago, the loop pays at 150, 90 and 30 s ago and
        // stops with the next point due in 30 s. A sniper at 98 and a spotter at 90 end at 100 and
        // 91.
        if (known && !(due < now)) break;
        if (zivotyHlavniho < 100)
            zivotyHlavniho += 1;
        else if (zivotyPomocneho < 100)
            zivotyPomocneho += 1;
        {
            // The point and the next due time land together: a crash between them would pay the point
            // twice or lose it.
            const PreferenceStore::Batch batch;
            // Counted from the old due time and not from now, so the part of an interval already
            // waited is not lost.
            EncryptedPrefs::SetString(Keys::KdyPridatDalsiZivoty,
                                      Culture::FormatDateTime(due.AddSecondsLocal(pocetSekundNabijeni)));
            EncryptedPrefs::SetFloat(Keys::Zivoty1, zivotyHlavniho);
            EncryptedPrefs::SetFloat(Keys::Zivoty2, zivotyPomocneho);
        }
        Log::Info("Pridavam zivoty");
    }
    if (zivotyHlavniho >= 100 && zivotyPomocneho >= 100) {
        // Moved forward at each step while the team is full. A loss is therefore dated to the last
        // full step, which is already past, so the first point comes at the next step.
        plnyNaposledy_ = Clock::Now();
        EncryptedPrefs::SetString(Keys::KdyPridatDalsiZivoty, "");
    }
    NastavZivotyGUI();
}

void Zivoty::NastavZivotyGUI() {
    const std::string& scene = gameObject().world().activeSceneName();
    if (scene == kLevel || scene == kMenu) ZapisZtratu();
    if (scene == kLevel) {
        if (ublizeniKraje) ublizeniKraje->alpha = AlphaUblizeni(zivotyHlavniho, zivotyPomocneho);
        if (zivotyPomocneho <= 0) {
            if (termovize && termovize->buttonTermovize) termovize->buttonTermovize->SetActive(false);
            if (leteckyUtok && leteckyUtok->buttonLeteckyUtok)
                leteckyUtok->buttonLeteckyUtok->SetActive(false);
            Log::Info("Omezuji funkce");
        }
        if (textZivotyHlavniho) textZivotyHlavniho->text = TextZivotu(zivotyHlavniho, armorHlavniho);
        if (textZivotyPomocneho) textZivotyPomocneho->text = TextZivotu(zivotyPomocneho, armorPomocneho);
    } else if (scene == kMenu) {
        // Seconds until the next point, negative when it is overdue; an unknown due time counts as
        // now.
        const double s =
            static_cast<double>(Splatnost().value_or(Clock::Now()).LocalToUnix()) - Clock::UnixNowPrecise();
        // The next point comes after s seconds and each further one after a full interval, hence
        // 99 and not 100. At health 95 with 30 s to go: 30 + 4 x 60 = 270 s, shown as "04:30".
        const auto doPlna = [&](float zivoty) {
            return PreformatujCas(static_cast<float>(s + (99.0 - zivoty) * pocetSekundNabijeni));
        };
        // Points go to the sniper first, so the spotter's countdown appears only once the sniper
        // is full; at most one of the two labels is shown.
        if (zivotyHlavniho < 100) {
            if (textCasHlavniho) textCasHlavniho->text = doPlna(zivotyHlavniho);
            ShowLabel(textCasHlavniho, true);
            ShowLabel(textCasPomocneho, false);
        } else {
            ShowLabel(textCasHlavniho, false);
            if (zivotyPomocneho < 100) {
                if (textCasPomocneho) textCasPomocneho->text = doPlna(zivotyPomocneho);
                ShowLabel(textCasPomocneho, true);
            } else {
                ShowLabel(textCasPomocneho, false);
            }
        }
        for (const Ref<ShopObecny>& shop : shopObecny)
            if (shop) shop->NastavHodnoty();
        if (textZivotyHlavniho) textZivotyHlavniho->text = Culture::FormatNumber(zivotyHlavniho);
        if (textZivotyPomocneho) textZivotyPomocneho->text = Culture::FormatNumber(zivotyPomocneho);
    }
}

std::string Zivoty::PreformatujCas(float cas) {
    return Engine::PreformatujCas(cas);
}

// Healths of 100 and 50 give 1 - 150 / 200 = 0.25. The clamp keeps the alpha valid when the sum
// leaves 0 to 200.
float Zivoty::AlphaUblizeni(float zivotyHlavniho, float zivotyPomocneho) {
    return std::clamp(1.0f - (zivotyHlavniho + zivotyPomocneho) / 200.0f, 0.0f, 1.0f);
}

// Health 80 with armour 25 shows 105; with armour -5 it shows 80.
std::string Zivoty::TextZivotu(float zivoty, float armor) {
    return Culture::FormatNumber(zivoty + std::max(armor, 0.0f));
}

}  // namespace rl
