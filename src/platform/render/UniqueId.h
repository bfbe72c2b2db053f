#pragma once
// A process-unique number for each object that holds one; a copy gets a new number. Renderers key
// their GPU copies of textures and meshes by it, so an object freed and another made at the same
// address are never confused.
#include <atomic>
#include <cstdint>

namespace rl {

class UniqueId {
public:
    UniqueId() : value_(Next()) {}
    UniqueId(const UniqueId&) : UniqueId() {}
    UniqueId& operator=(const UniqueId&) { return *this; }
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t Next() {
        static std::atomic<std::uint64_t> next{0};
        return ++next;
    }
    std::uint64_t value_;
};

}  // namespace rl
