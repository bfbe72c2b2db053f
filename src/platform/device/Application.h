#pragma once
// Application-wide services of the platform: opening a link. Only web links (https: and http:) are
// opened: anything else (a file: link, an option such as "--help" that the opener would read as one) is
// refused with a warning. The desktop window backend opens links in the system's browser (never through
// a shell); headless there is no opener, which is logged too. Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace rl {

class Application {
public:
    using LinkOpener = std::function<void(const std::string& url)>;

    // A web link: logs "OpenURL: <url>", then hands it to the opener (none headless: a warning says so).
    // Anything else is refused with a warning; empty links are ignored.
    static void OpenURL(std::string_view url);
    // "https://" or "http://" (any case) and more, without control characters.
    static bool IsWebLink(std::string_view url);
    // Whether an executable file of that name is in one of the folders of $PATH.
    static bool ProgramOnPath(std::string_view name);
    // The backend's way to open links; an empty function leaves links logged only.
    static void SetLinkOpener(LinkOpener opener);
};

}  // namespace rl
