#pragma once
// Where the designer data (data/) is read from: $RIDGELINE_DATA if set, else the data/ folder of the
// source tree the program was built from.
#include <filesystem>

namespace rl {

class ContentFolder {
public:
    static std::filesystem::path Path();
    static void SetOverride(std::filesystem::path dir);  // tests
};

}  // namespace rl
