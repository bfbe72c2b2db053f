#pragma once
// Runs this very test program again, in a child process, with one test (disabled tests included, so the
// child's half of a test can be a DISABLED_ one) and extra VAR=VALUE words in front of the environment;
// a variable of `env` replaces the one of that name inherited. For what must be set before a library
// starts (a sound driver's settings). Returns the child's exit status, or -1 when it did not exit.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace rltest {

inline int RunThisTestInAChild(const std::string& test, const std::vector<std::string>& env) {
    std::vector<std::string> envStrings = env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        bool overridden = false;
        for (const std::string& mine : env)
            overridden = overridden || kv.rfind(mine.substr(0, mine.find('=') + 1), 0) == 0;
        if (!overridden) envStrings.push_back(kv);
    }
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + test, disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rltest
