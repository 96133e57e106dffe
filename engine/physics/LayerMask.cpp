/*
 * Keeps one table of 32 layer names for the whole process and turns names into indexes, indexes
 * into names and lists of names into bit masks.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {
// Built on first use, so it is ready even for a caller that runs during static initialisation.
// Slots not set here, such as 3, hold an empty name.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[6] = "Building";
        n[7] = "Car";
        n[8] = "MotorWay";
        n[9] = "Player";
        n[10] = "NPC";
        n[11] = "Ground";
        n[12] = "Interactable";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names) {
        int l = NameToLayer(name);
        // "Water" and "UI" are layers 4 and 5, so together they give 16 + 32 = 48.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    Names()[layer] = std::move(name);
}

}  // namespace engine
