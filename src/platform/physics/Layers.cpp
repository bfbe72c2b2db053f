/*
 * Keeps one table of layer names for the whole process, where an empty string marks an unnamed
 * layer, and finds names by searching it in index order. SetLayerName fills a slot only once, so
 * masks built by GetMask keep their meaning.
 */
#include "platform/physics/Layers.h"

#include <array>
#include <set>

#include "platform/core/Log.h"

namespace rl {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[2] = "Ignore Raycast";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them, initially layer 1.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    static std::set<std::string, std::less<>> reported;
    LayerMask mask;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0) {
            // "Default" and "Ignore Raycast" together give 1 | 4 = 5.
            mask.value |= 1u << static_cast<unsigned>(layer);
        } else if (reported.emplace(n).second) {
            Log::Warning("LayerMask::GetMask: no layer is named \"{}\"; name it with LayerMask::SetLayerName",
                         n);
        }
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount || name.empty()) {
        Log::Warning("LayerMask::SetLayerName: layer {} \"{}\" ignored; give an index 0…31 and a name", layer,
                     name);
        return;
    }
    auto& names = Names();
    std::string& slot = names[static_cast<std::size_t>(layer)];
    // Must come before the search below, which would find this very layer and refuse its own name
    // as taken.
    if (slot == name) return;
    const int other = NameToLayer(name);
    // Names stay unique: giving layer 3 the name "Default" finds other = 0 and changes nothing.
    if (!slot.empty() || other >= 0) {
        Log::Warning("LayerMask::SetLayerName: layer {} \"{}\" ignored; layer {} is already \"{}\"", layer,
                     name, other >= 0 ? other : layer, other >= 0 ? name : std::string_view(slot));
        return;
    }
    slot = std::string(name);
}

}  // namespace rl
