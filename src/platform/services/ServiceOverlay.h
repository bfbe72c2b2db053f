#pragma once
// The full-screen panels of the local service clients (the game service's views, the advert stand-in):
// a root object on its own canvas, drawn over everything of the game and kept across scene changes,
// with a title at the top, a body text, and a close button in the upper-right corner. The panel takes
// every touch, so nothing below it can be pressed while it is up.
//
//   <name>               Canvas (sortingOrder), the overlay's component is added by the caller
//     Panel              Image, the whole screen
//       Title            TextLabel
//       Body             TextLabel
//       Close            Image + Button
//         Label          TextLabel
#include <string>

#include <glm/glm.hpp>

namespace rl {

class SceneObject;
class TextLabel;
class Button;

struct ServiceOverlay {
    SceneObject* root = nullptr;
    TextLabel* title = nullptr;
    TextLabel* body = nullptr;
    Button* close = nullptr;
    TextLabel* closeLabel = nullptr;
};

// Builds the overlay in the current World. `sortingOrder` should be above every canvas of the game.
ServiceOverlay BuildServiceOverlay(const std::string& name, int sortingOrder, const glm::vec4& background);

}  // namespace rl
