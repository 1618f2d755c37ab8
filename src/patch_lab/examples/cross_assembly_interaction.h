#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/scene/component.h"
#include "framework/vocabulary.h"

/// Ways for two modules, such as the downloader and the game's code, to talk without knowing each other's classes: a
/// service found by its interface, messages by type, messages by name, and data assets loaded by name. It is an
/// example; nothing else uses it. Main thread only.
namespace lumbra::PatchDownloader::CrossAssemblyInteraction {

// ---- Messages by type

struct IEventMessage {};

struct DownloadStartedMessage : IEventMessage {
    std::string Url;
    int64_t TotalSize = 0;
};

struct DownloadProgressMessage : IEventMessage {
    float Progress = 0;
    int64_t BytesDownloaded = 0;
    float Speed = 0;
};

struct DownloadCompletedMessage : IEventMessage {
    bool Success = false;
    std::string FilePath;
    std::string Error;
};

/// One list of handlers for each type of message, for the whole process.
class EventBus {
public:
    template <std::derived_from<IEventMessage> T>
    static void Subscribe(Callback<void(const T&)> handler) {
        HandlersOf<T>() += std::move(handler);
    }

    /// Removes the handler's last subscription.
    template <std::derived_from<IEventMessage> T>
    static void Unsubscribe(const Callback<void(const T&)>& handler) {
        HandlersOf<T>() -= handler;
    }

    template <std::derived_from<IEventMessage> T>
    static void Publish(const T& message) {
        HandlersOf<T>().Raise(message);
    }

private:
    template <class T>
    static Event<const T&>& HandlersOf() {
        std::shared_ptr<base::EventBase>& handlers = Entry(typeid(T));
        if (!handlers) handlers = std::make_shared<Event<const T&>>();
        return static_cast<Event<const T&>&>(*handlers);
    }

    /// Not a static of the template, of which each module could get its own.
    static std::shared_ptr<base::EventBase>& Entry(std::type_index type);
};

// ---- A service by its interface

struct DownloadRequest {
    std::string url;
    std::string savePath;
    std::map<std::string, std::string> headers;
    /// In seconds.
    int timeout = 60;
    int retryCount = 3;
};

struct DownloadProgress {
    float percentage = 0;
    int64_t bytesDownloaded = 0;
    int64_t totalBytes = 0;
    float speed = 0;
    std::string currentFile;
};

struct DownloadResult {
    bool success = false;
    std::string filePath;
    std::string error;
    int64_t fileSize = 0;
    float duration = 0;
};

class IDownloadService {
public:
    static constexpr std::string_view kServiceName = "PatchDownloader.CrossAssemblyInteraction.IDownloadService";

    virtual ~IDownloadService() = default;

    [[nodiscard]] virtual bool IsDownloading() const = 0;
    [[nodiscard]] virtual float Progress() const = 0;
    virtual void StartDownload(const DownloadRequest& request) = 0;
    virtual void PauseDownload() = 0;
    virtual void ResumeDownload() = 0;
    virtual void CancelDownload() = 0;
    virtual Event<const DownloadProgress&>& OnProgressChanged() = 0;
    virtual Event<const DownloadResult&>& OnCompleted() = 0;
};

/// One object for each service type, for the whole process. A service type names itself in `kServiceName`.
class ServiceLocator {
public:
    /// Replaces an earlier one. Like any handle, the entry keeps a plain object alive, but not a component.
    template <class T, std::derived_from<T> Service>
    static void Register(Service* service) {
        Services()[typeid(T)] = Handle<base::Object>(service);
    }

    /// Null for a service that has been destroyed and, after a logged error, for one that was never registered.
    template <class T>
    [[nodiscard]] static T* Get() {
        return dynamic_cast<T*>(Find(typeid(T), T::kServiceName));
    }

    /// A destroyed service stays registered.
    template <class T>
    [[nodiscard]] static bool Has() {
        return Services().contains(typeid(T));
    }

private:
    static std::map<std::type_index, Handle<base::Object>>& Services();
    static base::Object* Find(std::type_index type, std::string_view name);
};

// ---- Messages by name

/// There is one, kept across scene loads.
class MessageBridge : public engine::Component {
public:
    /// Made on first use, and again after it was destroyed.
    static Handle<MessageBridge> Instance();

    void RegisterHandler(const std::string& messageName, Callback<void(const Value&)> handler);
    void SendCustomMessage(const std::string& messageName, const Value& data) const;

private:
    std::map<std::string, Event<const Value&>> _handlers;
};

// ---- Data assets

class DownloadConfigSO : public engine::DataAsset {
public:
    static void Reflect(base::TypeBuilder<DownloadConfigSO>& type);

    std::vector<std::string> cdnUrls;
    std::string platform = "StandaloneWindows64";
    int targetVersion = 107;
    int maxConcurrent = 20;
    int timeout = 120;
    int retryCount = 3;
    std::string outputDirectory;
    bool useStreamingAssets = false;
    bool enableResume = true;
    bool enableCache = true;
    bool enableDebugLog = false;
};

class DownloadStatusSO : public engine::DataAsset {
public:
    static void Reflect(base::TypeBuilder<DownloadStatusSO>& type);

    bool isDownloading = false;
    float progress = 0;
    std::string currentFile;
    float downloadSpeed = 0;
    int totalFiles = 0;
    int completedFiles = 0;
    int failedFiles = 0;
    int64_t totalBytes = 0;
    int64_t downloadedBytes = 0;
    Event<> OnStatusChanged;

    void NotifyChange() const { OnStatusChanged.Raise(); }
};

// ---- The two sides

/// Registers itself as the download service. It fetches nothing: a frame after a start it reports half of the work
/// done, and that is all.
class DownloaderAssemblyExample : public engine::Component, public IDownloadService {
public:
    [[nodiscard]] bool IsDownloading() const override { return false; }
    [[nodiscard]] float Progress() const override { return 0; }
    void StartDownload(const DownloadRequest& request) override;
    void PauseDownload() override {}
    void ResumeDownload() override {}
    void CancelDownload() override {}
    Event<const DownloadProgress&>& OnProgressChanged() override { return _onProgressChanged; }
    Event<const DownloadResult&>& OnCompleted() override { return _onCompleted; }

protected:
    void OnCreate() override;

private:
    Task<> DownloadCoroutine();

    Event<const DownloadProgress&> _onProgressChanged;
    Event<const DownloadResult&> _onCompleted;
};

/// Starts a download through the registered service, and logs what the bus and the status asset tell.
class MainAssemblyExample : public engine::Component {
protected:
    void OnStart() override;

private:
    void RequestDownload();
    void WatchAssets();
    void HandleProgress(const DownloadProgress& /*progress*/) {}
    void OnDownloadProgress(const DownloadProgressMessage& message);
    void OnDownloadCompleted(const DownloadCompletedMessage& message);

    Handle<DownloadStatusSO> _status;
};

}  // namespace lumbra::PatchDownloader::CrossAssemblyInteraction
