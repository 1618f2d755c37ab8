#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "framework/vocabulary.h"

namespace lumbra {

class Game;

/// The base of a component that cannot initialise before `Game` exists and its bootstrap has completed. Its start waits
/// for both and then runs `SafeInitializeAsync`, once. No error gets out. Main thread only.
class SafeUIComponent : public engine::Component {
public:
    /// What the start does, on demand: it can try again after a failure.
    Task<> ManualInitializeAsync();

    static void Reflect(base::TypeBuilder<SafeUIComponent>& type);

protected:
    void OnStart() override;
    virtual Task<> SafeInitializeAsync() = 0;
    virtual void HandleInitializationFailure(const std::exception& error);
    /// An override calls this first.
    void OnDestroy() override;

    [[nodiscard]] bool IsInitialized() const { return _isInitialized; }
    [[nodiscard]] bool IsInitializing() const { return _isInitializing; }
    [[nodiscard]] static Handle<Game> SafeGameInstance();

private:
    /// `kind` begins the lines that tell how it ended.
    Task<> Initialize(std::string_view kind);
    Task<> WaitForConfigurationReady();
    Task<> WaitForGameInstance() const;
    [[nodiscard]] std::string Tagged(std::string_view message) const;

    /// When off, nothing at all is waited for.
    bool _waitForGameBootstrap = true;
    /// Seconds to wait for `Game`. The wait for its bootstrap has no limit.
    float _initializationTimeout = 10;
    bool _isInitialized = false;
    bool _isInitializing = false;
    /// Unlike the component's own routines, these go on while its object is inactive.
    engine::RoutineHost _initializations;
};

}  // namespace lumbra
