/*
 * Moves the wind in two stages: a repeating call shifts a target by random steps, and the
 * per-frame update draws the current wind towards it. The first frame starts the repetition, so
 * strength and interval must be set before then.
 */
#include "weapon/Vitr.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Culture.h"
#include "platform/core/GameTime.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/ui/TextLabel.h"

namespace rl {

std::string Vitr::TextVetru(const glm::vec3& vitr) {
    // The cast drops the part below a tenth before the doubling, so the number moves in steps of
    // 0.2: a length of 0.38 gives 3 tenths, then 0.6.
    const int desetiny = static_cast<int>(glm::length(vitr) * 10);
    return Culture::FormatNumber(2.0f * static_cast<float>(desetiny) / 10.0f);
}

void Vitr::SpustVitr() {
    if (silaVetru > 0 && jakCastoMenitVitr > 0) {
        if (vitrPanel) vitrPanel->SetActive(true);
        InvokeRepeating(&Vitr::NahodnyVitrInvoke, 0, jakCastoMenitVitr);
    } else if (vitrPanel) {
        vitrPanel->SetActive(false);
    }
}

void Vitr::OnUpdate() {
    if (!spusteno_) {
        spusteno_ = true;
        SpustVitr();
    }
    if (vitrSipka) {
        // The arrow's up axis along (x, y): a turn about the view axis.
        const float uhel = std::atan2(-vyslednyVitr.x, vyslednyVitr.y);
        vitrSipka->transform().SetLocalRotation(glm::angleAxis(uhel, glm::vec3(0, 0, 1)));
    }
    if (vitrSipkaText) vitrSipkaText->text = TextVetru(vyslednyVitr);
    vyslednyVitr += (novyVitr - vyslednyVitr) * (GameTime::DeltaTime() * 0.02f);
}

void Vitr::NahodnyVitrInvoke() {
    if (silaVetru <= 0) return;
    const float a = Random::Range(-silaVetru, silaVetru);
    const float b = Random::Range(-silaVetru, silaVetru);
    const glm::vec3 c = novyVitr + glm::vec3(a, 0.2f * b, 0);
    // A step that would bring the length to 6 or more is dropped whole and the old target stays:
    // from x = 5.9, a step of +0.5 changes nothing.
    if (glm::length(c) < 6) novyVitr = c;
    novyVitr = glm::vec3(novyVitr.x, std::clamp(novyVitr.y, -1.0f, 1.0f), 0);
}

}  // namespace rl
