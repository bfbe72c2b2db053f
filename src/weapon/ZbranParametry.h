#pragma once
// One weapon's description, on the weapon's object in the menu scene. The object is named "Zbran" + the
// weapon's index in the weapon shop's list ("Zbran0" ...); that name is the weapon's key W in the store.
//
// When created (each time the menu scene loads) it reads whether the player owns the weapon and publishes
// its ranges and upgrade prices to the protected store, stat by stat (handling, zoom, fire rate, clip
// size, reloading), each as S + "_min_" + W, S + "_max_" + W (float), S + "_cenaNormal_" + W and
// S + "_cenaGold_" + W (int), where the upgrade shop reads them. The values are overwritten every time,
// so a change of the data reaches the shop at the next load. The level never sees this component: it
// reads the five current-weapon keys that the menu keeps up to date.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"
#include "progress/Keys.h"

namespace rl {

class ZbranParametry : public Component {
public:
    bool koupena = false;     // the player owns this weapon; set only by AktualizujKoupeniZbrane
    int cenaGold = 0;         // price of the weapon in gold; 0 = no gold price
    std::string jmenoZbrane;  // display name in the weapon shop
    SpritePtr ikonkaZbrane;   // icon in the weapon shop
    std::string encryptedPrefsHandling{Keys::Handling};  // key base S of handling (larger is better)
    float minHodnotaHandling = 0;
    float maxHodnotaHandling = 0;
    int cenaNormalHandling = 0;                  // base upgrade price in dog tags
    int cenaGoldHandling = 0;                    // base upgrade price in gold
    std::string encryptedPrefsZoom{Keys::Zoom};  // magnification (larger is better)
    float minHodnotaZoom = 0;
    float maxHodnotaZoom = 0;
    int cenaNormalZoom = 0;
    int cenaGoldZoom = 0;
    std::string encryptedPrefsFirerate{Keys::Firerate};  // s between two shots (smaller is better)
    float minHodnotaFirerate = 0;
    float maxHodnotaFirerate = 0;
    int cenaNormalFirerate = 0;
    int cenaGoldFirerate = 0;
    std::string encryptedPrefsClipSize{Keys::Clipsize};  // rounds (larger is better)
    float minHodnotaClipSize = 0;
    float maxHodnotaClipSize = 0;
    int cenaNormalClipSize = 0;
    int cenaGoldClipSize = 0;
    std::string encryptedPrefsReloading{Keys::Reloading};  // s to reload (smaller is better)
    float minHodnotaReloading = 0;
    float maxHodnotaReloading = 0;
    int cenaNormalReloading = 0;
    int cenaGoldReloading = 0;

    // One statistic of this weapon, as the shop reads it.
    struct Stat {
        std::string_view encryptedPrefs;  // the key base S
        float minHodnota;
        float maxHodnota;
        int cenaNormal;
        int cenaGold;
        bool vetsiHodnotaJeLepsi;  // which end of the range is better
    };
    // The five statistics in the order handling, zoom, fire rate, clip size, reloading. The views point
    // into this component.
    std::array<Stat, 5> Staty() const;

    // AktualizujKoupeniZbrane, then publishes the ranges and prices (one store transaction).
    void OnCreate() override;

    // koupena = (the protected int under the object's name equals 1); anything else, a missing key
    // included, means not owned.
    void AktualizujKoupeniZbrane();
};

}  // namespace rl
