#pragma once
// Application-wide services of the platform: opening a link. The desktop window backend opens links in
// the system's browser (never through a shell); headless, a link is only logged. Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace rl {

class Application {
public:
    using LinkOpener = std::function<void(const std::string& url)>;

    // Logs "OpenURL: <url>", then hands the link to the opener (none headless). Empty links are ignored.
    static void OpenURL(std::string_view url);
    // The backend's way to open links; an empty function leaves links logged only.
    static void SetLinkOpener(LinkOpener opener);
};

}  // namespace rl
