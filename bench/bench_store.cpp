// Cost of the preference stores on a real file: protected reads and writes, a batch of protected writes,
// and the plain store beside them.
//
// Goals: a protected read under 1 us; a protected write under 50 us; a batch of 10 protected writes under
// 200 us.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"

namespace {

using rl::EncryptedPrefs;
using rl::PreferenceStore;

// A store file in a fresh folder of the system temp folder (on disk, not in memory), removed at exit.
class BenchStore {
public:
    BenchStore()
        : folder_(std::filesystem::temp_directory_path() /
                  ("ridgeline-bench-store-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        if (!PreferenceStore::Open(folder_).Ok()) std::abort();
        for (int i = 0; i < 200; ++i)
            EncryptedPrefs::SetInt("filler" + std::to_string(i), i);  // a lived-in store
    }
    ~BenchStore() {
        PreferenceStore::Close();
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

void EnsureStore() {
    static BenchStore store;
}

void BM_ProtectedReadInt(benchmark::State& state) {
    EnsureStore();
    EncryptedPrefs::SetInt(rl::Keys::MenaNormalni, 12345);
    for (auto _ : state) benchmark::DoNotOptimize(EncryptedPrefs::GetInt(rl::Keys::MenaNormalni));
}
BENCHMARK(BM_ProtectedReadInt);

void BM_ProtectedReadFloat(benchmark::State& state) {
    EnsureStore();
    const std::string key = rl::Keys::StatWeapon(rl::Keys::Reloading, "Zbran3");
    EncryptedPrefs::SetFloat(key, 87.125f);
    for (auto _ : state) benchmark::DoNotOptimize(EncryptedPrefs::GetFloat(key));
}
BENCHMARK(BM_ProtectedReadFloat);

void BM_ProtectedWrite(benchmark::State& state) {
    EnsureStore();
    int value = 0;
    for (auto _ : state) EncryptedPrefs::SetInt(rl::Keys::MenaNormalni, ++value);
}
BENCHMARK(BM_ProtectedWrite);

// The shape of the end-of-mission payout: several protected values written together.
void BM_ProtectedBatchOf10(benchmark::State& state) {
    EnsureStore();
    std::string keys[10];
    for (int i = 0; i < 10; ++i) keys[i] = "payout" + std::to_string(i);
    int value = 0;
    for (auto _ : state) {
        PreferenceStore::Batch batch;
        ++value;
        for (int i = 0; i < 5; ++i) EncryptedPrefs::SetInt(keys[i], value);
        for (int i = 5; i < 10; ++i) EncryptedPrefs::SetFloat(keys[i], static_cast<float>(value) * 0.5f);
    }
}
BENCHMARK(BM_ProtectedBatchOf10);

void BM_PlainRead(benchmark::State& state) {
    EnsureStore();
    PreferenceStore::SetInt(rl::Keys::Kvalita, 2);
    for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::GetInt(rl::Keys::Kvalita));
}
BENCHMARK(BM_PlainRead);

void BM_PlainWrite(benchmark::State& state) {
    EnsureStore();
    int value = 0;
    for (auto _ : state) PreferenceStore::SetInt(rl::Keys::NastaveniCitlivost, ++value % 101);
}
BENCHMARK(BM_PlainWrite);

void BM_Md5OfACheckText(benchmark::State& state) {
    const std::string text = "menaNormalni_int_abcdefghijklmnopqrstuvwxyzABCDEFGHIJK_abcdefgh_12345";
    for (auto _ : state) benchmark::DoNotOptimize(EncryptedPrefs::Md5(text));
}
BENCHMARK(BM_Md5OfACheckText);

}  // namespace
