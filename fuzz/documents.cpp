#include "account/utility/common_utility.h"
#include "assets/manifests/assets_manifest.h"
#include "assets/manifests/patch_manifests.h"
#include "assets/messages/asset_package.h"
#include "channels/android/channel_message.h"
#include "launcher/settings/remote_configuration.h"
#include "patch/records/manifest_text.h"
#include "patch/records/progress_data.h"
#include "targets.h"

namespace fuzz {
namespace {

using namespace lumbra;

void ReadEveryWay(const RemoteConfiguration& settings, const std::string& key) {
    std::ignore = std::tuple(settings.GetString(key), settings.GetInt(key), settings.GetBool(key));
    std::vector<std::string> texts;
    std::vector<uint32_t> numbers;
    Allowing<base::InvalidCastError>([&] { std::ignore = settings.GetStrictInt(key); });
    Allowing<base::InvalidCastError>([&] { settings.GetStringArray(key, texts); });
    Allowing<base::InvalidCastError>([&] { settings.GetUintArray(key, numbers); });
}

template <class... Manifests>
void ReadAs(const std::string& yaml) {
    const auto check = [](const auto& loaded) {
        const auto& [record, error] = loaded;
        Require(!record || !error, "a manifest gives the record or the error");
    };
    (check(Manifests::StringConvert(yaml)), ...);
}

template <class T>
void ReadAnswer(const std::string& json) {
    using namespace LumbraSDK::CommonUtility;
    const auto answer = TryJsonToData<T>(json);
    if (answer) Require(TryJsonToData<T>(DataToJson(*answer)).has_value(), "a written record can be read");
}

}  // namespace

void Settings(const std::string& bytes) {
    const auto document = base::TryParseJson(bytes);
    if (!document) return;
    // One member for each app version.
    for (const base::Json& version : *document) {
        Allowing<base::InvalidCastError>([&] {
            const RemoteConfiguration settings(version);
            for (const auto& member : version.items()) ReadEveryWay(settings, member.key());
        });
    }
}

void PatchManifest(const std::string& bytes) {
    using namespace PatchDownloader;
    std::ignore = std::tuple(LooksLikeManifest(bytes), ParseManifestHeader(bytes), ParseManifestText(bytes));

    const auto entries = ParseManifestText(bytes, ManifestKeys::Extended);
    Require(ResourceList(entries).TotalLength() >= 0, "the total length does not overflow");
    const std::string local = ManifestText(entries);
    Require(ParseManifestText(local).size() == entries.size(), "no value forges an entry of the local manifest");
    Require(ParseManifestHeader(local) == HighestPatchVersion(entries), "no value forges its header");
}

void YamlManifest(const std::string& bytes) {
    using namespace BuildTool;
    ReadAs<PatchVersionAssetsManifest, LocalPatchAssetsManifest, VersionsCorrelationManifest, AssetsManifest>(bytes);
}

void Progress(const std::string& bytes) {
    using PatchDownloader::ProgressData;
    ProgressData progress;
    if (!Allowing<base::FormatError>([&] { progress = ProgressData::Parse(bytes); })) return;
    const std::string written = progress.ToJson();
    Require(ProgressData::Parse(written).ToJson() == written, "a progress record survives being saved");
}

void PackageDatabase(const std::string& bytes) {
    using Framework::Vcs::Packages;
    Packages packages;
    if (!Allowing<MessageParseError>([&] { packages = Packages::Parser.ParseFrom(bytes); })) return;
    Require(Packages::Parser.ParseFrom(packages.ToByteArray()) == packages, "a database survives being saved");
}

void Channel(const std::string& bytes) {
    std::ignore = ChannelMessage::Masked(bytes);
    const auto envelope = base::TryParseJson(bytes);
    const auto message = envelope ? ChannelMessage::Read(*envelope) : std::nullopt;
    if (!message || !message->data.Text("access_token")) return;
    Require(CallbackData(message->data.ToString(), false).Text("access_token") == "***", "a token is masked");
}

void AccountAnswer(const std::string& bytes) {
    using namespace LumbraSDK;
    ReadAnswer<LumbraRequestData>(bytes);
    ReadAnswer<HttpRequestData<SendCodeData>>(bytes);
    ReadAnswer<HttpRequestData<AccountTokenData>>(bytes);
    ReadAnswer<HttpRequestData<AccessKeyData>>(bytes);
    ReadAnswer<HttpRequestData<AlipayResp>>(bytes);
    ReadAnswer<HttpRequestData<WechatpayResp>>(bytes);
    const auto user = CommonUtility::DataOfAnswer<UserData>(bytes);
    if (user && user->userInfo) std::ignore = CommonUtility::GetUserAge(user->userInfo->birthday);
}

}  // namespace fuzz
