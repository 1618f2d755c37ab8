#pragma once

#include <memory>
#include <string>

#include "account/events.h"
#include "engine/scene/transform.h"

namespace lumbra::LumbraSDK {

/// The account SDK as the game sees it. Main thread only.
///
/// An operation that cannot send its request throws, and sends nothing: there is no service URL, no routine host (see
/// `LumbraSDKArchitecture::activebehaviour`) or no account token, or an argument cannot be signed. A request that fails
/// later is recorded in `ErrorModel::httpError`.
class LumbraSDKApi {
public:
    using Text = const OptionalText&;
    /// Gets the user and the access key.
    using LoginCallback = Callback<void(const std::shared_ptr<UserInfo>&, const OptionalText&)>;

    static void Init(const std::string& sdkUrlRoot);
    static void UpdateSdkUrl(const std::string& sdkUrlRoot);

    /// Opens a login panel under `parent`. It closes when the player enters the game, and `callback` follows.
    static void Login(const Handle<engine::Transform>& parent, LoginCallback callback);
    static void LoginSuccess(const LumbraLoginSuccessEvent& event);
    /// Forgets the saved login. The models keep their values.
    static void Logout();
    static void DeleateUser();

    static void androidPay(PayType payType, Text productName, Text productId, Text trade_no, Text extension_info,
                           Text order_sign, int game_money, int paymoney, bool firstPay, bool sandBox, Text notifyUrl);
    /// These two do nothing in this build.
    static void iOSPay(Text productId, Text trade_no, Text extension_info, Text order_sign, int game_money,
                       int paymoney, Text notifyUrl, bool firstPay);
    static void RetryiOSPay(Text jsonData, Text transaction);

    static void SteamInitTxn(Text trade_no, Text steam_id, Text is_sand_box, Text language, Text subject,
                             Text productId, int game_money, int paymoney, Text extension_info);
    static void SteamFinalizeTxn(Text trade_no, Text steam_id, Text is_sand_box);
};

}  // namespace lumbra::LumbraSDK
