// The upgrade shop's once-a-second check (ShopObecny::StavCekani) of all twelve shipped items of the menu
// (seven general items, five weapon stats for the first weapon): with nothing pending, and with every
// item waiting for a timed upgrade (the completion time read, compared and the time left shown).
//
// Goal: one check of all items under 50 us.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/ShopData.h"
#include "progress/ShopObecny.h"
#include "weapon/ZbranParametry.h"

namespace {

// A one-scene world on an in-memory store. The world owns the components, so `items` holds plain
// pointers that are good only while the "Menu" scene stays loaded.
struct MenuShop {
    rl::World world;
    std::vector<rl::ShopObecny*> items;

    explicit MenuShop(bool waiting) {
        rl::Log::SetEnabled(false);
        rl::PreferenceStore::OpenInMemory();
        const rl::ShopDataLoad load = rl::LoadShopData(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "data");
        if (!load.ok()) std::abort();
        // Stored before the scene opens, so the value is there when the items first read the
        // store.
        rl::EncryptedPrefs::SetInt(rl::Keys::Zbran(0), 1);
        // The builder holds the local `load` by reference, so it may run only while this
        // constructor does; LoadSceneNow below runs it.
        world.RegisterScene(
            {"Menu", 1, [&](rl::World& w) {
                 std::vector<rl::ZbranParametry*> zbrane;
                 for (const rl::ShopDataEntry& e : load.data.zbrane) {
                     zbrane.push_back(w.CreateObject(e.name)->AddComponent<rl::ZbranParametry>());
                     rl::ApplyWeaponEntry(e.fields, *zbrane.back());
                 }
                 // The weapons come first because each item looks its weapon up by name among
                 // those already made.
                 for (const rl::ShopDataEntry& e : load.data.polozky) {
                     rl::SceneObject* o = w.CreateObject(e.name);
                     auto* item = o->AddComponent<rl::ShopObecny>();
                     rl::ApplyShopItemEntry(e.fields, *item, [&](std::string_view jmeno) {
                         for (auto* z : zbrane)
                             if (z->gameObject().name == jmeno) return z;
                         // The cast gives both returns the same pointer type, which the lambda's
                         // deduced result needs. An unknown name yields null.
                         return static_cast<rl::ZbranParametry*>(nullptr);
                     });
                     item->textHodnota = w.CreateObject("textHodnota", o)->AddComponent<rl::TextLabel>();
                     item->textCasZbyvajici =
                         w.CreateObject("textCasZbyvajici", o)->AddComponent<rl::TextLabel>();
                     items.push_back(item);
                 }
             }});
        world.LoadSceneNow("Menu");
        world.Step(1.0f / 60);  // first frames: values loaded, the pending keys known
        if (waiting) {
            // An hour ahead, so no upgrade falls due during the run. The keys are written only
            // after the first step, which is what fills them in.
            const std::string hotovo = rl::Culture::FormatDateTime(rl::Clock::Now().AddSecondsLocal(3600));
            for (rl::ShopObecny* item : items)
                rl::EncryptedPrefs::SetString(item->dokonceniNakupuCas, hotovo);
        }
    }
    ~MenuShop() { rl::PreferenceStore::Close(); }
};

// Setup stays outside the timed loop, and one iteration covers all the items, so the figure is per
// full check, not per item.
void CheckAll(benchmark::State& state, bool waiting) {
    MenuShop shop(waiting);
    for (auto _ : state) {
        for (rl::ShopObecny* item : shop.items) item->StavCekani();
        benchmark::DoNotOptimize(shop.items.front()->muzuKoupit);
    }
    state.counters["items"] = static_cast<double>(shop.items.size());
    // An item can be bought exactly when nothing is pending, so the flag must be the opposite of
    // `waiting`; equal values mean the wrong case was timed. The first item stands for the rest.
    if (shop.items.front()->muzuKoupit == waiting)
        state.SkipWithError("the items are not in the state asked for");
}

void BM_ShopCheckIdle(benchmark::State& state) {
    CheckAll(state, false);
}
void BM_ShopCheckWaiting(benchmark::State& state) {
    CheckAll(state, true);
}

BENCHMARK(BM_ShopCheckIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopCheckWaiting)->Unit(benchmark::kMicrosecond);

}  // namespace
