#pragma once

#include <array>
#include <string_view>

#include "engine/scene/component.h"

namespace lumbra {

/// A component that does nothing but name the built-in modules that the game's code is built against.
class AOTGenericReferences : public engine::Component {
public:
    /// Each has a file of supplementary metadata.
    static constexpr std::array<std::string_view, 17> PatchedAOTAssemblyList = {
        "Tweening.dll",
        "EasyAsset.Runtime.dll",
        "EasyLocalization.Runtime.dll",
        "Framework.dll",
        "Json.dll",
        "LumbraSDk.dll",
        "SocketClient.dll",
        "Standard.Extensions.dll",
        "Standard.System.dll",
        "Engine.AndroidBridge.dll",
        "Engine.Core.dll",
        "Engine.Json.dll",
        "Engine.Purchasing.dll",
        "Engine.UI.dll",
        "Standard.Base.dll",
        "ProtocolBuffers.dll",
        "SkeletalAnimation.dll",
    };
};

}  // namespace lumbra
