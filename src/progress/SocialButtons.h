#pragma once
// The options panel's buttons that open the game's community pages in the system's browser. The four
// addresses are settings of the game (the "social" object of data/settings.json), set by the scene.
#include <string>

#include "platform/core/Component.h"

namespace rl {

class SocialButtons : public Component {
public:
    std::string DISCORD_URL;
    std::string INSTAGRAM_URL;
    std::string TWITTER_URL;
    std::string YOUTUBE_URL;

    void OnDiscordClicked();
    void OnInstagramClicked();
    void OnTwitterClicked();
    void OnYoutubeClicked();
};

}  // namespace rl
