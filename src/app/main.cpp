// ridgeline: the game's executable.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/CommandLine.h"
#include "platform/device/DataFolder.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const rl::CommandLine cl = rl::CommandLine::Parse(args, error);
    if (!error.empty()) {
        std::fprintf(stderr, "ridgeline: %s\n\n%s", error.c_str(), rl::CommandLine::Usage().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(rl::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    rl::Log::SetForcedOn(cl.log);
    if (cl.dataDir) rl::DataFolder::SetOverride(std::filesystem::path(*cl.dataDir));
    if (cl.seed) rl::Random::Seed(*cl.seed);

    rl::World world;
    rl::HeadlessBackend backend(world);
    rl::Log::Info("ridgeline: running headless (the window comes with the desktop frontend)");
    backend.Run(cl.frames ? *cl.frames : -1);
    return 0;
}
