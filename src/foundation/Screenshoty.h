#pragma once
// A development helper kept in the scenes: where screenshots would go. It does nothing; screenshots
// are written by Functions::SaveTextureToFile, always inside the data folder.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace rl {

class Screenshoty : public Component {
public:
    enum class MistoUkladani : std::int32_t { C = 0, D = 1 };

    MistoUkladani mistoUkladani = MistoUkladani::C;
    std::string disk;
};

}  // namespace rl
