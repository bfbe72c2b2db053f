#include "mission/HlaseniVlastnichMisi.h"

#include <fmt/format.h>

#include "platform/core/World.h"
#include "progress/HlaseniUkladani.h"

namespace rl {

std::string HlaseniVlastnichMisi::Nadpis(int index, int pocet) {
    if (pocet <= 1) return "LEFT OUT OF YOUR MISSIONS";
    return fmt::format("LEFT OUT OF YOUR MISSIONS   {}/{}", index + 1, pocet);
}

void HlaseniVlastnichMisi::OnStart() {
    if (dalsi) dalsi->SetActive(chyby.size() > 1);
    Ukaz();
    OnUpdate();
}

void HlaseniVlastnichMisi::OnUpdate() {
    if (!hlaseni) return;
    bool shown = !zavreno_ && !chyby.empty() && gameObject().world().activeSceneName() == scenaHlaseni;
    if (const HlaseniUkladani* u = ukladani.Get()) {
        const auto showing = [](const Ref<SceneObject>& o) { return o && o->activeSelf(); };
        if (showing(u->nelzeUlozit) || showing(u->nelzePrecist)) shown = false;
    }
    if (hlaseni->activeSelf() != shown) hlaseni->SetActive(shown);
}

void HlaseniVlastnichMisi::Dalsi() {
    if (chyby.empty()) return;
    zobrazena_ = (zobrazena_ + 1) % static_cast<int>(chyby.size());
    Ukaz();
}

void HlaseniVlastnichMisi::Zavri() {
    zavreno_ = true;
    if (hlaseni) hlaseni->SetActive(false);
}

void HlaseniVlastnichMisi::Ukaz() {
    const int pocet = static_cast<int>(chyby.size());
    if (textNadpis) textNadpis->text = Nadpis(zobrazena_, pocet);
    if (textChyby) textChyby->text = pocet > 0 ? chyby[static_cast<std::size_t>(zobrazena_)] : "";
}

}  // namespace rl
