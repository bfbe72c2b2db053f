#include "platform/backend/openal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace rl {
namespace {
constexpr std::size_t kMaxSources = 128;

// The sound libraries print their probing of every driver to stderr; a missing device is reported
// once by us instead. ALSOFT_LOGLEVEL set keeps their lines.
ALCdevice* OpenQuietly() {
    if (std::getenv("ALSOFT_LOGLEVEL")) return alcOpenDevice(nullptr);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved < 0 || null < 0) {
        if (saved >= 0) close(saved);
        if (null >= 0) close(null);
        return alcOpenDevice(nullptr);
    }
    dup2(null, STDERR_FILENO);
    close(null);
    ALCdevice* d = alcOpenDevice(nullptr);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    return d;
}
}  // namespace

struct OpenAlOutput::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool floatFormat = false;
    bool directChannels = false;
    bool warnedSources = false;

    struct Buffer {
        std::weak_ptr<const SoundClip> clip;
        ALuint name = 0;
    };
    // Per clip: as made (index 0), and a mono clip doubled into two channels for plain sound (1).
    std::unordered_map<const SoundClip*, Buffer> buffers[2];
    std::vector<ALuint> deadBuffers;

    struct Voice {
        ALuint source = 0;
        SoundClipPtr clip;  // held while the device still plays it
        std::uint32_t seeks = 0;
        bool paused = false;
        bool seen = false;
        double remaining = 0;    // seconds of the clip left when the model last had it
        double drainUntil = -1;  // >= 0: the model is done with it; the device plays it to its end
    };
    double now = 0;  // seconds of updates (real time, from the World)
    std::unordered_map<std::uint64_t, Voice> voices;
    std::vector<ALuint> freeSources;
    std::size_t sourceCount = 0;

    ALuint BufferFor(const SoundClipPtr& clip, bool upmix) {
        auto& map = buffers[upmix ? 1 : 0];
        auto it = map.find(clip.get());
        if (it != map.end() && !it->second.clip.expired()) return it->second.name;
        if (it != map.end()) {
            // Another clip at a freed clip's address; the old buffer may still sit on a voice that
            // goes at the end of this update.
            deadBuffers.push_back(it->second.name);
            map.erase(it);
        }
        ALuint b = 0;
        alGenBuffers(1, &b);
        const bool stereo = clip->channels == 2 || upmix;
        std::vector<float> doubled;
        const std::vector<float>* samples = &clip->samples;
        if (upmix) {
            doubled.resize(clip->samples.size() * 2);
            for (std::size_t i = 0; i < clip->samples.size(); ++i)
                doubled[2 * i] = doubled[2 * i + 1] = clip->samples[i];
            samples = &doubled;
        }
        if (floatFormat) {
            const ALenum fmt = stereo ? alGetEnumValue("AL_FORMAT_STEREO_FLOAT32")
                                      : alGetEnumValue("AL_FORMAT_MONO_FLOAT32");
            alBufferData(b, fmt, samples->data(), static_cast<ALsizei>(samples->size() * sizeof(float)),
                         clip->frequency);
        } else {
            std::vector<std::int16_t> pcm(samples->size());
            for (std::size_t i = 0; i < pcm.size(); ++i)
                pcm[i] =
                    static_cast<std::int16_t>(std::lround(std::clamp((*samples)[i], -1.0f, 1.0f) * 32767.0f));
            alBufferData(b, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                         static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency);
        }
        map[clip.get()] = Buffer{clip, b};
        return b;
    }

    ALuint TakeSource() {
        if (!freeSources.empty()) {
            const ALuint s = freeSources.back();
            freeSources.pop_back();
            return s;
        }
        if (sourceCount >= kMaxSources) return 0;
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        ++sourceCount;
        return s;
    }

    void ReleaseSource(ALuint s) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
        freeSources.push_back(s);
    }

    void Sync(const SoundSource& src, const SoundVoice& v, bool main, const glm::vec3& relative,
              bool holdAll) {
        auto [it, isNew] = voices.try_emplace(v.id);
        Voice& al = it->second;
        al.seen = true;
        al.clip = v.clip;
        al.remaining = (v.clip->length() - v.position) / std::max(src.pitch(), 0.01f);
        const bool paused = v.paused || holdAll;
        if (isNew) {
            al.source = TakeSource();
            if (!al.source) {
                if (!warnedSources) Log::Warning("sound: too many sounds at once; some are not heard");
                warnedSources = true;
                return;
            }
            // Plain sound plays its channels straight to the speakers, a mono clip on both at its own
            // level (the 3D panner would spread a centred mono source and lose about 4.5 dB).
            // Positional sound goes through the panner. A voice keeps the way it started.
            const bool plain = src.spatialBlend() <= 0 && directChannels;
            alSourcei(al.source, AL_BUFFER,
                      static_cast<ALint>(BufferFor(v.clip, plain && v.clip->channels == 1)));
            alSourcei(al.source, AL_DIRECT_CHANNELS_SOFT, plain ? AL_TRUE : AL_FALSE);
            alSourcef(al.source, AL_SEC_OFFSET, static_cast<float>(v.position));
            al.seeks = v.seeks;
            al.paused = paused;
            if (!paused) alSourcePlay(al.source);
        }
        if (!al.source) return;
        alSourcei(al.source, AL_LOOPING, main && v.loop ? AL_TRUE : AL_FALSE);
        alSourcei(al.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(al.source, AL_GAIN, src.mute ? 0.0f : src.volume() * v.volumeScale);
        alSourcef(al.source, AL_PITCH, std::max(src.pitch(), 0.001f));
        alSourcef(al.source, AL_REFERENCE_DISTANCE, std::max(src.minDistance, 0.01f));
        alSourcef(al.source, AL_MAX_DISTANCE, std::max(src.maxDistance, src.minDistance));
        alSource3f(al.source, AL_POSITION, relative.x, relative.y, relative.z);
        if (!isNew && al.seeks != v.seeks) {
            al.seeks = v.seeks;
            alSourcef(al.source, AL_SEC_OFFSET, static_cast<float>(v.position));
        }
        if (!isNew && al.paused != paused) {
            al.paused = paused;
            if (paused)
                alSourcePause(al.source);
            else
                alSourcePlay(al.source);
        }
    }
};

OpenAlOutput::OpenAlOutput() : impl_(std::make_unique<Impl>()) {}
OpenAlOutput::~OpenAlOutput() {
    Close();
}

bool OpenAlOutput::Open() {
    Impl& m = *impl_;
    if (m.device) return true;
    m.device = OpenQuietly();
    if (!m.device) {
        Log::Warning("sound: no sound device; the game plays silently");
        return false;
    }
    // No effect sends: the game plays no reverb or other effects, and the mixer keeps the state of
    // every send on every voice it prepares.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    m.context = alcCreateContext(m.device, attributes);
    if (!m.context || !alcMakeContextCurrent(m.context)) {
        Log::Warning("sound: the sound device would not start; the game plays silently");
        if (m.context) alcDestroyContext(m.context);
        alcCloseDevice(m.device);
        m.context = nullptr;
        m.device = nullptr;
        return false;
    }
    m.floatFormat = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    m.directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Sources are placed relative to the listener, which stays at the origin facing -Z (OpenAL's
    // right-handed forward).
    alListener3f(AL_POSITION, 0, 0, 0);
    const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    return true;
}

void OpenAlOutput::Close() {
    Impl& m = *impl_;
    if (!m.device) return;
    for (auto& [id, v] : m.voices)
        if (v.source) m.ReleaseSource(v.source);
    m.voices.clear();
    for (ALuint s : m.freeSources) alDeleteSources(1, &s);
    m.freeSources.clear();
    m.sourceCount = 0;
    for (auto& map : m.buffers) {
        for (auto& [clip, b] : map) alDeleteBuffers(1, &b.name);
        map.clear();
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m.context);
    alcCloseDevice(m.device);
    m.context = nullptr;
    m.device = nullptr;
}

bool OpenAlOutput::isOpen() const {
    return impl_->device != nullptr;
}

std::string OpenAlOutput::deviceName() const {
    if (!impl_->device) return {};
    const ALCchar* n = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

int OpenAlOutput::voiceCount() const {
    return static_cast<int>(impl_->voices.size());
}

void OpenAlOutput::Update(World& world) {
    Impl& m = *impl_;
    if (!m.device) return;
    m.now += world.unscaledDeltaTime();
    for (auto& [id, v] : m.voices) v.seen = false;

    alListenerf(AL_GAIN, AudioMixer::Main()->masterGain() * std::max(AudioListener::volume, 0.0f));
    if (AudioSystem* sys = world.FindSystem<AudioSystem>()) {
        glm::vec3 listenerPos(0);
        glm::quat listenerRot(1, 0, 0, 0);
        if (AudioListener* l = sys->listener()) {
            listenerPos = l->transform().position();
            listenerRot = l->transform().rotation();
        }
        const glm::quat toListener = glm::conjugate(listenerRot);
        for (SoundSource* s : sys->sources()) {
            if (!s->mainVoice() && s->oneShots().empty()) continue;
            // In the listener's frame, scaled down by the blend towards plain sound; then into OpenAL's
            // right-handed axes (our +Z forward is its -Z).
            glm::vec3 rel = toListener * (s->transform().position() - listenerPos) * s->spatialBlend();
            rel.z = -rel.z;
            if (const SoundVoice* v = s->mainVoice()) m.Sync(*s, *v, true, rel, AudioListener::pause);
            for (const SoundVoice& v : s->oneShots()) m.Sync(*s, v, false, rel, AudioListener::pause);
        }
    }
    // A voice the model has let go: stopped (or its source gone) it goes at once; one that ran to its
    // end in the model plays out on the device, which may lag the frame clock by a little.
    constexpr double kPlayOut = 0.25;
    for (auto it = m.voices.begin(); it != m.voices.end();) {
        Impl::Voice& v = it->second;
        bool release = false;
        if (!v.seen && v.source) {
            if (v.drainUntil < 0 && v.remaining <= kPlayOut && !v.paused)
                v.drainUntil = m.now + kPlayOut + v.remaining;
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            release = v.drainUntil < 0 || state != AL_PLAYING || m.now > v.drainUntil;
        } else if (!v.seen) {
            release = true;
        }
        if (release) {
            if (v.source) m.ReleaseSource(v.source);
            it = m.voices.erase(it);
        } else {
            ++it;
        }
    }
    // Buffers of clips nobody holds any more (no voice holds them either: voices keep their clip).
    for (auto& map : m.buffers)
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.name);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    for (ALuint b : m.deadBuffers) alDeleteBuffers(1, &b);
    m.deadBuffers.clear();
}

}  // namespace rl
