/*
 * Shows the messages in chyby one at a time and decides each frame whether the notice is visible.
 * Ukaz writes the texts, OnUpdate sets the visibility, and Prizpusob fits the height while the
 * notice is shown. The list should be filled before OnStart, which sets the next button and the
 * first text from it.
 */
#include "mission/HlaseniVlastnichMisi.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "progress/HlaseniUkladani.h"

namespace rl {

std::string HlaseniVlastnichMisi::Nadpis(int index, int pocet) {
    if (pocet <= 1) return "LEFT OUT OF YOUR MISSIONS";
    // The index counts from 0 and the title from 1, so index 1 of 3 reads "2/3".
    return fmt::format("LEFT OUT OF YOUR MISSIONS   {}/{}", index + 1, pocet);
}

void HlaseniVlastnichMisi::OnStart() {
    if (dalsi) dalsi->SetActive(chyby.size() > 1);
    Ukaz();
    // Settles the visibility at once instead of leaving the notice as the scene had it until the
    // next update.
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
    if (shown) Prizpusob();
}

void HlaseniVlastnichMisi::Prizpusob() {
    const RectTransform* telo = textChyby ? textChyby->rectTransform() : nullptr;
    if (!telo) return;
    const UiRect r = telo->rect();
    if (r.width <= 0) return;  // not laid out yet
    // The message's height changes only with its text, its width or the players' text size.
    if (r.width == zmerenaSirka_ && TextLabel::TextScale() == zmerenaVelikost_ &&
        textChyby->text == zmerenyText_)
        return;
    zmerenaSirka_ = r.width;
    zmerenaVelikost_ = TextLabel::TextScale();
    zmerenyText_ = textChyby->text;
    RectTransform& lista = RectTransform::Of(*hlaseni);
    const float ted = -lista.offsetMin().y;  // the notice hangs from the top edge
    // ted - r.height is the space around the text. With ted 110, a text box of 60 and a text
    // needing 90, the notice becomes 140 high; a shorter message later shrinks it again, down to
    // vyska.
    const float chce = std::max(vyska, ted + textChyby->preferredHeight() - r.height);
    if (chce != ted) lista.SetOffsetMin({lista.offsetMin().x, -chce});
}

void HlaseniVlastnichMisi::Dalsi() {
    if (chyby.empty()) return;
    // The early return above also keeps this modulo from dividing by zero.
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
