#pragma once
// The desktop frontend: an SDL2 window (or offscreen surface with SDL_VIDEODRIVER=offscreen) with an
// OpenGL 3.3 core context, mouse, touch and keys, and sound through OpenAL. Each frame: events become
// input, the World steps with the measured frame time (clamped to 0.1 s), its render step draws the
// cameras and the interface and brings the sound device up to date, and the frame is shown.
//
// Input: the left mouse button is touch 0; SDL fingers are touches 1, 2, ...; Escape (and a phone's
// back button) is the back key; the mouse wheel moves the slider under the pointer, or the one slider
// on screen.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rl {

class World;
struct CommandLine;
struct Texture;
class GlRenderer;
class OpenAlOutput;

class SdlGlBackend {
public:
    // The exit code of `ridgeline` when no usable OpenGL context can be had.
    static constexpr int kNoGlExitCode = 3;

    explicit SdlGlBackend(World& world);
    ~SdlGlBackend();
    SdlGlBackend(const SdlGlBackend&) = delete;
    SdlGlBackend& operator=(const SdlGlBackend&) = delete;

    // Opens the window (--size, --fullscreen) and the sound device. False when there is no usable
    // OpenGL 3.3 context, with `error` saying why and naming --headless as the way out. A missing sound
    // device is not an error: the game plays silently.
    bool Open(const CommandLine& options, std::string& error);
    // Closes the sound device and the window (also done by the destructor); the screen size goes back
    // to what it was before Open.
    void Close();

    // Steps frames until `frames` have run (< 0: until the window is closed or the game quits);
    // `beforeFrame` (if set) runs first each frame. Returns the frames stepped.
    std::int64_t Run(std::int64_t frames, const std::function<void()>& beforeFrame = {});
    // One frame with the given frame time: events, the World's step (which draws), then the frame is
    // shown.
    void StepFrame(float seconds);

    // Draws the current state again and reads it back (rows bottom-up).
    bool CaptureFrame(Texture& out);
    // CaptureFrame written as a PNG file.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

    // Without vsync on a real window, frames are held to 60 per second; offscreen never waits.
    bool limitFrameRate = true;
    // Open opens the sound device too (set before Open).
    bool openSound = true;

    // Waits until the GPU has finished everything drawn so far (measurements).
    void WaitForGpu();

    bool isOpen() const;
    bool offscreen() const;
    int drawableWidth() const;
    int drawableHeight() const;
    GlRenderer& renderer();
    OpenAlOutput& sound();
    // "OpenGL <version> | <renderer>"
    std::string glDescription() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rl
