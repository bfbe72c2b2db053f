/*
 * Copies one stored number into the label on the same object, on the first frame and again at each
 * call of Nastav.
 */
#include "foundation/GUINastavText.h"

#include <fmt/format.h>

#include "platform/core/Culture.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"

namespace rl {

void GUINastavText::OnCreate() {
    nastavenyText = GetComponent<TextLabel>();
}

void GUINastavText::OnStart() {
    Nastav();
}

void GUINastavText::Nastav() {
    TextLabel* label = nastavenyText.Get();
    if (!label) return;
    // The plain key wins when both keys are set, and its value is read as an int whatever
    // typPromenne says.
    if (!plainPrefs.empty()) {
        label->text = fmt::format("{}", PreferenceStore::GetInt(plainPrefs));
    } else if (!encryptedPrefs.empty()) {
        label->text = typPromenne == TypPromenne::Int
                          ? fmt::format("{}", EncryptedPrefs::GetInt(encryptedPrefs))
                          : Culture::FormatNumber(EncryptedPrefs::GetFloat(encryptedPrefs));
    }
}

}  // namespace rl
