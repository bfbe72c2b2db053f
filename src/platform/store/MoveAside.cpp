/*
 * Renames a damaged database and the files SQLite keeps beside it to one free, time-stamped name.
 */
#include "platform/store/MoveAside.h"

#include <ctime>

namespace rl {

namespace fs = std::filesystem;

std::optional<fs::path> MoveAside(const fs::path& file, std::string* error) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.string() + ".corrupt-" + stamp;
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n)
        aside = base + "-" + std::to_string(n);
    // The database goes first: when this fails, its companions have not been touched.
    fs::rename(file, aside, ec);
    if (ec) {
        *error = ec.message();
        return std::nullopt;
    }
    // The suffix goes after the new name, because SQLite looks for a log under the database's own
    // name.
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, aside.string() + suffix, ec);
    }
    fs::remove(file.string() + "-shm", ec);
    return aside;
}

}  // namespace rl
