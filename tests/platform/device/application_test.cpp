// [Device] Opening a link: only web links, logged, handed to the backend's opener when there is one; a
// link of another kind, and the lack of an opener, are logged as warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Application.h"

namespace rl {
namespace {

TEST(DeviceApplication, OpenUrlHandsOverWebLinksOnlyAndSaysWhenNothingOpensThem) {
    LogCapture log;
    Application::OpenURL("https://example.org/a?b=c&d=e");  // headless: no opener
    EXPECT_TRUE(log.Contains("OpenURL: https://example.org/a?b=c&d=e"));
    EXPECT_EQ(log.Count("nothing here opens links"), 1);

    std::vector<std::string> opened;
    Application::SetLinkOpener([&](const std::string& url) { opened.push_back(url); });
    for (const char* link : {"https://example.org/$(touch /tmp/x); echo", "HTTP://Example.org/", ""})
        Application::OpenURL(link);
    // Refused: the opener would read them as options, files or programs to run.
    for (const char* link : {"--help", "file:///etc/passwd", "javascript:alert(1)", "https:", "https://",
                             "mailto:someone@example.org", " https://example.org", "https://a\nb"})
        Application::OpenURL(link);
    Application::SetLinkOpener({});
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.org/$(touch /tmp/x); echo", "HTTP://Example.org/"}));
    EXPECT_EQ(log.Count("OpenURL: refused"), 8);
    EXPECT_TRUE(log.Contains("OpenURL: refused \"https://a?b\": only https: and http: links are opened"));

    EXPECT_TRUE(Application::ProgramOnPath("sh"));
    EXPECT_FALSE(Application::ProgramOnPath("ridgeline-no-such-program"));
}

}  // namespace
}  // namespace rl
