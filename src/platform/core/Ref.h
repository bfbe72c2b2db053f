#pragma once
// Ref<T>: a weak reference to a scene object or component. It tests false once its target has been
// destroyed (at the end of the frame in which it was destroyed). Keep Refs, never raw pointers, across
// frames.
#include <memory>
#include <type_traits>

namespace rl {

// Base of everything a Ref can point at. Owns the shared "alive" flag that Refs watch.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *alive_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return *alive_; }
    const std::shared_ptr<bool>& AliveFlag() const { return alive_; }

protected:
    void MarkDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) {
            ptr_ = target;
            alive_ = static_cast<const Object*>(target)->AliveFlag();
        }
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {  // NOLINT
        if (U* p = other.Get()) *this = Ref(static_cast<T*>(p));
    }

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

    // Identity comparison; two dead Refs compare equal to each other and to nullptr.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace rl
