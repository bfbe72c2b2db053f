#pragma once
// A list of listeners called in the order they were added (a button's on-click, a slider's
// on-change). Listeners may add or remove listeners while being called: the call goes to the list as
// it was when Invoke began.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rl {

template <class... Args>
class Action {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener fn) {
        const ListenerId id = ++lastId_;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> copy = listeners_;
        for (const Entry& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace rl
