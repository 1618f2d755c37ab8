#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/reflection/shape.h"
#include "engine/async/future.h"
#include "engine/scene/object.h"

namespace engine {

struct BundleFile;
struct SceneSource;
class PendingBundle;

/// An open bundle; docs/bundle-format.md tells how it finds entries and resolves references.
///
/// It stays open until it is closed, whoever holds it. A closed bundle is safe to use and holds nothing.
/// The asynchronous operations finish in a later frame. Main thread only.
class Bundle : public std::enable_shared_from_this<Bundle> {
public:
    /// Null when the file holds no bundle at that offset. A file may be open more than once.
    [[nodiscard]] static std::shared_ptr<Bundle> Open(const std::string& path, std::uint64_t offset = 0);
    /// Reads the file on the pool.
    [[nodiscard]] static PendingBundle OpenAsync(std::string path, std::uint64_t offset = 0);
    static void CloseAll(bool destroyLoaded);
    /// Oldest first.
    [[nodiscard]] static std::vector<std::shared_ptr<Bundle>> AllOpen();

    /// The first entry of that name and type, or absent. The type `Object` matches every entry.
    [[nodiscard]] Handle<Object> Load(std::string_view name, const base::TypeInfo& type);
    /// Every entry of that type, in stored order.
    [[nodiscard]] std::vector<Handle<Object>> LoadAll(const base::TypeInfo& type);
    Future<Handle<Object>> LoadAsync(std::string name, const base::TypeInfo& type);
    Future<std::vector<Handle<Object>>> LoadAllAsync(const base::TypeInfo& type);

    template <class T>
    [[nodiscard]] Handle<T> Load(std::string_view name) {
        return Load(name, base::TypeOf<T>()).template As<T>();
    }

    template <class T>
    [[nodiscard]] std::vector<Handle<T>> LoadAll() {
        return detail::DownCast<T>(LoadAll(base::TypeOf<T>()));
    }

    /// While the bundle is open, `Scenes` loads these by their path or name.
    [[nodiscard]] std::vector<std::string> ScenePaths() const;

    /// Without `destroyLoaded`, the assets loaded from it stay. To unload a single one, destroy it.
    void Close(bool destroyLoaded);
    Future<> CloseAsync(bool destroyLoaded);
    [[nodiscard]] bool IsOpen() const { return _content != nullptr; }

    /// What other bundles call this one.
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] std::string ToString() const { return _name + " (Bundle)"; }

private:
    friend class Engine;
    friend class PendingBundle;
    struct Content;

    Bundle() = default;
    static void Start();
    static void Stop();
    static std::shared_ptr<Bundle> Adopt(std::optional<BundleFile> file);
    static std::optional<SceneSource> FindScene(const std::string& pathOrName);

    Handle<Object> LoadEntry(Content& content, size_t index);
    Handle<Object> Resolve(std::string_view reference, const base::TypeInfo& type);

    std::string _name;
    std::shared_ptr<Content> _content;
};

/// A bundle that is being opened. Awaiting it gives what `Bundle::Open` would. Copies share the operation.
class PendingBundle : public Future<std::shared_ptr<Bundle>> {
public:
    /// Finishes the open now, unless it is done, and gives its result.
    std::shared_ptr<Bundle> Force() const;

private:
    friend class Bundle;
    using Outcome = Completion<std::shared_ptr<Bundle>>;

    PendingBundle(std::string path, std::uint64_t offset, const Outcome& outcome);

    std::string _path;
    std::uint64_t _offset;
    Outcome _completion;
};

}  // namespace engine
