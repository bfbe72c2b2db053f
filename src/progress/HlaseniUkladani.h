#pragma once
// The player's word on the saved progress, over every scene (it lives from "Init" on):
// - while the store cannot write (the disk is full or refuses), a notice that progress cannot be saved;
//   it stays until a save succeeds again, and meanwhile the store is asked to write what waits once a
//   second of real time (the game may be paused);
// - after a start at which the store file could not be read and was set aside, a notice that says so
//   and where the old file is, until the player closes it (Zavri). While saving fails only the first
//   notice shows.
// The notices take no touches (but the close button) and sit where each scene has room: in the menu in
// the free part of the top bar, elsewhere at the foot of the screen between the controls.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rl {

class RectTransform;
class TextLabel;

class HlaseniUkladani : public Component {
public:
    // Where the notices sit: their anchors (min, max), offsets from them and pivot, in canvas units.
    struct Misto {
        glm::vec2 anchorMin{0.5f, 0};
        glm::vec2 anchorMax{0.5f, 0};
        glm::vec2 offsetMin{0};
        glm::vec2 offsetMax{0};
    };

    Ref<SceneObject> nelzeUlozit;     // the notice while progress cannot be saved
    Ref<SceneObject> nelzePrecist;    // the notice of a store that could not be read
    Ref<TextLabel> textNelzePrecist;  // its text, which names the old file
    Ref<RectTransform> misto;         // holds both notices; placed per scene
    Misto mistoMenu;                  // in the scene "Menu"
    Misto mistoJinde;                 // in every other scene
    float casMeziPokusy = 1;          // s of real time between attempts to write what waits

    void OnStart() override;
    void OnUpdate() override;
    // The close button of the notice about the unreadable store.
    void Zavri();

    // The text of that notice for the file where the old store now is.
    static std::string TextNelzePrecist(const std::string& soubor);

private:
    void Umisti(const std::string& scena);

    std::string staryUlozeny_;  // where the unreadable store was set aside; "" when it was not
    bool zavreno_ = false;
    float odPokusu_ = 0;
    std::string scena_;
};

}  // namespace rl
