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
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/ShopObecny.h"
#include "weapon/Termovize.h"

namespace rl {
namespace {

constexpr std::string_view kLevel = "Level";
constexpr std::string_view kMenu = "Menu";

// The stored due time; one that cannot be read is due now.
DateTime DueTime() {
    const auto parsed = Culture::ParseDateTime(EncryptedPrefs::GetString(Keys::KdyPridatDalsiZivoty));
    return parsed ? *parsed : Clock::Now();
}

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

void Zivoty::PridavejZivoty() {
    if (gameObject().world().activeSceneName() == kMenu) {
        zivotyHlavniho = EncryptedPrefs::GetFloat(Keys::Zivoty1);
        zivotyPomocneho = EncryptedPrefs::GetFloat(Keys::Zivoty2);
    }
    // One point per step, for as long as points are overdue (a long absence pays out all at once).
    while (zivotyHlavniho < 100 || zivotyPomocneho < 100) {
        const auto parsed = Culture::ParseDateTime(EncryptedPrefs::GetString(Keys::KdyPridatDalsiZivoty));
        const DateTime now = Clock::Now();
        // Unreadable: due now, and the next due time is written in our own form below.
        const DateTime due = parsed ? *parsed : now;
        if (parsed && !(due < now)) break;
        EncryptedPrefs::SetString(Keys::KdyPridatDalsiZivoty,
                                  Culture::FormatDateTime(due.AddSecondsLocal(pocetSekundNabijeni)));
        if (zivotyHlavniho < 100)
            zivotyHlavniho += 1;
        else if (zivotyPomocneho < 100)
            zivotyPomocneho += 1;
        EncryptedPrefs::SetFloat(Keys::Zivoty1, zivotyHlavniho);
        EncryptedPrefs::SetFloat(Keys::Zivoty2, zivotyPomocneho);
        Log::Info("Pridavam zivoty");
    }
    if (zivotyHlavniho >= 100 && zivotyPomocneho >= 100)
        EncryptedPrefs::SetString(Keys::KdyPridatDalsiZivoty, Culture::FormatDateTime(Clock::Now()));
    NastavZivotyGUI();
}

void Zivoty::NastavZivotyGUI() {
    const std::string& scene = gameObject().world().activeSceneName();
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
        const double s = static_cast<double>(DueTime().LocalToUnix()) - Clock::UnixNowPrecise();
        const auto doPlna = [&](float zivoty) {
            return PreformatujCas(static_cast<float>(s + (99.0 - zivoty) * pocetSekundNabijeni));
        };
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

float Zivoty::AlphaUblizeni(float zivotyHlavniho, float zivotyPomocneho) {
    return std::clamp(1.0f - (zivotyHlavniho + zivotyPomocneho) / 200.0f, 0.0f, 1.0f);
}

std::string Zivoty::TextZivotu(float zivoty, float armor) {
    return Culture::FormatNumber(zivoty + std::max(armor, 0.0f));
}

}  // namespace rl
