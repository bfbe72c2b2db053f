#pragma once
// The game's message box (GUIDialog::Instance()): plays its sound, shows the text and fires the
// animation trigger "Zobraz" that brings the box up.
#include <string_view>

#include "foundation/SingletonComponent.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class GUIDialog : public SingletonComponent<GUIDialog> {
public:
    Ref<TextLabel> dialogText;
    Ref<Animator> animator;
    Ref<SoundSource> _myAudio;

    // Shows `text`; each missing part (sound, label, animator) is skipped.
    void ZobrazDialog(std::string_view text);
};

}  // namespace rl
