/*
 * Formats durations, dates, amounts and colours as text, offers cheap sine and angle maths, and
 * wraps small jobs on the scene tree, scroll views, colours and texture files. The helpers at the
 * top hold the shared steps: durations are split by SpanOfSeconds, both currency overloads use one
 * cached locale, and both sines go through WrapOnce and ParabolicSine. Apart from that locale
 * nothing here is kept between calls, so the methods can be called in any order.
 */
#include "foundation/Functions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <locale>
#include <system_error>

#include "foundation/Digest.h"
#include "platform/core/Component.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/device/DataFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace rl {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kFourOverPi = 1.2732395f;
constexpr float kFourOverPiSquared = 0.40528473f;

// Hour (0-23), minute and second components of a duration, each with the sign of the duration.
struct Span {
    long long hours = 0;
    long long minutes = 0;
    long long seconds = 0;
};

// Whole days are dropped: 90000 seconds are 25 hours and give hours = 1. Division truncates
// towards zero, so -90 gives minutes -1 and seconds -30.
Span SpanOfSeconds(long long total) {
    return {(total / 3600) % 24, (total / 60) % 60, total % 60};
}

Span SpanOf(std::chrono::duration<double> ts) {
    double s = std::trunc(ts.count());
    // Infinity, NaN and values beyond the range of long long must go before the cast, which would
    // be undefined for them.
    if (!std::isfinite(s)) s = 0;
    s = std::clamp(s, -1e15, 1e15);
    return SpanOfSeconds(static_cast<long long>(s));
}

// At least two digits, the sign before them ("05", "-05", "123").
std::string TwoDigits(long long n) {
    // The sign is written apart because a width of 2 would count it: -5 would come out as "-5"
    // instead of "-05".
    return n < 0 ? fmt::format("-{:02}", -n) : fmt::format("{:02}", n);
}

// Groups of three digits separated by one space.
struct SpaceGroups : std::numpunct<char> {
    char do_thousands_sep() const override { return ' '; }
    // The character with the value 3, not the digit '3': a grouping string holds group sizes as
    // character values, and the last one repeats.
    std::string do_grouping() const override { return "\3"; }
};
const std::locale& CurrencyLocale() {
    // Built on first use and then shared. The locale owns the facet and deletes it, so the bare
    // new needs no matching delete.
    static const std::locale locale(std::locale::classic(), new SpaceGroups);
    return locale;
}

// One correction into [-pi, pi].
float WrapOnce(float a) {
    // One turn is enough only for inputs within three pi of zero; anything further out stays
    // outside the range ParabolicSine needs.
    if (a < -kPi) return a + kTwoPi;
    if (a > kPi) return a - kTwoPi;
    return a;
}
// a / b, or 0 where b is 0.
float Quotient(float a, float b) {
    return b == 0 ? 0.0f : a / b;
}
// Limits to 0..1; NaN gives 0.
float Clamp01(float v) {
    return v > 0 ? std::min(v, 1.0f) : 0.0f;
}

// A parabola through the sine's zeros and peaks: 0 at 0 and at pi, 1 at pi/2. The fabs mirrors it
// for negative angles. It is meaningful only within [-pi, pi].
float ParabolicSine(float a) {
    return kFourOverPi * a - kFourOverPiSquared * a * std::fabs(a);
}

}  // namespace

// ---------------------------------------------------------------- time and date

std::string Functions::FormatTo24HStyleTime(int i, bool precedingZero) {
    if (precedingZero && i <= 9) return fmt::format("0{}", i);
    return fmt::format("{}", i);
}

// i counts seconds or minutes, as isInSeconds says, and long24hStyle matters only for seconds.
// 3700 seconds give "1H 1M", dropping the rest, and 135 minutes give "2H 15M". Hours wrap at 24
// for seconds but not for minutes: 1500 minutes give "25H 0M".
std::string Functions::FormatToTime(int i, bool isInSeconds, bool longFormat, bool long24hStyle) {
    const std::string_view unit = longFormat ? "min" : "M";
    if (isInSeconds) {
        const Span t = SpanOfSeconds(i);
        if (long24hStyle)
            return fmt::format("{}:{}:{}", TwoDigits(t.hours), TwoDigits(t.minutes), TwoDigits(t.seconds));
        if (t.hours > 0) return fmt::format("{}H {}{}", t.hours, t.minutes, unit);
        if (t.minutes > 0) return fmt::format("{}{}", t.minutes, unit);
        return fmt::format("{}sec", t.seconds);
    }
    if (i >= 60) return fmt::format("{}H {}{}", i / 60, i % 60, unit);
    return fmt::format("{}{}", i % 60, unit);
}

// Shows the two largest units and cuts fractions: 90.9 seconds give "1M 30S", 3700 give "1H 1M".
std::string Functions::GetTimeFormat(std::chrono::duration<double> ts) {
    const Span t = SpanOf(ts);
    if (t.hours > 0) return fmt::format("{}H {}M", t.hours, t.minutes);
    if (t.minutes > 0) return fmt::format("{}M {}S", t.minutes, t.seconds);
    return fmt::format("{}S", t.seconds);
}

std::string Functions::ToStringFormatHMS(std::chrono::duration<double> ts) {
    return GetTimeFormat(ts);
}

double Functions::ToUnixTimestamp(const DateTime& dateTime, DateTimeKind kind) {
    return static_cast<double>(kind == DateTimeKind::Utc ? dateTime.UtcToUnix() : dateTime.LocalToUnix());
}

DateTime Functions::UnixTimeStampToDateTime(double unixTimeStamp) {
    // floor, not a cast, so that times before 1970 fall into the second they belong to: -0.5
    // becomes -1, not 0.
    double s = std::floor(unixTimeStamp);
    if (!std::isfinite(s)) s = 0;
    // Within the calendar years 1..9999.
    s = std::clamp(s, -62135596800.0, 253402300799.0);
    return DateTime::LocalFromUnix(static_cast<std::int64_t>(s));
}

std::int64_t Functions::GetUnixTimestamp() {
    return Clock::UnixNow();
}

// Text that cannot be parsed comes back unchanged, so the caller gets no sign of the failure.
std::string Functions::ConvertDateTimeToDate(std::string_view dateTime) {
    if (const auto parsed = Culture::ParseDateTime(dateTime)) return Culture::FormatShortDate(*parsed);
    return std::string(dateTime);
}

// ---------------------------------------------------------------- numbers and text

std::string Functions::FormatToCurrency(int value) {
    // The L option applies the locale's grouping: 1234567 becomes "1 234 567".
    return fmt::format(CurrencyLocale(), "{:L}", value);
}

std::string Functions::FormatToCurrency(float value) {
    // Rounding here takes halves away from zero, so 2.5 becomes 3, and leaves the format below
    // nothing to round.
    double whole = std::round(static_cast<double>(value));
    if (whole == 0) whole = 0;  // no "-0"
    return fmt::format(CurrencyLocale(), "{:.0Lf}", whole);
}

std::string Functions::FormatWithSize(std::string_view s, int size) {
    return fmt::format("<size={}>{}</size>", size, s);
}

std::string Functions::ColorToHexString(const glm::vec4& color) {
    const auto channel = [](float c) {
        // The fraction is cut, not rounded: 0.5 gives 127, written 7F. NaN is replaced first
        // because clamp would let it through to the cast. Alpha is not written.
        return static_cast<unsigned>(std::clamp(std::isnan(c) ? 0.0f : c, 0.0f, 1.0f) * 255.0f);
    };
    return fmt::format("#{:02X}{:02X}{:02X}", channel(color.x), channel(color.y), channel(color.z));
}

std::string Functions::SHA1HashStringForUTF8String(std::string_view s) {
    std::string hex = Digest::Hex(DigestKind::Sha1, s);
    if (hex.empty()) Log::Error("SHA1HashStringForUTF8String: the digest failed");
    return hex;
}

std::string Functions::HexStringFromBytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) fmt::format_to(std::back_inserter(out), "{:02x}", b);
    return out;
}

std::string Functions::Base64Encode(std::string_view s) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve(4 * ((s.size() + 2) / 3));
    for (std::size_t i = 0; i < s.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, s.size() - i);
        std::uint32_t v = 0;
        // Packs three bytes into 24 bits, with zeros for those past the end. The cast to an
        // unsigned byte keeps bytes above 127 from spreading their sign bit over the others.
        for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<std::uint8_t>(s[i + k]) : 0u);
        // n input bytes give n + 1 letters and the rest is padding: "Man" becomes "TWFu", "M"
        // becomes "TQ==".
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// ---------------------------------------------------------------- maths and ranges

float Functions::SinLowP(float x) {
    return ParabolicSine(WrapOnce(kTwoPi * x));
}

// x is in radians here. The second step pulls the parabola towards the true sine: at pi/6 it gives
// 0.556, corrected to 0.5, while 0 and the peaks stay as they are.
float Functions::SinHighP(float x) {
    const float s = ParabolicSine(WrapOnce(x));
    return s + 0.225f * (s * std::fabs(s) - s);
}

// For positive angles the result lies in -180 to 180: 270 becomes -90 and 540 becomes 180.
float Functions::WrapAngle(float angle) {
    const float r = std::fmod(angle, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

// Brings negative angles up by full turns: -90 and -450 both become 270. Others pass unchanged,
// even above 360.
float Functions::UnwrapAngle(float angle) {
    if (angle >= 0) return angle;
    return 360.0f - std::fmod(-angle, 360.0f);
}

// t outside 0 to 1 extrapolates: from 0 to 10, t = 1.5 gives 15.
float Functions::UnclampedLerp(float a, float b, float t) {
    return b * t + (1 - t) * a;
}

// Compares signed values, not magnitudes: (-5, 1, 2) gives 2.
float Functions::FindBiggest(const glm::vec3& v) {
    return std::max({v.x, v.y, v.z});
}

bool Functions::Between(int i, int min, int max, bool inclusive) {
    return inclusive ? (min <= i && i <= max) : (min < i && i < max);
}

bool Functions::IsInRange(float f, int target, float range) {
    // The cast selects the float overload; without it this call would resolve to this same
    // function and recurse without end.
    return IsInRange(f, static_cast<float>(target), range);
}

bool Functions::IsInRange(float f, float target, float range) {
    // The distance must be strictly below range. The equality test lets an exact hit pass even
    // when range is 0.
    return std::fabs(f - target) < range || f == target;
}

glm::vec3 Functions::PositionGround(const Transform& transform) {
    const glm::vec3 p = transform.position();
    return {p.x, 0, p.z};
}

// ---------------------------------------------------------------- scene helpers

Transform* Functions::FindDeepChild(Transform& parent, std::string_view name) {
    // Direct children are tried before any deeper level; after that the search goes down one
    // branch at a time, so the first branch with a match wins.
    if (Transform* direct = parent.Find(name)) return direct;
    for (Transform* child : parent.children())
        if (Transform* found = FindDeepChild(*child, name)) return found;
    return nullptr;
}

void Functions::RemoveAllChildren(Transform& parent, int offset) {
    const int count = parent.childCount();
    // The first offset children stay, and a negative offset counts as 0. The count is read once
    // and indices rise, so the loop needs Destroy to leave the child list unchanged while it runs.
    for (int i = std::max(offset, 0); i < count; ++i) Destroy(&parent.GetChild(i)->gameObject());
}

void Functions::SetLayerRecursive(Transform& transform, int layer) {
    transform.gameObject().layer = layer;
    for (Transform* child : transform.children()) SetLayerRecursive(*child, layer);
}

void Functions::SetLayerRecursive(SceneObject& object, int layer) {
    SetLayerRecursive(object.transform(), layer);
}

UiRect Functions::GetScreenBounds(const Camera& camera) {
    const float z = camera.transform().position().z;
    const glm::vec3 bottomLeft = camera.ViewportToWorldPoint({0, 0, z});
    const glm::vec3 bottomRight = camera.ViewportToWorldPoint({1, 0, z});
    const glm::vec3 topLeft = camera.ViewportToWorldPoint({0, 1, z});
    // The origin is the top-left corner in world units. Width uses only x and height only y, which
    // fits a camera that is not rotated; fabs keeps both sizes from going negative.
    return {bottomLeft.x, topLeft.y, std::fabs(bottomRight.x - bottomLeft.x),
            std::fabs(topLeft.y - bottomLeft.y)};
}

// ---------------------------------------------------------------- interface helpers

void Functions::SetRect(RectTransform& rectTransform, float left, float top, float right, float bottom) {
    // The arguments are insets measured inwards, while the max offset points outwards, hence the
    // minus signs: insets of 30 right and 20 top give (-30, -20).
    rectTransform.SetOffsetMin({left, bottom});
    rectTransform.SetOffsetMax({-right, -top});
}

void Functions::ScrollTo(ScrollView& scrollView, const Transform* target, const Transform* content, int index,
                         int count) {
    // A negative index or count means "work it out": the index from the target's place among its
    // siblings, the count from the content. With neither to go by, the view is left as it is.
    if (index < 0) {
        if (!target) return;
        index = target->GetSiblingIndex();
    }
    if (count < 0) {
        if (!content && scrollView.content) content = &scrollView.content->transform();
        if (!content) return;
        // The count is the index of the last child, so that child maps to 1: index 2 of 5 children
        // gives 2 / 4 = 0.5.
        count = content->childCount() - 1;
    }
    // A content of one child has nowhere to scroll: its start.
    const float x = count == 0 ? 0.0f : static_cast<float>(index) / static_cast<float>(count);
    scrollView.SetNormalizedPosition({x, 0});
}

void Functions::CenterOnItem(ScrollView& scrollView, const RectTransform& target) {
    RectTransform* content = scrollView.content.Get();
    if (!content) return;
    // Half the screen stands for half the visible area, so sizes are compared in screen units.
    const glm::vec2 h{static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2};
    const glm::vec2 c = content->rect().size();

    // The anchored position is relative to the target's parent, so it goes through world space to
    // reach the content's own space.
    const glm::vec3 anchored(target.anchoredPosition(), 0);
    const Transform* targetParent = target.transform().parent();
    const glm::vec3 world = targetParent ? targetParent->TransformPoint(anchored) : anchored;
    const glm::vec3 p = content->transform().InverseTransformPoint(world);

    // y is negated and flipped because positions run down from the top while the scroll value is 1
    // there. Quotient covers a content exactly half a screen in size, where the divisor is 0.
    glm::vec2 n{Clamp01(Quotient(p.x, c.x - h.x)), 1 - Clamp01(Quotient(p.y, -(c.y - h.y)))};
    const glm::vec2 k{Quotient(h.x, c.x), Quotient(h.y, c.y)};
    // Shifts by the share of half a screen in the content. With content 2000 wide and a screen
    // 1000 wide, p.x = 1000 gives 0.667, then 0.667 - 0.333 * 0.25 = 0.583. The next line is the
    // mirror image for y.
    n.x = n.x - (1 - n.x) * k.x;
    n.y = n.y + n.y * k.y;
    // The shift can leave the range, for instance p.x = 0 gives -0.25 above, so both values are
    // limited again.
    scrollView.SetNormalizedPosition({Clamp01(n.x), Clamp01(n.y)});
}

void Functions::SetColorRGB(Graphic& graphic, float r, float g, float b) {
    graphic.color = {r, g, b, graphic.color.w};
}

void Functions::SetColorAlpha(Graphic& graphic, float a) {
    graphic.color.w = a;
}

void Functions::SetColorAlpha(Renderer& renderer, float a) {
    Material& material = renderer.material();
    // The colour is read and written back as a whole so that red, green and blue survive the
    // change of alpha.
    glm::vec4 color = material.GetColor("_Color");
    color.w = a;
    material.SetColor("_Color", color);
}

void Functions::EnableEmission(ParticleEmitter& particleSystem, bool on) {
    particleSystem.SetEmission(on);
}
void Functions::SetEmision(ParticleEmitter& particleSystem, bool on) {
    particleSystem.SetEmission(on);
}

bool Functions::SaveTextureToFile(const Texture& texture, std::string_view fileName) {
    namespace fs = std::filesystem;
    // Normalising first resolves inner steps: "a/../b.png" becomes "b.png" and is accepted, while
    // "../b.png" keeps its ".." and is refused below.
    const fs::path relative = fs::path(fileName).lexically_normal();
    const bool climbsOut =
        std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
    const bool namesAFile = relative.has_filename() && relative.filename() != ".";
    // A rooted name must be refused because joining it to the data folder with / can discard that
    // folder. A name such as "shots/" or "a/.." names a folder, not a file.
    if (fileName.empty() || relative.has_root_path() || climbsOut || !namesAFile) {
        Log::Error("SaveTextureToFile: \"{}\" is not a file name inside the data folder", fileName);
        return false;
    }
    // Encoding comes before any disk work, so a texture without pixels leaves no new folder or
    // empty file behind.
    const std::vector<std::uint8_t> png = texture.EncodePng();
    if (png.empty()) {
        Log::Error("SaveTextureToFile: the texture \"{}\" has no pixels to encode", texture.name);
        return false;
    }

    const fs::path path = DataFolder::Path() / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        Log::Error("SaveTextureToFile: cannot make the folder {}: {}", path.parent_path().string(),
                   ec.message());
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so the single check after it covers a failed open, write
    // or flush.
    file.close();
    if (!file) {
        Log::Error("SaveTextureToFile: cannot write {}", path.string());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- routines

StoppableCoroutine Functions::StartCoroutineEx(Component& mb, Routine coroutine) {
    // The routine is moved on, not copied; mb is passed by reference.
    return StoppableCoroutine(mb, std::move(coroutine));
}

}  // namespace rl
