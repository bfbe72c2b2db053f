#pragma once
// Sound output through OpenAL Soft. Each frame it brings the device in line with the World's sound
// model (platform/audio): starts, pauses, seeks and stops voices and sets their gain, pitch and
// position. The model keeps the time; the device follows it.
//
// OpenAL Soft's own settings apply: ALSOFT_DRIVERS picks the driver (e.g. "wave", its wave writer) and
// ALSOFT_CONF names a settings file (e.g. "[wave]\nfile = /tmp/out.wav"). The sound libraries' probing
// of drivers is kept off stderr unless ALSOFT_LOGLEVEL is set.
//
// Plain sound (spatial blend 0) plays its channels straight to the speakers at the clip's own level;
// positional sound is placed relative to the listener, its distance scaled down by the blend, and
// attenuated by inverse distance between minDistance and maxDistance. A voice keeps the way it started.
#include <cstdint>
#include <memory>
#include <string>

namespace rl {

class World;

class OpenAlOutput {
public:
    OpenAlOutput();
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    // Opens the default device. Without one it logs a single warning and returns false; Update then
    // does nothing and the game plays silently.
    bool Open();
    void Close();
    bool isOpen() const;
    std::string deviceName() const;

    void Update(World& world);
    // Voices the device is playing or holding now.
    int voiceCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rl
