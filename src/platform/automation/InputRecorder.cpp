/*
 * Turns each frame's input into script lines. OnInput gathers the frame's events and counts frames
 * in pendingFrames_; the count is written as a frames line only when an event, a Note, a different
 * frame time or Finish needs it. Start must come first, since OnInput and Note do nothing while no
 * file is open.
 */
#include "platform/automation/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/automation/FrameClock.h"
#include "platform/automation/ScriptParser.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Culture.h"
#include "platform/input/Input.h"
#include "platform/ui/Screen.h"

namespace rl {
namespace {
std::string Point(glm::vec2 p) {
    return Culture::FormatNumber(p.x) + " " + Culture::FormatNumber(p.y);
}
}  // namespace

std::string InputRecorder::Start(const std::string& file, const std::vector<std::string>& comment) {
    // Ends a recording still in progress, so its last frames go to the old file before the new one
    // opens.
    Finish();
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) return "cannot write \"" + file + "\": " + std::strerror(errno);
    for (const std::string& c : comment) Line("# " + c);
    screenWidth_ = Screen::width();
    screenHeight_ = Screen::height();
    Line("screen " + std::to_string(screenWidth_) + " " + std::to_string(screenHeight_));
    // The clock starts before its line is written, because the line needs the whole second that
    // StartFromSystem picked.
    FrameClock& clock = world_.System<FrameClock>();
    const std::int64_t now = clock.StartFromSystem();
    Line("clock at " + std::to_string(now));
    pendingFrames_ = 0;
    return "";
}

void InputRecorder::Finish() {
    if (!out_.is_open()) return;
    FlushFrames();
    out_.close();
}

void InputRecorder::Note(const std::string& command) {
    if (!out_.is_open()) return;
    // The frames counted so far ran before this command, so their line has to come before it.
    FlushFrames();
    Line(command);
}

void InputRecorder::Line(const std::string& text) {
    out_ << text << '\n';
    // Flushed line by line, so what is written so far does not wait in the stream's buffer until
    // the file closes.
    out_.flush();
}

void InputRecorder::FlushFrames() {
    // A long run goes in lines of at most the frames a script line may run.
    while (pendingFrames_ > 0) {
        const auto n = std::min<std::int64_t>(pendingFrames_, ScriptParser::kMaxFrames);
        std::string line = "frames " + std::to_string(n);
        // The duration is left out only when it equals the script's default frame time; the count
        // never mixes durations, because OnInput flushes on a change.
        if (pendingSeconds_ != ScriptRunner::kFrameSeconds)
            line += " " + Culture::FormatNumber(pendingSeconds_);
        Line(line);
        pendingFrames_ -= n;
    }
}

void InputRecorder::OnInput() {
    if (!out_.is_open()) return;
    std::vector<std::string> events;
    // Compared with the size last written, so a resize gives one screen line, ahead of the frame's
    // key and touch events.
    if (Screen::width() != screenWidth_ || Screen::height() != screenHeight_) {
        screenWidth_ = Screen::width();
        screenHeight_ = Screen::height();
        events.push_back("screen " + std::to_string(screenWidth_) + " " + std::to_string(screenHeight_));
    }
    // Keys first: their events do not wait behind touches. A key both pressed and released this frame
    // went down then up when it is no longer held, and up then down when it is.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        const std::string name = ScriptParser::KeyToName(key);
        const bool down = Input::GetKeyDown(key), up = Input::GetKeyUp(key);
        if (down && up && Input::GetKey(key)) {
            events.push_back("key-up " + name);
            events.push_back("key-down " + name);
        } else if (down && up) {
            events.push_back("key-down " + name);
            events.push_back("key-up " + name);
        } else if (down) {
            events.push_back("key-down " + name);
        } else if (up) {
            events.push_back("key-up " + name);
        }
    }
    for (const Touch& t : Input::Touches()) {
        const std::string id = std::to_string(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                events.push_back("touch down " + id + " " + Point(t.position));
                break;
            case TouchPhase::Moved:
                events.push_back("touch move " + id + " " + Point(t.position));
                break;
            case TouchPhase::Ended:
                events.push_back("touch up " + id + " " + Point(t.position));
                break;
            case TouchPhase::Canceled:
                events.push_back("touch cancel " + id);
                break;
            // A finger that rests changes nothing, so it gets no line and does not break up the
            // run of frames.
            case TouchPhase::Stationary:
                break;
        }
    }
    const float seconds = world_.unscaledDeltaTime();
    // The pending frames came before these events, so they are written first. After three quiet
    // frames, a key press in the fourth gives "frames 3", then the key-down line. The frame time
    // is compared only when frames are pending, as otherwise pendingSeconds_ describes frames
    // already written.
    if (!events.empty() || (pendingFrames_ > 0 && seconds != pendingSeconds_)) FlushFrames();
    for (const std::string& e : events) Line(e);
    // The current frame is counted after its events are written, so it falls in the next frames
    // line and a replay has the input in place before that frame runs.
    ++pendingFrames_;
    pendingSeconds_ = seconds;
}

}  // namespace rl
