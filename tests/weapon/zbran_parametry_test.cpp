// [weapon][ZbranParametry] a weapon publishes its ranges and prices when created and reads whether it is
// owned.
#include "weapon/ZbranParametry.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/PrvniSpusteni.h"

namespace {

using rl::EncryptedPrefs;
using rl::ZbranParametry;

// Gives a test its own preference store in memory, so nothing written by one is read by the next.
// The world w exists before SetUp opens the store and after TearDown closes it, so weapons, which
// use the store on creation, have to be made inside the test body.
class ZbranParametryTest : public ::testing::Test {
protected:
    void SetUp() override { rl::PreferenceStore::OpenInMemory(); }
    void TearDown() override { rl::PreferenceStore::Close(); }

    // A weapon object, created (and so published) after its fields are set, as in a scene built from data.
    ZbranParametry* Zbran(const std::string& jmeno, const std::function<void(ZbranParametry&)>& nastav) {
        // Filled in by the callback, which has to run before Instantiate returns; the captured
        // references to locals rely on that. The fields are set right after the component is
        // added, so what gets published are these values and not the defaults.
        ZbranParametry* z = nullptr;
        w.Instantiate(rl::ObjectTemplate{jmeno, [&](rl::SceneObject& o) {
                                             z = o.AddComponent<ZbranParametry>();
                                             nastav(*z);
                                         }});
        return z;
    }
    // The ten prices all differ, so a checked key that holds another stat's price fails. For fire
    // rate and reloading the larger number is the worse one, being a time.
    static void Sokol(ZbranParametry& z) {
        z.minHodnotaHandling = 0.5f, z.maxHodnotaHandling = 2, z.cenaNormalHandling = 250,
        z.cenaGoldHandling = 5;
        z.minHodnotaZoom = 3, z.maxHodnotaZoom = 8, z.cenaNormalZoom = 300, z.cenaGoldZoom = 6;
        z.minHodnotaFirerate = 0.6f, z.maxHodnotaFirerate = 1.3f, z.cenaNormalFirerate = 260,
        z.cenaGoldFirerate = 7;
        z.minHodnotaClipSize = 5, z.maxHodnotaClipSize = 10, z.cenaNormalClipSize = 240,
        z.cenaGoldClipSize = 8;
        z.minHodnotaReloading = 1.5f, z.maxHodnotaReloading = 3, z.cenaNormalReloading = 230,
        z.cenaGoldReloading = 9;
    }

    rl::World w;
};

TEST_F(ZbranParametryTest, PublishesRangesAndPricesUnderTheWeaponsName) {
    Zbran("Zbran1", Sokol);
    struct Klic {
        std::string klic;
        float hodnota;
    };
    const Klic floats[] = {
        {"handling_min_Zbran1", 0.5f}, {"handling_max_Zbran1", 2},    {"zoom_min_Zbran1", 3},
        {"zoom_max_Zbran1", 8},        {"firerate_min_Zbran1", 0.6f}, {"firerate_max_Zbran1", 1.3f},
        {"clipsize_min_Zbran1", 5},    {"clipsize_max_Zbran1", 10},   {"reloading_min_Zbran1", 1.5f},
        {"reloading_max_Zbran1", 3},
    };
    for (const Klic& k : floats) {
        EXPECT_EQ(rl::PreferenceStore::TypeOf(k.klic), rl::PreferenceStore::Type::Float) << k.klic;
        // Compared without a tolerance: 0.6 and 1.3 have no exact float form, and still have to
        // come back from the encrypted store unchanged to the last bit.
        EXPECT_EQ(EncryptedPrefs::GetFloat(k.klic), k.hodnota) << k.klic;
    }
    const std::pair<const char*, int> ints[] = {
        {"handling_cenaNormal_Zbran1", 250},  {"handling_cenaGold_Zbran1", 5},
        {"zoom_cenaNormal_Zbran1", 300},      {"zoom_cenaGold_Zbran1", 6},
        {"firerate_cenaGold_Zbran1", 7},      {"clipsize_cenaGold_Zbran1", 8},
        {"reloading_cenaNormal_Zbran1", 230}, {"reloading_cenaGold_Zbran1", 9},
    };
    for (auto [klic, hodnota] : ints) {
        EXPECT_EQ(rl::PreferenceStore::TypeOf(klic), rl::PreferenceStore::Type::Int) << klic;
        EXPECT_EQ(EncryptedPrefs::GetInt(klic), hodnota) << klic;
    }
}

// The maximum goes from the stored 6 to 9, as the weapon's data rules over the ranges, while the
// current value under zoom_Zbran1 stays at 4.5.
TEST_F(ZbranParametryTest, EveryLoadRewritesTheRangesButNotTheCurrentValues) {
    EncryptedPrefs::SetFloat("zoom_max_Zbran1", 6);
    EncryptedPrefs::SetFloat("zoom_Zbran1", 4.5f);
    Zbran("Zbran1", [](ZbranParametry& z) {
        Sokol(z);
        z.maxHodnotaZoom = 9;  // changed in the data
    });
    EXPECT_EQ(EncryptedPrefs::GetFloat("zoom_max_Zbran1"), 9);
    EXPECT_EQ(EncryptedPrefs::GetFloat("zoom_Zbran1"), 4.5f);
}

TEST_F(ZbranParametryTest, OwnedOnlyWhenTheNameKeyHoldsOne) {
    struct Case {
        const char* name;
        std::function<void()> zapis;
        bool koupena;
    };
    // The last case writes a 1 past EncryptedPrefs, straight into the store, and so must not count
    // as owned though the number is right.
    const Case cases[] = {
        {"1", [] { EncryptedPrefs::SetInt("Zbran1", 1); }, true},
        {"2", [] { EncryptedPrefs::SetInt("Zbran1", 2); }, false},
        {"nothing", [] {}, false},
        {"1 without its check", [] { rl::PreferenceStore::SetInt("Zbran1", 1); }, false},
    };
    for (const Case& c : cases) {
        rl::PreferenceStore::DeleteAll();
        c.zapis();
        EXPECT_EQ(Zbran("Zbran1", Sokol)->koupena, c.koupena) << c.name;
    }

    // Refreshed on request, as after a purchase.
    rl::PreferenceStore::DeleteAll();
    ZbranParametry* z = Zbran("Zbran1", Sokol);
    EXPECT_FALSE(z->koupena);
    EncryptedPrefs::SetInt("Zbran1", 1);
    // koupena is a copy read at creation, so the new 1 does not show until AktualizujKoupeniZbrane
    // reads the key again.
    EXPECT_FALSE(z->koupena);
    z->AktualizujKoupeniZbrane();
    EXPECT_TRUE(z->koupena);
}

TEST_F(ZbranParametryTest, FirstLaunchStartsAtTheWorseEndOfEachRange) {
    ZbranParametry* prvni = Zbran("Zbran0", [](ZbranParametry& z) {
        Sokol(z);
        z.minHodnotaFirerate = 0.5f;
        z.maxHodnotaFirerate = 1.2f;
    });
    rl::PrvniSpusteni* spusteni = w.CreateObject("PrvniSpusteni")->AddComponent<rl::PrvniSpusteni>();
    // The weapon is created first and so has published its ranges before Proved runs. Proved takes
    // the larger end for fire rate and reloading, 1.2 and 3, and the smaller for handling, 0.5;
    // the fire rate is checked both under the weapon's name and as the stat in use.
    spusteni->zbranParametry.emplace_back(prvni);
    spusteni->Proved();
    EXPECT_EQ(EncryptedPrefs::GetFloat("firerate_Zbran0"), 1.2f);  // the slowest
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Firerate), 1.2f);
    EXPECT_EQ(EncryptedPrefs::GetFloat("handling_Zbran0"), 0.5f);
    EXPECT_EQ(EncryptedPrefs::GetFloat(rl::Keys::Reloading), 3);
    // Needed because koupena was read before Proved made the weapon owned.
    prvni->AktualizujKoupeniZbrane();
    EXPECT_TRUE(prvni->koupena);
}

}  // namespace
