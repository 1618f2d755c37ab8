#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/callback.h"
#include "base/enum_names.h"
#include "engine/assets/data_asset.h"
#include "framework/naming.h"

namespace lumbra::Framework {

/// The build's settings, stored with its data. The launcher holds one; most fields are for the game's code to read.
class RuntimeConfiguration : public engine::DataAsset {
public:
    enum class Platform { Windows, Android, iOS, OSX, EditorAndroid, EditoriOS };
    enum class AssetEnv { Editor, AssetBundle };
    enum class UpdateMethod { None, Oss, Http };
    enum class Gate { FromFile, Remote };
    enum class Quality { HD, SD };
    enum class AssetFormat { Source, Bundle };
    enum class Publisher {
        OskaviAndroid = 1,
        OskaviIOS = 2,
        OskaviPC = 3,
        SteamPC = 5,
        QooAndroid = 6,
        LumbraAndroid = 11,
        LumbraIOS = 12,
        LumbraPC = 13,
        U8Combine = 101,
        DMM = 102,
        Cp = 999,
        TestLumbra = 9911,
        TestOska = 9999,
        TestU8 = 999101,
    };

    template <class T>
    struct Entry {
        std::string key;
        T val{};

        static void Reflect(base::TypeBuilder<Entry>& type);
    };
    using BoolVal = Entry<bool>;
    using IntVal = Entry<int32_t>;
    using StringVal = Entry<std::string>;

    /// How the legacy loader reaches assets. Outside the bundle environment it goes through the four delegates.
    struct AssetConfiguration {
        using Asset = base::Handle<engine::Object>;
        using AssetExistDelegate = base::Callback<bool(const std::string& bundleName, const std::string& assetName)>;
        using GetScenePathDelegate = base::Callback<std::string(const std::string& bundle, int index)>;
        using LoadAssetDelegate = base::Callback<Asset(const std::string& bundleName, const std::string& assetName,
                                                       const base::TypeInfo& type)>;
        using LoadAssetsDelegate =
            base::Callback<std::vector<Asset>(const std::string& bundleName, const base::TypeInfo& type)>;

        AssetEnv assetEnv = AssetEnv::Editor;
        /// The local folder of downloaded packages.
        std::string searchPath;
        std::string decryptKey;
        AssetExistDelegate existImpl;
        GetScenePathDelegate getScenePathImpl;
        LoadAssetDelegate loadAssetImpl;
        LoadAssetsDelegate loadAssetsImpl;
        /// The offset at which a bundle's data begins inside its file.
        uint64_t assetLength = 0;
        std::shared_ptr<Naming::INaming> naming;
    };

    Platform platform = Platform::Windows;
    AssetEnv assetEnv = AssetEnv::Editor;
    UpdateMethod updateMethod = UpdateMethod::Http;
    Gate gate = Gate::Remote;
    Publisher publisher = Publisher::Cp;
    Quality quality = Quality::HD;
    AssetFormat configFormat = AssetFormat::Source;
    AssetFormat spineEventFormat = AssetFormat::Source;
    AssetFormat dramaFormat = AssetFormat::Source;
    /// Takes the mirrors from `urls` instead of the remote settings.
    bool debugable = false;
    bool skipExtract = false;
    bool patchable = false;
    bool patchFromFile = false;
    int32_t assetLength = 0;
    std::string decryptKey;
    /// The file name of the package database.
    std::string dbFile;
    std::string versionUrl;
    std::vector<std::string> urls;
    std::vector<BoolVal> bools;
    std::vector<IntVal> ints;
    std::vector<StringVal> strings;

    /// Makes the three lists available to the getters. Of two entries with one key, the later holds.
    void Init();

    [[nodiscard]] bool GetBool(const std::string& key, bool defaultVal = false) const;
    [[nodiscard]] int32_t GetInt(const std::string& key, int32_t defaultVal = 0) const;
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultVal = {}) const;

    /// Removes the empty addresses and the entries without a key.
    void Trim();

    static void Reflect(base::TypeBuilder<RuntimeConfiguration>& type);

private:
    std::unordered_map<std::string, bool> _boolDict;
    std::unordered_map<std::string, int32_t> _intDict;
    std::unordered_map<std::string, std::string> _stringDict;
};

ENUM_NAMES(RuntimeConfiguration::Platform, Windows, Android, iOS, OSX, EditorAndroid, EditoriOS)
ENUM_NAMES(RuntimeConfiguration::AssetEnv, Editor, AssetBundle)
ENUM_NAMES(RuntimeConfiguration::UpdateMethod, None, Oss, Http)
ENUM_NAMES(RuntimeConfiguration::Gate, FromFile, Remote)
ENUM_NAMES(RuntimeConfiguration::Quality, HD, SD)
ENUM_NAMES(RuntimeConfiguration::AssetFormat, Source, Bundle)
ENUM_NAMES(RuntimeConfiguration::Publisher, OskaviAndroid, OskaviIOS, OskaviPC, SteamPC, QooAndroid, LumbraAndroid,
           LumbraIOS, LumbraPC, U8Combine, DMM, Cp, TestLumbra, TestOska, TestU8)

}  // namespace lumbra::Framework
