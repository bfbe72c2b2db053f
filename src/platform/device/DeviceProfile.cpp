/*
 * Holds three process-wide settings that say what device the game takes itself to be on, each with
 * a plain getter and setter. Nothing here asks the real system.
 */
#include "platform/device/DeviceProfile.h"

namespace rl {
namespace {
// Reset repeats these three starting values, so a new default has to be changed in both places.
DeviceProfile::Platform g_platform = DeviceProfile::Platform::Android;
bool g_internet = true;
int g_sleepTimeout = DeviceProfile::kSleepSystemSetting;
}  // namespace

DeviceProfile::Platform DeviceProfile::platform() {
    return g_platform;
}
void DeviceProfile::SetPlatform(Platform p) {
    g_platform = p;
}

std::string_view DeviceProfile::PlatformName(Platform p) {
    switch (p) {
        case Platform::Android:
            return "Android";
        case Platform::IPhone:
            return "IPhone";
        case Platform::WebPlayer:
            return "WebPlayer";
        case Platform::Desktop:
            return "Desktop";
    }
    // Reached only by a value outside the enum, since the switch covers its four names.
    return "Android";
}

bool DeviceProfile::internetReachable() {
    return g_internet;
}
void DeviceProfile::SetInternetReachable(bool reachable) {
    g_internet = reachable;
}

int DeviceProfile::screenSleepTimeout() {
    return g_sleepTimeout;
}
void DeviceProfile::SetScreenSleepTimeout(int seconds) {
    g_sleepTimeout = seconds;
}

void DeviceProfile::Reset() {
    g_platform = Platform::Android;
    g_internet = true;
    g_sleepTimeout = kSleepSystemSetting;
}

}  // namespace rl
