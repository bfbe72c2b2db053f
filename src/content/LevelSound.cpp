#include "content/LevelSound.h"

#include <string>

#include "content/SoundBank.h"
#include "mission/ZvukyKrajiny.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"

namespace rl {
namespace {

SoundSource* Zdroj(std::string name, SceneObject& player) {
    auto* s = CreateObject(std::move(name), &player)->AddComponent<SoundSource>();
    s->playOnAwake = false;
    return s;
}

}  // namespace

void BuildLevelSound(SceneObject& player) {
    auto* krajina = player.AddComponent<ZvukyKrajiny>();
    krajina->klipVetru = SoundBank::Get("windBed");
    // Birds twice as often as the dog.
    krajina->klipyOkoli = {SoundBank::Get("birdCall"), SoundBank::Get("birdCall2"),
                           SoundBank::Get("birdCall"), SoundBank::Get("dogBark")};
    krajina->zdrojVetru = Zdroj("zdrojVetru", player);
    krajina->zdrojDalky = Zdroj("zdrojDalky", player);
    // The calls come from their place in the valley: heard from there, softened by the distance.
    SoundSource* okoli = Zdroj("zdrojOkoli", player);
    okoli->SetSpatialBlend(0.85f);
    okoli->minDistance = 45;
    okoli->maxDistance = 500;
    krajina->zdrojOkoli = okoli;
}

}  // namespace rl
