#pragma once
// The player's word on their own missions (missions.json in the data folder): when some of them were left
// out, a notice in the menu names the file, the mission and the field of each, one at a time (Dalsi goes
// to the next), until the player closes it (Zavri) for the rest of the run. It sits where the menu keeps
// its notices, in the free part of the top bar; a notice about the saved progress goes first, and this
// one waits until that one has gone.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace rl {

class HlaseniUkladani;

class HlaseniVlastnichMisi : public Component {
public:
    std::vector<std::string> chyby;     // one message for each mission left out (or fault of the file)
    Ref<SceneObject> hlaseni;           // the notice
    Ref<TextLabel> textNadpis;          // its title, with the count when there is more than one message
    Ref<TextLabel> textChyby;           // the message shown
    Ref<SceneObject> dalsi;             // the button to the next message; only with more than one
    Ref<HlaseniUkladani> ukladani;      // the notices of the saved progress, which go first
    std::string scenaHlaseni = "Menu";  // the scene it shows in
    float vyska = 110;                  // the notice's height; it grows down for a message that needs more

    void OnStart() override;
    void OnUpdate() override;
    // The next message, after the last the first again.
    void Dalsi();
    // Closes the notice for the rest of the run.
    void Zavri();

    int zobrazena() const { return zobrazena_; }  // index of the message shown
    // The title for message `index` of `pocet`.
    static std::string Nadpis(int index, int pocet);

private:
    void Prizpusob();         // the notice as tall as its message needs, and never less than `vyska`
    float zmerenaSirka_ = 0;  // what Prizpusob last measured
    float zmerenaVelikost_ = 0;
    std::string zmerenyText_;

    void Ukaz();

    int zobrazena_ = 0;
    bool zavreno_ = false;
};

}  // namespace rl
