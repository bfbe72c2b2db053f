/*
 * Lets a test see in which order a World calls its components: each call is noted in a list, which
 * several recorders may share, and creation, start and update then run a hook of the test's. The
 * list is the test's own and must outlive the components, as OnDestroy still writes to it.
 */
#pragma once
// A component that records its lifecycle calls into a shared list ("name:OnStart").
#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace rltest {

struct Recorder : rl::Component {
    Recorder() = default;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    std::vector<std::string>* log = nullptr;
    std::string id;
    // Run after the call is noted, so whatever a hook sets off is listed behind it.
    std::function<void(Recorder&)> onCreate, onStart, onUpdate;
    int updates = 0;

    void Note(const char* what) {
        if (log) log->push_back(id + ":" + what);
    }
    void OnCreate() override {
        Note("OnCreate");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override {
        Note("OnStart");
        if (onStart) onStart(*this);
    }
    void OnUpdate() override {
        ++updates;
        Note("OnUpdate");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Steps frames of a World at 1/60 s.
inline void Frames(rl::World& w, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) w.Step(dt);
}

}  // namespace rltest
