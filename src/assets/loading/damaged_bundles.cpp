/*
 * Passes reports of damaged files to one process-wide listener and counts those it accepts.
 */
#include "assets/loading/damaged_bundles.h"

namespace lumbra {
namespace {

struct State {
    DamagedBundles::Listener listener;
    int count = 0;
};

// Built on first use, so no initialization order matters.
State& Shared() {
    static State state;
    return state;
}

}  // namespace

void DamagedBundles::SetListener(Listener listener) { Shared().listener = std::move(listener); }

void DamagedBundles::Report(const std::string& path) {
    State& state = Shared();
    // Without a listener nothing is counted.
    if (state.listener && state.listener(path)) ++state.count;
}

int DamagedBundles::Count() { return Shared().count; }

}  // namespace lumbra
