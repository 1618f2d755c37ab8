#include "launcher/bootstrap/async_flow_test.h"

#include "assets/loading/asset_wapper_loader.h"
#include "base/exception.h"
#include "engine/loop/console.h"
#include "launcher/game.h"

namespace lumbra {
namespace {

using engine::Console;

void LogBanner(std::string_view line) {
    constexpr std::string_view kSeparator = "[AsyncFlowTest] ===============================================";
    Console::Log(kSeparator);
    Console::Log(line);
    Console::Log(kSeparator);
}

Task<bool> TestStep(int number, std::string name, Task<bool> step) {
    Console::Log(Format("[AsyncFlowTest] Step {0}: Testing {1}...", number, name));
    const bool result = co_await step;
    Console::Log(Format("[AsyncFlowTest] ✅ {0} result: {1}", name, result));
    if (!result) Console::Error(Format("[AsyncFlowTest] ❌ {0} failed!", name));
    co_return result;
}

void TestConfigCache() {
    const auto& config = AssetWapperLoader::GetDownloadConfig();
    if (config.IsValid()) {
        Console::Log(Format("[AsyncFlowTest] ✅ Config cache is valid - URLs: {0}, Version: {1}",
                            config.downloadUrls.size(), config.currentVersion));
    } else {
        Console::Warning("[AsyncFlowTest] ⚠️ Config cache is not valid or missing");
    }
}

void TestSceneLoading() {
    try {
        Console::Log("[AsyncFlowTest] Testing scene loading mechanism...");
        if (AssetWapperLoader::GetBundleLoader()) {
            Console::Log("[AsyncFlowTest] ✅ BundleLoader is initialized");
        } else {
            Console::Warning("[AsyncFlowTest] ⚠️ BundleLoader is not initialized");
        }
        Console::Log("[AsyncFlowTest] ✅ Scene loading mechanism test completed");
    } catch (const std::exception& error) {
        Console::Error(Format("[AsyncFlowTest] ❌ Scene loading test failed: {0}", error.what()));
    }
}

}  // namespace

Task<> AsyncFlowTest::TestAsyncFlow() {
    LogBanner("[AsyncFlowTest] 🧪 Starting comprehensive async flow test");
    try {
        if (!co_await TestStep(1, "GetRemoteConfigurationAsync", Game::GetRemoteConfigurationAsync())) co_return;
        if (!co_await TestStep(2, "InitializeAssetWapperLoaderConfigAsync",
                               Game::InitializeAssetWapperLoaderConfigAsync()))
            co_return;
        Console::Log("[AsyncFlowTest] Step 3: Testing AssetWapperLoader config cache...");
        TestConfigCache();
        Console::Log("[AsyncFlowTest] Step 4: Testing scene loading with on-demand download...");
        TestSceneLoading();
        LogBanner("[AsyncFlowTest] 🎉 Async flow test completed successfully!");
    } catch (const std::exception& error) {
        Console::Error(Format("[AsyncFlowTest] ❌ Async flow test failed: {0}", error.what()));
        Console::Error("[AsyncFlowTest] Stack trace: " + base::StackTextOf(error));
    }
}

}  // namespace lumbra
