#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace lumbra {

/// For developers: lists and checks the background captions.
class BackgroundTextDebugger : public engine::Component {
public:
    /// Lists the captions at the start.
    bool enableDebugLogs = true;
    /// Keeps the three fields below up to date, for an authoring tool to show.
    bool showInspectorInfo = true;
    int backgroundTextCount = 0;
    std::vector<std::string> backgroundTextKeys;
    std::string currentDisplayedText;

    void LogBackgroundTextInfo() const;
    void TestGetUpdateBG01() const;
    void ValidateGameConfiguration() const;

    static void Reflect(base::TypeBuilder<BackgroundTextDebugger>& type);

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace lumbra
