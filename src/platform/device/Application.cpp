#include "platform/device/Application.h"

#include "platform/core/Log.h"

namespace rl {
namespace {
Application::LinkOpener& Opener() {
    static Application::LinkOpener opener;
    return opener;
}
}  // namespace

void Application::OpenURL(std::string_view url) {
    if (url.empty()) return;
    Log::Info("OpenURL: {}", url);
    if (Opener()) Opener()(std::string(url));
}

void Application::SetLinkOpener(LinkOpener opener) {
    Opener() = std::move(opener);
}

}  // namespace rl
