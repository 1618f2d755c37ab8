/*
 * Translates readable bundle names into stored ones and hands the work to `AssetLoader`. Each call
 * builds its name through `PlainName` or, for the multi-language forms, through `LocalizedName`,
 * which puts the current language in front. A bundle must be released through the same family, and
 * with the same variant, as it was loaded. Synchronous loads leave their automatic release to
 * `Invocation` for the next frame, while asynchronous ones pass the wish on to the request. No
 * state is kept here.
 */
#include "assets/legacy/asset_loader_wrapper.h"

#include "assets/text_tables/language_manager.h"
#include "framework/timing/invocation.h"

namespace lumbra::Framework::StaleAsset {
namespace {

// Gives the first match and skips empty handles. No list and no match both end in null, so the
// caller cannot tell them apart.
LoadedAsset FindByName(const std::optional<LoadedAssets>& assets, const std::string& name) {
    if (!assets) return nullptr;
    for (const LoadedAsset& asset : *assets) {
        if (asset && asset->Name() == name) return asset;
    }
    return nullptr;
}

}  // namespace

// Without a naming hook, names are stored as they are.
std::optional<std::string> AssetLoaderWrapper::Naming(const std::string& name) {
    const auto& naming = AssetLoader::assetConfiguration().naming;
    return naming ? naming->Get(name) : name;
}

// Joins language, bundle and variant. Without a naming hook, "en", "ui" and "hd" become "en_ui"
// and then "en_ui.hd".
std::optional<std::string> AssetLoaderWrapper::Concat(const std::string& lan, const std::string& bundle,
                                                      const std::string& variant) {
    // Checked first, since a language alone would otherwise produce a name such as "en_".
    if (bundle.empty()) return std::nullopt;
    auto stored = Naming(lan.empty() ? bundle : lan + "_" + bundle);
    // Added after the naming, so the variant stays readable behind the dot, where `DisplayName` of
    // the diagnostics splits it off again.
    if (stored && !variant.empty()) *stored += "." + variant;
    return stored;
}

// A name that cannot be built becomes empty, which the loader treats as a load without a name.
std::string AssetLoaderWrapper::PlainName(const Bundle& bundle) {
    return Concat({}, bundle.name, bundle.variant).value_or("");
}

// Reads the language at the time of the call, so the same bundle gives another name after a
// language change.
std::string AssetLoaderWrapper::LocalizedName(const Bundle& bundle) {
    return Concat(LanguageManager::CurrentLanguageString(), bundle.name, bundle.variant).value_or("");
}

std::vector<std::string> AssetLoaderWrapper::GetDependencies(const std::string& bundle, const std::string& variant) {
    return AssetLoader::GetDependencies(PlainName({bundle, variant}));
}

// Schedules no release: a reference taken here stays until the caller gives it back.
AssetLoader::BundlePtr AssetLoaderWrapper::Touch(const std::string& bundle, const std::string& variant) {
    return AssetLoader::LoadBundle(PlainName({bundle, variant}));
}

// Loads all assets without automatic release, which keeps the bundle open for later loads until
// `Unload`. A bundle that yields an empty list still counts as prepared.
bool AssetLoaderWrapper::Prepare(const std::string& bundle) {
    return LoadAllAsset<engine::Object>(bundle, false, false).has_value();
}

// Prepares the current language's bundle; `UnloadMultiLanguageAsset` is the matching release.
bool AssetLoaderWrapper::PrepareMultiLan(const std::string& bundle) {
    return LoadAllMultiLanguageAsset<engine::Object>(bundle, false, false).has_value();
}

// Uses the plain name, so the language plays no part, and leaves the release to the caller.
std::optional<std::string> AssetLoaderWrapper::LoadScene(const std::string& bundle, int index) {
    return AssetLoader::LoadScene(PlainName(bundle), index);
}

// Gives back one load of the bundle without a variant. One loaded with a variant has another
// stored name and needs `UnloadN`.
void AssetLoaderWrapper::Unload(const std::string& bundle, bool unloadAllLoadedObjects) {
    UnloadN(bundle, {}, 1, unloadAllLoadedObjects);
}

// The quality has no influence on the name or the release.
void AssetLoaderWrapper::Unload(const std::string& bundle, RuntimeConfiguration::Quality /*quality*/,
                                bool unloadAllLoadedObjects) {
    Unload(bundle, unloadAllLoadedObjects);
}

// Empties the caller's string before the release, so a second call with the same variable does
// nothing and cannot give the reference back twice.
void AssetLoaderWrapper::Unload(std::string* bundle, bool unloadAllLoadedObjects) {
    if (!bundle->empty()) Unload(std::exchange(*bundle, {}), unloadAllLoadedObjects);
}

// `num` is passed on as it is, so a negative one gives back all references here too.
void AssetLoaderWrapper::UnloadN(const std::string& bundle, const std::string& variant, int num,
                                 bool unloadAllLoadedObjects) {
    AssetLoader::UnloadN(PlainName({bundle, variant}), num, unloadAllLoadedObjects);
}

void AssetLoaderWrapper::UnloadMultiLanguageAsset(const std::string& bundle, bool unloadAllLoadedObjects) {
    UnloadNMultiLanguageAsset(bundle, {}, 1, unloadAllLoadedObjects);
}

// Clears the caller's name like the plain form, which guards against a second release.
void AssetLoaderWrapper::UnloadMultiLanguageAsset(std::string* bundle, bool unloadAllLoadedObjects) {
    if (!bundle->empty()) UnloadMultiLanguageAsset(std::exchange(*bundle, {}), unloadAllLoadedObjects);
}

// Builds the name from the language of this moment. A bundle loaded as "en_ui" must be released
// before the switch to "de", as afterwards this would address "de_ui".
void AssetLoaderWrapper::UnloadNMultiLanguageAsset(const std::string& bundle, const std::string& variant, int num,
                                                   bool unloadAllLoadedObjects) {
    AssetLoader::UnloadN(LocalizedName({bundle, variant}), num, unloadAllLoadedObjects);
}

// Expects the stored name, not the readable one, because the callbacks give it to `AssetLoader`
// directly. Waiting for the next frame lets the caller use the asset, or take a reference of its
// own, before the bundle can close.
void AssetLoaderWrapper::AutoRelease(const std::string& bundle, bool autoRelease, bool unloadAllLoadedObjects) {
    if (!autoRelease || bundle.empty()) return;
    // The array carries just the name, so the choice between the two functions carries the flag.
    Invocation::InvokeNextFrame(unloadAllLoadedObjects ? AutoReleaseTrue : AutoReleaseFalse, ObjectArray{bundle});
}

// `args[0]` is the stored name that `AutoRelease` packed.
void AssetLoaderWrapper::AutoReleaseTrue(const ObjectArray& args) {
    AssetLoader::Unload(args[0].As<std::string>(), true);
}

void AssetLoaderWrapper::AutoReleaseFalse(const ObjectArray& args) {
    AssetLoader::Unload(args[0].As<std::string>(), false);
}

// Schedules the release itself and therefore passes false to the loader; passing `autoRelease` on
// as well would give the reference back twice. The release is set up before the load and does not
// depend on its result.
LoadedAsset AssetLoaderWrapper::LoadAssetOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                const std::string& assetName, bool autoRelease,
                                                bool unloadAllLoadedObjects) {
    const std::string name = PlainName(bundle);
    AutoRelease(name, autoRelease, unloadAllLoadedObjects);
    return AssetLoader::LoadAsset(type, name, assetName, false);
}

LoadedAsset AssetLoaderWrapper::LoadMultiLanguageAssetOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                             const std::string& assetName, bool autoRelease,
                                                             bool unloadAllLoadedObjects) {
    // Built once for both the load and the release, so a language change before the next frame
    // does not send the release to another bundle.
    const std::string name = LocalizedName(bundle);
    AutoRelease(name, autoRelease, unloadAllLoadedObjects);
    return AssetLoader::LoadAsset(type, name, assetName, false);
}

// Passes the loader's answer on unchanged, so having no value stays distinct from an empty list.
std::optional<LoadedAssets> AssetLoaderWrapper::LoadAllAssetOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                                   bool autoRelease, bool unloadAllLoadedObjects) {
    const std::string name = PlainName(bundle);
    AutoRelease(name, autoRelease, unloadAllLoadedObjects);
    return AssetLoader::LoadAllAsset(type, name, false);
}

std::optional<LoadedAssets> AssetLoaderWrapper::LoadAllMultiLanguageAssetOfType(const base::TypeInfo& type,
                                                                                const Bundle& bundle, bool autoRelease,
                                                                                bool unloadAllLoadedObjects) {
    // As with single assets, load and release share this one name.
    const std::string name = LocalizedName(bundle);
    AutoRelease(name, autoRelease, unloadAllLoadedObjects);
    return AssetLoader::LoadAllAsset(type, name, false);
}

// Loads all assets of the type and picks one by name, so it costs as much as `LoadAllAssetOfType`.
// If several share the name, the first in the list wins. The release covers the whole bundle, not
// just the asset found.
LoadedAsset AssetLoaderWrapper::LoadSubAssetOfType(const base::TypeInfo& type, const std::string& bundle,
                                                   const std::string& assetName, bool autoRelease,
                                                   bool unloadAllLoadedObjects) {
    return FindByName(LoadAllAssetOfType(type, bundle, autoRelease, unloadAllLoadedObjects), assetName);
}

// The same search in the current language's bundle.
LoadedAsset AssetLoaderWrapper::LoadSubMultiLanguageAssetOfType(const base::TypeInfo& type, const std::string& bundle,
                                                                const std::string& assetName, bool autoRelease,
                                                                bool unloadAllLoadedObjects) {
    return FindByName(LoadAllMultiLanguageAssetOfType(type, bundle, autoRelease, unloadAllLoadedObjects), assetName);
}

// Hands `autoRelease` to the request instead of using the next frame: the load may take many
// frames, and the release has to wait for the callback.
void AssetLoaderWrapper::LoadAssetAsyncOfType(const base::TypeInfo& type, const Bundle& bundle,
                                              const std::string& assetName, bool autoRelease,
                                              bool unloadAllLoadedObjects, const AssetLoader::AssetCallback& callback) {
    AssetLoader::LoadAssetAsync(type, PlainName(bundle), assetName, autoRelease, unloadAllLoadedObjects, callback);
}

// `param` travels with the request and comes back as the callback's second argument.
void AssetLoaderWrapper::LoadAssetAsyncWithParamOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                       const std::string& assetName, bool autoRelease,
                                                       bool unloadAllLoadedObjects,
                                                       const AssetLoader::AssetCallbackWithParam& callback,
                                                       const ObjectArray& param) {
    AssetLoader::LoadAssetAsync(type, PlainName(bundle), assetName, autoRelease, unloadAllLoadedObjects, callback,
                                param);
}

// Has no asset name to pass; the callback receives the whole list.
void AssetLoaderWrapper::LoadAllAssetAsyncOfType(const base::TypeInfo& type, const Bundle& bundle, bool autoRelease,
                                                 bool unloadAllLoadedObjects,
                                                 const AssetLoader::AllAssetCallback& callback) {
    AssetLoader::LoadAllAssetAsync(type, PlainName(bundle), autoRelease, unloadAllLoadedObjects, callback);
}

void AssetLoaderWrapper::LoadAllAssetAsyncWithParamOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                          bool autoRelease, bool unloadAllLoadedObjects,
                                                          const AssetLoader::AllAssetCallbackWithParam& callback,
                                                          const ObjectArray& param) {
    AssetLoader::LoadAllAssetAsync(type, PlainName(bundle), autoRelease, unloadAllLoadedObjects, callback, param);
}

// The stored name is fixed when the request is made. If the language changes while it waits, the
// asset still comes from the earlier language's bundle, and the automatic release goes to that
// same bundle.
void AssetLoaderWrapper::LoadMultiLanguageAssetAsyncOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                           const std::string& assetName, bool autoRelease,
                                                           bool unloadAllLoadedObjects,
                                                           const AssetLoader::AssetCallback& callback) {
    AssetLoader::LoadAssetAsync(type, LocalizedName(bundle), assetName, autoRelease, unloadAllLoadedObjects, callback);
}

// Fixes the language at the call too, and returns `param` with the asset.
void AssetLoaderWrapper::LoadMultiLanguageAssetAsyncWithParamOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                                    const std::string& assetName, bool autoRelease,
                                                                    bool unloadAllLoadedObjects,
                                                                    const AssetLoader::AssetCallbackWithParam& callback,
                                                                    const ObjectArray& param) {
    AssetLoader::LoadAssetAsync(type, LocalizedName(bundle), assetName, autoRelease, unloadAllLoadedObjects, callback,
                                param);
}

}  // namespace lumbra::Framework::StaleAsset
