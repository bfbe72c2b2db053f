/*
 * Turns each start position in the level data into an object with an end point and spawn points
 * under it. OnStart works out where the position stands, and the template's lambda then places the
 * children relative to that point.
 */
#include "content/LevelStartPositions.h"

#include "content/GameData.h"
#include "mission/EnemySpawn.h"
#include "mission/Engine.h"
#include "platform/core/World.h"

namespace rl {

void LevelStartPositions::OnStart() {
    if (!data) return;
    const LevelLayout& layout = *data->layout;
    for (const LevelStartPosition& p : data->level.startPositions) {
        const glm::vec3 stand = layout.StandPoint(p);
        // The lambda holds p and layout by reference into data, so the template may be used only
        // while data lives; stand is copied.
        ObjectTemplate tmpl{p.name, [&p, &layout, stand](SceneObject& root) {
                                root.tag = std::string(Engine::kStartPoziceTag);
                                SceneObject* konec = CreateObject(std::string(Engine::kEndPozice), &root);
                                // Offset from the root: with stand at (10, 2, 5), an end point of
                                // (10, 2, 25) becomes (0, 0, 20).
                                konec->transform().SetLocalPosition(p.endPozice - stand);
                                for (std::size_t i = 0; i < p.spawns.size(); ++i) {
                                    const SpawnPlacement s = layout.PlaceSpawn(p.spawns[i], stand);
                                    SceneObject* o = CreateObject("EnemySpawn" + std::to_string(i), &root);
                                    o->transform().SetLocalPosition(s.position - stand);
                                    o->transform().SetLocalEulerAngles({0, s.yaw, 0});
                                    auto* spawn = o->AddComponent<EnemySpawn>();
                                    spawn->postoj = s.postoj;
                                    spawn->strana = s.strana;
                                }
                            }};
        Instantiate(tmpl, stand);
    }
}

}  // namespace rl
