#include "mission/ZvukyKrajiny.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/GameTime.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "weapon/Ovladani.h"
#include "weapon/Vitr.h"

namespace rl {
namespace {

constexpr float kNaVitr = 1.5f;         // s: how quickly the wind's sound follows the weather
constexpr float kNejsilnejsiNaryv = 6;  // length of the current wind counted as the strongest gust

}  // namespace

void ZvukyKrajiny::OnStart() {
    if (!vitr) vitr = GetComponent<Vitr>();
    if (!ovladani) ovladani = GetComponent<Ovladani>();
    if (SoundSource* s = zdrojVetru.Get(); s && klipVetru) {
        s->clip = klipVetru;
        s->loop = true;
        silaVetru_ = vitr ? vitr->silaVetru : 0.0f;
        s->SetVolume(HlasitostVetru());
        // Not every run starts the gusts at the same place.
        s->SetTime(Nahoda(0.0f, klipVetru->length() * 0.9f));
        s->Play();
    }
    if (!klipyOkoli.empty()) Invoke(&ZvukyKrajiny::ZvukOkoliInvoke, Nahoda(okoliMin * 0.5f, okoliMax * 0.5f));
}

float ZvukyKrajiny::HlasitostVetru() const {
    const Vitr* v = vitr.Get();
    const float sila = v && silaVichru > 0 ? std::clamp(v->silaVetru / silaVichru, 0.0f, 1.0f) : 0.0f;
    const float naryv = v ? std::clamp(glm::length(v->vyslednyVitr) / kNejsilnejsiNaryv, 0.0f, 1.0f) : 0.0f;
    return hlasitostTicho + (hlasitostVichr - hlasitostTicho) * (0.65f * sila + 0.35f * naryv);
}

void ZvukyKrajiny::OnUpdate() {
    if (SoundSource* s = zdrojVetru.Get()) {
        // The mission's weather is taken at once (it is set as the mission starts); the gusts follow.
        const float sila = vitr ? vitr->silaVetru : 0.0f;
        const float k = sila != silaVetru_ ? 1.0f : 1 - std::exp(-GameTime::DeltaTime() / kNaVitr);
        silaVetru_ = sila;
        s->SetVolume(s->volume() + (HlasitostVetru() - s->volume()) * k);
        s->SetPitch(0.92f + 0.25f * (s->volume() - hlasitostTicho) /
                                std::max(hlasitostVichr - hlasitostTicho, 1e-3f));
    }
    if (cekajici_.empty()) return;
    const double ted = GameTime::Time();
    SoundSource* zdroj = zdrojDalky.Get();
    for (auto it = cekajici_.begin(); it != cekajici_.end();) {
        if (it->kdy > ted) {
            ++it;
            continue;
        }
        if (zdroj && it->klip) zdroj->PlayOneShot(it->klip, it->hlasitost);
        it = cekajici_.erase(it);
    }
}

void ZvukyKrajiny::ZvukOkoliInvoke() {
    SoundSource* s = zdrojOkoli.Get();
    if (s && !klipyOkoli.empty()) {
        const auto i = static_cast<std::size_t>(Nahoda(0, static_cast<float>(klipyOkoli.size()) - 0.001f));
        const SoundClipPtr& klip = klipyOkoli[std::min(i, klipyOkoli.size() - 1)];
        const float uhel = Nahoda(0.0f, 6.2831853f);
        const float daleko = Nahoda(okoliBlizko, okoliDaleko);
        s->transform().SetPosition(Posluchac() +
                                   glm::vec3(std::cos(uhel) * daleko, 8, std::sin(uhel) * daleko));
        s->PlayOneShot(klip, hlasitostOkoli);
    }
    Invoke(&ZvukyKrajiny::ZvukOkoliInvoke, Nahoda(okoliMin, okoliMax));
}

void ZvukyKrajiny::ZvukZDalky(const SoundClipPtr& klip, const glm::vec3& bod, float hlasitost) {
    if (!klip) return;
    if (const Ovladani* o = ovladani.Get(); o && !o->muzuOvladatKameru) return;
    const float d = glm::distance(Posluchac(), bod);
    const float zpozdeni = d / kRychlostStrely + d / kRychlostZvuku;
    // Softer with the distance, though less than the air alone would make it: the valley carries it.
    const float sila = std::clamp(std::pow(kBlizko / std::max(d, 1.0f), 0.6f), kNejtissi, 1.0f);
    cekajici_.push_back({GameTime::Time() + zpozdeni, klip, hlasitost * sila});
}

float ZvukyKrajiny::Nahoda(float od, float po) {
    return od + (po - od) * std::uniform_real_distribution<float>(0, 1)(nahoda_);
}

glm::vec3 ZvukyKrajiny::Posluchac() const {
    // The listener the sound is heard through (looked up without a walk over the whole level).
    const AudioSystem* audio = gameObject().world().FindSystem<AudioSystem>();
    if (const AudioListener* l = audio ? audio->listener() : nullptr) return l->transform().position();
    return transform().position();
}

}  // namespace rl
