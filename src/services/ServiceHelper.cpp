/*
 * Filters and truncates a scaled score before it is posted.
 */
#include "services/ServiceHelper.h"

#include <cmath>

namespace rl {

std::optional<std::int64_t> SkoreKPoslani(double skore, int maximum) {
    if (!std::isfinite(skore) || std::abs(skore) >= 9.0e18) return std::nullopt;
    // Compared before truncation, so 10000.5 exceeds a maximum of 10000.
    if (maximum != 0 && skore > maximum) return std::nullopt;
    const auto cele = static_cast<std::int64_t>(skore);  // truncated
    if (cele == 0) return std::nullopt;
    return cele;
}

}  // namespace rl
