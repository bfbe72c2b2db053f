/*
 * Shows one upgradeable number from the encrypted store and runs its upgrade cycle. NastavHodnoty
 * loads the value and derives the level, the bar and the three store keys of a pending upgrade.
 * StavCekani then polls those keys, writes the bought value once its time has passed and calls
 * NastavHodnoty again, so the loading has to come first. The muzuKoupit flag it leaves behind
 * decides whether ZobrazPridavaniPanelu may go on to InstacujPanel, which hands this item to a new
 * purchase panel.
 */
#include "progress/ShopObecny.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/MenuSpojeni.h"
#include "progress/PridavaniPanel.h"
#include "progress/ShopSpolecne.h"
#include "weapon/ZbranParametry.h"

namespace rl {
namespace {

constexpr float kPanelZavreniS = 4;  // s from "OUT" until a purchase panel is removed

// Truncated toward zero, limited to the int range (NaN gives 0).
int NaInt(float v) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // The bound is 2^31 because float cannot hold 2147483647 exactly; the largest float below it
    // still fits an int.
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// ASCII letters in upper case (the captions in the data are ASCII).
std::string VelkymiPismeny(std::string s) {
    // Bytes outside a-z pass through unchanged, so multi-byte characters are not damaged.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Where the purchase panel sits, from the item's anchored position, by the arrow's side.
glm::vec2 OffsetPanelu(ShopObecny::SmerSipky smer) {
    switch (smer) {
        case ShopObecny::SmerSipky::Leva:
            return {400, -20};
        case ShopObecny::SmerSipky::Spodni:
            return {0, 200};
        case ShopObecny::SmerSipky::Prava:
            return {-400, -20};
    }
    return {0, 0};
}

// Seconds of a calendar date-time from 1970-01-01 00:00:00 of the same calendar, without a time zone.
std::int64_t KalendarniSekundy(const DateTime& t) {
    using namespace std::chrono;
    // Whole days since the epoch times 86400, plus the time of day: 1970-01-02 00:01:00 gives
    // 86460. Only the difference of two results is used, so both must come from the same local
    // calendar.
    const sys_days den = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                        day{static_cast<unsigned>(t.day)}};
    return static_cast<std::int64_t>(den.time_since_epoch().count()) * 86400 + t.hour * 3600 + t.minute * 60 +
           t.second;
}

}  // namespace

void ShopObecny::OnCreate() {
    // A negative step overrides the flag from the data; a zero or positive step leaves it as set.
    // This happens before NastavHodnoty uses the flag to choose the ends of the bar.
    if (oKolikZmenit < 0) vetsiHodnotaJeLepsi = false;
    // A weapon-stat item shows the weapon in use until the weapon display shows another.
    if (!zbranParametry.empty())
        zbranIndex = std::clamp(EncryptedPrefs::GetInt(Keys::NastavenaZbran), 0,
                                static_cast<int>(zbranParametry.size()) - 1);
}

void ShopObecny::OnStart() {
    // For a weapon stat this call also loads cenaNormalni, so the price test has to follow it. It
    // also names the keys that StavCekani reads.
    NastavHodnoty();
    if (cenaNormalni > 0)
        InvokeRepeating(&ShopObecny::StavCekani, 0, 1);
    else
        shop::Zobraz(textCasZbyvajici, false);
}

ZbranParametry* ShopObecny::ZobrazenaZbran() const {
    if (zbranIndex < 0 || static_cast<std::size_t>(zbranIndex) >= zbranParametry.size()) return nullptr;
    return zbranParametry[static_cast<std::size_t>(zbranIndex)].Get();
}

std::string ShopObecny::KlicHodnoty() const {
    // A weapon-stat item without a valid weapon yields an empty key, not the key base.
    if (zbranParametry.empty()) return encryptedPrefs;
    const ZbranParametry* zbran = ZobrazenaZbran();
    return zbran ? Keys::StatWeapon(encryptedPrefs, zbran->gameObject().name) : std::string();
}

void ShopObecny::NastavHodnoty() {
    if (!zbranParametry.empty()) {
        const ZbranParametry* zbran = ZobrazenaZbran();
        // Without a weapon everything keeps its previous state, label and bar included.
        if (!zbran) return;
        const std::string& w = zbran->gameObject().name;
        // The keys are rebuilt on each refresh because they contain the weapon's name. With stale
        // keys StavCekani would follow the pending upgrade of the weapon shown before.
        dokonceniNakupuCas = Keys::DokonceniNakupuCas(encryptedPrefs, w);
        dokonceniNakupuHodnota = Keys::DokonceniNakupuHodnota(encryptedPrefs, w);
        dokonceniNakupuPolozka = Keys::DokonceniNakupuPolozka(encryptedPrefs, w);
        minHodnota = EncryptedPrefs::GetFloat(Keys::StatMin(encryptedPrefs, w));
        maxHodnota = EncryptedPrefs::GetFloat(Keys::StatMax(encryptedPrefs, w));
        cenaNormalni = EncryptedPrefs::GetInt(Keys::StatCenaNormal(encryptedPrefs, w));
        cenaGold = EncryptedPrefs::GetInt(Keys::StatCenaGold(encryptedPrefs, w));
        hodnota = Zaokrouhli(EncryptedPrefs::GetFloat(Keys::StatWeapon(encryptedPrefs, w)));
        // The current-weapon key of this stat, which the level reads: only for the weapon in use.
        if (zbran->koupena && zbranIndex == EncryptedPrefs::GetInt(Keys::NastavenaZbran))
            EncryptedPrefs::SetFloat(encryptedPrefs, hodnota);
    } else {
        dokonceniNakupuCas = Keys::DokonceniNakupuCas(encryptedPrefs);
        dokonceniNakupuHodnota = Keys::DokonceniNakupuHodnota(encryptedPrefs);
        dokonceniNakupuPolozka = Keys::DokonceniNakupuPolozka(encryptedPrefs);
        // A general item rereads only its value; range and prices stay as the fields hold them.
        hodnota = Zaokrouhli(EncryptedPrefs::GetFloat(encryptedPrefs));
    }
    // Needs the value and range loaded above, and is the level NovaHodnota scales by.
    pocetUpgradu = VratPocetUpgradu(hodnota, minHodnota, maxHodnota);
    shop::NastavText(textHodnota, prefix + Culture::FormatNumber(Zaokrouhli(hodnota)) + postfix);
    if (imageProgress) {
        // Measuring from the worse end makes one formula serve both directions. With range 1 to 5
        // and value 2 the bar is 0.25 when larger is better, and (2 - 5) / (1 - 5) = 0.75 when
        // smaller is better. Equal ends would divide by zero, so they give an empty bar.
        const float horsi = vetsiHodnotaJeLepsi ? minHodnota : maxHodnota;
        const float lepsi = vetsiHodnotaJeLepsi ? maxHodnota : minHodnota;
        const float podil = horsi == lepsi ? 0.0f : (hodnota - horsi) / (lepsi - horsi);
        imageProgress->SetFillAmount(std::clamp(podil, 0.0f, 1.0f));
    }
}

void ShopObecny::StavCekani() {
    const std::string cas = EncryptedPrefs::GetString(dokonceniNakupuCas);
    // The stored completion time alone marks an upgrade as pending.
    if (cas.empty()) {
        shop::Zobraz(textCasZbyvajici, false);
        muzuKoupit = true;
        return;
    }
    const std::optional<DateTime> hotovo = Culture::ParseDateTime(cas);
    // One clock reading supplies both the whole second and its fraction, so the two cannot
    // straddle a tick.
    const double presneTed = Clock::UnixNowPrecise();
    const auto celeTed = static_cast<std::int64_t>(std::floor(presneTed));
    const DateTime ted = DateTime::LocalFromUnix(celeTed);  // Clock::Now(), read once
    if (hotovo) kdyBudeHotovo = *hotovo;
    // In the completion second itself the item still waits and shows 00:00; the upgrade completes
    // on a later poll.
    if (!hotovo || kdyBudeHotovo < ted) {
        // An unreadable completion time completes now: the upgrade has been paid for.
        if (!hotovo)
            Log::Warning("{}: cas dokonceni \"{}\" nelze precist, dokoncuji", gameObject().name, cas);
        {
            // The inner block ends the batch before NastavHodnoty rereads the store.
            PreferenceStore::Batch batch;
            const float v = EncryptedPrefs::GetFloat(dokonceniNakupuHodnota);
            const std::string cil = EncryptedPrefs::GetString(dokonceniNakupuPolozka);
            if (!cil.empty()) EncryptedPrefs::SetFloat(cil, v);
            // Removing the time ends the pending state; otherwise the value would be written again
            // on every poll. The other two keys stay, but are not read while no time is stored.
            EncryptedPrefs::DeleteKey(dokonceniNakupuCas);
        }
        NastavHodnoty();
        shop::Zobraz(textCasZbyvajici, false);
        muzuKoupit = true;
        Log::Info("Hotovo");
        return;
    }
    // The difference of the two local calendar times, less the part of the current second already gone:
    // 40 s ahead shows 00:39 at once.
    const double zbyva = static_cast<double>(KalendarniSekundy(kdyBudeHotovo) - KalendarniSekundy(ted)) -
                         (presneTed - static_cast<double>(celeTed));
    const auto celkem = zbyva > 0 ? static_cast<std::int64_t>(zbyva) : std::int64_t{0};
    shop::Zobraz(textCasZbyvajici, true);
    // 3725 s left shows as 02:05, since the full hour is dropped.
    shop::NastavText(textCasZbyvajici, fmt::format("{:02}:{:02}", (celkem / 60) % 60, celkem % 60));
    muzuKoupit = false;
}

void ShopObecny::ZobrazPridavaniPanelu(bool novyPanel) {
    if (novyPanel) shop::ZvukKliknuti();
    for (PridavaniPanel* panel : FindObjectsOfType<PridavaniPanel>()) {
        SceneObject& o = panel->gameObject();
        // A closing panel stays in the scene for kPanelZavreniS seconds, so without this test
        // another click would trigger "OUT" and Destroy on it again.
        if (o.destroyPending()) continue;  // closing already
        if (panel->animator) panel->animator->SetTrigger("OUT");
        Destroy(&o, kPanelZavreniS);
    }
    // Closing comes before the checks below, so open panels go away even when the new one is
    // refused.
    if (!novyPanel) return;
    if (!muzuKoupit) {
        shop::Dialog(shop::kNeniHotovo);
        Log::Info("Predchozi upgrade neni hotov");
        return;
    }
    if (!zbranParametry.empty()) {
        const ZbranParametry* zbran = ZobrazenaZbran();
        if (!zbran || !zbran->koupena) {
            shop::Dialog(shop::kKupZbran);
            return;
        }
    }
    // The comparison is strict: a value at or beyond its better end counts as maxed.
    const bool muzeSeZlepsit = vetsiHodnotaJeLepsi ? hodnota < maxHodnota : hodnota > minHodnota;
    if (muzeSeZlepsit) {
        InstacujPanel();
    } else {
        shop::Dialog(shop::kMaximum);
        Log::Info("Maximalni upgrade");
    }
}

void ShopObecny::InstacujPanel() {
    if (!panelKupovani) return;
    // Without the upgrade panel the copy goes under the item's own parent, or gets no parent if
    // the item has none.
    SceneObject* rodic = MenuSpojeni::Panel(MenuSpojeni::UpgradePanel);
    if (!rodic)
        rodic =
            gameObject().transform().parent() ? &gameObject().transform().parent()->gameObject() : nullptr;
    SceneObject* kopie = Instantiate(panelKupovani, {0, 0, 0}, {1, 0, 0, 0}, rodic);
    PridavaniPanel* panel = kopie->GetComponentInChildren<PridavaniPanel>(true);
    if (!panel) {
        Log::Warning("{}: panelKupovani has no PridavaniPanel", gameObject().name);
        // ZobrazPridavaniPanelu finds panels by their PridavaniPanel, so a copy without one could
        // not be closed later.
        Destroy(kopie);
        return;
    }
    pridavaniPanel = panel;
    if (panel->ikonka && ikonka) panel->ikonka->sprite = ikonka->sprite;
    if (panel->animator) panel->animator->SetTrigger("IN");

    if (RectTransform* polozka = RectTransform::Find(gameObject()); polozka && panel->rectTr) {
        // The item's anchors are copied first so that both anchored positions are measured from
        // the same reference. An item at (100, 50) with the arrow on the left puts the panel at
        // (500, 30), plus offsetPozicePopupu.
        panel->rectTr->SetAnchors(polozka->anchorMin(), polozka->anchorMax());
        panel->rectTr->SetAnchoredPosition(polozka->anchoredPosition() + OffsetPanelu(smerSipky) +
                                           offsetPozicePopupu);
    }

    shop::NastavText(panel->textPopisek, VelkymiPismeny(popisek));
    shop::Zobraz(panel->sipkaLeva, smerSipky == SmerSipky::Leva);
    shop::Zobraz(panel->sipkaSpodni, smerSipky == SmerSipky::Spodni);
    shop::Zobraz(panel->sipkaPrava, smerSipky == SmerSipky::Prava);
    // Key and item link are set before ZobrazNabidku runs. The key belongs to the weapon shown at
    // this moment.
    panel->predanyPrefs = KlicHodnoty();
    if (!zobrazZmenuParametru) shop::Zobraz(panel->zmenaParametru, false);
    panel->shopObecny = this;
    // The values, prices and wait, which the panel keeps as the offer it shows.
    panel->ZobrazNabidku();
}

int ShopObecny::VratPocetUpgradu(float h, float min, float max) const {
    // Walking in steps and rounding after each one keeps float error from adding a level. Step 0.5
    // from minimum 0 with value 1 goes 1, 0.5, 0 and returns 3. A leftover part of a step counts
    // as a step too: 1.2 returns 4.
    const float krok = Zaokrouhli(std::fabs(oKolikZmenit));
    int n = 1;
    if (oKolikZmenit > 0) {
        const float mez = Zaokrouhli(min);
        for (h = Zaokrouhli(h); h > mez; h = Zaokrouhli(h - krok), ++n) {
            // A step that is zero, or rounds to zero, never reaches the end; this limit stops the
            // loop.
            if (n >= 1000) {
                Log::Info("Break " + gameObject().name);
                return n + 1;
            }
        }
    } else {
        // For a non-positive step the worse end is the maximum, so the walk goes upward.
        const float mez = Zaokrouhli(max);
        for (h = Zaokrouhli(h); h < mez; h = Zaokrouhli(h + krok), ++n) {
            if (n >= 1000) {
                Log::Info("Break " + gameObject().name);
                return n + 1;
            }
        }
    }
    return n;
}

int ShopObecny::NovaHodnota(int h, float nasobic) const {
    // Level 1 leaves the base unchanged; base 150 with factor 2 at level 3 gives 600. pocetUpgradu
    // must be current, so NastavHodnoty has to run after a value changes.
    return NaInt(static_cast<float>(h) * std::pow(nasobic, static_cast<float>(pocetUpgradu - 1)));
}

float ShopObecny::Zaokrouhli(float h) {
    // The default rounding mode rounds ties to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(h) * 100.0) / 100.0);
}

std::string ShopObecny::PreformatujCas(float cas) {
    // Unlike the countdown in StavCekani, minutes run past 59: 3725 s gives 62:05.
    return fmt::format("{:02}:{:02}", NaInt(cas / 60), NaInt(std::fmod(cas, 60.0f)));
}

}  // namespace rl
