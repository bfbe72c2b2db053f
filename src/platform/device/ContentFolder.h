#pragma once
// Where the designer data (data/) is read from, the first that applies:
// - the override (tests);
// - the environment variable the app names (AppInfo::dataVariable), when set and not empty;
// - for a program inside the build tree it was built in (the game, the tests, the benchmarks), the
//   data/ folder of the source tree it was built from;
// - else the folder the install lays out beside the executable (the build says where, relative to the
//   executable's own folder), so an installed tree runs wherever it is moved.
#include <filesystem>

namespace rl {

class ContentFolder {
public:
    static std::filesystem::path Path();
    static void SetOverride(std::filesystem::path dir);  // tests

    // The rule of Path() without the override: `env` is that variable's value (nullptr when unset),
    // `executable` the running program's file ("" when unknown).
    static std::filesystem::path Find(const char* env, const std::filesystem::path& executable);
};

}  // namespace rl
