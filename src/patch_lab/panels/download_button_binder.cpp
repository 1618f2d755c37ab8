#include "patch_lab/panels/download_button_binder.h"

#include "engine/loop/console.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "patch_lab/managers/version_matched_downloader.h"

namespace lumbra::PatchDownloader {
namespace {

using engine::Console;
using Downloader = VersionMatchedDownloader;

Handle<Button> FindButton(std::string_view name) {
    const auto object = engine::Scenes::FindObject(name);
    return object ? object->FindComponent<Button>() : nullptr;
}

Handle<Text> FindLabel(const engine::SceneObject& button) {
    if (auto label = button.FindComponentBelow<Text>()) return label;
    for (const char* name : {"Text", "ResumeText", "ResumeButtonText"}) {
        const auto child = button.FindChild(name);
        if (auto label = child ? child->FindComponent<Text>() : nullptr) return label;
    }
    return nullptr;
}

void StyleResumeButton(Button& button) {
    if (const auto image = button.FindComponent<engine::ui::Image>()) image->SetColor({0.6f, 0.3f, 0.3f, 1});
    button.Rectangle().SetSizeDelta({120, 40});
    const Handle<Text> label = FindLabel(button.Owner());
    if (!label) return;
    label->SetText("恢复下载");
    label->SetFontSize(14);
    label->SetColor({1, 1, 1, 1});
    label->SetAlignment(engine::ui::TextAlignment::Center);
    label->SetFontStyle(engine::ui::FontStyle::Bold);
    label->Rectangle().FillParent();
}

}  // namespace

void DownloadButtonBinder::OnStart() {
    const auto downloader = engine::Scenes::FindComponent<Downloader>();
    if (!downloader) return Console::Error("找不到 VersionMatchedDownloader 组件");

    if (const auto button = FindButton("DownloadButton")) {
        Console::Log("绑定下载按钮");
        downloader->downloadButton = button;
        button->onClick += Bind<&Downloader::StartDownload>(downloader);
    }
    if (const auto button = FindButton("CancelButton")) {
        Console::Log("绑定取消按钮");
        downloader->cancelButton = button;
        button->onClick += Bind<&Downloader::CancelDownload>(downloader);
    }
    if (const auto button = FindButton("ResumeButton")) {
        Console::Log("绑定恢复按钮");
        StyleResumeButton(*button);
        Console::Log(downloader->resumeButton ? "Inspector中恢复按钮引用已存在"
                                              : "Inspector中恢复按钮引用为空，通过反射设置");
        if (!downloader->resumeButton) downloader->resumeButton = button;
        button->onClick += Bind<&Downloader::ResumeDownload>(downloader);
    }
    downloader->CheckResumableDownload();
    downloader->UpdateUI();
}

}  // namespace lumbra::PatchDownloader
