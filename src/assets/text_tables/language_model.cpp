/*
 * Keeps a table of texts as a message that is parsed from an asset and written back as bytes. A
 * lookup by key uses the container's own search, while a lookup by text walks the entries in
 * `FindKey`, which `GetKey` and `HasValue` share.
 */
#include "assets/text_tables/language_model.h"

#include "assets/loading/easy_assets_preload.h"
#include "base/files/files.h"
#include "engine/application.h"
#include "engine/assets/text_asset.h"

namespace lumbra {

void LanguageModel::Load(const std::string& assetName) {
    const std::string bundle = EasyAssetsPreload::bundleName + "rtml";
    const auto asset =
        AssetWapperLoader::LoadMulitLanguageAsset<engine::TextAsset>(bundle, assetName, LanguagePageType::Language)
            .result;
    // The parser returns a new message, which replaces the old one only once parsing has
    // succeeded.
    if (asset) _kv = Framework::Locale::KeyValue::Parser.ParseFrom(asset->Bytes());
}

void LanguageModel::Save(const std::string& assetName) const {
    const std::string folder = Format("{0}/AssetPack/Localization/zh-CN/RTMl/", engine::Application::DataFolder());
    // The name "aml" ends up as "aml.bytes" in that folder.
    base::ReplaceFile(folder + assetName + ".bytes", _kv.ToByteArray());
}

void LanguageModel::Add(uint32_t key, std::optional<std::string> value) {
    if (!value) throw base::ArgumentNullError(Format("The text of the key {0} is absent.", key));
    // Does not overwrite: for a key already present, the old text stays and the call throws.
    if (!_kv.Texts.try_emplace(key, *std::move(value)).second) {
        throw base::ArgumentError(Format("The table already has the key {0}.", key));
    }
}

std::optional<std::string> LanguageModel::GetValue(uint32_t key) const {
    const auto found = _kv.Texts.find(key);
    return found == _kv.Texts.end() ? std::nullopt : std::optional(found->second);
}

// A result of 0 can also be a real key; `HasValue` tells the two apart.
uint32_t LanguageModel::GetKey(const std::string& value) const { return FindKey(value).value_or(0); }

std::optional<uint32_t> LanguageModel::FindKey(const std::string& value) const {
    // The cost grows with the table. If 5 and then 9 were added with the same text, the result is
    // 5.
    for (const auto& [key, text] : _kv.Texts) {
        if (text == value) return key;
    }
    return std::nullopt;
}

}  // namespace lumbra
