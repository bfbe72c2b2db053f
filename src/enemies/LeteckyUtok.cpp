/*
 * Spends one charge to launch a rocket at each enemy present in the mission's list. The charge
 * count lives in EncryptedPrefs, not in this component, so SpustLeteckyUtok reads it, lowers it
 * and writes it back within one call.
 */
#include "enemies/LeteckyUtok.h"

#include "enemies/Enemy.h"
#include "foundation/GUINastavText.h"
#include "mission/Engine.h"
#include "mission/EngineEnemy.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "progress/EncryptedPrefs.h"

namespace rl {

void LeteckyUtok::OnStart() {
    NajdiEngine();
}

void LeteckyUtok::NajdiEngine() {
    if (SceneObject* e = FindWithTag(Engine::kTag)) {
        engineGO = e;
        engine = e->GetComponent<Engine>();
        engineEnemy = e->GetComponent<EngineEnemy>();
    }
}

void LeteckyUtok::SpustLeteckyUtok() {
    if (!guiNastavText) return;
    // The player may start before the mission object exists.
    if (!engineGO) NajdiEngine();
    const std::string klic = guiNastavText->encryptedPrefs;
    // The cast drops the fraction: a stored 2.7 counts as 2 and is written back as 1 after a
    // strike, while 0.9 counts as 0 and launches nothing.
    int pocet = static_cast<int>(EncryptedPrefs::GetFloat(klic));
    if (pocet >= 1 && !(engine && engine->budeKonecHry)) {
        if (engineEnemy && poziceLeteckeho && raketaTemplate) {
            const glm::vec3 start = poziceLeteckeho->transform().position();
            for (const Ref<Enemy>& e : engineEnemy->enemy) {
                if (!e) continue;
                const float x = Random::Range(-1.0f, 1.0f);
                const float z = Random::Range(-1.0f, 1.0f);
                SceneObject* raketa = Instantiate(raketaTemplate, start + glm::vec3(x, 1, z));
                // Aims once, at where the enemy stands now; Raketa flies straight on and does not
                // steer.
                raketa->transform().LookAt(e->transform().position());
            }
        }
        Log::Info("Letecky utok");
        pocet -= 1;
    }
    EncryptedPrefs::SetFloat(klic, static_cast<float>(pocet));
    guiNastavText->Nastav();
}

}  // namespace rl
