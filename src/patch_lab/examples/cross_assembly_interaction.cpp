/*
 * Plays both sides of a download that talk through shared tables and assets. The downloader enters
 * itself in the `ServiceLocator` when created; the main side subscribes to the `EventBus`, finds
 * the service by its interface and starts a download. Progress then comes back twice, through the
 * service's own event and through the bus. The downloader's `OnCreate` has to run before the main
 * side's `OnStart`, or the lookup logs an error and no download is requested.
 */
#include "patch_lab/examples/cross_assembly_interaction.h"

#include "base/reflection/type_builder.h"
#include "engine/assets/resources.h"
#include "engine/async/waits.h"
#include "engine/loop/console.h"
#include "patch_lab/managers/manager_hosts.h"

namespace lumbra::PatchDownloader::CrossAssemblyInteraction {

using engine::Console;

// Gives a null pointer for a type seen for the first time, which `HandlersOf` fills through the
// reference. Entries of a `std::map` stay where they are, so the reference holds even when a
// handler adds another type during a publish.
std::shared_ptr<base::EventBase>& EventBus::Entry(std::type_index type) {
    static std::map<std::type_index, std::shared_ptr<base::EventBase>> eventTable;
    return eventTable[type];
}

std::map<std::type_index, Handle<base::Object>>& ServiceLocator::Services() {
    static std::map<std::type_index, Handle<base::Object>> services;
    return services;
}

// A registered service that has been destroyed gives null without an error, since its entry is
// still found; the error is for a missing entry. `Get` then casts from the object to the
// interface, which need not be related to `base::Object`.
base::Object* ServiceLocator::Find(std::type_index type, std::string_view name) {
    if (const auto found = Services().find(type); found != Services().end()) return found->second.Get();
    Console::Error(Format("Service {0} not registered!", name));
    return nullptr;
}

Handle<MessageBridge> MessageBridge::Instance() {
    static Handle<MessageBridge> instance;
    // The handlers live in the bridge, so one made anew starts with none, and they have to be
    // registered again.
    if (!instance) instance = CreatePersistentObject("MessageBridge")->AddComponent<MessageBridge>();
    return instance;
}

void MessageBridge::RegisterHandler(const std::string& messageName, Callback<void(const Value&)> handler) {
    _handlers[messageName] += std::move(handler);
}

void MessageBridge::SendCustomMessage(const std::string& messageName, const Value& data) const {
    // Looks the name up without adding it, so a message that nobody registered for is dropped
    // silently and leaves no empty entry.
    if (const auto found = _handlers.find(messageName); found != _handlers.end()) found->second.Raise(data);
}

void DownloadConfigSO::Reflect(base::TypeBuilder<DownloadConfigSO>& type) {
    type.Base<DataAsset>()
        .Field<&DownloadConfigSO::cdnUrls>("cdnUrls")
        .Field<&DownloadConfigSO::platform>("platform")
        .Field<&DownloadConfigSO::targetVersion>("targetVersion")
        .Field<&DownloadConfigSO::maxConcurrent>("maxConcurrent")
        .Field<&DownloadConfigSO::timeout>("timeout")
        .Field<&DownloadConfigSO::retryCount>("retryCount")
        .Field<&DownloadConfigSO::outputDirectory>("outputDirectory")
        .Field<&DownloadConfigSO::useStreamingAssets>("useStreamingAssets")
        .Field<&DownloadConfigSO::enableResume>("enableResume")
        .Field<&DownloadConfigSO::enableCache>("enableCache")
        .Field<&DownloadConfigSO::enableDebugLog>("enableDebugLog");
}

// `OnStatusChanged` is not among the reflected members; `NotifyChange` is the way to raise it by
// name. Setting a field raises nothing by itself, so a writer sets its fields first and then
// notifies.
void DownloadStatusSO::Reflect(base::TypeBuilder<DownloadStatusSO>& type) {
    type.Base<DataAsset>()
        .Field<&DownloadStatusSO::isDownloading>("isDownloading")
        .Field<&DownloadStatusSO::progress>("progress")
        .Field<&DownloadStatusSO::currentFile>("currentFile")
        .Field<&DownloadStatusSO::downloadSpeed>("downloadSpeed")
        .Field<&DownloadStatusSO::totalFiles>("totalFiles")
        .Field<&DownloadStatusSO::completedFiles>("completedFiles")
        .Field<&DownloadStatusSO::failedFiles>("failedFiles")
        .Field<&DownloadStatusSO::totalBytes>("totalBytes")
        .Field<&DownloadStatusSO::downloadedBytes>("downloadedBytes")
        .Method<&DownloadStatusSO::NotifyChange>("NotifyChange");
}

// The interface is named explicitly because the entry is keyed by it. Registered under its own
// class, the service would not be found by `Get<IDownloadService>`.
void DownloaderAssemblyExample::OnCreate() { ServiceLocator::Register<IDownloadService>(this); }

void DownloaderAssemblyExample::StartDownload(const DownloadRequest& request) {
    // The routine waits a frame before it reports, so the started message goes out ahead of the
    // first progress although it is published second.
    StartRoutine(DownloadCoroutine());
    EventBus::Publish(DownloadStartedMessage{.Url = request.url});
}

Task<> DownloaderAssemblyExample::DownloadCoroutine() {
    co_await engine::NextFrame();
    // The percentage runs from 0 to 100, not to 1: 1024 of 2048 bytes is 50.
    const DownloadProgress progress{.percentage = 50, .bytesDownloaded = 1024, .totalBytes = 2048};
    _onProgressChanged.Raise(progress);
    EventBus::Publish(
        DownloadProgressMessage{.Progress = progress.percentage, .BytesDownloaded = progress.bytesDownloaded});
}

void MainAssemblyExample::OnStart() {
    // The message type is deduced from the handler's parameter. Both subscriptions come before the
    // request, so that nothing published during it is missed.
    EventBus::Subscribe(Bind<&MainAssemblyExample::OnDownloadProgress>(this));
    EventBus::Subscribe(Bind<&MainAssemblyExample::OnDownloadCompleted>(this));
    RequestDownload();
    WatchAssets();
}

void MainAssemblyExample::RequestDownload() {
    auto* const service = ServiceLocator::Get<IDownloadService>();
    if (!service) return;
    // Added before the start for the same reason: a service may report from within
    // `StartDownload`. Each further request would add the handler once more.
    service->OnProgressChanged() += Bind<&MainAssemblyExample::HandleProgress>(this);
    service->StartDownload({.url = "https://downloads.example/file.zip", .savePath = "Downloads/file.zip"});
}

void MainAssemblyExample::WatchAssets() {
    [[maybe_unused]] const auto config = engine::Resources::Load<DownloadConfigSO>("DownloadConfig");
    _status = engine::Resources::Load<DownloadStatusSO>("DownloadStatus");
    if (!_status) return;
    // The handler reads the asset when the event is raised, so it logs the progress of that moment
    // and not the one at loading.
    _status->OnStatusChanged +=
        Bind(this, [this] { Console::Log(Format("Download progress: {0}%", _status->progress)); });
}

void MainAssemblyExample::OnDownloadProgress(const DownloadProgressMessage& message) {
    Console::Log(Format("Progress: {0}%, Speed: {1}", message.Progress, message.Speed));
}

void MainAssemblyExample::OnDownloadCompleted(const DownloadCompletedMessage& message) {
    // Success decides which text counts: `FilePath` is read for a finished download, `Error` for a
    // failed one.
    if (message.Success) return Console::Log("Download completed: " + message.FilePath);
    Console::Error("Download failed: " + message.Error);
}

}  // namespace lumbra::PatchDownloader::CrossAssemblyInteraction
