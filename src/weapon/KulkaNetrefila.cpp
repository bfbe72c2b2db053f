#include "weapon/KulkaNetrefila.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "weapon/Kulka.h"

namespace rl {

void KulkaNetrefila::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag(Kulka::kTag)) return;
    if (other.gameObject().destroyPending()) return;  // the bullet's own removal is no miss
    if (Kulka* k = other.GetComponent<Kulka>()) k->KulkaPredNarazem();
    Log::Info("Kulka netrefila");
}

}  // namespace rl
