/*
 * Runs a per-frame aim timer for one enemy and keeps its detection icon in step. OnCreate finds
 * the hierarchy's root, which ZobrazIkonkuDetekce compares with the root under the scope. Progress
 * lives here, while the icon references live in Enemy, where its attack code also puts the warning
 * icon that VarovnaIkonka switches.
 */
#include "enemies/EnemyDetekce.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "enemies/GUIDetekceIkonka.h"
#include "enemies/GUISledujObjekt.h"
#include "mission/Engine.h"
#include "mission/IngameUI.h"
#include "platform/core/GameTime.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "weapon/Mireni.h"

namespace rl {

void EnemyDetekce::OnCreate() {
    tr = &gameObject();
    rootTr = &gameObject().transform().root()->gameObject();
    // An enemy assigned beforehand is kept.
    if (!enemy) enemy = rootTr->GetComponent<Enemy>();
}

void EnemyDetekce::OnStart() {
    if (SceneObject* hrac = FindWithTag("Player")) {
        mireni_ = hrac->GetComponent<Mireni>();
        ingameUI_ = hrac->GetComponent<IngameUI>();
    }
    if (SceneObject* e = FindWithTag(Engine::kTag)) engine_ = e->GetComponent<Engine>();
}

void EnemyDetekce::ZobrazIkonkuDetekce() {
    Enemy* e = enemy.Get();
    if (!e || e->typEnemy == Enemy::TypEnemy::BezTypu || e->zapocitan) return;
    // rootTr is tested too, so that two empty references do not count as a hit.
    const bool zamiren = mireni_ && rootTr && mireni_->zamirenyRootRovneho == rootTr;
    if (zamiren) {
        if (!e->instancovanaDetekceIkonka && mireni_->detekceIkonka) {
            SceneObject* panel = ingameUI_ ? ingameUI_->scopePanel.Get() : nullptr;
            SceneObject* ikonka = Instantiate(mireni_->detekceIkonka, {0, 0, 0}, {1, 0, 0, 0}, panel);
            if (auto* sleduj = ikonka->GetComponent<GUISledujObjekt>())
                sleduj->sledovanyObjekt = e->poziceDetekceIkonky;
            e->instancovanaDetekceIkonka = ikonka;
            e->guiUkazatelDetekceIkonka = ikonka->GetComponent<GUIDetekceIkonka>();
        }
        if (!enemyDetekovan) {
            const float cil = e->jakDlouhoDetekujiEnemyho;
            // Tested before this frame's time is added. With a goal of 2 s and frames of 0.5 s the
            // counter reaches 2 on the fourth frame and the enemy is identified on the fifth.
            if (pocitadloDetekceEnemy >= cil) {
                enemyDetekovan = true;
                if (e->guiUkazatelDetekceIkonka) e->guiUkazatelDetekceIkonka->ZobrazTypEnemyho(e->typEnemy);
                if (engine_) engine_->jakyVojakDetekovan = e->typEnemy;
            }
            // The clamp stops the counter exactly at the goal, so the fill stays within 0..1; a
            // goal of 0 shows a full ring instead of dividing by zero.
            pocitadloDetekceEnemy = std::clamp(pocitadloDetekceEnemy + GameTime::DeltaTime(), 0.0f, cil);
            GUIDetekceIkonka* g = e->guiUkazatelDetekceIkonka.Get();
            if (g && g->ukazatelDetekce)
                g->ukazatelDetekce->SetFillAmount(cil > 0 ? pocitadloDetekceEnemy / cil : 1.0f);
        }
        VarovnaIkonka(false);
        if (e->guiUkazatelDetekceIkonka) e->guiUkazatelDetekceIkonka->ZobrazIkonku(true);
    } else if (e->instancovanaDetekceIkonka) {
        // Each setting governs its own phase: detekceAditivni before identification,
        // detekceTypZustava after it.
        if ((!enemyDetekovan && !e->detekceAditivni) || (enemyDetekovan && !e->detekceTypZustava)) {
            enemyDetekovan = false;
            pocitadloDetekceEnemy = 0;
            // Emptying this reference lets the next aim create a new icon.
            e->instancovanaDetekceIkonka.Reset();
            if (e->guiUkazatelDetekceIkonka) e->guiUkazatelDetekceIkonka->ZnicIkonku();
        }
        VarovnaIkonka(true);
        // A kept detection icon gives way only while a warning icon exists; otherwise it stays
        // visible.
        if (e->guiUkazatelDetekceIkonka && e->instancovanaIkonkaVarovani)
            e->guiUkazatelDetekceIkonka->ZobrazIkonku(false);
    }
}

void EnemyDetekce::VarovnaIkonka(bool zobraz) {
    Enemy* e = enemy.Get();
    if (e && e->instancovanaIkonkaVarovani) e->instancovanaIkonkaVarovani->SetActive(zobraz);
}

}  // namespace rl
