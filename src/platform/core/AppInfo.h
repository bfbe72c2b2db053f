#pragma once
// What the engine knows of the program it runs, handed over by the app once at start-up, before the
// engine shows, stores or reads anything. The engine has no name of its own: until the app sets them,
// the texts are empty (the window has no title, and the data folder is refused; see DataFolder.h).
#include <string>

namespace rl {

struct AppInfo {
    std::string name;          // the program as the player sees it: the window's title, messages
    std::string command;       // the executable's name, as the usage and its messages write it
    std::string dataFolder;    // the name of the data folder under $XDG_DATA_HOME
    std::string dataVariable;  // the environment variable that names the designer data's folder; "": none

    static void Set(AppInfo info);
    static const AppInfo& Get();
};

}  // namespace rl
