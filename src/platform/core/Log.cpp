/*
 * Sends each log line through the on/off check, then to the capture sink, to stderr, or to both.
 * The switches and the sink are shared by the whole process, so a LogCapture swaps the sink for
 * its lifetime and nested captures must end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace rl {
namespace {
bool g_enabled = true;
bool g_forced = false;
Log::Sink g_sink;
bool g_alsoPrint = false;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (level != LogLevel::Error && !g_enabled && !g_forced) return;
    if (g_sink) {
        g_sink(LogLine{level, std::string(text)});
        if (!g_alsoPrint) return;
    }
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void Log::SetEnabled(bool on) { g_enabled = on; }
bool Log::Enabled() { return g_enabled || g_forced; }
void Log::SetForcedOn(bool on) { g_forced = on; }
void Log::SetCapture(Sink sink, bool alsoPrint) {
    g_sink = std::move(sink);
    g_alsoPrint = alsoPrint;
}
void Log::ClearCapture() { g_sink = nullptr; }
Log::Capture Log::CurrentCapture() { return {g_sink, g_alsoPrint}; }

// previous_ is filled before SetCapture replaces the sink. The new sink holds this, so the object
// must stay where it is.
LogCapture::LogCapture() : previous_(Log::CurrentCapture()) {
    Log::SetCapture([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Log::SetCapture(std::move(previous_.sink), previous_.alsoPrint); }
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace rl
