// [Backend][Window] The executable with a window: an offscreen run writes its last frame as a PNG, and
// a machine without OpenGL gets a clear message, exit code 3 and the way out (--headless).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/Texture.h"

namespace {

struct Result {
    int code;
    std::string err;
};
// A data folder of this test's own: two games on one folder would wait for each other's store.
std::string DataDir(const char* test) {
    return (std::filesystem::temp_directory_path() /
            ("ridgeline-" + std::string(test) + "-" + std::to_string(getpid())))
        .string();
}

Result RunGame(const std::string& env, const std::string& args) {
    const std::string errFile =
        (std::filesystem::temp_directory_path() / ("ridgeline-window-" + std::to_string(getpid()) + ".err"))
            .string();
    const std::string cmd =
        env + " " + std::string(RIDGELINE_BINARY) + " " + args + " >/dev/null 2>" + errFile;
    const int st = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(errFile);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, err};
}

TEST(WindowExecutable, OffscreenScreenshot) {
    const std::string png =
        (std::filesystem::temp_directory_path() / ("ridgeline-shot-" + std::to_string(getpid()) + ".png"))
            .string();
    const std::string dataDir = DataDir("shot");
    const Result r = RunGame("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null",
                             "--frames 3 --screenshot " + png + " --data-dir " + dataDir);
    if (r.code == 3) GTEST_SKIP() << "no OpenGL 3.3 on this machine: " << r.err;
    ASSERT_EQ(r.code, 0) << r.err;
    const auto shot = rl::Texture::Load(png);
    ASSERT_TRUE(shot) << "no PNG at " << png;
    EXPECT_EQ(shot->width, 1280);
    EXPECT_EQ(shot->height, 720);
    std::filesystem::remove(png);
    std::filesystem::remove_all(dataDir);
}

TEST(WindowExecutable, NoOpenGlExitsWithThree) {
    // SDL's dummy video driver has no OpenGL at all.
    const std::string dataDir = DataDir("nogl");
    const Result r = RunGame("SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null", "--frames 1 --data-dir " + dataDir);
    std::filesystem::remove_all(dataDir);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("OpenGL"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
