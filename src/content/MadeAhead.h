#pragma once
// What a start makes on worker threads while the window and its context open, so that the first
// screens find it made: every sound clip, the two interface fonts, the interface's icons, the sky's
// clouds, the surfaces' and the muzzle flashes' pictures, and the level map's meshes. The workers make
// plain data only (samples, glyph atlases, pictures, meshes) and touch no scene, no renderer and no
// store; the main thread takes each thing over where it first asks for it (SoundBank::Get,
// Font::Default, the icons, the pictures, LevelAssets::For), waiting if it is not done yet. What is made
// is the same as when the main thread makes it.
#include <memory>

namespace rl {

struct GameData;

// Call once the data is read and the asset cache's folder is set, before the window opens.
void StartMakingAhead(const std::shared_ptr<const GameData>& data);
// Waits for the workers to end (what they have not begun is made where it is asked for). Before exit.
void StopMakingAhead();

}  // namespace rl
