#pragma once
// Writes the input of a game as it is played, as a script that replays it: `--script` with the same
// `--seed`, device and data folder (as it was before the game) reproduces the same frames.
//
// It watches each frame's input after the backend has read it (the input step) and writes what
// changed as raw input commands — `touch down|move|up ID X Y`, `touch cancel ID`, `key-down NAME`,
// `key-up NAME`, `screen W H` — with `frames N [S]` for the frames between (S only when a frame was
// not 1/60 s). It starts the World's FrameClock at a whole second and writes it as `clock at UNIX`, so
// the replay sees the same wall clock at every frame. A script run while recording has its commands
// that act without input (store writes, clock, slider, and those of the program's own that note
// themselves) written as they are (Note).
//
// Make it before any other system of the World except the FrameClock, and start it before the first
// scene is built. Lines are written (and flushed) as they happen; the last frames when it finishes.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace rl {

class InputRecorder : public WorldSystem {
public:
    explicit InputRecorder(World& world) : world_(world) {}
    ~InputRecorder() override { Finish(); }

    // Opens `file` and writes the header: `comment` lines (each made a `#` line), the screen and the
    // clock. Returns "" or what went wrong.
    std::string Start(const std::string& file, const std::vector<std::string>& comment = {});
    // Writes the frames not yet written and closes the file.
    void Finish();
    bool recording() const { return out_.is_open(); }
    // Writes a script command that changed the game without going through the input (a store write,
    // a clock change, a slider set, a turn of the view), between the frames where it happened.
    void Note(const std::string& command);

    void OnInput() override;

private:
    void Line(const std::string& text);
    void FlushFrames();

    World& world_;
    std::ofstream out_;
    std::int64_t pendingFrames_ = 0;
    float pendingSeconds_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace rl
