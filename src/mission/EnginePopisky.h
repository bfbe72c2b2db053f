#pragma once
// The mission's texts, on the mission object beside Engine: the mission card's description (sentence
// case, read on the mission template) and the end screen's verdict (upper case, read in the level).
#include <string>

#include "platform/core/Component.h"

namespace rl {

class EnginePopisky : public Component {
public:
    // The mission card's description: the objective, then " in time" with a time limit and " with wind"
    // with wind ("Kill enemy Officer in time with wind"). Empty without an Engine beside it.
    std::string NastavSpravnyPopisek();
    // The end screen's verdict for the result, in upper case: "YOU ARE DEAD" when the sniper's health is
    // 0 or less (that health is then stored as 0), "TIME'S OUT" when the time limit ran out, else the
    // objective's own success or failure text.
    std::string PopisekMiseKonec(bool miseSplnena);
};

}  // namespace rl
