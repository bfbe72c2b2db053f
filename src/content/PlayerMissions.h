#pragma once
// What the player sees of their own missions (missions.json in the data folder):
//
// - the notice of the missions left out (HlaseniVlastnichMisi), built in "Init" and kept for the whole run
//   on its own canvas, shown in the menu in the free part of the top bar (where the notices of the saved
//   progress go, which come first):
//     HlaseniVlastnichMisi    Canvas, HlaseniVlastnichMisi, kept across scenes
//       hlaseni               the title (textNadpis), the message (textChyby), Dalsi (NEXT, with more
//                             than one message) and Zavri (OK)
// - the mark on a mission card (MissionPlay.vlastniMise): a frame around the card and a strip along its
//   top with "YOUR MISSION" and the mission's name (textVlastniMise), shown only for the player's missions.
#include <glm/glm.hpp>

#include "platform/core/SceneObject.h"

namespace rl {

class HlaseniUkladani;
class MissionPlay;
struct PlayerMissions;

// The colour of what marks the player's own missions.
inline constexpr glm::vec4 kVlastniMiseBarva{0.50f, 0.82f, 0.92f, 1};

SceneObject* BuildPlayerMissionsNotice(const PlayerMissions& missions, HlaseniUkladani* ukladani);

// The mark on `card`, with its plate at `anchor` / `position` / `size` in the card (along the card's top
// edge, clear of its picture and texts); build it after the card's other elements so that it lies over
// them. It takes no touches.
void BuildPlayerMissionMark(SceneObject& card, MissionPlay& play, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size);

}  // namespace rl
