// [progress][EncryptedPrefs] protected values survive the process being killed at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTestSupport.h"
#include "progress/EncryptedPrefs.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

// The writer writes sequence numbers s = 0, 1, 2, ... in order, s into key s % kKeyCount (even keys ints,
// odd keys floats, offset so that no written value equals the default 0). Every write is committed when
// it returns, so after a kill the store must hold the state after some prefix of the sequence: with M the
// highest number held, key i holds the last s <= M with s % kKeyCount == i, and no key reads as the default
// once it has been written.
constexpr int kKeyCount = 8;
constexpr int kOffset = 1000;

std::string KeyName(int i) {
    return (i % 2 == 0 ? "crashInt" : "crashFloat") + std::to_string(i);
}

void WriteNumber(int s) {
    const int i = s % kKeyCount;
    if (i % 2 == 0) {
        EncryptedPrefs::SetInt(KeyName(i), s + kOffset);
    } else {
        EncryptedPrefs::SetFloat(KeyName(i), static_cast<float>(s) + (kOffset + 0.5f));  // exact below 2^22
    }
}

// The number key i holds, or -1 when it reads as the default.
int Held(int i) {
    if (i % 2 == 0) {
        const int v = EncryptedPrefs::GetInt(KeyName(i));
        return v == 0 ? -1 : v - kOffset;
    }
    const float v = EncryptedPrefs::GetFloat(KeyName(i));
    return v == 0 ? -1 : static_cast<int>(v - (kOffset + 0.5f));
}

int Highest() {
    int m = -1;
    for (int i = 0; i < kKeyCount; ++i) m = std::max(m, Held(i));
    return m;
}

// Opens the store and writes on until killed: single writes and batches of three.
void Writer(const fs::path& folder, const test::ChildProcess::Ready& ready) {
    if (!PreferenceStore::Open(folder).Ok()) return;
    int next = Highest() + 1;
    ready();
    for (;;) {
        if (Random::Range(0, 4) == 0) {
            PreferenceStore::Batch batch;
            for (int k = 0; k < 3; ++k) WriteNumber(next++);
        } else {
            WriteNumber(next++);
        }
    }
}

TEST(EncryptedPrefsCrashTest, EveryKeyKeepsItsPreviousOrItsNewValueWhenTheWriterIsKilled) {
    PreferenceStore::Close();
    Random::ClearQueues();
    ASSERT_EQ(EncryptedPrefs::LoadSettings(fs::path(RIDGELINE_SOURCE_DIR) / "data" / "settings.json"), "");
    EncryptedPrefs::Md5("");  // libcrypto set up once here, not in every writer
    test::TempFolder folder;
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, 10000);
    int previous = -1;

    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        test::ChildProcess writer(
            [&](const test::ChildProcess::Ready& ready) { Writer(folder.Path(), ready); });
        ASSERT_TRUE(writer.Started());
        // Most kills land while writing; every fifth may land while the writer is still opening the store.
        if (round % 5 != 0) {
            ASSERT_TRUE(writer.WaitUntilReady()) << "the writer could not open the store";
        }
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        const int status = writer.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        LogCapture log;
        const auto opened = PreferenceStore::Open(folder.Path());
        ASSERT_TRUE(opened.Ok()) << opened.message;
        const int m = Highest();
        ASSERT_GE(m, previous) << "a committed write was lost";
        for (int i = 0; i < kKeyCount; ++i) {
            const int expected = m < i ? -1 : m - ((m - i) % kKeyCount);
            ASSERT_EQ(Held(i), expected) << KeyName(i) << " with highest " << m;
        }
        for (const LogLine& line : log.Lines()) ASSERT_NE(line.level, LogLevel::Error) << line.text;
        PreferenceStore::Close();
        previous = m;
    }
    EXPECT_GT(previous, 200) << "the writers wrote little; the kills tested little";
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    EncryptedPrefs::ForgetSettingsForTests();
}

}  // namespace
}  // namespace rl
