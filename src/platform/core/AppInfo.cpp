/*
 * Keeps the program's one AppInfo in a function-local static, default-constructed on first use.
 */
#include "platform/core/AppInfo.h"

namespace rl {
namespace {
AppInfo& Current() {
    static AppInfo info;
    return info;
}
}  // namespace

void AppInfo::Set(AppInfo info) {
    Current() = std::move(info);
}

const AppInfo& AppInfo::Get() {
    return Current();
}

}  // namespace rl
