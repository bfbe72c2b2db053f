#include "platform/services/ServicePump.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/input/Input.h"

namespace rl {
namespace {

struct Pending {
    std::function<void()> fn;
    double delay = 0;  // real seconds, counted from the frame it was posted in
    double due = -1;   // unscaled time of the World that first sees it; -1 until then
    std::int64_t postedFrame = -1;
    const World* world = nullptr;  // the World it was posted under (null: none ran)
    std::uint64_t seq = 0;
};

std::vector<Pending> g_pending;
std::uint64_t g_seq = 0;

struct BackHandler {
    const Object* owner = nullptr;
    std::weak_ptr<bool> alive;
    std::function<void()> onBack;
};
std::vector<BackHandler> g_back;  // the latest last

}  // namespace

void ServicePump::Attach() {
    if (World* w = World::CurrentOrNull()) w->System<ServicePump>();
}

void ServicePump::Post(std::function<void()> fn, float delaySeconds) {
    if (!fn) return;
    Pending p;
    p.fn = std::move(fn);
    p.delay = std::max(0.0f, delaySeconds);
    p.seq = ++g_seq;
    if (World* w = World::CurrentOrNull()) {
        p.world = w;
        p.postedFrame = w->frameCount();
        p.due = w->unscaledTime() + p.delay;
        w->System<ServicePump>();
    }
    g_pending.push_back(std::move(p));
}

std::size_t ServicePump::PendingCount() {
    return g_pending.size();
}

void ServicePump::ClearForTests() {
    g_pending.clear();
    g_back.clear();
}

void ServicePump::AddBackHandler(const Object* owner, std::function<void()> onBack) {
    if (!owner || !onBack) return;
    RemoveBackHandler(owner);
    g_back.push_back({owner, owner->AliveFlag(), std::move(onBack)});
    Attach();
}

void ServicePump::RemoveBackHandler(const Object* owner) {
    std::erase_if(g_back, [owner](const BackHandler& h) { return h.owner == owner; });
}

void ServicePump::OnInput() {
    std::erase_if(g_back, [](const BackHandler& h) {
        const auto alive = h.alive.lock();
        return !alive || !*alive;
    });
    if (!g_back.empty() && Input::BackPressed()) {
        const auto onBack = g_back.back().onBack;
        Input::ConsumeKeyDown(Key::Escape);  // the overlay takes it; the scene below never sees it
        onBack();
    }

    const std::int64_t frame = world_.frameCount();
    const double now = world_.unscaledTime();
    // Calls posted under another World (or none) start their wait in this one.
    for (Pending& p : g_pending) {
        if (p.world != &world_) {
            p.world = &world_;
            p.postedFrame = frame - 1;
            p.due = now + p.delay;
        }
    }
    std::vector<Pending> due;
    std::erase_if(g_pending, [&](Pending& p) {
        if (p.postedFrame >= frame || p.due > now) return false;
        due.push_back(std::move(p));
        return true;
    });
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Pending& p : due) p.fn();
}

}  // namespace rl
