#pragma once
// Touches and keys for the current frame. The backend feeds raw events; at the start of each frame
// (step 1) they become this frame's touches. On the desktop the left mouse button is one touch (id 0);
// SDL finger events are touches with their own ids.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace rl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};       // screen pixels from the bottom-left corner, y up
    glm::vec2 deltaPosition{0};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Space, Enter, Left, Right, Up, Down, F12, Count };

class Input {
public:
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool GetKeyDown(Key key);  // pressed during this frame
    static bool GetKey(Key key);      // held
    static bool GetKeyUp(Key key);
    // Takes a key press out of this frame, so nothing after the caller sees it go down (an overlay that
    // closes on the back key keeps the menu below from also acting on it).
    static void ConsumeKeyDown(Key key);
    // The back key: Escape on the desktop, the system back button on phones.
    static bool BackPressed() { return GetKeyDown(Key::Escape); }

    // ---- fed by the backend or by scripts, applied at the next BeginFrame
    static void FeedTouchDown(int id, glm::vec2 position);
    static void FeedTouchMove(int id, glm::vec2 position);
    static void FeedTouchUp(int id, glm::vec2 position);
    static void FeedTouchCancel(int id);
    static void FeedKeyDown(Key key);
    static void FeedKeyUp(Key key);
    // Makes this frame's touches and keys from the fed events. A touch that begins and ends in the same
    // frame is seen as Began in this frame and Ended in the next.
    static void BeginFrame();
    static void Reset();
    static std::string_view KeyName(Key key);
};

}  // namespace rl
