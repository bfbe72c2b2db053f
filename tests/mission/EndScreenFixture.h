#pragma once
// The real level with its HUD, for the end routine, the texts and the in-level interface: a mission from
// the tower with two enemies, the zone points 50 / 20 / 30, and helpers to end it and read the screens.
#include "mission/Body.h"
#include "mission/EnginePopisky.h"
#include "mission/Zivoty.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameTime.h"
#include "platform/ui/Image.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Menu.h"
#include "services/AdsController.h"
#include "support/LevelFixture.h"

namespace rltest {

class EndScreenFixture : public LevelFixture {
protected:
    void TearDown() override {
        LevelFixture::TearDown();
        rl::AudioMixer::Main()->Reset();
    }

    // Opens a mission from the tower (two enemies, no objective reached by itself) with these settings.
    void Open(const std::string& engineJson = "{}") {
        auto e = nlohmann::json::parse(engineJson);
        if (!e.contains("ukolMise")) e["ukolMise"] = "ZabijVsechny";
        e["vynutPozici"] = true;
        e["vynucenaPozice"] = "StartPozice Vez";
        OpenLevel(e.dump(), R"({"pocetSpawnu": 2})");
        rl::Body* b = player().GetComponent<rl::Body>();
        b->bodyHead = 50;
        b->bodyLimb = 20;
        b->bodyBody = 30;
    }

    rl::IngameUI& ui() const { return *player().GetComponent<rl::IngameUI>(); }
    rl::Zivoty& zivoty() const { return *player().GetComponent<rl::Zivoty>(); }
    rl::EnginePopisky& popisky() const { return *engine().GetComponent<rl::EnginePopisky>(); }
    static bool Shown(const rl::Ref<rl::SceneObject>& o) { return o && o->activeSelf(); }
    template <class C>
    static bool Shown(const rl::Ref<C>& c) {
        return c && c->gameObject().activeSelf();
    }
    static std::string Text(const rl::Ref<rl::TextLabel>& l) { return l ? l->text : "<no label>"; }

    // Ends the mission through the normal path and waits out the 2.2 s delay.
    void EndNormally(bool uspech) {
        engine().KonecHry(uspech);
        StepSeconds(2.3f);
    }
};

}  // namespace rltest
