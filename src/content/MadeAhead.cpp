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
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Font.h"
#include "progress/Keys.h"

namespace rl {
namespace {

// The pictures' workers: the fonts and the interface's icons; the level's pictures.
std::array<std::future<void>, 2>& Pictures() {
    static std::array<std::future<void>, 2> f;
    return f;
}

}  // namespace

bool LevelComesFirst(bool missionShortcut) {
    // A new player goes from the menu's first frame into the tutorial.
    return missionShortcut || PreferenceStore::GetInt(Keys::TutorialIndex) >= 0;
}

void StartMakingAhead(const std::shared_ptr<const GameData>& data, bool levelComesFirst) {
    // The clips of the start scene and the menu first; a level that comes at once hears the rest.
    std::vector<std::string> clips{"musicLoop", "click", "purchase", "weaponSelect", "achievement", "dialog"};
    if (levelComesFirst)
        for (const std::string& name : SoundBank::Names()) clips.push_back(name);
    SoundBank::MakeAhead(std::move(clips));
    // The fonts are made once behind a once-flag, the icons and the clouds each behind a function's
    // static, the surfaces' and the muzzle flashes' pictures behind a lock: whichever thread comes
    // second waits for the first.
    auto& [interface, level] = Pictures();
    try {
        if (!interface.valid())
            interface = std::async(std::launch::async, [] {
                Font::Default(false);
                Font::Default(true);
                icons::DrawAll();
            });
        if (levelComesFirst && !level.valid())
            level = std::async(std::launch::async, [] {
                world::Clouds();
                icons::ScopeEyepiece();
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
    // Else the menu makes the level's pieces while the player looks at it (LevelPrep).
    if (levelComesFirst) LevelAssets::MakeMeshesAhead(data);
}

void StopMakingAhead() {
    SoundBank::StopMakingAhead();
    for (std::future<void>& f : Pictures())
        if (f.valid()) f.wait();
    LevelAssets::WaitForMeshesAhead();
}

}  // namespace rl
