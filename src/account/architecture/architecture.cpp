#include "account/architecture/architecture.h"

namespace lumbra::LumbraSDK {

EventBus& EventBus::Global() {
    // Never destroyed: its receivers may be the code of modules that are gone by then.
    static auto* const bus = new EventBus;
    return *bus;
}

void Architecture::Add(std::unique_ptr<ArchitecturePart> part) {
    part->_architecture = this;
    _parts.push_back(std::move(part));
}

void Architecture::InitializeParts() {
    for (const auto& part : _parts) part->OnInit();
}

}  // namespace lumbra::LumbraSDK
