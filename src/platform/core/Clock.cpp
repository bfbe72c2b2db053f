/*
 * Converts between Unix seconds and calendar fields through the C library's time functions, and
 * reads the system clock with an adjustable shift. Now, UtcNow and UnixNow all derive from
 * UnixNowPrecise, so the one g_shift moves them together; the conversions themselves ignore it.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace rl {
namespace {
double g_shift = 0;

// A leap second can arrive as 60; it becomes 59 to stay within DateTime's range.
DateTime FromTm(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec > 59 ? 59 : t.tm_sec};
}
std::tm ToTm(const DateTime& d) {
    std::tm t{};
    t.tm_year = d.year - 1900;
    t.tm_mon = d.month - 1;
    t.tm_mday = d.day;
    t.tm_hour = d.hour;
    t.tm_min = d.minute;
    t.tm_sec = d.second;
    // With -1, mktime works out for itself whether daylight saving applies.
    t.tm_isdst = -1;
    return t;
}
// By these rules 2000 is a leap year and 1900 is not.
bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

DateTime DateTime::LocalFromUnix(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    localtime_r(&t, &out);
    return FromTm(out);
}

DateTime DateTime::UtcFromUnix(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    gmtime_r(&t, &out);
    return FromTm(out);
}

std::int64_t DateTime::LocalToUnix() const {
    std::tm t = ToTm(*this);
    return static_cast<std::int64_t>(std::mktime(&t));
}

std::int64_t DateTime::UtcToUnix() const {
    std::tm t = ToTm(*this);
    t.tm_isdst = 0;
    return static_cast<std::int64_t>(timegm(&t));
}

bool DateTime::Valid() const {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be checked before it indexes kDays.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    const int dim = kDays[month - 1] + (month == 2 && Leap(year) ? 1 : 0);
    return day >= 1 && day <= dim && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
           second <= 59;
}

double Clock::UnixNowPrecise() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() + g_shift;
}
// Uses floor, as a cast would round times shifted before 1970 upwards: -0.5 gives -1, not 0.
std::int64_t Clock::UnixNow() { return static_cast<std::int64_t>(std::floor(UnixNowPrecise())); }
DateTime Clock::Now() { return DateTime::LocalFromUnix(UnixNow()); }
DateTime Clock::UtcNow() { return DateTime::UtcFromUnix(UnixNow()); }
void Clock::SetShift(double seconds) { g_shift = seconds; }
double Clock::Shift() { return g_shift; }

}  // namespace rl
