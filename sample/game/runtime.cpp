// The game's second module: its components, which the scene "Ready" and the screens name in their data.

#include <iostream>

#include "account/lumbra_sdk_api.h"
#include "assets/loading/asset_wapper_loader.h"
#include "base/reflection/type_builder.h"
#include "base/text/strings.h"
#include "engine/assets/text_asset.h"
#include "engine/platform/modules.h"
#include "engine/ui/text/text.h"
#include "launcher/game.h"
#include "renderer.h"
#include "ui/screens/ui_manager.h"

namespace sample {
namespace {

using base::Handle;
using engine::ui::Text;
using lumbra::Game;
using lumbra::Framework::UI::UIManager;

std::string LoadText(const std::string& bundle, const std::string& file) {
    const auto text = lumbra::AssetWapperLoader::LoadAsset<engine::TextAsset>(bundle, file).result;
    if (!text) throw base::KeyNotFoundError("The bundle " + bundle + " has no text " + file);
    return std::string(base::Trim(text->Text()));
}

/// Where the game begins.
class Lobby : public engine::Component {
public:
    Handle<BundlePicture> backdrop;
    Handle<Text> footer;

    static void Reflect(base::TypeBuilder<Lobby>& type) {
        type.Base<Component>().Field<&Lobby::backdrop>("backdrop").Field<&Lobby::footer>("footer");
    }

protected:
    void OnStart() override {
        backdrop->Show("Season", "backdrop");
        const std::string patch = LoadText("Season", "patch");
        footer->SetText(base::Format("App {0}   ·   Patch {1}   ·   {2}", Game::version(), patch, Game::serverName()));

        UIManager::HomeBundle = "Screens";
        UIManager::HomeAsset = "Home";
        if (!UIManager::OpenHome()) throw base::InvalidOperationError("The home screen did not open.");
        std::cout << "sample game ready: patch " << patch << '\n' << std::flush;
    }
};

/// What the buttons of a screen or dialog can be bound to.
class Navigation : public engine::Component {
public:
    static void Reflect(base::TypeBuilder<Navigation>& type) {
        type.Base<Component>()
            .Method<&Navigation::OpenScreen>("OpenScreen")
            .Method<&Navigation::OpenDialog>("OpenDialog")
            .Method<&Navigation::Back>("Back");
    }

private:
    void OpenScreen(const std::string& name) { UIManager::Open("Screens", name, UIManager::currentUI()); }
    void OpenDialog(const std::string& name) { UIManager::OpenDialog("Screens", name, UIManager::currentUI()); }
    void Back() { UIManager::currentDialog() ? UIManager::CloseDialog() : UIManager::CloseUI(); }
};

/// Shows the season's news.
class News : public engine::Component {
public:
    static void Reflect(base::TypeBuilder<News>& type) { type.Base<Component>(); }

protected:
    void OnCreate() override { FindComponent<Text>()->SetText(LoadText("Season", "news")); }
};

/// Opens the account service's login panel, and greets whoever comes through it.
class SignIn : public engine::Component {
public:
    Handle<Text> greeting;

    static void Reflect(base::TypeBuilder<SignIn>& type) {
        type.Base<Component>().Field<&SignIn::greeting>("greeting").Method<&SignIn::Open>("Open");
    }

private:
    void Open() {
        const auto canvas = engine::Scenes::FindObject("/AccountCanvas");
        lumbra::LumbraSDK::LumbraSDKApi::Login(&canvas->GetTransform(), base::Bind<&SignIn::OnSignedIn>(this));
    }

    void OnSignedIn(const std::shared_ptr<lumbra::LumbraSDK::UserInfo>& user, const Game::OptionalText& /*accessKey*/) {
        Game::SetIsOnline(true);
        greeting->SetText(base::Format("Welcome, traveller no. {0}", user->id));
    }
};

}  // namespace
}  // namespace sample

ENGINE_MODULE() {
    base::Register<sample::Lobby>("Sample.Lobby");
    base::Register<sample::Navigation>("Sample.Navigation");
    base::Register<sample::News>("Sample.News");
    base::Register<sample::SignIn>("Sample.SignIn");
}
