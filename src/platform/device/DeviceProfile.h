#pragma once
// The device the game believes it runs on: platform name, internet reachability and the screen-sleep
// time-out. The desktop build plays as an Android device unless told otherwise; tests and automation set
// what they need. Main thread only.
#include <string_view>

namespace rl {

class DeviceProfile {
public:
    enum class Platform { Android, IPhone, WebPlayer, Desktop };

    // Screen-sleep time-outs: the system's own setting, or never sleeping.
    static constexpr int kSleepSystemSetting = -2;
    static constexpr int kSleepNever = -1;

    // Default Platform::Android.
    static Platform platform();
    static void SetPlatform(Platform p);
    static std::string_view PlatformName(Platform p);  // "Android", "IPhone", "WebPlayer", "Desktop"

    // Whether the internet can be reached. Default true.
    static bool internetReachable();
    static void SetInternetReachable(bool reachable);

    // Seconds of inactivity before the screen sleeps, or one of the kSleep constants. Default
    // kSleepSystemSetting. The desktop backend keeps its window awake while this is kSleepNever.
    static int screenSleepTimeout();
    static void SetScreenSleepTimeout(int seconds);

    // Back to the defaults above (tests).
    static void Reset();
};

}  // namespace rl
