/*
 * Opens bundle files, loads their entries on demand, and offers their scenes to the scene system.
 * Open bundles stand in one list in the order of opening, and lookups by name search it from the
 * back, so the latest wins. Each bundle shares its content with the calls that are using it, so
 * that closing it in the middle of a load frees nothing under them. References inside assets are
 * resolved through the bundle itself, then through a named bundle or its dependencies.
 */
#include "engine/bundles/bundle.h"

#include <utility>

#include "base/exception.h"
#include "base/files/paths.h"
#include "base/reflection/type_info.h"
#include "engine/assets/asset_kinds.h"
#include "engine/assets/resources.h"
#include "engine/async/pool.h"
#include "engine/async/waits.h"
#include "engine/bundles/bundle_file.h"
#include "engine/scene/scenes.h"

namespace engine {
namespace {

constexpr std::string_view kBuiltinName = "builtin";

std::vector<std::shared_ptr<Bundle>>& OpenBundles() {
    static std::vector<std::shared_ptr<Bundle>> bundles;
    return bundles;
}

Handle<Object> LoadFromNamed(std::string_view bundle, std::string_view entry, const base::TypeInfo& type) {
    if (bundle == kBuiltinName) return Resources::Load(entry, type);
    for (auto open = OpenBundles().rbegin(); open != OpenBundles().rend(); ++open) {
        // The copy keeps the bundle alive if loading closes it and so removes it from the list.
        // Its answer is final: an older bundle of the same name is not asked, even when nothing
        // was found.
        if ((*open)->Name() == bundle) return std::shared_ptr(*open)->Load(entry, type);
    }
    return {};
}

/// The type of an entry that is a `wanted`, else null. It is looked up late, as a module may bring it.
const base::TypeInfo* MatchingType(const BundleFile::Entry& entry, const base::TypeInfo& wanted) {
    try {
        const base::TypeInfo* type = base::FindType(entry.type);
        return type && type->IsA(wanted) ? type : nullptr;
    } catch (const base::AmbiguousMatchError&) {
        // An ambiguous type name counts as no match, so a search goes on to the other entries.
        return nullptr;
    }
}

// The work is a parameter and so lives in the coroutine's frame, which keeps its captures valid
// across the wait.
template <class Work>
Task<std::invoke_result_t<Work&>> InNextFrame(Work work) {
    co_await NextFrame();
    co_return work();
}

}  // namespace

struct Bundle::Content {
    BundleFile file;
    /// One for each entry.
    std::vector<AssetSlot> loaded;
};

void Bundle::Start() { Scenes::AddProvider(&FindScene); }

void Bundle::Stop() {
    // The bundles only let go of their assets here, as the next call deals with the loaded ones.
    CloseAll(false);
    DestroyLoadedAssets();
}

std::shared_ptr<Bundle> Bundle::Adopt(std::optional<BundleFile> file) {
    if (!file) return nullptr;
    const std::shared_ptr<Bundle> bundle(new Bundle);
    bundle->_name = file->name;
    // Made before the file is moved away, since the number of slots comes from its entries. Slots
    // and entries share their indices from here on.
    std::vector<AssetSlot> slots(file->entries.size());
    bundle->_content = std::make_shared<Content>(std::move(*file), std::move(slots));
    return OpenBundles().emplace_back(bundle);
}

std::shared_ptr<Bundle> Bundle::Open(const std::string& path, std::uint64_t offset) {
    return Adopt(BundleFile::Read(path, offset));
}

PendingBundle Bundle::OpenAsync(std::string path, std::uint64_t offset) {
    const PendingBundle::Outcome outcome;
    const auto file = std::make_shared<std::optional<BundleFile>>();
    // The worker fills the shared optional and the main thread reads it afterwards. The path is
    // copied, as it is moved into the returned object below.
    Pool::Submit([file, path, offset] { *file = BundleFile::Read(path, offset); },
                 [file, outcome] {
                     // Force may have opened the bundle in the meantime; the file read here is
                     // then dropped, so that the bundle is not listed twice. A file that could not
                     // be read leaves the optional empty, and the result is null.
                     if (!outcome.IsDone()) outcome.SetResult(Adopt(std::move(*file)));
                 });
    return {std::move(path), offset, outcome};
}

void Bundle::CloseAll(bool destroyLoaded) {
    // The list is emptied first, because Close erases from it and would otherwise disturb this
    // loop.
    for (const auto& bundle : std::exchange(OpenBundles(), {})) bundle->Close(destroyLoaded);
}

std::vector<std::shared_ptr<Bundle>> Bundle::AllOpen() { return OpenBundles(); }

Handle<Object> Bundle::Load(std::string_view name, const base::TypeInfo& type) {
    // An after-load hook may close the bundle under us.
    const std::shared_ptr<Content> content = _content;
    for (size_t i = 0; content && i < content->loaded.size(); ++i) {
        const BundleFile::Entry& entry = content->file.entries[i];
        // Entries may share a name: one whose type does not fit is passed over, and the first that
        // fits decides the result.
        if (entry.name == name && MatchingType(entry, type)) return LoadEntry(*content, i);
    }
    return {};
}

std::vector<Handle<Object>> Bundle::LoadAll(const base::TypeInfo& type) {
    const std::shared_ptr<Content> content = _content;
    std::vector<Handle<Object>> assets;
    for (size_t i = 0; content && i < content->loaded.size(); ++i) {
        if (!MatchingType(content->file.entries[i], type)) continue;
        // Entries that give no asset are left out, so the result can be shorter than the number of
        // matches.
        if (Handle<Object> asset = LoadEntry(*content, i)) assets.push_back(std::move(asset));
    }
    return assets;
}

Future<Handle<Object>> Bundle::LoadAsync(std::string name, const base::TypeInfo& type) {
    // Only the start is put off: the whole load then runs in one go in a later frame. The type is
    // held by reference and must live until then.
    return Spawn(
        InNextFrame([self = shared_from_this(), name = std::move(name), &type] { return self->Load(name, type); }));
}

Future<std::vector<Handle<Object>>> Bundle::LoadAllAsync(const base::TypeInfo& type) {
    return Spawn(InNextFrame([self = shared_from_this(), &type] { return self->LoadAll(type); }));
}

// Callers must have matched the entry's type first, as the result of FindType is dereferenced
// unchecked.
Handle<Object> Bundle::LoadEntry(Content& content, size_t index) {
    return content.loaded[index].GetOrLoad([&entry = content.file.entries[index], self = shared_from_this()] {
        // Refers to the captured bundle, so it must not be used after this load.
        const AssetResolver resolve = [&self](std::string_view reference, const base::TypeInfo& type) {
            return self->Resolve(reference, type);
        };
        // An entry "icon" of the bundle "ui" is called "ui#icon", the same form that Resolve takes
        // apart.
        const DataFile file{self->_name + "#" + entry.name, entry.payload, resolve};
        return DecodeAsset(entry.name, *base::FindType(entry.type), file);
    });
}

// Tries the whole reference in this bundle first. After that "ui#icon" is split at index 2 and
// looked up only in the bundle "ui", while a reference without a mark goes through the
// dependencies in their order until one has it. A closed bundle resolves nothing.
Handle<Object> Bundle::Resolve(std::string_view reference, const base::TypeInfo& type) {
    const std::shared_ptr<Content> content = _content;
    if (Handle<Object> own = Load(reference, type); own || !content) return own;
    if (const size_t mark = reference.find('#'); mark != std::string_view::npos) {
        return LoadFromNamed(reference.substr(0, mark), reference.substr(mark + 1), type);
    }
    for (const std::string& dependency : content->file.dependencies) {
        if (Handle<Object> asset = LoadFromNamed(dependency, reference, type)) return asset;
    }
    return {};
}

std::vector<std::string> Bundle::ScenePaths() const {
    std::vector<std::string> paths;
    if (!_content) return paths;
    for (const BundleFile::Scene& scene : _content->file.scenes) paths.push_back(scene.path);
    return paths;
}

std::optional<SceneSource> Bundle::FindScene(const std::string& pathOrName) {
    for (auto open = OpenBundles().rbegin(); open != OpenBundles().rend(); ++open) {
        // Listed bundles have their content, since Close takes a bundle off the list in the same
        // call that drops it.
        for (const BundleFile::Scene& scene : (*open)->_content->file.scenes) {
            std::string name = base::StemOf(scene.path);
            if (pathOrName != scene.path && pathOrName != name) continue;
            // Reading may come much later, so the reader owns a reference to the bundle and a copy
            // of the scene. Both outlast a Close, but the scene's references could no longer be
            // resolved, hence the check.
            auto read = [bundle = *open, scene] {
                if (!bundle->IsOpen()) throw base::InvalidOperationError("The bundle of " + scene.path + " is closed.");
                const AssetResolver resolve = [&bundle](std::string_view reference, const base::TypeInfo& type) {
                    return bundle->Resolve(reference, type);
                };
                return ReadScene({scene.path, scene.yaml, resolve});
            };
            return SceneSource{std::move(name), std::move(read)};
        }
    }
    return std::nullopt;
}

void Bundle::Close(bool destroyLoaded) {
    // Taking the content first makes a second Close do nothing, including one called while the
    // assets are being destroyed.
    const std::shared_ptr<Content> content = std::exchange(_content, nullptr);
    if (!content) return;
    // The list may have held the last reference to this bundle, so only locals are used from here
    // on.
    std::erase(OpenBundles(), shared_from_this());
    // Assets that are kept lose their slots, so opening the file again loads new ones.
    if (!destroyLoaded) return;
    for (const AssetSlot& slot : content->loaded) DestroyImmediate(slot.Get());
}

Future<> Bundle::CloseAsync(bool destroyLoaded) {
    return Spawn(InNextFrame([self = shared_from_this(), destroyLoaded] { self->Close(destroyLoaded); }));
}

PendingBundle::PendingBundle(std::string path, std::uint64_t offset, const Outcome& outcome)
    : Future(outcome.GetFuture()), _path(std::move(path)), _offset(offset), _completion(outcome) {}

// Opens the file on the calling thread when the worker's result has not arrived yet. The worker is
// not stopped, so the file may be read twice, but its late result is discarded.
std::shared_ptr<Bundle> PendingBundle::Force() const {
    if (!IsDone()) _completion.SetResult(Bundle::Open(_path, _offset));
    return Result();
}

}  // namespace engine
