#pragma once
// Shows a stored number in the text label on the same object: an int of the plain store, or an int or
// float of the protected store. Refreshed on the first frame and by owners after they change the value.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class GUINastavText : public Component {
public:
    enum class TypPromenne : std::int32_t { Int = 0, Float = 1 };

    TypPromenne typPromenne = TypPromenne::Int;  // type of the protected value
    std::string plainPrefs;                      // key of an int in the plain store; used when not empty
    std::string encryptedPrefs;                  // key in the protected store; used when plainPrefs is empty
    Ref<TextLabel> nastavenyText;                // the label on this object, taken when created

    void OnCreate() override;
    void OnStart() override;

    // Writes the stored value into the label; without a label or a key nothing changes.
    void Nastav();
};

}  // namespace rl
