#include "content/MadeAhead.h"

#include <array>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "content/GameData.h"
#include "content/Icons.h"
#include "content/LevelScene.h"
#include "content/SoundBank.h"
#include "content/WorldTextures.h"
#include "platform/ui/Font.h"

namespace rl {
namespace {

// The pictures' workers: the fonts and the interface's icons; the sky.
std::array<std::future<void>, 2>& Pictures() {
    static std::array<std::future<void>, 2> f;
    return f;
}

}  // namespace

void StartMakingAhead(const std::shared_ptr<const GameData>& data) {
    // The clips of the start scene first, then the rest; a new player hears them all in the tutorial.
    std::vector<std::string> clips{"musicLoop", "click", "purchase", "weaponSelect", "achievement", "dialog"};
    for (const std::string& name : SoundBank::Names()) clips.push_back(name);
    SoundBank::MakeAhead(std::move(clips));
    // The fonts are made once behind a once-flag, the icons and the clouds each behind a function's
    // static, the surfaces' and the muzzle flashes' pictures behind a lock: whichever thread comes
    // second waits for the first.
    auto& [interface, sky] = Pictures();
    try {
        if (!interface.valid())
            interface = std::async(std::launch::async, [] {
                Font::Default(false);
                Font::Default(true);
                icons::DrawAll();
                icons::ScopeEyepiece();
            });
        if (!sky.valid())
            sky = std::async(std::launch::async, [] {
                world::Clouds();
                for (const world::Surface s :
                     {world::Surface::Plaster, world::Surface::Brick, world::Surface::RoofTiles,
                      world::Surface::Concrete, world::Surface::Ground, world::Surface::Wood,
                      world::Surface::Burlap, world::Surface::Metal})
                    world::SurfaceTexture(s);
                for (int i = 0; i < world::kMuzzleFlashVariants; ++i) world::MuzzleFlash(i);
            });
    } catch (const std::system_error&) {
        // No thread to be had: each is made where it is first asked for, as ever.
    }
    LevelAssets::MakeMeshesAhead(data);
}

void StopMakingAhead() {
    SoundBank::StopMakingAhead();
    for (std::future<void>& f : Pictures())
        if (f.valid()) f.wait();
    LevelAssets::WaitForMeshesAhead();
}

}  // namespace rl
