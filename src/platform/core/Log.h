#pragma once
// The platform log: ordinary, warning and error lines to stderr.
// The game may switch it off; tests capture its lines.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // Switched off, ordinary and warning lines are dropped; errors are still written.
    // Default: on.
    static void SetEnabled(bool on);
    static bool Enabled();
    // `--log` keeps the log on even where the game switches it off.
    static void SetForcedOn(bool on);

    // Every line written (after the enabled check) is also handed to the capture, if set.
    // Lines are not printed while a capture is active unless `alsoPrint`.
    using Sink = std::function<void(const LogLine&)>;
    static void SetCapture(Sink sink, bool alsoPrint = false);
    static void ClearCapture();
    // The capture in place (an empty sink when none), so that a temporary capture can put it back.
    struct Capture {
        Sink sink;
        bool alsoPrint = false;
    };
    static Capture CurrentCapture();
};

// Collects log lines while alive (tests); puts the capture it replaced back when it ends.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Capture previous_;
};

}  // namespace rl
