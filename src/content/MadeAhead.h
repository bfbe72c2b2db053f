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

// Whether the start opens a level right after the menu's first frame: a mission asked for on the
// command line, or a player who has not played the tutorial yet. Once the store is open.
bool LevelComesFirst(bool missionShortcut);
// Call once the data is read and the asset cache's folder is set, before the window opens. A start
// that opens the menu only makes what the start scene and the menu ask for (clips, fonts, icons); one
// that opens a level at once makes the level's clips, pictures and meshes too.
void StartMakingAhead(const std::shared_ptr<const GameData>& data, bool levelComesFirst);
// Waits for the workers to end (what they have not begun is made where it is asked for). Before exit.
void StopMakingAhead();

}  // namespace rl
