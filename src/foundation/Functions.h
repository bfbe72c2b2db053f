#pragma once
// Stateless helpers shared by the whole game: time and date text, Unix timestamps, number text, hashes
// and encodings, colour setters for interface elements, scene-hierarchy searches and changes,
// scroll-view positioning, angle and interpolation maths, and small array helpers.
//
// Date-times are the game's local calendar time (DateTime); the device culture is the game's one fixed
// form (Culture). Main thread only; nothing keeps state.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/StoppableCoroutine.h"
#include "platform/core/Clock.h"
#include "platform/core/Routine.h"
#include "platform/ui/UiRect.h"

namespace rl {

class Camera;
class Component;
class Graphic;
class ParticleEmitter;
class RectTransform;
class Renderer;
class SceneObject;
class ScrollView;
class Transform;
struct Texture;

// How a DateTime is to be read: as local time (also when unspecified) or as UTC.
enum class DateTimeKind { Unspecified, Utc, Local };

class Functions {
public:
    static constexpr std::string_view TWEET_LANGUAGE = "en";
    static constexpr std::string_view TWITTER_ADDRESS = "https://twitter.com/share?text=";

    // ---- time and date
    // A duration's hour (0-23), minute and second components are shown; whole days are not.

    // "0" + i when `precedingZero` and i <= 9, else i in decimal.
    static std::string FormatTo24HStyleTime(int i, bool precedingZero);
    // `i` seconds (`isInSeconds`) or minutes as "01:02:05" (`long24hStyle`), "1H 2min", "2min",
    // "45sec"; the minutes unit is "min" with `longFormat`, else "M".
    static std::string FormatToTime(int i, bool isInSeconds, bool longFormat, bool long24hStyle);
    // "1H 5M" when there are hours, "2M 0S" when there are minutes, else "59S".
    static std::string GetTimeFormat(std::chrono::duration<double> ts);
    static std::string ToStringFormatHMS(std::chrono::duration<double> ts);
    // Seconds since 1970-01-01 00:00:00 UTC; a local or unspecified date-time is read as local time.
    static double ToUnixTimestamp(const DateTime& dateTime, DateTimeKind kind = DateTimeKind::Local);
    // The local date-time of a Unix instant (fractions of a second dropped, towards the past).
    static DateTime UnixTimeStampToDateTime(double unixTimeStamp);
    // Now, whole Unix seconds (UTC), the clock's shift included.
    static std::int64_t GetUnixTimestamp();
    // The short date of a date-time in the device culture ("2026-12-23T08:01:01" gives "2026-12-23");
    // the input unchanged when it does not read as one.
    static std::string ConvertDateTimeToDate(std::string_view dateTime);

    // ---- numbers and text

    // Whole number with groups of three digits separated by one space: 1234567 gives "1 234 567",
    // -1500 gives "-1 500".
    static std::string FormatToCurrency(int value);
    // The same, rounded to a whole number (halves away from zero).
    static std::string FormatToCurrency(float value);
    // "<size=" + size + ">" + s + "</size>".
    static std::string FormatWithSize(std::string_view s, int size);
    // "#RRGGBB": each channel limited to 0..1, times 255, fraction cut off; alpha is not written.
    static std::string ColorToHexString(const glm::vec4& color);
    // SHA-1 of the UTF-8 bytes: 40 lower-case hexadecimal digits.
    static std::string SHA1HashStringForUTF8String(std::string_view s);
    // Two lower-case hexadecimal digits per byte, no separators.
    static std::string HexStringFromBytes(std::span<const std::uint8_t> bytes);
    // Standard Base64 (RFC 4648, padded with '=') of the UTF-8 bytes.
    static std::string Base64Encode(std::string_view s);

    // ---- maths and ranges

    // Fast low-precision sine of the angle 2*pi*x (x in whole turns, about -1..1).
    static float SinLowP(float x);
    // Fast higher-precision sine of x radians (about -2*pi..2*pi).
    static float SinHighP(float x);
    // Degrees into (-360, 180]: the remainder of angle / 360 (sign of the angle), less 360 above 180.
    static float WrapAngle(float angle);
    // A negative angle as 360 - (remainder of -angle / 360); others unchanged (-90 gives 270).
    static float UnwrapAngle(float angle);
    // b * t + (1 - t) * a, t not limited.
    static float UnclampedLerp(float a, float b, float t);
    static float FindBiggest(const glm::vec3& v);
    // inclusive: min <= i <= max; otherwise min < i < max.
    static bool Between(int i, int min, int max, bool inclusive);
    // |f - target| < range, or f equals target.
    static bool IsInRange(float f, int target, float range);
    static bool IsInRange(float f, float target, float range);
    // (x, 0, z) of the transform's world position.
    static glm::vec3 PositionGround(const Transform& transform);

    // ---- arrays and lists

    // 0 <= index < size; false for an empty container.
    template <class Container>
    static bool IsIndexValid(const Container& container, int index) {
        const auto size = static_cast<std::ptrdiff_t>(std::size(container));
        return size > 0 && index >= 0 && index < size;
    }
    // As above; false when there is no container.
    template <class Container>
    requires requires(const Container& c) { std::size(c); }
    static bool IsIndexValid(const Container* container, int index) {
        return container != nullptr && IsIndexValid(*container, index);
    }
    // A copy without the element at `index`, the others in order. nullopt for an array of 0 or 1
    // elements, and for an index outside the array.
    template <class T>
    static std::optional<std::vector<T>> RemoveAt(const std::vector<T>& array, int index) {
        if (array.size() <= 1 || !IsIndexValid(array, index)) return std::nullopt;
        std::vector<T> out;
        out.reserve(array.size() - 1);
        for (std::size_t i = 0; i < array.size(); ++i)
            if (i != static_cast<std::size_t>(index)) out.push_back(array[i]);
        return out;
    }
    // Calls `action` on each element, in order.
    template <class Container, class Action>
    static void DoForEach(Container& container, Action&& action) {
        for (auto& element : container) action(element);
    }

    // ---- scene helpers

    // `name` (a name or a '/' path) among the direct children first; otherwise each child's subtree in
    // child order, depth first. Inactive objects count. nullptr when none.
    static Transform* FindDeepChild(Transform& parent, std::string_view name);
    // Destroys (at the end of the frame) every child whose index is >= offset.
    static void RemoveAllChildren(Transform& parent, int offset);
    // The layer of the object and of every descendant.
    static void SetLayerRecursive(Transform& transform, int layer);
    static void SetLayerRecursive(SceneObject& object, int layer);
    // The camera's view at the depth of its own z coordinate, from the world points of the viewport
    // corners (0,0), (1,0) and (0,1): x = left, y = top, width = |right - left|, height = |top - bottom|.
    static UiRect GetScreenBounds(const Camera& camera);

    // ---- interface helpers

    // Lower-left offset (left, bottom), upper-right offset (-right, -top).
    static void SetRect(RectTransform& rectTransform, float left, float top, float right, float bottom);
    // Horizontal scroll position index / count, vertical 0. index < 0: the target's index among its
    // siblings. count < 0: the child count of `content` (or, when none is given, of the scroll view's
    // content) minus 1. A count of 0 (a content of one child) gives position 0. Nothing happens when
    // the index or the count cannot be found.
    static void ScrollTo(ScrollView& scrollView, const Transform* target, const Transform* content,
                         int index = -1, int count = -1);
    // Scrolls so that the target item sits about the middle of the screen.
    static void CenterOnItem(ScrollView& scrollView, const RectTransform& target);
    // Red, green and blue of a label's or an image's colour; alpha kept.
    static void SetColorRGB(Graphic& graphic, float r, float g, float b);
    // Alpha of a label's or an image's colour; red, green and blue kept.
    static void SetColorAlpha(Graphic& graphic, float a);
    // Alpha of the "_Color" of the renderer's own material (a particle or flat renderer).
    static void SetColorAlpha(Renderer& renderer, float a);
    // Switch a particle emitter's emission on or off (two names, one behaviour).
    static void EnableEmission(ParticleEmitter& particleSystem, bool on);
    static void SetEmision(ParticleEmitter& particleSystem, bool on);

    // Writes the texture as PNG to `fileName`, a path relative to the persistent data folder, making its
    // folders as needed and replacing any file. Absolute names and names with ".." are refused (logged,
    // nothing written). True when written.
    static bool SaveTextureToFile(const Texture& texture, std::string_view fileName);

    // ---- routines

    // Starts `coroutine` on `mb` as a stoppable routine.
    static StoppableCoroutine StartCoroutineEx(Component& mb, Routine coroutine);
};

}  // namespace rl
