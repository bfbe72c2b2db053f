#pragma once
// Every sound the game plays, synthesised by code at 22050 Hz mono: nothing is loaded from files.
// A clip is made on its first request and kept for the run, so start-up pays only for what it plays;
// the first run of a build also keeps it in the asset cache (platform/device/AssetCache.h), from where
// later runs read it instead of making it again.
//
// Names: "rifleShot" (with the hills' echoes), "reload", "enemyGunfire" (a far burst), "bulletFlight"
// (loops), "windBed" (6 s, loops), "birdCall", "birdCall2", "dogBark", "impactFlesh", "impactFlesh2",
// "impactGround", "impactGround2", "breathIn", "breathOut", "thermalOn", "click", "purchase",
// "weaponSelect", "victory", "defeat", "explosion", "death", "death2", "death3", "dialog",
// "achievement", "musicLoop" (8 s, loops).
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace rl {

class SoundBank {
public:
    static constexpr int kSampleRate = 22050;

    // The clip of this name (made now if it is not made yet); nullptr and a warning for an unknown name.
    static SoundClipPtr Get(std::string_view name);
    // Makes a new copy of the clip, not kept (measurements); nullptr for an unknown name.
    static SoundClipPtr Make(std::string_view name);
    static const std::vector<std::string>& Names();

    // Starts making the named clips on a worker thread, in this order, as Get would (read from the
    // asset cache, else made and kept there): plain samples that Get takes over, waiting for one still
    // being made. Once the worker is started, only Get, StopMakingAhead and the worker touch the cache's
    // clip entries. A second call while one is running does nothing.
    static void MakeAhead(std::vector<std::string> names);
    // Ends the worker (the clips it has not begun are made by Get as before) and waits for it.
    static void StopMakingAhead();
};

}  // namespace rl
