#pragma once
// Physics layers: 32 of them, by index and by name. A scene object's `layer` says which one its colliders
// are on; queries take a LayerMask of the layers they look at.
// Named from the start: 0 "Default", 2 "Ignore Raycast". Content names more with SetLayerName.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rl {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    std::uint32_t value = 0;  // bit i: layer i

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}  // NOLINT: a mask reads as its bits
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value >> static_cast<unsigned>(layer)) & 1u;
    }
    constexpr bool operator==(const LayerMask&) const = default;

    // The index of the layer with that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer; "" for an unnamed layer or an index outside 0…31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names that no layer has add nothing (and are logged once each).
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Names layer `layer` (0…31). Renaming a layer, or giving a name that another layer has, is logged
    // and ignored; naming a layer again with its own name does nothing.
    static void SetLayerName(int layer, std::string_view name);
};

}  // namespace rl
