#pragma once
// Delivers the outcomes of the local service clients: a call posted here runs on the main thread, at
// the input step (step 1) of a later frame, once at least its delay of real time has passed. Posting
// attaches the pump to the current World; calls posted while no World runs wait for one.
//
// Calls run in the order of their due times (equal due times in posting order). A call posted by a
// running call waits for a later frame.
//
// The pump also gives the back key to the service overlays (views, advert stand-in) at the input step,
// before any component of the game sees the frame: the overlay that asked last, and only that one,
// gets it.
#include <cstdint>
#include <functional>

#include "platform/core/World.h"

namespace rl {

class ServicePump : public WorldSystem {
public:
    explicit ServicePump(World& world) : world_(world) {}

    // Runs `fn` at the input step of a later frame, `delaySeconds` (>= 0, real time) from now at the
    // earliest.
    static void Post(std::function<void()> fn, float delaySeconds);
    // Calls not run yet.
    static std::size_t PendingCount();
    // Drops every pending call and back handler (tests).
    static void ClearForTests();
    // Attaches the pump to the current World, if any.
    static void Attach();

    // `onBack` runs when the back key goes down while `owner` lives and is the latest overlay that
    // asked. Attaches the pump.
    static void AddBackHandler(const Object* owner, std::function<void()> onBack);
    static void RemoveBackHandler(const Object* owner);

    void OnInput() override;

private:
    World& world_;
};

}  // namespace rl
