#pragma once
// Small helpers shared by the shop components: the message box, interface sounds, showing and hiding
// referenced objects and labels. Each does nothing when its target is missing.
#include <string>
#include <string_view>

#include "foundation/AudioMaster.h"
#include "foundation/GUIDialog.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace rl::shop {

inline void Dialog(std::string_view text) {
    if (GUIDialog* dialog = GUIDialog::Instance()) dialog->ZobrazDialog(text);
}
inline void ZvukKliknuti() {
    if (AudioMaster* audio = AudioMaster::Instance()) audio->PlayClickSound();
}
inline void ZvukNakupu() {
    if (AudioMaster* audio = AudioMaster::Instance()) audio->PlayPurchaseSound();
}
inline void ZvukVyberuZbrane() {
    if (AudioMaster* audio = AudioMaster::Instance()) audio->PlayWeaponSelectSound();
}

inline void Zobraz(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}
template <class C>
void Zobraz(const Ref<C>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}
inline void NastavText(const Ref<TextLabel>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// The texts the shop shows in its message box.
inline constexpr std::string_view kNeniHotovo = "PREVIOUS UPGRADE IS NOT READY ELSE";
inline constexpr std::string_view kKupZbran = "YOU HAVE TO BUY THIS WEAPON FOR UPGRADE";
inline constexpr std::string_view kMaximum = "YOU HAVE MAXIMUM UPGRADE";
inline constexpr std::string_view kMaloPenez = "YOU DON`T HAVE ENOUGH MONEY";
inline constexpr std::string_view kMaloGoldu = "YOU DON`T HAVE ENOUGH GOLD";

}  // namespace rl::shop
