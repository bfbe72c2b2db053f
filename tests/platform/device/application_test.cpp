// [Device] Opening a link: logged always, handed to the backend's opener when there is one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Application.h"

namespace rl {
namespace {

TEST(DeviceApplication, OpenUrlLogsAndHandsOver) {
    LogCapture log;
    Application::OpenURL("https://example.org/a?b=c&d=e");  // headless: logged only
    EXPECT_TRUE(log.Contains("OpenURL: https://example.org/a?b=c&d=e"));
    std::vector<std::string> opened;
    Application::SetLinkOpener([&](const std::string& url) { opened.push_back(url); });
    Application::OpenURL("https://example.org/$(touch /tmp/x); echo");  // passed on as it is
    Application::OpenURL("");
    Application::SetLinkOpener({});
    Application::OpenURL("https://example.org/after");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/$(touch /tmp/x); echo"}));
    EXPECT_EQ(log.Count("OpenURL: "), 3);
}

}  // namespace
}  // namespace rl
