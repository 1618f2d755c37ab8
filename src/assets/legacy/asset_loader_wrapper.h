/*
 * Puts typed loads on top of untyped ones that take a `TypeInfo` and work with `LoadedAsset`. Each
 * typed template passes the type of `T` down to an `OfType` function, directly or through another
 * template. A synchronous result comes back through `As`, which casts it; an asynchronous load
 * gets its callback wrapped by `Untyped`, so that the cast happens just before the caller's code
 * runs. The type asked for and the type cast to come from the same `T`, so they cannot drift
 * apart. References taken without `autoRelease` stay with the caller until it unloads the bundle
 * by the matching name.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assets/legacy/asset_loader.h"

namespace lumbra::Framework::StaleAsset {

/// The older loader by logical bundle names. The "MultiLan" and "MultiLanguage" operations put the code of
/// `LanguageManager`'s language before the name. Main thread only.
class AssetLoaderWrapper {
public:
    /// A logical name with or without a variant: "ui" or {"ui", "hd"}. As one argument, a variant given as a literal
    /// can never be taken for one of the flags that follow it.
    struct Bundle {
        // Needed so that a plain literal can be passed where a `Bundle` is expected. Without it,
        // "ui" would have to become a `std::string` and then a `Bundle`, and C++ allows one
        // user-defined conversion in an implicit step. `name` must not be null, as a `std::string`
        // is built from it.
        Bundle(const char* name) : name(name) {}
        // The default variant also makes this the implicit conversion from a single `std::string`.
        // A variant needs braces: `LoadAsset<T>({"ui", "hd"}, "icon", true, false)` loads "icon"
        // from the variant "hd", whereas in `LoadAsset<T>("ui", "icon", true, false)` the second
        // string is the asset and the variant stays empty.
        Bundle(std::string name, std::string variant = {}) : name(std::move(name)), variant(std::move(variant)) {}

        std::string name;
        // Empty means no variant, so no suffix is added; "hd" makes the stored name end in ".hd".
        std::string variant;
    };

    // The typed result of the loads that take a whole bundle, one handle for each asset.
    template <class T>
    using List = std::vector<Handle<T>>;

    /// For the game's code; nothing here reads it.
    static inline std::optional<std::vector<std::string>> Variants;

    /// The name as the configuration's naming stores it.
    [[nodiscard]] static std::optional<std::string> Naming(const std::string& name);
    /// The stored name of "lan_bundle", followed by ".variant". Empty parts are left out; absent without a bundle.
    [[nodiscard]] static std::optional<std::string> Concat(const std::string& lan, const std::string& bundle,
                                                           const std::string& variant);
    /// What `Concat` gives without a language, and with the current one. Empty without a bundle.
    [[nodiscard]] static std::string PlainName(const Bundle& bundle);
    // The result depends on the language at the moment of the call. Code that holds a bundle
    // across a change of language has to keep the name it got when loading, as `Preload` does,
    // because a second call may give a different one.
    [[nodiscard]] static std::string LocalizedName(const Bundle& bundle);

    [[nodiscard]] static std::vector<std::string> GetDependencies(const std::string& bundle,
                                                                  const std::string& variant);
    /// Loads the bundle itself.
    static AssetLoader::BundlePtr Touch(const std::string& bundle, const std::string& variant = {});
    /// Load all assets and keep the references. False when the bundle cannot be loaded.
    static bool Prepare(const std::string& bundle);
    static bool PrepareMultiLan(const std::string& bundle);
    static std::optional<std::string> LoadScene(const std::string& bundle, int index);

    // Releases. The forms that take a pointer empty the caller's text, and do nothing when it is empty.

    static void Unload(const std::string& bundle, bool unloadAllLoadedObjects);
    static void Unload(const std::string& bundle, RuntimeConfiguration::Quality quality, bool unloadAllLoadedObjects);
    // Passing an address picks this form, so the caller's variable changes. A second call with the
    // same variable gives nothing back, since the first one left it empty.
    static void Unload(std::string* bundle, bool unloadAllLoadedObjects);
    static void UnloadN(const std::string& bundle, const std::string& variant, int num, bool unloadAllLoadedObjects);
    // Takes the logical name and adds the language itself, so a name from `LocalizedName` does not
    // belong here. The language is the one at the time of the call: to release a bundle that was
    // loaded before a change of language, pass the name kept from then to `AssetLoader::Unload`.
    static void UnloadMultiLanguageAsset(const std::string& bundle, bool unloadAllLoadedObjects);
    static void UnloadMultiLanguageAsset(std::string* bundle, bool unloadAllLoadedObjects);
    static void UnloadNMultiLanguageAsset(const std::string& bundle, const std::string& variant, int num,
                                          bool unloadAllLoadedObjects);

    /// With `autoRelease`, gives one reference back 0.1 s from now. `bundle` is a stored name.
    static void AutoRelease(const std::string& bundle, bool autoRelease, bool unloadAllLoadedObjects);
    static void AutoReleaseTrue(const ObjectArray& args);
    static void AutoReleaseFalse(const ObjectArray& args);
    // A stored name has its language in it already, so these are the same.
    static constexpr auto AutoReleaseMultiLan = AutoRelease;
    // These constants are function pointers whose type `auto` deduces from the function named.
    // That works while each of those functions has a single overload; a second one would make the
    // name ambiguous and stop the build here. Default arguments added to the functions would not
    // carry over to the pointers either.
    static constexpr auto AutoReleaseTrueMultiLan = AutoReleaseTrue;
    static constexpr auto AutoReleaseFalseMultiLan = AutoReleaseFalse;

    // Synchronous loads. They always take references; with `autoRelease` those go back through `AutoRelease`.

    static LoadedAsset LoadAssetOfType(const base::TypeInfo& type, const Bundle& bundle, const std::string& assetName,
                                       bool autoRelease, bool unloadAllLoadedObjects);
    // The template takes no reference of its own. One call counts as one call of
    // `LoadAssetOfType`, and the cast afterwards leaves the loader's counts alone. The two flags
    // are neighbouring bools, so swapping them compiles without complaint and changes what happens
    // to the bundle.
    template <class T>
    static Handle<T> LoadAsset(const Bundle& bundle, const std::string& assetName, bool autoRelease,
                               bool unloadAllLoadedObjects) {
        return As<T>(LoadAssetOfType(base::TypeOf<T>(), bundle, assetName, autoRelease, unloadAllLoadedObjects));
    }

    static LoadedAsset LoadMultiLanguageAssetOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                    const std::string& assetName, bool autoRelease,
                                                    bool unloadAllLoadedObjects);
    template <class T>
    static Handle<T> LoadMultiLanguageAsset(const Bundle& bundle, const std::string& assetName, bool autoRelease,
                                            bool unloadAllLoadedObjects) {
        // `As` has one overload for a single asset and one for an optional list; the result type
        // of the untyped call picks between them.
        return As<T>(
            LoadMultiLanguageAssetOfType(base::TypeOf<T>(), bundle, assetName, autoRelease, unloadAllLoadedObjects));
    }

    static std::optional<LoadedAssets> LoadAllAssetOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                          bool autoRelease, bool unloadAllLoadedObjects);
    // Absent and empty are two different answers here. An absent list is passed on from the
    // untyped load as it is, while a list without elements means that the load worked but gave no
    // assets. Test the optional before using the list.
    template <class T>
    static std::optional<List<T>> LoadAllAsset(const Bundle& bundle, bool autoRelease, bool unloadAllLoadedObjects) {
        return As<T>(LoadAllAssetOfType(base::TypeOf<T>(), bundle, autoRelease, unloadAllLoadedObjects));
    }

    static std::optional<LoadedAssets> LoadAllMultiLanguageAssetOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                                       bool autoRelease, bool unloadAllLoadedObjects);
    template <class T>
    static std::optional<List<T>> LoadAllMultiLanguageAsset(const Bundle& bundle, bool autoRelease,
                                                            bool unloadAllLoadedObjects) {
        return As<T>(LoadAllMultiLanguageAssetOfType(base::TypeOf<T>(), bundle, autoRelease, unloadAllLoadedObjects));
    }

    // These load all assets of the type, and give the first whose name is exactly `assetName`.

    static LoadedAsset LoadSubAssetOfType(const base::TypeInfo& type, const std::string& bundle,
                                          const std::string& assetName, bool autoRelease, bool unloadAllLoadedObjects);
    // `bundle` is a plain string and not a `Bundle`, so the braces that give a variant to the
    // other loads cannot be used here. All assets of type `T` get loaded to find the one, which
    // makes this dearer than `LoadAsset` for a large bundle.
    template <class T>
    static Handle<T> LoadSubAsset(const std::string& bundle, const std::string& assetName, bool autoRelease,
                                  bool unloadAllLoadedObjects) {
        return As<T>(LoadSubAssetOfType(base::TypeOf<T>(), bundle, assetName, autoRelease, unloadAllLoadedObjects));
    }

    static LoadedAsset LoadSubMultiLanguageAssetOfType(const base::TypeInfo& type, const std::string& bundle,
                                                       const std::string& assetName, bool autoRelease,
                                                       bool unloadAllLoadedObjects);
    template <class T>
    static Handle<T> LoadSubMultiLanguageAsset(const std::string& bundle, const std::string& assetName,
                                               bool autoRelease, bool unloadAllLoadedObjects) {
        return As<T>(
            LoadSubMultiLanguageAssetOfType(base::TypeOf<T>(), bundle, assetName, autoRelease, unloadAllLoadedObjects));
    }

    // Asynchronous loads. With `autoRelease` the references go back after the callback.

    static void LoadAssetAsyncOfType(const base::TypeInfo& type, const Bundle& bundle, const std::string& assetName,
                                     bool autoRelease, bool unloadAllLoadedObjects,
                                     const AssetLoader::AssetCallback& callback);
    // Name `T` explicitly when passing a lambda, because a lambda gives the compiler nothing to
    // deduce `T` from. The wrapper keeps its own copy of `callback`, so the caller's object may go
    // away before the load ends; whatever a lambda captures by reference must still be alive by
    // then.
    template <class T>
    static void LoadAssetAsync(const Bundle& bundle, const std::string& assetName, bool autoRelease,
                               bool unloadAllLoadedObjects, const Callback<void(Handle<T>)>& callback) {
        LoadAssetAsyncOfType(base::TypeOf<T>(), bundle, assetName, autoRelease, unloadAllLoadedObjects,
                             Untyped<T>(callback));
    }

    static void LoadAssetAsyncWithParamOfType(const base::TypeInfo& type, const Bundle& bundle,
                                              const std::string& assetName, bool autoRelease,
                                              bool unloadAllLoadedObjects,
                                              const AssetLoader::AssetCallbackWithParam& callback,
                                              const ObjectArray& param);
    template <class T>
    static void LoadAssetAsyncWithParam(const Bundle& bundle, const std::string& assetName, bool autoRelease,
                                        bool unloadAllLoadedObjects,
                                        const Callback<void(Handle<T>, const ObjectArray&)>& callback,
                                        const ObjectArray& param) {
        // `param` goes down untouched, and the wrapper hands on whatever array it is called with.
        // The cast concerns the first argument of the callback alone.
        LoadAssetAsyncWithParamOfType(base::TypeOf<T>(), bundle, assetName, autoRelease, unloadAllLoadedObjects,
                                      Untyped<T>(callback), param);
    }

    /// Other names for the two above.
    static void LoadAssetAsyncOfType(const base::TypeInfo& type, const Bundle& bundle, const std::string& assetName,
                                     bool autoRelease, bool unloadAllLoadedObjects,
                                     const AssetLoader::AssetCallbackWithParam& callback, const ObjectArray& args) {
        // The extra last argument selects this overload; without `args`, the call goes to the form
        // whose callback takes just the asset.
        LoadAssetAsyncWithParamOfType(type, bundle, assetName, autoRelease, unloadAllLoadedObjects, callback, args);
    }
    template <class T>
    static void LoadAssetAsync(const Bundle& bundle, const std::string& assetName, bool autoRelease,
                               bool unloadAllLoadedObjects,
                               const Callback<void(Handle<T>, const ObjectArray&)>& callback, const ObjectArray& args) {
        LoadAssetAsyncWithParam<T>(bundle, assetName, autoRelease, unloadAllLoadedObjects, callback, args);
    }

    static void LoadAllAssetAsyncOfType(const base::TypeInfo& type, const Bundle& bundle, bool autoRelease,
                                        bool unloadAllLoadedObjects, const AssetLoader::AllAssetCallback& callback);
    // Unlike `LoadAllAsset`, this has no absent result: the callback takes a bare list, so its
    // code cannot tell from the argument whether the bundle failed or held nothing of the type.
    template <class T>
    static void LoadAllAssetAsync(const Bundle& bundle, bool autoRelease, bool unloadAllLoadedObjects,
                                  const Callback<void(List<T>)>& callback) {
        LoadAllAssetAsyncOfType(base::TypeOf<T>(), bundle, autoRelease, unloadAllLoadedObjects, Untyped<T>(callback));
    }

    static void LoadAllAssetAsyncWithParamOfType(const base::TypeInfo& type, const Bundle& bundle, bool autoRelease,
                                                 bool unloadAllLoadedObjects,
                                                 const AssetLoader::AllAssetCallbackWithParam& callback,
                                                 const ObjectArray& param);
    template <class T>
    static void LoadAllAssetAsyncWithParam(const Bundle& bundle, bool autoRelease, bool unloadAllLoadedObjects,
                                           const Callback<void(List<T>, const ObjectArray&)>& callback,
                                           const ObjectArray& param) {
        LoadAllAssetAsyncWithParamOfType(base::TypeOf<T>(), bundle, autoRelease, unloadAllLoadedObjects,
                                         Untyped<T>(callback), param);
    }

    static void LoadMultiLanguageAssetAsyncOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                  const std::string& assetName, bool autoRelease,
                                                  bool unloadAllLoadedObjects,
                                                  const AssetLoader::AssetCallback& callback);
    template <class T>
    static void LoadMultiLanguageAssetAsync(const Bundle& bundle, const std::string& assetName, bool autoRelease,
                                            bool unloadAllLoadedObjects, const Callback<void(Handle<T>)>& callback) {
        LoadMultiLanguageAssetAsyncOfType(base::TypeOf<T>(), bundle, assetName, autoRelease, unloadAllLoadedObjects,
                                          Untyped<T>(callback));
    }

    // `type` must come first. A call that leaves it out and begins with the bundle name still
    // compiles, but picks the overload below with the empty body: nothing is loaded and the
    // callback does not run.
    static void LoadMultiLanguageAssetAsyncWithParamOfType(const base::TypeInfo& type, const Bundle& bundle,
                                                           const std::string& assetName, bool autoRelease,
                                                           bool unloadAllLoadedObjects,
                                                           const AssetLoader::AssetCallbackWithParam& callback,
                                                           const ObjectArray& param);
    template <class T>
    static void LoadMultiLanguageAssetAsyncWithParam(const Bundle& bundle, const std::string& assetName,
                                                     bool autoRelease, bool unloadAllLoadedObjects,
                                                     const Callback<void(Handle<T>, const ObjectArray&)>& callback,
                                                     const ObjectArray& param) {
        LoadMultiLanguageAssetAsyncWithParamOfType(base::TypeOf<T>(), bundle, assetName, autoRelease,
                                                   unloadAllLoadedObjects, Untyped<T>(callback), param);
    }

    /// Does nothing: it has no type to load.
    static void LoadMultiLanguageAssetAsyncWithParamOfType(const std::string& /*bundle*/,
                                                           const std::string& /*assetName*/, bool /*autoRelease*/,
                                                           bool /*unloadAllLoadedObjects*/,
                                                           const AssetLoader::AssetCallbackWithParam& /*callback*/,
                                                           const ObjectArray& /*param*/) {}

private:
    template <class T>
    static Handle<T> As(const LoadedAsset& asset) {
        return asset.As<T>();
    }

    // Casts a whole list and keeps its order and length. For three assets a, b and c the result
    // has three handles, with b at index 1, because each cast is stored whatever it gives.
    template <class T>
    static std::optional<List<T>> As(const std::optional<LoadedAssets>& assets) {
        // Keeps a failed load apart from an empty one; going on with an empty list would hide the
        // failure from the caller.
        if (!assets) return std::nullopt;
        List<T> typed;
        for (const LoadedAsset& asset : *assets) typed.push_back(asset.As<T>());
        return typed;
    }

    // Adapts a typed callback to the untyped signature that the `OfType` functions take. `Param`
    // is deduced from the callback: it is empty for the plain form, and `const ObjectArray&` for
    // the form with a parameter. One function thus serves both, and a callback with other trailing
    // arguments would need no new overload.
    template <class T, class... Param>
    static Callback<void(LoadedAsset, Param...)> Untyped(const Callback<void(Handle<T>, Param...)>& callback) {
        // Captured by value, since the lambda can run long after this function has returned. With
        // `const ObjectArray&` as `Param`, the wrapper passes on a reference and makes no copy of
        // the array.
        return [callback](const LoadedAsset& asset, Param... param) { callback(As<T>(asset), param...); };
    }

    // The same for lists. The first argument of the callback's signature, a handle or a list,
    // decides which overload matches.
    template <class T, class... Param>
    static Callback<void(LoadedAssets, Param...)> Untyped(const Callback<void(List<T>, Param...)>& callback) {
        // `assets` is turned into an optional that holds a value, so `As` cannot return an absent
        // list and the dereference is valid. The typed list is a temporary that lives until the
        // callback returns; a callback that wants it for longer has to copy or move it.
        return [callback](const LoadedAssets& assets, Param... param) { callback(*As<T>(assets), param...); };
    }
};

}  // namespace lumbra::Framework::StaleAsset
