/*
 * Turns the shop data into a small object tree: the weapons become children of the root first,
 * then the four upgrade items, whose entries are applied with a lookup over those weapons.
 */
#include "content/FirstLaunch.h"

#include "content/GameData.h"
#include "platform/core/World.h"
#include "progress/Keys.h"
#include "progress/PrvniSpusteni.h"
#include "progress/ShopData.h"
#include "progress/ShopObecny.h"
#include "weapon/ZbranParametry.h"

namespace rl {

// The template's lambda holds `data` by reference, so the template must not outlive this call.
PrvniSpusteni* MakePrvniSpusteni(const GameData& data, SceneObject* parent) {
    // Made as a template, so that the items' and weapons' fields are set before they are created.
    const ObjectTemplate tmpl{
        "PrvniSpusteni", [&data](SceneObject& root) {
            auto* prvni = root.AddComponent<PrvniSpusteni>();
            // The weapons must come before the items, as the lookup below searches this list.
            for (const ShopDataEntry& w : data.shop.zbrane) {
                auto* zbran = CreateObject(w.name, &root)->AddComponent<ZbranParametry>();
                ApplyWeaponEntry(w.fields, *zbran);
                prvni->zbranParametry.emplace_back(zbran);
            }
            // Matches on the object's name, which is the entry's name; with duplicates the first
            // wins, and an unknown name gives null.
            auto weapon = [prvni](std::string_view name) -> ZbranParametry* {
                for (const auto& z : prvni->zbranParametry)
                    if (z && z->gameObject().name == name) return z.Get();
                return nullptr;
            };
            auto item = [&](std::string_view key) -> ShopObecny* {
                // A key without an entry leaves its field null; LoadGameData refuses data that
                // lacks one of these four.
                const ShopDataEntry* entry = data.shop.FindItem(key);
                if (!entry) return nullptr;
                auto* shop = CreateObject(entry->name, &root)->AddComponent<ShopObecny>();
                ApplyShopItemEntry(entry->fields, *shop, weapon);
                return shop;
            };
            prvni->zivoty1 = item(Keys::Zivoty1);
            prvni->zivoty2 = item(Keys::Zivoty2);
            prvni->breath = item(Keys::Breath);
            prvni->thermal = item(Keys::Thermal);
        }};
    return Instantiate(tmpl, {0, 0, 0}, {1, 0, 0, 0}, parent)->GetComponent<PrvniSpusteni>();
}

}  // namespace rl
