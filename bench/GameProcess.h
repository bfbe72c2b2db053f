#pragma once
// Runs this build's `ridgeline` as a player starts it, in a fresh process (offscreen window, the null
// sound device), on a script, and times how long after the process was started a marker line
// appeared on its standard output. The script prints the marker with `pref get NAME` (which writes
// "pref NAME: …" and flushes), right after the frame it times.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace rlbench {

struct Timed {
    std::optional<double> ms;  // process start to the marker; none when it never came
    int exitCode = -1;
    std::string output;  // everything the game wrote to standard output
};

// The environment of the game: this one with an offscreen window and the null sound device.
inline std::vector<std::string> GameEnvironment() {
    std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null"};
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        if (!kv.starts_with("SDL_VIDEODRIVER=") && !kv.starts_with("ALSOFT_DRIVERS=")) env.push_back(kv);
    }
    return env;
}

// Runs `ridgeline ARGS… --script SCRIPT --data-dir DATA` and waits for "pref MARKER:" on its output;
// then lets the script run to its end. Gives up after `limitSeconds`.
inline Timed TimeToMarker(const std::vector<std::string>& args, const std::string& script,
                          const std::filesystem::path& dataDir, const std::string& marker,
                          double limitSeconds = 60) {
    Timed r;
    char tmpl[] = "/tmp/ridgeline-bench-script-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0) return r;
    close(fd);
    const std::string scriptFile = tmpl;
    std::ofstream(scriptFile) << script;

    std::vector<std::string> env = GameEnvironment();
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{RIDGELINE_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    for (const std::string& a :
         {std::string("--script"), scriptFile, std::string("--data-dir"), dataDir.string()})
        all.push_back(a);
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return r;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addclose(&files, out[0]);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::filesystem::remove(scriptFile);
        return r;
    }
    const std::string wanted = "pref " + marker + ":";
    std::string line;
    for (;;) {
        const double left = limitSeconds - std::chrono::duration<double>(Clock::now() - start).count();
        if (left <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        const Clock::time_point at = Clock::now();
        for (ssize_t i = 0; i < n; ++i) {
            r.output += buf[i];
            if (buf[i] != '\n') {
                line += buf[i];
                continue;
            }
            if (!r.ms && line.starts_with(wanted))
                r.ms = std::chrono::duration<double, std::milli>(at - start).count();
            line.clear();
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(scriptFile);
    return r;
}

// A new empty folder under /tmp.
inline std::filesystem::path NewFolder(const char* prefix) {
    std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

}  // namespace rlbench
