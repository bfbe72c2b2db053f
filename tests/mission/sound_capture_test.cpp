// [mission][Sound][OpenAL] The sound of the place as it reaches the speakers: the real level played in
// real time through OpenAL Soft's wave writer in a child process (its driver settings must be in the
// environment before OpenAL starts), the capture then read back. A calm mission and a windy one: the
// wind's bed from the first second and louder in the wind; the shot and the hills' echo after it; a
// near impact and a far one, the far one later and softer; an enemy's fire from its side; a far call.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "enemies/Enemy.h"
#include "mission/ZvukyKrajiny.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/SoundSource.h"
#include "platform/backend/openal/OpenAlOutput.h"
#include "platform/render/Camera.h"
#include "support/LevelFixture.h"
#include "weapon/Strileni.h"

extern char** environ;

namespace rltest {
namespace {

constexpr const char* kChildVar = "RIDGELINE_PLACE_CHILD";  // the wind strength of the child's mission
constexpr const char* kMarksVar = "RIDGELINE_PLACE_MARKS";  // where the child writes when it did what

// Runs this test program again with one test and extra environment; returns its exit status.
int RunChild(const std::string& test, const std::vector<std::string>& env) {
    std::vector<std::string> strings = env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        bool overridden = false;
        for (const std::string& mine : env)
            overridden = overridden || kv.rfind(mine.substr(0, mine.find('=') + 1), 0) == 0;
        if (!overridden) strings.push_back(kv);
    }
    std::vector<char*> envp;
    for (std::string& s : strings) envp.push_back(s.data());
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

// A WAV file: its rate and the RMS of each channel in windows of 20 ms (PCM 16 or float 32).
struct Capture {
    int rate = 0;
    std::vector<float> left, right;  // RMS per window
    static constexpr float kWindow = 0.02f;

    bool Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto u16 = [&](std::size_t o) {
            return static_cast<unsigned>(static_cast<unsigned char>(b[o]) |
                                         (static_cast<unsigned char>(b[o + 1]) << 8));
        };
        auto u32 = [&](std::size_t o) { return u16(o) | (u16(o + 2) << 16); };
        if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return false;
        unsigned format = 0, bits = 0, channels = 0;
        for (std::size_t o = 12; o + 8 <= b.size();) {
            const unsigned len = u32(o + 4);
            if (std::memcmp(b.data() + o, "fmt ", 4) == 0) {
                format = u16(o + 8);
                channels = u16(o + 10);
                rate = static_cast<int>(u32(o + 12));
                bits = u16(o + 22);
                if (format == 0xFFFE) format = u16(o + 32);
            } else if (std::memcmp(b.data() + o, "data", 4) == 0) {
                const std::size_t end = std::min<std::size_t>(b.size(), o + 8 + (len ? len : b.size()));
                const std::size_t frame = channels * bits / 8,
                                  window = static_cast<std::size_t>(rate * kWindow);
                if (channels == 0 || window == 0) return false;
                auto sample = [&](std::size_t p) -> float {
                    if (format == 3 && bits == 32) {
                        const std::uint32_t v = u32(p);
                        float f;
                        std::memcpy(&f, &v, 4);
                        return f;
                    }
                    return static_cast<float>(static_cast<std::int16_t>(u16(p))) / 32768.0f;
                };
                if (!((format == 3 && bits == 32) || (format == 1 && bits == 16))) return false;
                double l = 0, r = 0;
                std::size_t n = 0;
                for (std::size_t p = o + 8; p + frame <= end; p += frame) {
                    const float a = sample(p), c = sample(p + frame - bits / 8);
                    l += double(a) * a;
                    r += double(c) * c;
                    if (++n == window) {
                        left.push_back(static_cast<float>(std::sqrt(l / double(n))));
                        right.push_back(static_cast<float>(std::sqrt(r / double(n))));
                        l = r = 0;
                        n = 0;
                    }
                }
                return true;
            }
            o += 8 + len + (len & 1);
        }
        return false;
    }
    // The louder channel's RMS over [from, to) seconds, as one level.
    float Level(double from, double to) const {
        const auto a = static_cast<std::size_t>(std::max(0.0, from / kWindow));
        const auto z = std::min(left.size(), static_cast<std::size_t>(std::max(0.0, to / kWindow)));
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t i = a; i < z; ++i, ++n)
            sum += double(std::max(left[i], right[i])) * std::max(left[i], right[i]);
        return n ? static_cast<float>(std::sqrt(sum / double(n))) : 0.0f;
    }
    float Side(double from, double to, bool rightSide) const {
        const auto a = static_cast<std::size_t>(from / kWindow);
        const auto z = std::min(left.size(), static_cast<std::size_t>(to / kWindow));
        double sum = 0;
        for (std::size_t i = a; i < z; ++i) sum += rightSide ? right[i] : left[i];
        return static_cast<float>(sum);
    }
    // The time of the loudest window in [from, to).
    double Peak(double from, double to) const {
        std::size_t best = static_cast<std::size_t>(from / kWindow);
        for (std::size_t i = best; i < std::min(left.size(), static_cast<std::size_t>(to / kWindow)); ++i)
            if (std::max(left[i], right[i]) > std::max(left[best], right[best])) best = i;
        return static_cast<double>(best) * kWindow;
    }
    double seconds() const { return static_cast<double>(left.size()) * kWindow; }
};

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("ridgeline-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// ---- the child's side: disabled, so that only the test below runs it (in a child process)

class SoundCaptureChild : public LevelFixture {
protected:
    using Clock = std::chrono::steady_clock;
    // Steps the world in real time, the output following, for `seconds`.
    void Play(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
            const auto now = Clock::now();
            world_->Step(std::chrono::duration<float>(now - last_).count());
            last_ = now;
            out_.Update(*world_);
        }
    }
    void Mark(const std::string& what) {
        marks_ << what << " " << std::chrono::duration<double>(Clock::now() - start_).count() << "\n";
    }
    rl::OpenAlOutput out_;
    Clock::time_point start_, last_;
    std::ofstream marks_;
};

TEST_F(SoundCaptureChild, DISABLED_PlayThePlace) {
    const char* wind = std::getenv(kChildVar);
    if (!wind) GTEST_SKIP() << "run by SoundCapture.ThePlaceIsHeard";
    OpenLevel(
        nlohmann::json{{"ukolMise", "ZabijVsechny"}, {"silaVetru", std::atof(wind)}, {"jakCastoMenitVitr", 5}}
            .dump(),
        R"({"pocetSpawnu": 1, "jakCastoMenimChovani": 0})");
    rl::SceneObject& hrac = player();
    auto* krajina = hrac.GetComponent<rl::ZvukyKrajiny>();
    ASSERT_NE(krajina, nullptr);
    krajina->CancelInvoke();  // the far calls come when this test says
    marks_.open(std::getenv(kMarksVar));
    ASSERT_TRUE(out_.Open());
    start_ = last_ = Clock::now();
    Mark("start");
    Play(1.5);
    if (std::atof(wind) > 0) {
        const glm::vec3 ear = world_->FindObjectOfType<rl::AudioListener>()->transform().position();
        const rl::Transform& view = rl::Camera::main()->transform();
        auto* strileni = hrac.GetComponent<rl::Strileni>();
        Mark("shot");
        hrac.GetComponent<rl::SoundSource>()->PlayOneShot(
            strileni->zvukVystrel);  // as the ordinary shot does
        Play(3.0);
        Mark("near");
        rl::Instantiate(strileni->kulkaOdraz, ear + view.forward() * 30.0f);
        Play(1.5);
        Mark("far");
        rl::Instantiate(strileni->kulkaOdraz, ear + view.forward() * 300.0f);
        Play(2.8);
        rl::Enemy* enemy = enemies().front();
        enemy->transform().SetPosition(ear + view.right() * 120.0f);
        Mark("attack");
        enemy->utoc = true;
        enemy->muzuNastavitChovani = true;
        Play(1.2);
        enemy->CancelInvoke();
        if (enemy->au) enemy->au->Stop();
        Play(0.8);
        Mark("call");
        krajina->ZvukOkoliInvoke();
        krajina->CancelInvoke();
        Play(2.0);
    }
    Mark("end");
    out_.Close();
}

// ---- the test

std::map<std::string, double> ReadMarks(const std::string& path) {
    std::map<std::string, double> out;
    std::ifstream in(path);
    std::string what;
    double at = 0;
    while (in >> what >> at) out[what] = at;
    return out;
}

struct Recording {
    Capture capture;
    std::map<std::string, double> marks;
};

Recording Record(float wind) {
    Recording r;
    const std::string tag = std::to_string(static_cast<int>(wind * 10));
    const std::string wav = TempPath("place" + tag + ".wav"), conf = TempPath("place" + tag + ".conf"),
                      marks = TempPath("place" + tag + ".marks");
    std::ofstream(conf) << "[general]\nfrequency = 44100\n[wave]\nfile = " << wav << "\n";
    const int rc =
        RunChild("SoundCaptureChild.DISABLED_PlayThePlace",
                 {std::string(kChildVar) + "=" + std::to_string(wind), std::string(kMarksVar) + "=" + marks,
                  "ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf});
    EXPECT_EQ(rc, 0) << "the child that plays the level failed";
    EXPECT_TRUE(r.capture.Read(wav)) << wav;
    r.marks = ReadMarks(marks);
    for (const std::string& f : {wav, conf, marks}) std::filesystem::remove(f);
    return r;
}

TEST(SoundCapture, ThePlaceIsHeard) {
    const Recording calm = Record(0), windy = Record(1.5f);
    ASSERT_TRUE(calm.marks.count("end") && windy.marks.count("end"));
    ASSERT_EQ(windy.capture.rate, 44100);
    const Capture& w = windy.capture;
    auto at = [&](const std::string& what) { return windy.marks.at(what); };

    // The bed: heard from the first second, and louder in the wind.
    const float still = calm.capture.Level(0.2, 1.4), breeze = w.Level(0.2, 1.4);
    EXPECT_GT(still, 0.003f) << "a calm mission is silent";
    EXPECT_GT(breeze, 1.4f * still) << "the wind does not raise the bed";
    const float bed = breeze;

    // The shot, then the hills: the near ridge's echo ~0.8 s after it, a dip between.
    const double shot = w.Peak(at("shot"), at("shot") + 0.3);
    EXPECT_LT(shot - at("shot"), 0.15);
    const float report = w.Level(shot, shot + 0.06), dip = w.Level(shot + 0.6, shot + 0.72);
    const float echo = w.Level(shot + 0.78, shot + 0.98);
    EXPECT_GT(echo, 1.5f * dip) << "no echo after the shot: " << echo << " after a dip of " << dip;
    EXPECT_LT(echo, 0.6f * report) << "the echo is as loud as the shot";
    EXPECT_GT(echo, 1.2f * bed);

    // Impacts: heard after the bullet's flight and the sound's way back; the far one softer.
    const auto travel = [](float d) {
        return d / rl::ZvukyKrajiny::kRychlostStrely + d / rl::ZvukyKrajiny::kRychlostZvuku;
    };
    const double near = w.Peak(at("near"), at("near") + 1.0), far = w.Peak(at("far") + 0.4, at("far") + 2.5);
    EXPECT_NEAR(near - at("near"), travel(30), 0.12);
    EXPECT_NEAR(far - at("far"), travel(300), 0.15);
    const float nearLevel = w.Level(near - 0.02, near + 0.1), farLevel = w.Level(far - 0.02, far + 0.1);
    EXPECT_LT(farLevel, 0.7f * nearLevel) << "the far impact is as loud as the near one";
    EXPECT_GT(farLevel, 1.3f * bed) << "the far impact is lost in the wind";
    EXPECT_LT(w.Level(at("far") + 0.1, at("far") + travel(300) - 0.2), 0.7f * farLevel)
        << "heard before it could be";

    // The enemy to the right opens fire: heard at once, from the right.
    const float fire = w.Level(at("attack"), at("attack") + 1.1);
    EXPECT_GT(fire, 1.5f * bed) << "the attack is not heard";
    EXPECT_GT(w.Peak(at("attack"), at("attack") + 1.1) - at("attack"), -0.01);
    EXPECT_LT(w.Peak(at("attack"), at("attack") + 1.1) - at("attack"), 0.7);
    EXPECT_GT(w.Side(at("attack"), at("attack") + 1.1, true),
              1.3f * w.Side(at("attack"), at("attack") + 1.1, false))
        << "not from the enemy's side";

    // A far call from across the valley.
    EXPECT_GT(w.Level(at("call"), at("call") + 1.4), 1.2f * bed) << "the call is not heard";
}

}  // namespace
}  // namespace rltest
