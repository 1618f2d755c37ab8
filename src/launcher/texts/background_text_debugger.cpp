/*
 * Reports on the background captions from two sides: what `BackgroundTextManager` has registered,
 * and what the `Game` component in the scene has in its array. Comparing the two shows whether a
 * missing caption was never configured or was not registered. The start and each update run by the
 * component's switches, while the two checks are reached through the reflected methods. Captions
 * and configuration are only read; the results go to the log and to the component's own fields.
 */
#include "launcher/texts/background_text_debugger.h"

#include "assets/localization/localized_assets.h"
#include "base/reflection/type_builder.h"
#include "base/text/unicode.h"
#include "framework/log/zorv_debug.h"
#include "launcher/download_controller.h"
#include "launcher/game.h"
#include "launcher/texts/background_text_manager.h"

namespace lumbra {
namespace {

constexpr size_t kPreviewLength = 50;

// The prefix is shorter than the caption only if something was cut off, so a caption that fits
// comes back whole and without dots.
std::string Preview(const std::string& caption) {
    const auto start = base::Utf16Prefix(caption, kPreviewLength);
    return start.size() < caption.size() ? base::Concat(start, "...") : caption;
}

// An empty element does not end the listing: if element 2 is null, it gets a warning and element 3
// still follows under its own index.
void ListElements(const Game& game) {
    if (game.backgroundText.empty()) {
        ZORVDebug::LogError("❌ Game.backgroundText 数组为空或未配置！");
        ZORVDebug::LogWarning("请在编辑器中为 Game 组件的 Background Text 数组填入背景文案资源。");
        return;
    }
    ZORVDebug::Log(Format("✅ Game.backgroundText 数组大小: {0}", game.backgroundText.size()));
    for (size_t i = 0; i < game.backgroundText.size(); ++i) {
        if (const auto& text = game.backgroundText[i]) {
            ZORVDebug::Log(Format("✅ Element {0}: {1}", i, text->Name()));
        } else {
            ZORVDebug::LogWarning(Format("⚠️ Element {0} 为 null", i));
        }
    }
}

}  // namespace

// The names are plain texts, so renaming a C++ member does not change the name it is reflected
// under.
void BackgroundTextDebugger::Reflect(base::TypeBuilder<BackgroundTextDebugger>& type) {
    using Self = BackgroundTextDebugger;
    type.Base<Component>()
        .Field<&Self::enableDebugLogs>("enableDebugLogs")
        .Field<&Self::showInspectorInfo>("showInspectorInfo")
        .Field<&Self::backgroundTextCount>("backgroundTextCount")
        .Field<&Self::backgroundTextKeys>("backgroundTextKeys")
        .Field<&Self::currentDisplayedText>("currentDisplayedText")
        .Method<&Self::LogBackgroundTextInfo>("LogBackgroundTextInfo")
        .Method<&Self::TestGetUpdateBG01>("TestGetUpdateBG01")
        .Method<&Self::ValidateGameConfiguration>("ValidateGameConfiguration");
}

// Lists what is registered at this moment; captions added later do not appear.
void BackgroundTextDebugger::OnStart() {
    if (enableDebugLogs) LogBackgroundTextInfo();
}

// With the switch off, the fields keep their last values.
void BackgroundTextDebugger::OnUpdate() {
    if (!showInspectorInfo) return;
    backgroundTextCount = BackgroundTextManager::Count();
    backgroundTextKeys = BackgroundTextManager::GetAllKeys();
    if (IDownloadController::Find()) currentDisplayedText = "(需要运行时查看)";
}

void BackgroundTextDebugger::LogBackgroundTextInfo() const {
    const auto keys = BackgroundTextManager::GetAllKeys();
    ZORVDebug::Log("========== 背景文字系统调试信息 ==========");
    ZORVDebug::Log(Format("背景文字总数: {0}", keys.size()));
    if (keys.empty()) {
        ZORVDebug::LogWarning("⚠️ 警告：BackgroundTextManager 中没有注册任何背景文字！");
        ZORVDebug::LogWarning("请检查：");
        ZORVDebug::LogWarning("1. Game 对象的 Background Text 数组是否已配置");
        ZORVDebug::LogWarning("2. 数组中是否已拖入 UpdateBG01-08.asset");
        ZORVDebug::LogWarning("3. 场景是否已保存");
        return;
    }
    ZORVDebug::Log("背景文字键列表: " + base::Join(keys, ", "));
    for (size_t i = 0; i < keys.size(); ++i) {
        // A key without a caption in the current language still gets its line, with nothing after
        // the colon.
        ZORVDebug::Log(
            Format("[{0}] {1}: {2}", i, keys[i], Preview(BackgroundTextManager::GetBackgroundText(keys[i]))));
    }
    ZORVDebug::Log("=========================================");
}

void BackgroundTextDebugger::TestGetUpdateBG01() const {
    const std::string caption = BackgroundTextManager::GetBackgroundText("UpdateBG01");
    // Empty stands both for an unknown key and for a caption without text in the current language.
    if (caption.empty()) {
        ZORVDebug::LogError("❌ 无法获取 UpdateBG01 的文字内容！");
    } else {
        ZORVDebug::Log("✅ UpdateBG01 内容: " + caption);
    }
}

void BackgroundTextDebugger::ValidateGameConfiguration() const {
    ZORVDebug::Log("========== 验证 Game 对象配置 ==========");
    // Searches the scene and not the manager, so it also works when no caption has been
    // registered.
    const auto game = engine::Scenes::FindComponent<Game>();
    if (!game) {
        ZORVDebug::LogError("❌ 场景中未找到 Game 对象！");
        return;
    }
    ZORVDebug::Log("✅ 找到 Game 对象: " + game->Name());
    ListElements(*game);
    ZORVDebug::Log("======================================");
}

}  // namespace lumbra
