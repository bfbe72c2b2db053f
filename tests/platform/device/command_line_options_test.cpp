// [platform][device] The options an app adds to the engine's command line: read and kept for the app,
// listed in the usage among the engine's, with the program and data folder the app names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/AppInfo.h"
#include "platform/device/CommandLine.h"

namespace {

// Parses command lines and prints the usage with a table of options that an app adds to the
// engine's own. Each row holds the switch, the value's name in the usage, the words for the value
// in an error, and the description; empty second and third fields mark a switch that takes no
// value. The same table goes to Parse and to Usage, and without it Parse does not know these
// switches.
const rl::CommandLineOption kOptions[] = {
    {"--level", "NAME", "a level name", "open the named level"},
    {"--cheats", "", "", "every door open"},
    {"--a-very-long-option-name", "VALUE", "a value", "takes one space"},
};

TEST(DeviceCommandLineOptions, TheAppsOptionsAreReadAndKeptForIt) {
    std::string error;
    const rl::CommandLine c = rl::CommandLine::Parse(
        {"--level", "Harbour 2", "--seed", "4", "--cheats", "--headless", "--level", "Docks"}, error,
        kOptions);
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.Extra("--level"), "Docks") << "the last one given counts";
    // A switch that was given without a value yields an empty string, while one that was not given
    // yields nullopt, so the two can be told apart.
    EXPECT_EQ(c.Extra("--cheats"), "");
    EXPECT_EQ(c.Extra("--a-very-long-option-name"), std::nullopt);
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.seed, 4u);

    // In the second row the word after --level is itself an option, so it is not taken as the
    // level's name.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--level"}, "--level needs a level name"},
        {{"--level", "--cheats"}, "--level needs a level name"},
        {{"--cheat"}, "unknown option \"--cheat\""},
    };
    for (const auto& [args, message] : bad) {
        rl::CommandLine::Parse(args, error, kOptions);
        EXPECT_EQ(error, message);
    }
    rl::CommandLine::Parse({"--level", "Docks"}, error);
    EXPECT_EQ(error, "unknown option \"--level\"") << "an option no one added";
}

TEST(DeviceCommandLineOptions, TheUsageListsThemWithTheAppsNames) {
    // AppInfo is shared by the whole program. It is restored before the checks, so a failing one
    // cannot leave the harbour names to other tests.
    const rl::AppInfo before = rl::AppInfo::Get();
    rl::AppInfo app;
    app.command = "harbour";
    app.dataFolder = "harbour-data";
    rl::AppInfo::Set(app);
    const std::string usage = rl::CommandLine::Usage(kOptions);
    rl::AppInfo::Set(before);

    EXPECT_TRUE(usage.starts_with("usage: harbour [options]\n")) << usage;
    EXPECT_NE(
        usage.find("  --data-dir DIR        keep progress in DIR instead of $XDG_DATA_HOME/harbour-data\n"),
        std::string::npos)
        << usage;
    // Added options come between --device and --log, with descriptions starting 24 characters in:
    // "  --level NAME" is 14 long and gets 10 spaces. The long option is already past that column,
    // so a single space follows it.
    const std::string added =
        "  --device android|iphone   the device profile (default android)\n"
        "  --level NAME          open the named level\n"
        "  --cheats              every door open\n"
        "  --a-very-long-option-name VALUE takes one space\n"
        "  --log                 keep the log on even where the game switches it off\n"
        "  --help                show this text\n";
    EXPECT_TRUE(usage.ends_with(added)) << usage;
}

}  // namespace
