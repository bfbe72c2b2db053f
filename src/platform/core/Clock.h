#pragma once
// Wall-clock time for the game: local and UTC, shiftable (tests, automation, "wait for health").
#include <compare>
#include <cstdint>

namespace rl {

// A calendar date-time in whole seconds; local time unless a function says UTC.
struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    auto operator<=>(const DateTime&) const = default;

    // Local calendar time of a Unix instant (the system's zone, TZ honoured).
    static DateTime LocalFromUnix(std::int64_t unixSeconds);
    static DateTime UtcFromUnix(std::int64_t unixSeconds);
    // The Unix instant of this local calendar time (a time skipped by a DST change moves forward).
    std::int64_t LocalToUnix() const;
    std::int64_t UtcToUnix() const;
    // Adds seconds to a local date-time through its instant.
    DateTime AddSecondsLocal(std::int64_t seconds) const { return LocalFromUnix(LocalToUnix() + seconds); }
    bool Valid() const;  // fields in range, the day exists in its month
};

class Clock {
public:
    // Now as whole Unix seconds (UTC), shift included.
    static std::int64_t UnixNow();
    // Now as Unix seconds with fraction, shift included.
    static double UnixNowPrecise();
    static DateTime Now();     // local
    static DateTime UtcNow();  // UTC
    // The shift, in seconds, added to the system clock. Default 0.
    static void SetShift(double seconds);
    static void AddShift(double seconds) { SetShift(Shift() + seconds); }
    static double Shift();
};

}  // namespace rl
