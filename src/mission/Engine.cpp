/*
 * Runs one mission from set-up to pay-out. OnCreate gathers the player's components, places the
 * player and has the enemies created; OnStart starts the timer that repeats TestujMisi; OnUpdate
 * handles the clock, the sniper's health and the back key. TestujMisi compares the public counters
 * with the objective, and the endings decided here pass through KonecHry, whose konecHryVolan flag
 * lets the end routine start once. That routine stops game time, stores the tutorial's progress or
 * pays the mission, and shows the matching panel.
 */
#include "mission/Engine.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "mission/Body.h"
#include "mission/EnemySpawn.h"
#include "mission/EngineEnemy.h"
#include "mission/EnginePopisky.h"
#include "mission/IngameUI.h"
#include "mission/MissionManager.h"
#include "mission/Zivoty.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "ui_effects/UIScale.h"
#include "weapon/Mireni.h"
#include "weapon/Nadech.h"
#include "weapon/Strileni.h"
#include "weapon/Termovize.h"
#include "weapon/Vitr.h"
#include "weapon/Zoom.h"

namespace rl {
namespace {

// A whole number with at least two digits, the sign in front ("05", "-05", "123").
std::string DveCislice(int v) {
    // The sign is split off because a width of 2 would count it: -5 formatted directly gives "-5",
    // not "-05".
    return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v);
}

// An empty reference is skipped, so a screen that lacks a panel still shows the others.
void Ukaz(const Ref<SceneObject>& o) {
    if (o) o->SetActive(true);
}

}  // namespace

// ---------------------------------------------------------------- set-up

void Engine::OnCreate() {
    // The tag must be set before the spawning below: EnemySpawn finds this object by it to copy
    // the behaviour values and to register the enemy.
    gameObject().tag = std::string(kTag);
    // The end routine leaves the scale at 0; without this reset the next mission's game time would
    // stand still.
    GameTime::SetScale(1);

    player = FindWithTag("Player");
    if (SceneObject* p = player.Get()) {
        body = p->GetComponent<Body>();
        strileni = p->GetComponent<Strileni>();
        zivoty = p->GetComponent<Zivoty>();
        ingameUI = p->GetComponent<IngameUI>();
        vitr = p->GetComponent<Vitr>();
        mireni = p->GetComponent<Mireni>();
        nadech = p->GetComponent<Nadech>();
        zoom = p->GetComponent<Zoom>();
        termovize = p->GetComponent<Termovize>();
        playerAudio = p->GetComponent<SoundSource>();
        if (playerAudio) playerAudio->SetSpatialBlend(1);
    }

    enginePopisky = GetComponent<EnginePopisky>();
    // The wind settings belong to the mission but act in the player's Vitr, so they are handed
    // over here, before the first frame.
    if (vitr) {
        vitr->silaVetru = silaVetru;
        vitr->jakCastoMenitVitr = jakCastoMenitVitr;
    }

    startPozice.clear();
    for (SceneObject* o : FindObjectsWithTag(kStartPoziceTag)) startPozice.emplace_back(o);
    if (startPozice.empty()) {
        Log::Warning("Engine: the scene has no object tagged \"{}\"", kStartPoziceTag);
        return;
    }

    // A forced position is appended a second time, so back() is the match. If no position has the
    // wanted name, back() is simply the last one found.
    SceneObject* pozice = nullptr;
    if (vynutPozici) {
        for (const auto& p : startPozice) {
            if (p && p->name == vynucenaPozice) {
                // The break must follow at once, because growing the vector invalidates the
                // iterators of the loop around it.
                startPozice.push_back(p);
                break;
            }
        }
        pozice = startPozice.back().Get();
    } else {
        pozice = startPozice[static_cast<std::size_t>(Random::Range(0, static_cast<int>(startPozice.size())))]
                     .Get();
    }
    if (!pozice) return;

    if (SceneObject* p = player.Get()) {
        // Position first, then direction: LookAt turns the player from where it stands at that
        // moment. Without an "End Pozice" child the old rotation stays.
        p->transform().SetPosition(pozice->transform().position());
        if (const Transform* konec = pozice->transform().Find(kEndPozice))
            p->transform().LookAt(konec->position(), {0, 1, 0});
    }

    const std::vector<EnemySpawn*> spawny = pozice->GetComponentsInChildren<EnemySpawn>();
    // Kinds are dealt out before the enemies are created, since EnemySpawn copies its typEnemy to
    // the enemy only at that moment.
    RozmistiTypyNahodne(spawny);

    engineEnemy = GetComponent<EngineEnemy>();
    if (engineEnemy) engineEnemy->SpawnujEnemaky(spawny);

    Log::Info("Aktivuji misi: {}", gameObject().name);
}

// Gives kinds to the spawn points for the two single-target objectives and for the kill order; for
// the other objectives every point stays BezTypu.
void Engine::RozmistiTypyNahodne(const std::vector<EnemySpawn*>& spawny) {
    for (EnemySpawn* s : spawny) s->typEnemy = TypEnemy::BezTypu;
    const int n = static_cast<int>(spawny.size());
    if (n == 0) return;

    if (ukolMise == UkolMise::ZabijKonkretnihoEnemyho || ukolMise == UkolMise::NajdiKonkretnihoEnemyho) {
        // One random point gets the target kind, and each other point redraws until its kind is
        // neither BezTypu nor the target. The target is therefore unique among the points. The
        // enum needs at least one further kind, or the redraw would not end.
        const int cil = Random::Range(0, n);
        spawny[static_cast<std::size_t>(cil)]->typEnemy = typEnemyho;
        for (int i = 0; i < n; ++i) {
            if (i == cil) continue;
            TypEnemy typ;
            do {
                typ = VratNahodnyEnum<TypEnemy>();
            } while (typ == TypEnemy::BezTypu || typ == typEnemyho);
            spawny[static_cast<std::size_t>(i)]->typEnemy = typ;
        }
    } else if (ukolMise == UkolMise::ZabijPoporade) {
        // Each entry of the order takes a random free point, redrawing until one still marked
        // BezTypu comes up. With 5 points and an order of 2 kinds, 3 points keep BezTypu.
        for (const TypEnemy typ : typEnemyhoPoradi) {
            // An order longer than the free spawn points would draw forever: stop when none is free.
            bool volny = false;
            for (const EnemySpawn* s : spawny) volny = volny || s->typEnemy == TypEnemy::BezTypu;
            if (!volny) {
                Log::Warning("Engine: the kill order is longer than the start position's spawn points");
                return;
            }
            EnemySpawn* spawn = nullptr;
            do {
                spawn = spawny[static_cast<std::size_t>(Random::Range(0, n))];
            } while (spawn->typEnemy != TypEnemy::BezTypu);
            spawn->typEnemy = typ;
        }
    }
}

// ---------------------------------------------------------------- frames

void Engine::OnStart() {
    if (strileni) strileni->NajdiAnimatory();
    InvokeRepeating(&Engine::TestujMisiInvoke, 0, kTestPeriod);
    // Writes the objective line at once. The extra kills are drawn further down, so a raised
    // number appears with a later run of the repeating test.
    TestujMisi(false);
    if (termovize) termovize->InitTermovize();
    if (PreferenceStore::GetInt(Keys::TutorialIndex) >= 0) StartRoutine(IE_Tutorial());

    if (zakazNadech && nadech && nadech->buttonNadech) nadech->buttonNadech->SetActive(false);
    if (zakazThermo && termovize && termovize->buttonTermovize) termovize->buttonTermovize->SetActive(false);
    if (zakazZoom && zoom && zoom->buttonZoom) zoom->buttonZoom->SetActive(false);

    // Adds 0 to extraPotrebnychZabiti kills, both ends included, and caps the sum at one below the
    // number of enemies. With 3 needed, 4 drawn and 6 enemies, 7 becomes 5. A mission without
    // extra kills is not capped.
    if (extraPotrebnychZabiti > 0) {
        pocetPotrebnychZabiti += Random::Range(0, extraPotrebnychZabiti + 1);
        const int n = PocetEnemy();
        if (pocetPotrebnychZabiti >= n) pocetPotrebnychZabiti = n - 1;
    }
}

void Engine::OnUpdate() {
    // The clock rests once the end routine has started and while muzuPocitatCas is off. Running
    // out of time fails the mission without the usual delay.
    if (miseOmezenaCasem && !konecHryVolan && muzuPocitatCas) {
        casNaMisi -= GameTime::DeltaTime();
        if (casNaMisi <= 0) KonecHry(false, true);
    }
    // Health stays at or below 0 after death, so this call repeats every frame; KonecHry drops the
    // repeats.
    if (zivoty && zivoty->zivotyHlavniho <= 0) KonecHry(false, true);
    // The one handler of the back key in the level; it rests once the end is foreseen or has begun,
    // so the end screens ignore the key.
    if (!budeKonecHry && !konecHryVolan && Input::BackPressed() && ingameUI) ingameUI->Pauza();
}

// ---------------------------------------------------------------- the end

void Engine::KonecHry(bool miseSplnena) {
    KonecHry(miseSplnena, false);
}

void Engine::KonecHry(bool miseSplnena, bool ukonciOkamzite) {
    // The timer stops with the first call, and the first result stands. A sniper who dies during
    // the 2.2 s wait after a success calls in again, but the flag turns that call away.
    CancelInvoke(&Engine::TestujMisiInvoke);
    if (konecHryVolan) return;
    konecHryVolan = true;
    StartRoutine(KonecHryCekej(miseSplnena, ukonciOkamzite));
}

// Shows the result after the wait. The order matters: the sight is hidden, time stopped and the
// sound played before the store calls, and those run before their panel because it shows what they
// computed.
Routine Engine::KonecHryCekej(bool miseSplnena, bool ukonciOkamzite) {
    Log::Info("Konec mise: {}{}", miseSplnena ? "splnena" : "nesplnena", ukonciOkamzite ? " okamzite" : "");
    co_await WaitSeconds{ukonciOkamzite ? 0.0f : kKonecZpozdeni};

    IngameUI* ui = ingameUI.Get();
    if (ui) {
        if (ui->scopePanel) ui->scopePanel->SetActive(false);
        if (ui->scopeImage) ui->scopeImage->SetActive(false);
        ui->PauseAudio(false);
    }
    // This must come after the wait above, which counts game time and would not run out at a scale
    // of 0.
    GameTime::SetScale(0);
    if (SoundSource* audio = playerAudio.Get()) {
        // Undoes the positional blend set in OnCreate, so the result sound does not depend on
        // where the player stands.
        audio->SetSpatialBlend(0);
        if (ui) audio->PlayOneShot(miseSplnena ? ui->_victoryAudio : ui->_defeatAudio);
    }
    // Both store calls lie below, so without an IngameUI neither rewards nor tutorial progress are
    // written.
    if (!ui) co_return;

    // Asked once, before UlozKonecTutorialu can set the index to -1 and so change the answer;
    // storing and showing then take the same branch.
    if (Tutorial()) {
        UlozKonecTutorialu(miseSplnena);
        UkazKonecTutorialu(*ui, miseSplnena);
    } else {
        const VysledekMise vysledek = VyplatMisi(miseSplnena);
        UkazKonecMise(*ui, miseSplnena, vysledek);
    }
}

void Engine::UlozKonecTutorialu(bool miseSplnena) {
    if (!miseSplnena) return;  // the same tutorial mission is played again
    MissionManager* manager = MissionManager::Instance();
    const PreferenceStore::Batch batch;
    PreferenceStore::SetInt(Keys::TutorialIndex, 100);
    // Index 100 exists only in a list of at least 101 missions. With a shorter list, or no
    // manager, the index becomes -1, which Tutorial() reads as over, and the current mission is
    // cleared.
    if (!manager || manager->miseTutorialy.size() <= 100) {
        PreferenceStore::SetInt(Keys::TutorialIndex, -1);
        if (manager) manager->miseAktualni = {};
    } else {
        manager->miseAktualni = manager->miseTutorialy[100];
    }
}

// Each widget is tested by itself, so one that is not set leaves the rest of the panel working.
void Engine::UkazKonecTutorialu(IngameUI& ui, bool miseSplnena) {
    Ukaz(ui.tutorialPanel);
    Ukaz(miseSplnena ? ui.tutorialUspesny : ui.tutorialNeuspesny);
    if (ui.textTutorialTlacitko) ui.textTutorialTlacitko->text = miseSplnena ? "CONTINUE" : "TRY AGAIN";
    if (ui.tutorialPopisek && enginePopisky)
        ui.tutorialPopisek->text = enginePopisky->PopisekMiseKonec(miseSplnena);
}

// Pays the kill points on failure too, while rewards and the completion mark need success. With
// 1000 stored, 2 head kills at 50 and 1 limb kill at 20, the normal total becomes 1120, and a
// reward of 300 lifts it to 1420 on success.
Engine::VysledekMise Engine::VyplatMisi(bool miseSplnena) {
    VysledekMise v;
    v.pocty = {pocetZabitychHeadshotem, pocetZabitychLimb, pocetZabitychBody};
    if (body)
        v.body = {v.pocty[0] * body->bodyHead, v.pocty[1] * body->bodyLimb, v.pocty[2] * body->bodyBody};
    MissionManager* manager = MissionManager::Instance();

    // The whole pay-out is one transaction: it is stored whole or not at all.
    const PreferenceStore::Batch batch;
    // Support is stored as a float but counted in whole units: the cast drops a fraction, so 2.7
    // is read as 2 and written back as 2.
    v.celkem = {EncryptedPrefs::GetInt(Keys::MenaNormalni) + v.body[0] + v.body[1] + v.body[2],
                EncryptedPrefs::GetInt(Keys::MenaGold),
                static_cast<int>(EncryptedPrefs::GetFloat(Keys::Support))};
    // This lifetime count grows whether or not the mission succeeded.
    EncryptedPrefs::SetInt(Keys::PocetZabitychHeadshotem,
                           EncryptedPrefs::GetInt(Keys::PocetZabitychHeadshotem) + v.pocty[0]);

    // Cleared before the rewards are copied into odmeny, so the lapsed ones are neither added to
    // the totals nor shown: UkazKonecMise hides the line of a reward of 0.
    if (!manager || !manager->extraReward) {
        rewardGold = 0;
        rewardVrtulnik = 0;
    }
    v.odmeny = {rewardNormal, rewardGold, rewardVrtulnik};
    if (miseSplnena) {
        // Works by index because odmeny and celkem share one order: normal, gold, support. The end
        // screen relies on the same order for miseBonusy and miseTotal.
        for (std::size_t i = 0; i < v.celkem.size(); ++i) v.celkem[i] += v.odmeny[i];
        // The mark is keyed by the mission's name, so missions of the same name share it.
        if (manager) EncryptedPrefs::SetInt(Keys::MiseSplnena(manager->miseAktualni.name), 1);
        EncryptedPrefs::SetInt(Keys::PocetSplnenychMisi,
                               EncryptedPrefs::GetInt(Keys::PocetSplnenychMisi) + 1);
    }
    // Written on both results, as the totals already hold the kill points.
    EncryptedPrefs::SetInt(Keys::MenaNormalni, v.celkem[0]);
    EncryptedPrefs::SetInt(Keys::MenaGold, v.celkem[1]);
    EncryptedPrefs::SetFloat(Keys::Support, static_cast<float>(v.celkem[2]));
    return v;
}

void Engine::UkazKonecMise(IngameUI& ui, bool miseSplnena, const VysledekMise& v) {
    Ukaz(ui.misePanel);
    // The list must not be empty here, since the draw takes an index from 0 to its size minus 1.
    if (ui.imageObtiznost && !ui.imageHlavy.empty())
        ui.imageObtiznost->sprite =
            ui.imageHlavy[static_cast<std::size_t>(Random::Range(0, static_cast<int>(ui.imageHlavy.size())))];
    if (ui.misePocty) ui.misePocty->text = fmt::format("{}x\n{}x\n{}x", v.pocty[0], v.pocty[1], v.pocty[2]);
    if (ui.miseBody) ui.miseBody->text = fmt::format("+{}\n+{}\n+{}", v.body[0], v.body[1], v.body[2]);

    // A reward of 0 has no line; the others read "+reward" on success (on failure they keep their text).
    for (std::size_t i = 0; i < v.odmeny.size(); ++i)
        if (v.odmeny[i] == 0 && ui.miseBonusy[i]) ui.miseBonusy[i]->gameObject().SetActive(false);
    if (miseSplnena) {
        Ukaz(ui.miseUspesny);
        // Lines hidden above get "+0" as well, which does not show because their objects are
        // inactive.
        for (std::size_t i = 0; i < v.odmeny.size(); ++i)
            if (ui.miseBonusy[i]) ui.miseBonusy[i]->text = "+" + std::to_string(v.odmeny[i]);
    } else {
        Ukaz(ui.miseNeuspesny);
    }
    // Totals are shown on failure too, because the kill points have changed them.
    for (std::size_t i = 0; i < v.celkem.size(); ++i)
        if (ui.miseTotal[i]) ui.miseTotal[i]->text = std::to_string(v.celkem[i]);
    if (ui.misePopisek && enginePopisky) ui.misePopisek->text = enginePopisky->PopisekMiseKonec(miseSplnena);
}

Routine Engine::IE_Tutorial() {
    // One step at the end of every frame; t adds up the frames' game times (it stands still while the
    // game is paused). Steps: 0 start, 1 zoom prompt (10 s), 2 waiting for the zoom, 3 fire prompt
    // (10 s), 4 waiting for an ordinary shot.
    constexpr float kPrompt = 10;  // s before a prompt pulses
    // Stops the pulse before putting it back to its start, so the button is not left at a size
    // from the middle of the pulse.
    auto zastav = [](const Ref<UIScale>& pulz) {
        if (UIScale* s = pulz.Get()) {
            s->Stop();
            s->ResetToStart();
        }
    };
    int krok = 0;
    float t = 0;
    for (;;) {
        co_await EndOfFrame{};
        // Fetched again after every wait, because the object may have gone while the routine was
        // suspended.
        IngameUI* ui = ingameUI.Get();
        const float dt = GameTime::DeltaTime();
        switch (krok) {
            case 0:
                if (termovize) termovize->TutorialTermovize();
                t = dt;
                krok = 1;
                break;
            case 1:
                // Zooming is not looked at during these 10 s. A player who has already zoomed by
                // then gets no pulse and passes through step 2 in the same frame.
                if (t < kPrompt) {
                    t += dt;
                    break;
                }
                if (zoom && !zoom->_wasPressed && ui && ui->_zoomScale) ui->_zoomScale->PlayForward();
                krok = 2;
                [[fallthrough]];
            case 2:
                if (zoom && zoom->_wasPressed) {
                    if (ui) zastav(ui->_zoomScale);
                    // Forgets shots fired before the zoom, so step 3 counts only one made after
                    // it.
                    if (strileni) strileni->wasShotNormal = false;
                    t = dt;
                    krok = 3;
                }
                break;
            case 3:
                // An early shot is noticed only when the 10 s are over; it then ends the tutorial
                // without a fire prompt.
                if (t < kPrompt) {
                    t += dt;
                    break;
                }
                if (!(strileni && strileni->wasShotNormal)) {
                    if (termovize) termovize->TutorialTermovize();
                    // From here the pulse runs until step 4 sees an ordinary shot.
                    if (ui && ui->_fireNormalScale)
                        ui->_fireNormalScale->Play(0, true, nullptr, nullptr, false);
                    krok = 4;
                    break;
                }
                if (ui) zastav(ui->_fireNormalScale);
                co_return;
            case 4:
                if (strileni && strileni->wasShotNormal) {
                    if (ui) zastav(ui->_fireNormalScale);
                    co_return;
                }
                break;
        }
    }
}

bool Engine::Tutorial() {
    return PreferenceStore::GetInt(Keys::TutorialIndex) != -1;
}

// ---------------------------------------------------------------- helpers

std::string Engine::PreformatujCas(float cas) {
    // Truncating toward zero keeps a clock that has just passed its limit readable: -0.02 still
    // gives "00:00".
    const int minuty = static_cast<int>(cas / 60.0f);
    const int sekundy = static_cast<int>(std::fmod(cas, 60.0f));
    return DveCislice(minuty) + ":" + DveCislice(sekundy);
}

std::string Engine::VratSpravnyEnemyies(int pocet) {
    return pocet < 2 ? "ENEMY" : "ENEMIES";
}

// The tests below take n - k as the number of enemies left, so the list has to keep the killed
// ones. Without an EngineEnemy the count is 0.
int Engine::PocetEnemy() const {
    return engineEnemy ? static_cast<int>(engineEnemy->enemy.size()) : 0;
}

// A matching tag alone is not enough: the object may be gone or carry no EnemyTarget, and both
// cases give nullptr.
EnemyTarget* Engine::ZamirenaZona() const {
    if (!mireni || mireni->zamirenyTag != EnemyTarget::kTag) return nullptr;
    SceneObject* o = mireni->zamirenyObjekt.Get();
    return o ? o->GetComponent<EnemyTarget>() : nullptr;
}

// Returns true so that TestujMisi can decide and report in one statement; the objective line then
// keeps its last text. The budeKonecHry flag silences the back key during the end delay.
bool Engine::Ukonci(bool miseSplnena) {
    budeKonecHry = true;
    KonecHry(miseSplnena, false);
    return true;
}

// Sets only the flag, which also keeps OnUpdate from opening the pause. The end itself comes from
// a later test, once the kill is counted.
bool Engine::PredvidanyKonec() {
    budeKonecHry = true;
    Log::Info("Bude konec");
    return true;
}

// ---------------------------------------------------------------- the objective test

int Engine::ZabijSPromennou(int promenna) {
    const int n = PocetEnemy();
    const int k = pocetZabitych;
    const int N = pocetPotrebnychZabiti;
    const int c = promenna;
    bool uspech = false;
    if (N >= 1) {
        if (c == N)
            uspech = true;
        else if (k != n && n - k >= N - c)
            return -1;  // enough enemies are left to reach N
    } else {
        // Every enemy must fall the demanded way here, so k = 2 with c = 1 fails at once. The
        // comparison is >= because a counter such as pocetZabitychMirenou counts bullets and can
        // run ahead of the kills.
        if (c == n)
            uspech = true;
        else if (c >= k)
            return -1;  // no kill so far was made another way
    }
    Ukonci(uspech);
    return 1;
}

// The parameter hides the member of the same name: it is the count for one hit zone, not all
// kills. The end is foreseen when one more such kill reaches N or the number of enemies, and the
// crosshair is on that zone of an enemy whose zapocitan is not set.
int Engine::TestKoncetiny(int pocetZabitych, EnemyTarget::CastTela castTela) {
    const int c = pocetZabitych;
    if (pocetPotrebnychZabiti != c + 1 && PocetEnemy() != c + 1) return -1;
    const EnemyTarget* zona = ZamirenaZona();
    if (!zona) return -1;
    if (zona->castTela != castTela || !zona->enemy || zona->enemy->zapocitan) return -1;
    PredvidanyKonec();
    return 1;
}

bool Engine::TestujMisi(bool pouzeTest) {
    const int n = PocetEnemy();
    const int k = pocetZabitych;
    const int N = pocetPotrebnychZabiti;
    const TypEnemy T = typEnemyho;
    // The crosshair is read only for a foreseeing call; in the real test zamireny stays null and
    // naNezapocitanem false.
    const EnemyTarget* zona = pouzeTest ? ZamirenaZona() : nullptr;
    const Enemy* zamireny = zona ? zona->enemy.Get() : nullptr;
    const bool naNezapocitanem = zamireny && !zamireny->zapocitan;

    switch (ukolMise) {
        case UkolMise::ZabijKonkretnihoEnemyho:
            if (!pouzeTest) {
                // BezTypu stands for no kill yet. A wrong kill without zabitiNespravnehoUkonciMisi
                // is passed over, and the mission goes on.
                if (jakyVojakZabit != TypEnemy::BezTypu) {
                    if (jakyVojakZabit == T) return Ukonci(true);
                    if (zabitiNespravnehoUkonciMisi) return Ukonci(false);
                }
            } else if (naNezapocitanem && zamireny->typEnemy == T) {
                return PredvidanyKonec();
            }
            break;
        case UkolMise::NajdiKonkretnihoEnemyho:
            // Detection is tested before the kill, so a target both detected and killed between
            // two tests still counts as found.
            if (jakyVojakDetekovan != TypEnemy::BezTypu && jakyVojakDetekovan == T) return Ukonci(true);
            if (jakyVojakZabit == T) return Ukonci(false);
            if (zabitiNespravnehoUkonciMisi && jakyVojakZabit != TypEnemy::BezTypu) return Ukonci(false);
            break;
        case UkolMise::ZabijVsechny:
            if (!pouzeTest) {
                if (k == n) return Ukonci(true);
            } else if (n == k + 1 && naNezapocitanem) {
                return PredvidanyKonec();
            }
            break;
        case UkolMise::ZabijPoporade: {
            const int delka = static_cast<int>(typEnemyhoPoradi.size());
            if (poradiTypEnemy < 0 || poradiTypEnemy >= delka) break;  // no order: nothing to test
            if (!pouzeTest) {
                // The kind of the last kill stays set between tests, so it is compared with the
                // one already taken; otherwise one kill would be judged again on each run.
                // Neighbouring entries of the order must therefore differ in kind.
                if (jakyVojakZabit != TypEnemy::BezTypu && jakyVojakZabit != posledniZabityVrade) {
                    posledniZabityVrade = jakyVojakZabit;
                    if (jakyVojakZabit != typEnemyhoPoradi[static_cast<std::size_t>(poradiTypEnemy)])
                        return Ukonci(false);
                    // With an order of 2 kinds the index goes from 0 to 1 on the first right kill,
                    // and on the second it reaches 2, the length, which completes the mission.
                    if (++poradiTypEnemy == delka) {
                        poradiTypEnemy = 0;
                        return Ukonci(true);
                    }
                }
            } else if (poradiTypEnemy + 1 == delka && zamireny &&
                       zamireny->typEnemy == typEnemyhoPoradi[static_cast<std::size_t>(poradiTypEnemy)]) {
                return PredvidanyKonec();
            }
            break;
        }
        case UkolMise::ZabijCast:
            if (!pouzeTest) {
                if (k == N) return Ukonci(true);
            } else if (N == k + 1 && naNezapocitanem) {
                return PredvidanyKonec();
            }
            break;
        case UkolMise::ZabijMirenou:
            // No end is foreseen for this objective; a foreseeing call goes on to the objective
            // line.
            if (!pouzeTest && ZabijSPromennou(pocetZabitychMirenou) == 1) return true;
            break;
        case UkolMise::ZabijsNadechem: {
            const int c = pocetZabitychSnadechem;
            if (!pouzeTest) {
                // The real test needs only the counter, while the foreseeing one also asks that
                // the breath is held at this moment.
                if (ZabijSPromennou(c) == 1) return true;
            } else if ((N == c + 1 || n == c + 1) && zona && nadech && nadech->dechZadrzen &&
                       naNezapocitanem) {
                return PredvidanyKonec();
            }
            break;
        }
        case UkolMise::ZabijHeadshotem:
            if (!pouzeTest) {
                if (ZabijSPromennou(pocetZabitychHeadshotem) == 1) return true;
            } else if (TestKoncetiny(pocetZabitychHeadshotem, EnemyTarget::CastTela::Hlava) == 1) {
                return true;
            }
            break;
        case UkolMise::ZabijLimb:
            if (!pouzeTest) {
                // Arm and leg hits share one counter, so both zones are tried with the same count.
                // The second is tried only if the first does not match, so the end is announced
                // once.
                if (ZabijSPromennou(pocetZabitychLimb) == 1) return true;
            } else if (TestKoncetiny(pocetZabitychLimb, EnemyTarget::CastTela::Ruka) == 1 ||
                       TestKoncetiny(pocetZabitychLimb, EnemyTarget::CastTela::Noha) == 1) {
                return true;
            }
            break;
        case UkolMise::ZabijBody:
            if (!pouzeTest) {
                if (ZabijSPromennou(pocetZabitychBody) == 1) return true;
            } else if (TestKoncetiny(pocetZabitychBody, EnemyTarget::CastTela::Telo) == 1) {
                return true;
            }
            break;
    }

    // Reached when no end was decided or foreseen. Because the repeating test comes through here,
    // the clock in the line moves on with that timer, not with every frame.
    std::string text = TextUkolu();
    if (miseOmezenaCasem) text = PreformatujCas(casNaMisi) + " " + text;
    if (ingameUI && ingameUI->ukolMiseText) ingameUI->ukolMiseText->text = std::move(text);
    return false;
}

std::string Engine::TextUkolu() const {
    const int n = PocetEnemy();
    const int k = pocetZabitych;
    const int N = pocetPotrebnychZabiti;
    // Objectives 5 to 9: "<verb> <N-c> ENEMY/ENEMIES <manner>| REMAINING: <n-k>" for N >= 1,
    // "<all> <c>/<n>" for N <= 0.
    auto vZpusobu = [&](int c, std::string_view sloveso, std::string_view zpusob, std::string_view vsichni) {
        // With N = 3, c = 1, n = 6 and k = 2 the limb objective reads "SHOOT 2 ENEMIES TO LIMB  |
        // REMAINING: 4". With N = 0 and c = 1 it ends in "1/6".
        if (N >= 1)
            return fmt::format("{} {} {}{}| REMAINING: {}", sloveso, N - c, VratSpravnyEnemyies(N - c),
                               zpusob, n - k);
        return fmt::format("{}{}/{}", vsichni, c, n);
    };
    switch (ukolMise) {
        case UkolMise::ZabijKonkretnihoEnemyho:
            return (zabitiNespravnehoUkonciMisi ? "KILL ONLY ENEMY " : "KILL ENEMY ") +
                   EnumNameUpper(typEnemyho);
        case UkolMise::NajdiKonkretnihoEnemyho:
            return "DETECT ENEMY " + EnumNameUpper(typEnemyho);
        case UkolMise::ZabijVsechny:
            return fmt::format("KILL ALL ENEMIES {}/{}", k, n);
        case UkolMise::ZabijPoporade: {
            std::string s = "KILL ENEMIES IN ORDER ";
            // Lists the whole order, including the kinds already killed.
            for (const TypEnemy typ : typEnemyhoPoradi) s += EnumNameUpper(typ) + " ";
            return s;
        }
        case UkolMise::ZabijCast:
            // Both numbers shrink with each kill: N = 4, n = 7 and k = 1 give "KILL 3 ENEMIES OUT
            // OF 6".
            return fmt::format("KILL {} {} OUT OF {}", N - k, VratSpravnyEnemyies(N - k), n - k);
        case UkolMise::ZabijMirenou:
            return vZpusobu(pocetZabitychMirenou, "KILL", " WITH CONTROLED FIRE  ",
                            "KILL ALL ENEMIES WITH CONTROLED FIRE ");
        case UkolMise::ZabijsNadechem:
            return vZpusobu(pocetZabitychSnadechem, "SHOOT", " WITH HELD BREATH  ",
                            "KILL ALL ENEMIES WITH HELD BREATH ");
        case UkolMise::ZabijHeadshotem:
            return vZpusobu(pocetZabitychHeadshotem, "HEADSHOT", " ", "SHOOT ALL ENEMIES WITH HEADSHOT ");
        case UkolMise::ZabijLimb:
            return vZpusobu(pocetZabitychLimb, "SHOOT", " TO LIMB  ", "SHOOT ALL ENEMIES TO LIMB ");
        case UkolMise::ZabijBody:
            return vZpusobu(pocetZabitychBody, "SHOOT", " TO BODY  ", "SHOOT ALL ENEMIES TO BODY ");
    }
    // The switch covers all ten objectives, so only a value outside the enum gets the empty text.
    return {};
}

}  // namespace rl
