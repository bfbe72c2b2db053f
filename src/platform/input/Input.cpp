/*
 * Collects raw touch and key events in a queue and turns them, once a frame, into the state the
 * getters read. The Feed methods only append to the queue; BeginFrame first ages the last frame's
 * state, then applies the events in the order they were fed and puts back those that must wait.
 * References from GetTouch and Touches point into the live list, so they should not be held across
 * BeginFrame.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>

namespace rl {
namespace {
enum class EvKind { Down, Move, Up, Cancel, KeyDown, KeyUp };
struct Ev {
    EvKind kind;
    int id;
    glm::vec2 pos;
    Key key;
};
std::deque<Ev> g_events;
std::vector<Touch> g_touches;
// Indexed by key. Count gives the size and is itself past the end, so it must not be passed to the
// key methods.
std::array<bool, static_cast<int>(Key::Count)> g_held{}, g_down{}, g_up{};
Touch g_none{};
}  // namespace

int Input::TouchCount() { return static_cast<int>(g_touches.size()); }
const Touch& Input::GetTouch(int index) {
    // An index out of range gives a shared default touch whose phase is Began, so check TouchCount
    // before acting on a phase.
    if (index < 0 || index >= TouchCount()) return g_none;
    return g_touches[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return g_touches; }
bool Input::GetKeyDown(Key key) { return g_down[static_cast<int>(key)]; }
// GetKey stays true, and a repeated KeyDown does not bring the press back, because the key still
// counts as held.
void Input::ConsumeKeyDown(Key key) { g_down[static_cast<int>(key)] = false; }
bool Input::GetKey(Key key) { return g_held[static_cast<int>(key)]; }
bool Input::GetKeyUp(Key key) { return g_up[static_cast<int>(key)]; }

void Input::FeedTouchDown(int id, glm::vec2 p) { g_events.push_back({EvKind::Down, id, p, Key::Count}); }
void Input::FeedTouchMove(int id, glm::vec2 p) { g_events.push_back({EvKind::Move, id, p, Key::Count}); }
void Input::FeedTouchUp(int id, glm::vec2 p) { g_events.push_back({EvKind::Up, id, p, Key::Count}); }
void Input::FeedTouchCancel(int id) { g_events.push_back({EvKind::Cancel, id, {}, Key::Count}); }
void Input::FeedKeyDown(Key key) { g_events.push_back({EvKind::KeyDown, 0, {}, key}); }
void Input::FeedKeyUp(Key key) { g_events.push_back({EvKind::KeyUp, 0, {}, key}); }

void Input::BeginFrame() {
    // Touches that ended last frame are gone; the rest start out stationary.
    g_touches.erase(std::remove_if(g_touches.begin(), g_touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    g_touches.end());
    for (Touch& t : g_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    g_down.fill(false);
    g_up.fill(false);
    // A touch makes at most one change of phase a frame: after Began or Ended, its further events wait.
    std::vector<int> settled;
    // Down, Move and Up fed together give Began in this frame; Move and Up wait here and give
    // Ended in the next, with the movement in its delta.
    std::deque<Ev> later;
    while (!g_events.empty()) {
        const Ev e = g_events.front();
        g_events.pop_front();
        const bool isTouch = e.kind == EvKind::Down || e.kind == EvKind::Move || e.kind == EvKind::Up ||
                             e.kind == EvKind::Cancel;
        // Waiting is per finger: other touches and the keys go on.
        if (isTouch && std::find(settled.begin(), settled.end(), e.id) != settled.end()) {
            later.push_back(e);
            continue;
        }
        auto it = std::find_if(g_touches.begin(), g_touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        switch (e.kind) {
            case EvKind::Down:
                // A second Down for a touch that is still listed is dropped. Ended touches were
                // erased above, so a finger's id can be used again here.
                if (it != g_touches.end()) break;
                g_touches.push_back({e.id, e.pos, {0, 0}, TouchPhase::Began});
                settled.push_back(e.id);
                break;
            case EvKind::Move:
                if (it == g_touches.end()) break;
                // Sums the moves of one frame: from x 10 to 15 and then to 12, the delta is 5 - 3
                // = 2.
                it->deltaPosition += e.pos - it->position;
                it->position = e.pos;
                it->phase = TouchPhase::Moved;
                break;
            case EvKind::Up:
            case EvKind::Cancel:
                if (it == g_touches.end()) break;
                // A cancel carries no position, so the touch keeps its last one.
                if (e.kind == EvKind::Up) {
                    it->deltaPosition += e.pos - it->position;
                    it->position = e.pos;
                }
                it->phase = e.kind == EvKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                settled.push_back(e.id);
                break;
            case EvKind::KeyDown:
                // Only a change from up to held counts as a press, so key repeat adds nothing. A
                // press and release in one frame set both g_down and g_up and leave g_held false.
                if (!g_held[static_cast<int>(e.key)]) g_down[static_cast<int>(e.key)] = true;
                g_held[static_cast<int>(e.key)] = true;
                break;
            case EvKind::KeyUp:
                if (g_held[static_cast<int>(e.key)]) g_up[static_cast<int>(e.key)] = true;
                g_held[static_cast<int>(e.key)] = false;
                break;
        }
    }
    g_events = std::move(later);
}

void Input::Reset() {
    // Events still waiting are dropped too, and held keys are let go without a GetKeyUp.
    g_events.clear();
    g_touches.clear();
    g_held.fill(false);
    g_down.fill(false);
    g_up.fill(false);
}

std::string_view Input::KeyName(Key key) {
    switch (key) {
        case Key::Escape: return "Escape";
        case Key::Space: return "Space";
        case Key::Enter: return "Enter";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::F12: return "F12";
        case Key::Count: break;
    }
    return "?";
}

}  // namespace rl
