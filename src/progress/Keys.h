#pragma once
// Every key the game stores, in one place: the fixed keys as constants, the key families as functions
// that build them. No other code spells a stored key by hand.
//
// Plain keys go through PreferenceStore, protected keys through EncryptedPrefs. Values in the comments
// are the first-launch values; "absent" is what a read of a missing key gives.
#include <array>
#include <string>
#include <string_view>

namespace rl::Keys {

// --- Plain store ---------------------------------------------------------------------------------------
inline constexpr std::string_view PrvniSpusteni =
    "prvniSpusteni";                                    // int: 1 once first-launch values are written
inline constexpr std::string_view Kvalita = "kvalita";  // int 0-2 (LOW, MEDIUM, HIGH); 2
inline constexpr std::string_view Music = "music";      // int: 1 = music on; 1
inline constexpr std::string_view NastaveniCitlivost = "nastaveniCitlivost";  // int 0-100; 50
inline constexpr std::string_view TutorialIndex =
    "tutorialIndex";  // int: running tutorial mission; -1 = done
inline constexpr std::string_view AutologinGPlus = "autologinGPlus";    // int: 1 = a sign-in once succeeded
inline constexpr std::string_view PrvniloginGPlus = "prvniloginGPlus";  // int: 1 = first auto sign-in tried
inline constexpr std::string_view NejdelsiVystrel =
    "nejdelsiVystrel";  // float: m of the longest kill; absent 0
// The controls for either hand and every eye (options panel); absent reads 0, the first choice.
inline constexpr std::string_view NastaveniLevaRuka = "nastaveniLevaRuka";  // int: 1 = the HUD mirrored
inline constexpr std::string_view NastaveniDech = "nastaveniDech";  // int: 0 = tap to toggle, 1 = hold
inline constexpr std::string_view NastaveniPaleta =
    "nastaveniPaleta";  // int: thermal palette, 0 = heat, 1 = colour-blind safe
inline constexpr std::string_view NastaveniText = "nastaveniText";  // int: text size, 0 = normal, 1 = large

// Companions of every protected key K: K + EncryptionCheckSuffix (string), K + UsedKeySuffix (int 0-4).
inline constexpr std::string_view EncryptionCheckSuffix = "_encryption_check";
inline constexpr std::string_view UsedKeySuffix = "_used_key";
std::string EncryptionCheck(std::string_view key);
std::string UsedKey(std::string_view key);

// --- Protected store, fixed keys -----------------------------------------------------------------------
inline constexpr std::string_view MenaNormalni = "menaNormalni";  // int: dog tags; 100
inline constexpr std::string_view MenaGold = "menaGold";          // int: gold; 5
inline constexpr std::string_view FreeGold =
    "freeGold";                                         // string: UTC Unix seconds of the next gift; "" = now
inline constexpr std::string_view Zivoty1 = "zivoty1";  // float 0-100: the sniper's health
inline constexpr std::string_view Zivoty2 = "zivoty2";  // float 0-100: the spotter's health
inline constexpr std::string_view Armor1 = "armor1";    // float: the sniper's armour; absent 0
inline constexpr std::string_view Armor2 = "armor2";    // float: the spotter's armour; absent 0
inline constexpr std::string_view Breath = "breath";    // float: seconds a full breath hold lasts
inline constexpr std::string_view Thermal = "thermal";  // float: seconds thermal vision needs to recharge
inline constexpr std::string_view Support = "support";  // float, whole numbers: support strikes in stock
inline constexpr std::string_view KdyPridatDalsiZivoty = "kdyPridatDalsiZivoty";  // string: local date-time
inline constexpr std::string_view PocetZabitych = "pocetZabitych";                // int: lifetime kills
inline constexpr std::string_view PocetZabitychHeadshotem = "pocetZabitychHeadshotem";  // int: head-hit kills
inline constexpr std::string_view PocetSplnenychMisi = "pocetSplnenychMisi";  // int: missions completed
inline constexpr std::string_view NastavenaZbran = "nastavenaZbran";  // int: index of the weapon in use

// The five statistics of the weapon in use (float), also the stat key bases S of the families below.
inline constexpr std::string_view Handling = "handling";
inline constexpr std::string_view Zoom = "zoom";
inline constexpr std::string_view Firerate = "firerate";
inline constexpr std::string_view Clipsize = "clipsize";
inline constexpr std::string_view Reloading = "reloading";
inline constexpr std::array<std::string_view, 5> StatBases = {Handling, Zoom, Firerate, Clipsize, Reloading};

// Upgrade-shop item names N that achievements count purchases of.
inline constexpr std::string_view ButtonZivoty1p = "Button Zivoty 1p";
inline constexpr std::string_view ButtonZivoty2p = "Button Zivoty 2p";
inline constexpr std::string_view ButtonArmor1p = "Button Armor 1p";
inline constexpr std::string_view ButtonArmor2p = "Button Armor 2p";
inline constexpr std::string_view ButtonBreath1p = "Button Breath 1p";
inline constexpr std::string_view ButtonThermal2p = "Button Thermal 2p";
inline constexpr std::string_view ButtonSupport2p = "Button Support 2p";

// --- Protected store, key families ---------------------------------------------------------------------
// W is a weapon's scene-object name, S a stat key base, I an upgrade-shop item's key base, N an upgrade-shop
// item's scene-object name.

// W = "Zbran" + index: the weapon's object name and its ownership key (int: 1 = owned).
std::string Zbran(int index);
// S + "_" + W (float): current value of stat S of weapon W.
std::string StatWeapon(std::string_view stat, std::string_view weapon);
// S + "_min_" + W, S + "_max_" + W (float): the range of stat S of weapon W.
std::string StatMin(std::string_view stat, std::string_view weapon);
std::string StatMax(std::string_view stat, std::string_view weapon);
// S + "_cenaNormal_" + W, S + "_cenaGold_" + W (int): base upgrade prices of stat S of weapon W.
std::string StatCenaNormal(std::string_view stat, std::string_view weapon);
std::string StatCenaGold(std::string_view stat, std::string_view weapon);
// A pending timed upgrade of item I, or of I's stat of weapon W: completion local date-time (string),
// value to write (float), key to receive it (string).
std::string DokonceniNakupuCas(std::string_view item);
std::string DokonceniNakupuCas(std::string_view item, std::string_view weapon);
std::string DokonceniNakupuHodnota(std::string_view item);
std::string DokonceniNakupuHodnota(std::string_view item, std::string_view weapon);
std::string DokonceniNakupuPolozka(std::string_view item);
std::string DokonceniNakupuPolozka(std::string_view item, std::string_view weapon);
// "pocetKoupeni_" + N (int): how many times upgrade-shop item N has been bought.
std::string PocetKoupeni(std::string_view itemName);
// A mission template's object name (int): 1 = that mission has been completed.
std::string MiseSplnena(std::string_view missionObjectName);
// "vlastniMise_" + the mission's name (int): 1 = that mission of the player's own missions.json has been
// completed.
std::string VlastniMiseSplnena(std::string_view missionName);
// An achievement's name in upper case (int): 1 = unlocked. Letters of ASCII, Latin-1 and Latin
// Extended-A (Czech included) are upper-cased; everything else is kept.
std::string Achievement(std::string_view name);

// --- The fixed keys as a table ---------------------------------------------------------------------------
enum class KeyStore { Plain, Protected };
enum class KeyType { Int, Float, String };
struct FixedKey {
    std::string_view name;
    KeyStore store;
    KeyType type;
};
inline constexpr std::array<FixedKey, 32> FixedKeys = {{
    {PrvniSpusteni, KeyStore::Plain, KeyType::Int},
    {Kvalita, KeyStore::Plain, KeyType::Int},
    {Music, KeyStore::Plain, KeyType::Int},
    {NastaveniCitlivost, KeyStore::Plain, KeyType::Int},
    {TutorialIndex, KeyStore::Plain, KeyType::Int},
    {AutologinGPlus, KeyStore::Plain, KeyType::Int},
    {PrvniloginGPlus, KeyStore::Plain, KeyType::Int},
    {NejdelsiVystrel, KeyStore::Plain, KeyType::Float},
    {NastaveniLevaRuka, KeyStore::Plain, KeyType::Int},
    {NastaveniDech, KeyStore::Plain, KeyType::Int},
    {NastaveniPaleta, KeyStore::Plain, KeyType::Int},
    {NastaveniText, KeyStore::Plain, KeyType::Int},
    {MenaNormalni, KeyStore::Protected, KeyType::Int},
    {MenaGold, KeyStore::Protected, KeyType::Int},
    {FreeGold, KeyStore::Protected, KeyType::String},
    {Zivoty1, KeyStore::Protected, KeyType::Float},
    {Zivoty2, KeyStore::Protected, KeyType::Float},
    {Armor1, KeyStore::Protected, KeyType::Float},
    {Armor2, KeyStore::Protected, KeyType::Float},
    {Breath, KeyStore::Protected, KeyType::Float},
    {Thermal, KeyStore::Protected, KeyType::Float},
    {Support, KeyStore::Protected, KeyType::Float},
    {KdyPridatDalsiZivoty, KeyStore::Protected, KeyType::String},
    {PocetZabitych, KeyStore::Protected, KeyType::Int},
    {PocetZabitychHeadshotem, KeyStore::Protected, KeyType::Int},
    {PocetSplnenychMisi, KeyStore::Protected, KeyType::Int},
    {NastavenaZbran, KeyStore::Protected, KeyType::Int},
    {Handling, KeyStore::Protected, KeyType::Float},
    {Zoom, KeyStore::Protected, KeyType::Float},
    {Firerate, KeyStore::Protected, KeyType::Float},
    {Clipsize, KeyStore::Protected, KeyType::Float},
    {Reloading, KeyStore::Protected, KeyType::Float},
}};
// The entry of a fixed key; nullptr for any other key.
const FixedKey* FindFixed(std::string_view key);

}  // namespace rl::Keys
