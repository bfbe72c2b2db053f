/*
 * Each frame moves the notices if the active scene's name has changed, retries a failing save on a
 * timer, then works out from the store's state which notice shows. The path of the set-aside file
 * is read once at start. Closing sets a flag that later frames respect, so the notice stays closed
 * for this component's lifetime.
 */
#include "progress/HlaseniUkladani.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/GameTime.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace rl {
namespace {

void Zobraz(const Ref<SceneObject>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

std::string HlaseniUkladani::TextNelzePrecist(const std::string& soubor) {
    // The player's home folder as "~", the way a file manager's address bar would shorten it.
    std::string kde = soubor;
    const char* home = std::getenv("HOME");
    // The added slash makes the match end at a folder boundary: with home /home/me, /home/me/save
    // becomes ~/save, while /home/me2/save stays whole.
    if (home && *home && kde.starts_with(std::string(home) + "/")) kde = "~" + kde.substr(std::strlen(home));
    return "The game started afresh. The old file is kept at " + kde;
}

void HlaseniUkladani::OnStart() {
    staryUlozeny_ = PreferenceStore::SetAsideFile().string();
    if (textNelzePrecist && !staryUlozeny_.empty()) textNelzePrecist->text = TextNelzePrecist(staryUlozeny_);
    OnUpdate();
}

void HlaseniUkladani::OnUpdate() {
    if (const std::string& scena = gameObject().world().activeSceneName(); scena != scena_) Umisti(scena);
    // The time also adds up while saving works, so a failure after a quiet spell is retried at
    // once.
    odPokusu_ += GameTime::UnscaledDeltaTime();
    if (PreferenceStore::SavesFailing() && odPokusu_ >= casMeziPokusy) {
        odPokusu_ = 0;
        PreferenceStore::Flush();
    }
    // Asked again after the flush, so a retry that succeeds hides the notice in the same frame.
    const bool selhava = PreferenceStore::SavesFailing();
    Zobraz(nelzeUlozit, selhava);
    Zobraz(nelzePrecist, !selhava && !staryUlozeny_.empty() && !zavreno_);
}

void HlaseniUkladani::Zavri() {
    zavreno_ = true;
    Zobraz(nelzePrecist, false);
}

void HlaseniUkladani::Umisti(const std::string& scena) {
    scena_ = scena;
    if (!misto) return;
    const Misto& m = scena == "Menu" ? mistoMenu : mistoJinde;
    misto->SetAnchors(m.anchorMin, m.anchorMax);
    misto->SetPivot((m.anchorMin + m.anchorMax) * 0.5f);
    misto->SetOffsetMin(m.offsetMin);
    misto->SetOffsetMax(m.offsetMax);
}

}  // namespace rl
