// [progress][Keys] the stored keys of the game.
#include "progress/Keys.h"

#include <gtest/gtest.h>

#include <set>

namespace rl {
namespace {

// Pins down the exact strings under which values are stored, since a changed key would leave
// values saved under the old one unread. Compound keys are compared with literals, achievement
// keys with the upper-cased UTF-8 of their names, and the fixed-key table is checked for
// duplicates, store and type.
TEST(KeysTest, FamiliesJoinTheirPiecesWithNothingBetween) {
    const std::pair<std::string, std::string_view> cases[] = {
        {Keys::Zbran(2), "Zbran2"},
        {Keys::StatWeapon(Keys::Zoom, "Zbran1"), "zoom_Zbran1"},
        {Keys::StatMin(Keys::Handling, "Zbran0"), "handling_min_Zbran0"},
        {Keys::StatMax(Keys::Firerate, "Zbran3"), "firerate_max_Zbran3"},
        {Keys::StatCenaNormal(Keys::Clipsize, "Zbran1"), "clipsize_cenaNormal_Zbran1"},
        {Keys::StatCenaGold(Keys::Reloading, "Zbran1"), "reloading_cenaGold_Zbran1"},
        {Keys::DokonceniNakupuCas(Keys::Zivoty1), "zivoty1_dokonceniNakupuCas"},
        {Keys::DokonceniNakupuCas(Keys::Zoom, "Zbran2"), "zoom_dokonceniNakupuCas_Zbran2"},
        {Keys::DokonceniNakupuHodnota(Keys::Breath), "breath_dokonceniNakupuHodnota"},
        {Keys::DokonceniNakupuHodnota(Keys::Zoom, "Zbran2"), "zoom_dokonceniNakupuHodnota_Zbran2"},
        {Keys::DokonceniNakupuPolozka(Keys::Support), "support_dokonceniNakupuPolozka"},
        {Keys::DokonceniNakupuPolozka(Keys::Zoom, "Zbran2"), "zoom_dokonceniNakupuPolozka_Zbran2"},
        {Keys::PocetKoupeni(Keys::ButtonZivoty1p), "pocetKoupeni_Button Zivoty 1p"},
        {Keys::MiseSplnena("Mise 12"), "Mise 12"},
        {Keys::EncryptionCheck(Keys::MenaGold), "menaGold_encryption_check"},
        {Keys::UsedKey(Keys::MenaGold), "menaGold_used_key"},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(KeysTest, AchievementKeysAreTheNameInUpperCaseCzechLettersIncluded) {
    // Letters are escaped as bytes because their case distance varies: á is C3 A1 and becomes C3
    // 81, 0x20 lower, while ř is C5 99 and becomes C5 98, one lower. Malformed input must pass
    // through unchanged without swallowing its neighbours: after the cut-off E2 98 the space stays
    // and the y still becomes Y.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Sniper 20", "SNIPER 20"},
        {"Zabij\xC3\xA1k", "ZABIJ\xC3\x81K"},                                                 // á
        {"\xC5\x99\xC3\xAD\xC5\xA1\xC5\xA5\xC4\x8D\xC5\xAF\xC5\xBE\xC4\x9B\xC5\x88\xC4\x8F",  // řísťčůžěňď
         "\xC5\x98\xC3\x8D\xC5\xA0\xC5\xA4\xC4\x8C\xC5\xAE\xC5\xBD\xC4\x9A\xC5\x87\xC4\x8E"},
        {"ALREADY UPPER \xC3\x9F \xE2\x98\x83", "ALREADY UPPER \xC3\x9F \xE2\x98\x83"},  // ß and ☃ kept
        {"\xC1\x81 x\xE2\x98 y\xC4", "\xC1\x81 X\xE2\x98 Y\xC4"},  // an overlong A, cut-off sequences kept
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(Keys::Achievement(name), expected) << name;
}

TEST(KeysTest, FixedKeysAreListedOnceAndFound) {
    std::set<std::string_view> names;
    // insert() reports false in second for a name already in the set, so a key listed twice fails
    // here with its name.
    for (const auto& entry : Keys::FixedKeys) EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    ASSERT_NE(Keys::FindFixed("menaGold"), nullptr);
    EXPECT_EQ(Keys::FindFixed("menaGold")->store, Keys::KeyStore::Protected);
    EXPECT_EQ(Keys::FindFixed("nastaveniCitlivost")->store, Keys::KeyStore::Plain);
    EXPECT_EQ(Keys::FindFixed("freeGold")->type, Keys::KeyType::String);
    // Keys built from a family and a weapon are not in the fixed table, so looking one up gives
    // null.
    EXPECT_EQ(Keys::FindFixed("zoom_Zbran1"), nullptr);
}

}  // namespace
}  // namespace rl
