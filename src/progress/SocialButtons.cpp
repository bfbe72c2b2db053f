/*
 * Passes the address held in each button's field unchanged to Application::OpenURL, so the scene
 * must fill the fields before a click.
 */
#include "progress/SocialButtons.h"

#include "platform/device/Application.h"

namespace rl {

void SocialButtons::OnDiscordClicked() {
    Application::OpenURL(DISCORD_URL);
}
void SocialButtons::OnInstagramClicked() {
    Application::OpenURL(INSTAGRAM_URL);
}
void SocialButtons::OnTwitterClicked() {
    Application::OpenURL(TWITTER_URL);
}
void SocialButtons::OnYoutubeClicked() {
    Application::OpenURL(YOUTUBE_URL);
}

}  // namespace rl
