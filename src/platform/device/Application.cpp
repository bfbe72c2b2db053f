/*
 * Filters links before they leave the program: OpenURL drops an empty link, refuses what IsWebLink
 * rejects, and logs the rest before handing it to the one opener that SetLinkOpener installs for
 * the whole process. Without an opener the link ends in a warning. ProgramOnPath stands apart and
 * only reads the environment and the file system.
 */
#include "platform/device/Application.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/Log.h"

namespace rl {
namespace {
Application::LinkOpener& Opener() {
    static Application::LinkOpener opener;
    return opener;
}

// Only `s` is lowered, so `prefix` has to be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

// The link as a log line may show it: control characters as "?".
std::string Shown(std::string_view url) {
    std::string out(url);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}
}  // namespace

bool Application::IsWebLink(std::string_view url) {
    const std::size_t scheme = StartsWithNoCase(url, "https://")  ? 8
                               : StartsWithNoCase(url, "http://") ? 7
                                                                  : 0;
    return scheme > 0 && url.size() > scheme && std::none_of(url.begin(), url.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
           });
}

bool Application::ProgramOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // After the last folder the rest becomes empty, which ends the loop; "/bin::/usr/bin"
        // yields "/bin", an empty entry that is skipped, then "/usr/bin".
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) continue;
        const std::string file = std::string(folder) + "/" + std::string(name);
        if (::access(file.c_str(), X_OK) == 0) return true;
    }
    return false;
}

void Application::OpenURL(std::string_view url) {
    if (url.empty()) return;
    if (!IsWebLink(url)) {
        // A refused link may hold control characters, hence Shown; an accepted one was already
        // checked for them.
        Log::Warning("OpenURL: refused \"{}\": only https: and http: links are opened", Shown(url));
        return;
    }
    Log::Info("OpenURL: {}", url);
    if (!Opener()) {
        Log::Warning("OpenURL: nothing here opens links (no window); {} is not opened", url);
        return;
    }
    Opener()(std::string(url));
}

void Application::SetLinkOpener(LinkOpener opener) {
    Opener() = std::move(opener);
}

}  // namespace rl
