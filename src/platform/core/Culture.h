#pragma once
// The game's one fixed, culture-independent text form of numbers and date-times.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"

namespace rl {

class Culture {
public:
    // Shortest text that reads back to the same value: 87.5, 100, -0.25, 1E+20 for very large values.
    static std::string FormatNumber(float value);
    static std::string FormatNumber(double value);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);

    // "2026-12-23T08:01:01": a date-time in whole seconds.
    static std::string FormatDateTime(const DateTime& dt);
    // Exactly that form (no spaces, two-digit fields, a real calendar day); nullopt otherwise.
    static std::optional<DateTime> ParseDateTime(std::string_view text);
    // The short date form "2026-12-23".
    static std::string FormatShortDate(const DateTime& dt);
};

}  // namespace rl
