/*
 * Runs a derived component's asynchronous initialisation behind a wait for `Game` and its
 * bootstrap. The start and the manual call check the same two flags and start the same coroutine
 * in `_initializations`, which ends by setting `_isInitialized` or by passing the error to
 * `HandleInitializationFailure`. A failure leaves `_isInitialized` false, so a manual call can try
 * again, while a success bars further runs.
 */
#include "scenes/download/safe_ui_component.h"

#include <algorithm>

#include "base/exception.h"
#include "base/reflection/type_builder.h"
#include "base/reflection/type_info.h"
#include "base/scope_guard.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "engine/loop/time.h"
#include "launcher/game.h"

namespace lumbra {
namespace {

using engine::Console;

constexpr double kPollSeconds = 0.05;

}  // namespace

void SafeUIComponent::Reflect(base::TypeBuilder<SafeUIComponent>& type) {
    type.Base<Component>()
        .Field<&SafeUIComponent::_waitForGameBootstrap>("waitForGameBootstrap", base::kSerialized)
        .Field<&SafeUIComponent::_initializationTimeout>("initializationTimeout", base::kSerialized);
}

Handle<Game> SafeUIComponent::SafeGameInstance() { return Game::instance; }

void SafeUIComponent::OnStart() {
    Console::Log(Tagged("🔄 Starting safe initialization"));
    // A manual call may have come before the start, in which case its run stands.
    if (_isInitializing || _isInitialized) {
        Console::Warning(Tagged("Already initializing or initialized, skipping"));
        return;
    }
    _initializations.Start(Initialize("Safe"));
}

Task<> SafeUIComponent::ManualInitializeAsync() {
    if (_isInitializing || _isInitialized) {
        Console::Warning(Tagged("Manual initialization skipped - already initialized or initializing"));
        co_return;
    }
    Console::Log(Tagged("🔄 Manual initialization triggered"));
    // Comes back after a failure too, because `Initialize` catches the error. The caller learns
    // the outcome from `IsInitialized`.
    co_await _initializations.Start(Initialize("Manual"));
}

Task<> SafeUIComponent::Initialize(std::string_view kind) {
    // Set ahead of the first `co_await`, so that calls made while this run is suspended are turned
    // away.
    _isInitializing = true;
    const base::ScopeGuard done([this] { _isInitializing = false; });
    try {
        if (_waitForGameBootstrap) co_await WaitForConfigurationReady();
        co_await SafeInitializeAsync();
        _isInitialized = true;
        Console::Log(Tagged(Format("✅ {0} initialization completed", kind)));
    } catch (const std::exception& error) {
        Console::Error(Tagged(Format("❌ {0} initialization failed: {1}", kind, error.what())));
        // The guard has not run yet, so `_isInitializing` is still true here. An override that
        // calls `ManualInitializeAsync` directly is therefore skipped; a retry has to come later.
        HandleInitializationFailure(error);
    }
}

Task<> SafeUIComponent::WaitForConfigurationReady() {
    Console::Log(Tagged("⏳ Waiting for Game configuration..."));
    co_await WaitForGameInstance();
    if (!Game::IsBootstrapCompleted()) co_await Game::WaitForBootstrapCompletion();
    // The wait can also end without a completed bootstrap, which counts as a failure here.
    if (!Game::IsBootstrapCompleted()) throw base::InvalidOperationError("Game bootstrap failed");
    Console::Log(Tagged("✅ Game configuration ready"));
}

Task<> SafeUIComponent::WaitForGameInstance() const {
    const double deadline = engine::Time::Unscaled() + _initializationTimeout;
    const auto remaining = [deadline] { return deadline - engine::Time::Unscaled(); };
    while (!Game::instance) {
        // With a limit of 0 this throws on the first pass, but a `Game` that already exists is
        // accepted whatever the limit.
        if (remaining() <= 0) throw base::TimeoutError("Game instance not ready within timeout");
        // The last sleep is cut to the time left: with 0.02 seconds to go it asks for 0.02, not
        // 0.05.
        co_await engine::DelayUnscaled(std::min(kPollSeconds, remaining()));
        if (remaining() <= 0) {
            throw base::TimeoutError(Format("Configuration readiness timeout after {0}s", _initializationTimeout));
        }
    }
}

void SafeUIComponent::HandleInitializationFailure(const std::exception& /*error*/) {
    Console::Error(Tagged("Initialization failed, using fallback behavior"));
}

void SafeUIComponent::OnDestroy() {
    // The coroutines use `this`, so they have to end before the component does.
    _initializations.StopAll();
    Console::Log(Tagged("🧹 Component destroyed"));
}

std::string SafeUIComponent::Tagged(std::string_view message) const {
    return Format("[{0}] {1}", base::TypeOfObject(*this).Name(), message);
}

}  // namespace lumbra
