#pragma once
// The notices about the saved progress (HlaseniUkladani), built in "Init" and kept for the whole run on
// their own canvas, above the game's interface and below the achievement notice:
//   HlaseniUkladani       Canvas, HlaseniUkladani, kept across scenes
//     Mista               placed per scene
//       nelzeUlozit       "PROGRESS CANNOT BE SAVED" and what to do
//       nelzePrecist      "SAVED PROGRESS COULD NOT BE READ", where the old file is, and Zavri (OK)
namespace rl {

class SceneObject;

SceneObject* BuildStoreNotices();

}  // namespace rl
