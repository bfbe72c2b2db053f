#pragma once
// Gives the graphic on its object the alpha of a GUIPruhlednostGetter every frame, keeping its red,
// green and blue.
#include "foundation/GUIPruhlednostGetter.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace rl {

class GUIPruhlednostSetter : public Component {
public:
    Ref<GUIPruhlednostGetter> pruhlednostGetter;  // the alpha to follow
    Ref<Graphic> graphic;                         // the graphic on this object, taken when created

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace rl
