#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "framework/vocabulary.h"

// The components through which the managers that are plain objects have a place in the scene.

namespace lumbra::PatchDownloader {

class AsyncDownloadManager;
class BackgroundDownloadExample;

/// Tells the console, under its manager's name, what happens to the application.
class ManagerHost : public engine::Component {
protected:
    explicit ManagerHost(std::string_view tag) : _tag(tag) {}

    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnDestroy() override;

private:
    void Log(std::string_view message) const;

    std::string_view _tag;
};

/// The example manager's engine web requests run on it, so they go on while scenes change.
class SceneIndependentController : public ManagerHost {
public:
    SceneIndependentController() : ManagerHost("BackgroundDownloadExample") {}

    void Initialize(BackgroundDownloadExample& downloadManager) { _downloadManager = &downloadManager; }

private:
    BackgroundDownloadExample* _downloadManager = nullptr;
};

class DownloadManagerPersistence : public ManagerHost {
public:
    DownloadManagerPersistence() : ManagerHost("AsyncDownloadManager") {}

    void Initialize(AsyncDownloadManager& manager) { _downloadManager = &manager; }

private:
    AsyncDownloadManager* _downloadManager = nullptr;
};

/// Gives the background manager and its panel a component to run on. Main thread only.
class MainThreadDispatcher : public engine::Component {
public:
    /// Makes one, kept across scene loads, when there is none.
    static Handle<MainThreadDispatcher> Instance();

    /// Runs the action at once, on the calling thread.
    void Enqueue(const Callback<void()>& action) const { action(); }
};

/// A new scene object that outlasts every scene load.
[[nodiscard]] Handle<engine::SceneObject> CreatePersistentObject(std::string name);

}  // namespace lumbra::PatchDownloader
