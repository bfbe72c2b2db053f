/*
 * Flips four two-way options stored as ints in the plain store and mirrors them in the panel's
 * captions. Each toggle writes its key through Prepni and then calls Nastav, which rereads all
 * four keys, so the captions follow the store and no copy of a choice is held here.
 */
#include "progress/Pristupnost.h"

#include <string_view>

#include "foundation/AudioMaster.h"
#include "platform/store/PreferenceStore.h"
#include "progress/Keys.h"

namespace rl {
namespace {

// Only a stored 1 means on. Any other number reads as off, so a stored 2 would become 1 at the
// next toggle.
bool Zapnuto(std::string_view key) {
    return PreferenceStore::GetInt(key) == 1;
}

void Prepni(std::string_view key) {
    if (AudioMaster* a = AudioMaster::Instance()) a->PlayClickSound();
    PreferenceStore::SetInt(key, Zapnuto(key) ? 0 : 1);
}

void Ukaz(const Ref<TextLabel>& label, bool zapnuto, const char* ne, const char* ano) {
    if (TextLabel* l = label.Get()) l->text = zapnuto ? ano : ne;
}

}  // namespace

bool Pristupnost::LevaRuka() {
    return Zapnuto(Keys::NastaveniLevaRuka);
}
bool Pristupnost::DechDrzenim() {
    return Zapnuto(Keys::NastaveniDech);
}
bool Pristupnost::BarvoslepaPaleta() {
    return Zapnuto(Keys::NastaveniPaleta);
}
bool Pristupnost::VelkyText() {
    return Zapnuto(Keys::NastaveniText);
}

void Pristupnost::UplatniVelikostTextu() {
    TextLabel::SetTextScale(VelkyText() ? kVelkyText : 1);
}

void Pristupnost::OnStart() {
    Nastav();
}

void Pristupnost::PrepniLevaRuku() {
    Prepni(Keys::NastaveniLevaRuka);
    Nastav();
}

void Pristupnost::PrepniDech() {
    Prepni(Keys::NastaveniDech);
    Nastav();
}

void Pristupnost::PrepniPaletu() {
    Prepni(Keys::NastaveniPaleta);
    Nastav();
}

void Pristupnost::PrepniVelikostTextu() {
    Prepni(Keys::NastaveniText);
    // Reads the choice back from the store, so it has to come after Prepni.
    UplatniVelikostTextu();
    Nastav();
}

void Pristupnost::Nastav() {
    Ukaz(textLevaRuka, LevaRuka(), "RIGHT", "LEFT");
    Ukaz(textDech, DechDrzenim(), "TAP", "HOLD");
    Ukaz(textPaleta, BarvoslepaPaleta(), "HEAT", "COLOUR-BLIND");
    Ukaz(textVelikost, VelkyText(), "NORMAL", "LARGE");
}

}  // namespace rl
