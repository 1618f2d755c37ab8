/*
 * Keeps the layer names in one static table that is reached through Slot, which checks the number
 * first.
 */
#include "engine/scene/layers.h"

#include "base/exception.h"

namespace engine::Layers {
namespace {

std::string& Slot(int layer) {
    static std::string names[kCount] = {"Default", "", "", "", "", "UI"};
    if (layer < 0 || layer >= kCount) throw base::OutOfRangeError("A layer is a number from 0 to 31.");
    return names[layer];
}

}  // namespace

int Find(std::string_view name) {
    // An empty name is not searched for: with the initial names it would match layer 1 instead of
    // giving -1.
    for (int layer = 0; layer < kCount && !name.empty(); ++layer) {
        if (Slot(layer) == name) return layer;
    }
    return -1;
}

const std::string& NameOf(int layer) { return Slot(layer); }

void SetName(int layer, std::string name) { Slot(layer) = std::move(name); }

}  // namespace engine::Layers
