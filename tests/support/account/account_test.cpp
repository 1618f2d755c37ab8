/*
 * Connects the account SDK to an in-process service through a loopback server, so that commands
 * make real requests. The constructor registers the types, gives both sides the same id and key,
 * routes the requests and then starts the SDK. Tests send commands through `Run` and collect
 * failures with `TakeError`.
 */
#include "support/account/account_test.h"

#include "account/register_types.h"
#include "base/files/files.h"
#include "engine/scene/transform.h"

namespace support {
namespace {

using namespace lumbra::LumbraSDK;

// The bytes 0 to 31, and 0 to 15.
constexpr const char* kAppId = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
constexpr const char* kAppKey = "AAECAwQFBgcICQoLDA0ODw==";

}  // namespace

AccountTest::AccountTest() : service({kAppId, kAppKey, kCode}) {
    lumbra::RegisterAccountTypes();
    SdkSettings::appId.Set(kAppId);
    SdkSettings::appKey.Set(kAppKey);
    // Hands each request to the service without the path's leading slash. A missing Authorization
    // header becomes an empty string.
    server.Route("/*", [this](const SeenRequest& request) {
        return Reply{.body = service.Answer(
                         {request.path.substr(1), request.body, request.Header("Authorization").value_or("")})};
    });
    LumbraSDKApi::Init(server.Url("/"));
    LumbraSDKArchitecture::activebehaviour = host =
        engine::SceneObject::Create("Host")->AddComponent<engine::Component>();
}

void AccountTest::InstallPanel() const {
    const std::string resources = SAMPLE_RESOURCES;
    for (const std::string& file : base::ListFiles(resources, base::Depth::Recursive)) {
        // The cut leaves the leading slash in place, so the path below the sample folder is kept
        // under "resources".
        builtin.Write("resources" + file.substr(resources.size()), base::ReadFile(file));
    }
}

void AccountTest::Run(const Command& command) {
    sdk.SendCommand(command);
    Settle();
}

void AccountTest::SignIn() {
    // Sets a token straight from the service, without sending a login request.
    account.tokenData.Set(std::make_shared<AccountTokenData>(AccountTokenData{service.AddUser(kPhone, false)}));
}

std::string AccountTest::TakeError() {
    auto& error = sdk.Get<ErrorModel>().httpError;
    const std::string text = base::ToText(error.Get());
    error.SetSilently(nullptr);
    // Drops everything up to the first comma. Without a comma `find` gives npos, and npos + 1
    // wraps to 0, so the text stays whole.
    return text.substr(text.find(',') + 1);
}

}  // namespace support
