#pragma once
// A multicast event: listeners called in the order they were added.
//
// A listener is either a member function of an object (identified by the pair, so it can be removed
// again by naming the same pair) or a function kept under an owner or an id. A listener whose owner has
// been destroyed is never called and is dropped, so an event that outlives scenes (the advert
// controller's video events) never calls into a dead component.
//
// Add appends even when the same pair is attached already; Remove takes away every entry of the pair.
// "Remove, then Add" attaches exactly once. Listeners may add or remove listeners while being called:
// the call goes to the list as it was when Invoke began, skipping entries removed meanwhile.
// Main thread only.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace rl {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    // owner->*fn, called while `owner` lives.
    template <class T>
    ListenerId Add(T* owner, void (T::*fn)(Args...)) {
        static_assert(std::is_base_of_v<Object, T>, "a member listener's owner must be an rl::Object");
        if (!owner) return 0;
        Entry e = MakeEntry(owner, [owner, fn](Args... args) { (owner->*fn)(std::forward<Args>(args)...); });
        e.member = MemberKey::Of(fn);
        return Push(std::move(e));
    }
    // `fn`, called while `owner` lives.
    ListenerId Add(const Object* owner, Handler fn) {
        if (!owner || !fn) return 0;
        return Push(MakeEntry(owner, std::move(fn)));
    }
    // `fn`, called until removed by its id.
    ListenerId Add(Handler fn) {
        if (!fn) return 0;
        Entry e;
        e.fn = std::move(fn);
        return Push(std::move(e));
    }

    template <class T>
    void Remove(T* owner, void (T::*fn)(Args...)) {
        const MemberKey key = MemberKey::Of(fn);
        Erase([&](const Entry& e) { return e.owner == owner && e.member == key; });
    }
    void Remove(ListenerId id) {
        Erase([id](const Entry& e) { return e.id == id; });
    }
    // Every listener of `owner`.
    void RemoveAll(const Object* owner) {
        Erase([owner](const Entry& e) { return e.owner == owner; });
    }
    void Clear() {
        for (Entry& e : listeners_) *e.removed = true;
        listeners_.clear();
    }

    template <class T>
    bool Contains(T* owner, void (T::*fn)(Args...)) const {
        const MemberKey key = MemberKey::Of(fn);
        for (const Entry& e : listeners_)
            if (e.owner == owner && e.member == key && e.Alive()) return true;
        return false;
    }
    // Listeners whose owners still live.
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const Entry& e : listeners_) n += e.Alive() ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        Prune();
        const std::vector<Entry> copy = listeners_;
        for (const Entry& e : copy)
            if (!*e.removed && e.Alive()) e.fn(args...);
        Prune();
    }

private:
    struct MemberKey {
        const std::type_info* type = nullptr;
        std::array<unsigned char, 16> bytes{};
        template <class F>
        static MemberKey Of(F fn) {
            static_assert(sizeof(F) <= 16, "member function pointer larger than expected");
            MemberKey k;
            k.type = &typeid(F);
            std::memcpy(k.bytes.data(), &fn, sizeof(F));
            return k;
        }
        bool operator==(const MemberKey& o) const {
            if (!type || !o.type) return type == o.type;
            return (type == o.type || *type == *o.type) && bytes == o.bytes;
        }
    };
    struct Entry {
        ListenerId id = 0;
        const Object* owner = nullptr;
        std::weak_ptr<bool> ownerAlive;  // empty when there is no owner
        MemberKey member;
        Handler fn;
        std::shared_ptr<bool> removed = std::make_shared<bool>(false);
        bool Alive() const {
            if (!owner) return true;
            const auto alive = ownerAlive.lock();
            return alive && *alive;
        }
    };

    static Entry MakeEntry(const Object* owner, Handler fn) {
        Entry e;
        e.owner = owner;
        e.ownerAlive = owner->AliveFlag();
        e.fn = std::move(fn);
        return e;
    }
    ListenerId Push(Entry e) {
        e.id = ++lastId_;
        listeners_.push_back(std::move(e));
        return lastId_;
    }
    template <class Pred>
    void Erase(Pred pred) {
        std::erase_if(listeners_, [&](const Entry& e) {
            if (!pred(e)) return false;
            *e.removed = true;
            return true;
        });
    }
    void Prune() {
        std::erase_if(listeners_, [](const Entry& e) { return !e.Alive(); });
    }

    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace rl
