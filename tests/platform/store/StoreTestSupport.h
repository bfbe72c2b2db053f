#pragma once
// Helpers for the store tests: a temporary folder, and a forked child process of the test program.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace rl::test {

// A fresh folder under the system temp folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ridgeline-store-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A child process forked from the test program that runs `body` and then exits. `body` gets a function
// that tells the parent it has reached a point (WaitUntilReady returns). Killed at destruction if alive.
class ChildProcess {
public:
    using Ready = std::function<void()>;

    explicit ChildProcess(const std::function<void(const Ready&)>& body) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int out = fds[1];
            body([out] {
                const char byte = 1;
                [[maybe_unused]] const auto n = ::write(out, &byte, 1);
            });
            ::_exit(0);
        }
        ::close(fds[1]);
        readFd_ = fds[0];
    }
    ~ChildProcess() {
        Kill();
        if (readFd_ >= 0) ::close(readFd_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }

    // True once the child called its Ready function (again for each call); false after `timeoutMs`
    // or when the child ended without calling it.
    bool WaitUntilReady(int timeoutMs = 10000) {
        pollfd p{readFd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return false;
        char byte = 0;
        return ::read(readFd_, &byte, 1) == 1;
    }

    // SIGKILL and reap; returns the wait status (or -1 when there was no child).
    int Kill() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGKILL);
        return Reap();
    }

    // Waits for the child to end by itself; returns the wait status.
    int Reap() {
        int status = -1;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
};

// Runs a program with `args` (args[0] is its path), its stderr to `stderrFile`; returns the wait status.
inline int RunProgram(const std::vector<std::string>& args, const std::filesystem::path& stderrFile) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) ::dup2(err, 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = -1;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace rl::test
